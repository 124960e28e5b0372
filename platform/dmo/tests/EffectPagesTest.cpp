// Which pages edit an effect: its own, else the parameter page for an effect with parameters.
#include "platform/dmo/EffectPages.h"

#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr CLSID kOwnPage = com::GuidLiteral("{3C1D0A52-6E4B-4F27-8A19-0B2D7E5C9F41}");

/// An effect that names `pages` (or fails with `failure`).
class NamingEffect final : public com::ComObject<ISpecifyPropertyPages> {
 public:
  NamingEffect(std::vector<CLSID> pages, HRESULT failure) : m_pages(std::move(pages)), m_failure(failure) {}
  // A failure returns before the output is touched. An empty list is a success with a null array;
  // otherwise the array is task memory that the caller frees.
  HRESULT GetPages(CAUUID* pages) override {
    if (FAILED(m_failure)) return m_failure;
    pages->cElems = static_cast<ULONG>(m_pages.size());
    pages->pElems = m_pages.empty() ? nullptr : static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID) * m_pages.size()));
    for (std::size_t i = 0; i < m_pages.size(); ++i) pages->pElems[i] = m_pages[i];
    return S_OK;
  }

 private:
  std::vector<CLSID> m_pages;
  HRESULT m_failure;
};

/// An effect with one parameter.
class ParameterEffect final : public com::ComObject<IEffectParameters> {
 public:
  // The comma expression stores the count and then yields S_OK as the return value.
  HRESULT GetParamCount(DWORD* count) override { return *count = 1, S_OK; }
  HRESULT GetParamInfo(DWORD, EffectParamInfo*) override { return S_OK; }
  HRESULT GetParam(DWORD, float*) override { return S_OK; }
  HRESULT SetParam(DWORD, float) override { return S_OK; }
};

// The table covers the order of choice. Pages named by the effect win even when it has parameters,
// and an empty list falls back to the parameter page. A failing list is reported as its own error
// with no fallback, and an effect offering neither interface gives E_NOINTERFACE.
TEST(EffectPages, AnEffectsOwnPagesElseTheParameterPage) {
  const auto parameters = com::MakeObject<ParameterEffect>();
  struct Case {
    const char* name;
    com::ComPtr<NamingEffect> own;
    bool withParameters;
    HRESULT result;
    std::vector<CLSID> pages;
  } cases[] = {
      {"own pages first", com::MakeObject<NamingEffect>(std::vector<CLSID>{kOwnPage}, S_OK), true, S_OK, {kOwnPage}},
      {"own list empty", com::MakeObject<NamingEffect>(std::vector<CLSID>{}, S_OK), true, S_OK,
       {CLSID_EffectParametersPage}},
      {"parameters only", nullptr, true, S_OK, {CLSID_EffectParametersPage}},
      {"own list fails", com::MakeObject<NamingEffect>(std::vector<CLSID>{}, E_FAIL), true, E_FAIL, {}},
      {"neither", nullptr, false, E_NOINTERFACE, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Zeroed for each case, so a call that fills in nothing leaves a null array and a count of 0.
    CAUUID pages{};
    EXPECT_EQ(ListEffectPages(c.own.Get(), c.withParameters ? parameters.Get() : nullptr, &pages), c.result);
    // For the failing cases this builds an empty vector from a null range, so it also checks that
    // no pages are reported with an error.
    EXPECT_EQ(std::vector<CLSID>(pages.pElems, pages.pElems + pages.cElems), c.pages);
    // The test is the caller here and frees the array; for an empty result this frees null.
    CoTaskMemFree(pages.pElems);
  }
  EXPECT_EQ(ListEffectPages(nullptr, parameters.Get(), nullptr), E_POINTER);
}

} // namespace
