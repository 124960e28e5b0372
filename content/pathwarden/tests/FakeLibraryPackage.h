#pragma once
// A library package with a title, a first page URL, a code and an author value set by the
// test; reads of a property the test marked failing answer E_FAIL. Every other method answers
// E_NOTIMPL. And a package library that knows a set of such packages by GUID and code.

#include "content/library/PackageTexts.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "content/navigation/tests/StubLibraryPackage.h"
#include "platform/com/ComObject.h"
#include "platform/com/WideText.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pathwarden::testing {

struct FakePackageData {
  std::string guid;
  std::string code;
  std::string title;
  std::string firstPageUrl;  ///< empty: the package is not installed
  /// The authors; none: an empty author value.
  std::optional<std::vector<std::u16string>> authors;
  bool titleFails = false;
};

class FakeLibraryPackage final : public navigation::testing::StubLibraryPackage {
 public:
  explicit FakeLibraryPackage(FakePackageData data) : m_data(std::move(data)) {}

  HRESULT GetGUID(BSTR* guid) override { return Out(m_data.guid, guid); }
  HRESULT GetPackageTitleAppendFormat(BSTR* title) override {
    return m_data.titleFails ? E_FAIL : Out(m_data.title, title);
  }
  HRESULT GetFirstPageURL(BSTR* url) override { return Out(m_data.firstPageUrl, url); }
  HRESULT GetPackageCode(BSTR* code) override { return Out(m_data.code, code); }
  HRESULT GetAuthor(VARIANT* author) override {
    if (m_data.authors) *author = library::MakeStringArray(*m_data.authors);
    return S_OK;
  }

 private:
  static HRESULT Out(const std::string& text, BSTR* out) {
    *out = SysAllocString(com::FromUtf8(text).c_str());
    return S_OK;
  }

  FakePackageData m_data;
};

/// The packages a PackageLibrary knows, shared by every instance a test makes.
struct KnownPackages {
  std::mutex lock;
  std::vector<FakePackageData> packages;
  std::vector<std::string> registeredHandles;

  std::optional<FakePackageData> ByGuid(const std::string& guid) {
    std::lock_guard guard(lock);
    for (const FakePackageData& p : packages) {
      if (p.guid == guid) return p;
    }
    return std::nullopt;
  }
  std::optional<FakePackageData> ByCode(const std::string& code) {
    std::lock_guard guard(lock);
    for (const FakePackageData& p : packages) {
      if (p.code == code) return p;
    }
    return std::nullopt;
  }
};

class PackageLibrary final : public navigation::testing::FakeLibrary {
 public:
  explicit PackageLibrary(KnownPackages& known) : m_known(known) {}

  HRESULT GetLibraryPackage(BSTR guid, ILibraryPackage** libraryPackage) override {
    const std::optional<FakePackageData> data = m_known.ByGuid(Text(guid));
    if (!data) return E_FAIL;
    *libraryPackage = com::MakeObject<FakeLibraryPackage>(*data).Detach();
    return S_OK;
  }
  HRESULT GetGuidFromPackageCode(BSTR packageCode, BSTR* guid) override {
    const std::optional<FakePackageData> data = m_known.ByCode(Text(packageCode));
    if (!data) return E_FAIL;
    *guid = SysAllocString(com::FromUtf8(data->guid).c_str());
    return S_OK;
  }
  HRESULT RegisterHandle(BSTR handle) override {
    std::lock_guard guard(m_known.lock);
    m_known.registeredHandles.push_back(Text(handle));
    return S_OK;
  }

 private:
  static std::string Text(BSTR text) { return com::ToUtf8(std::wstring_view(text, SysStringLen(text))); }

  KnownPackages& m_known;
};

} // namespace pathwarden::testing
