// The property-page base: the three ways a page takes its site, the page information it hands
// the host (null against empty strings), and an activation that fails half-way.
#include "platform/qtwindow/PropertyPageBase.h"
#include "platform/qtwindow/tests/QuietPageSite.h"
#include "platform/qtwindow/tests/TestApplication.h"


#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace qtwindow {
namespace {

using testing::App;
using testing::QuietPageSite;

// Reads the reference count: Release returns what is left after undoing the AddRef, so the count
// ends unchanged.
ULONG Refs(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

// A minimal page that exposes the base's protected widget and site to the tests and reports
// whatever description it was given.
class Page final : public PropertyPageBase<> {
 public:
  explicit Page(SiteRule rule, PageDescription description = {}, bool failActivation = false)
      : PropertyPageBase(rule), m_description(std::move(description)), m_failActivation(failActivation) {}

  HRESULT SetObjects(ULONG, IUnknown**) override { return S_OK; }
  QWidget* Widget() const { return m_widget; }
  bool HoldsSite() const { return static_cast<bool>(m_site); }

 private:
  QWidget* MakeWidget(QWidget* parent) override { return new QWidget(parent); }
  void OnActivated(const RECT*) override {
    // Thrown after MakeWidget and Place have run, so a widget already exists under the host when
    // the activation fails.
    if (m_failActivation) throw std::runtime_error("the page's controls cannot be made");
  }
  PageDescription Describe() const override { return m_description; }

  PageDescription m_description;
  bool m_failActivation;
};

// One site rule with the answers expected from four SetPageSite calls made in a fixed order.
struct SiteCase {
  const char* name;
  SiteRule rule;
  // The answers to: no site yet released, a site, the same site again, the site released.
  std::vector<HRESULT> answers;
  // Whether the page holds the site, and thus a reference to it, after the second call.
  bool heldAfterGiving;
};

TEST(PropertyPageBaseTest, TakesTheSiteByItsRule) {
  const SiteCase cases[] = {
      {"replace", SiteRule::Replace, {S_OK, S_OK, S_OK, S_OK}, true},
      {"one at a time", SiteRule::OneAtATime, {E_UNEXPECTED, S_OK, E_UNEXPECTED, S_OK}, true},
      {"ignore", SiteRule::Ignore, {S_OK, S_OK, S_OK, S_OK}, false},
  };
  for (const SiteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh site and page for each rule, so the reference counts start from the test's own
    // single reference.
    com::ComPtr<QuietPageSite> site = com::MakeObject<QuietPageSite>();
    com::ComPtr<Page> page = com::MakeObject<Page>(c.rule);
    // OneAtATime refuses when giving and holding agree: null while none is held here, and a second
    // site while one is held further down.
    EXPECT_EQ(page->SetPageSite(nullptr), c.answers[0]);
    EXPECT_EQ(page->SetPageSite(site.Get()), c.answers[1]);
    EXPECT_EQ(page->HoldsSite(), c.heldAfterGiving);
    // Two references are the test's and the page's; under Ignore the test's is the only one.
    EXPECT_EQ(Refs(site.Get()), c.heldAfterGiving ? 2u : 1u);
    EXPECT_EQ(page->SetPageSite(site.Get()), c.answers[2]);
    EXPECT_EQ(page->SetPageSite(nullptr), c.answers[3]);
    EXPECT_FALSE(page->HoldsSite());
    EXPECT_EQ(Refs(site.Get()), 1u) << "a released site keeps no reference from the page";
  }
}

// The docString is left unset while the help file is set to an empty string, so the two must come
// out differently: a null pointer against an allocated, empty text.
TEST(PropertyPageBaseTest, PageInformationKeepsNullApartFromEmpty) {
  PageDescription description;
  description.title = L"General";
  description.helpFile = std::wstring();
  description.size = {250, 62};
  description.helpContext = 3;
  com::ComPtr<Page> page = com::MakeObject<Page>(SiteRule::Replace, description);

  PROPPAGEINFO info;
  ASSERT_EQ(page->GetPageInfo(&info), S_OK);
  EXPECT_EQ(info.cb, sizeof(PROPPAGEINFO));
  ASSERT_NE(info.pszTitle, nullptr);
  EXPECT_EQ(std::wstring(info.pszTitle), L"General");
  EXPECT_EQ(info.pszDocString, nullptr) << "a string left out is reported as none";
  ASSERT_NE(info.pszHelpFile, nullptr) << "an empty string is still a string";
  EXPECT_EQ(std::wstring(info.pszHelpFile), L"");
  EXPECT_EQ(info.size.cx, 250);
  EXPECT_EQ(info.size.cy, 62);
  EXPECT_EQ(info.dwHelpContext, 3u);
  // The caller owns the returned strings. The docString is null, so there is nothing to free for
  // it.
  CoTaskMemFree(info.pszTitle);
  CoTaskMemFree(info.pszHelpFile);
  EXPECT_EQ(page->GetPageInfo(nullptr), E_POINTER);
}

TEST(PropertyPageBaseTest, ActivationPlacesTheWidgetAndAFailedOneLeavesNoneBehind) {
  // Qt needs its application object before the first widget is made.
  App();
  QWidget host;
  const RECT rect{0, 0, 100, 50};
  com::ComPtr<Page> failing = com::MakeObject<Page>(SiteRule::Replace, PageDescription{}, true);
  // Activate casts the HWND straight back to a QWidget pointer, so the host's address is passed,
  // not a handle from HandleOf. The exception from OnActivated must come out as E_FAIL rather than
  // cross the call.
  EXPECT_EQ(failing->Activate(reinterpret_cast<HWND>(&host), &rect, FALSE), E_FAIL);
  EXPECT_EQ(failing->Widget(), nullptr);
  // The widget was made as the host's child, so without the delete in Activate it would stay there
  // until the host goes.
  EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty()) << "no half-built widget under the host";

  com::ComPtr<Page> page = com::MakeObject<Page>(SiteRule::Replace);
  ASSERT_EQ(page->Activate(reinterpret_cast<HWND>(&host), &rect, FALSE), S_OK);
  ASSERT_NE(page->Widget(), nullptr);
  EXPECT_EQ(page->Widget()->geometry(), QRect(0, 0, 100, 50));
  // CheckActivation refuses before anything is made, and that early return skips the clean-up for
  // failures, so the active widget survives.
  EXPECT_EQ(page->Activate(reinterpret_cast<HWND>(&host), &rect, FALSE), E_UNEXPECTED);
  EXPECT_EQ(page->Deactivate(), S_OK);
  EXPECT_EQ(page->Widget(), nullptr);
  // Show needs a widget, and Deactivate has just destroyed it.
  EXPECT_EQ(page->Show(SW_SHOW), E_UNEXPECTED);
}

} // namespace
} // namespace qtwindow
