// The package panel's place in the manager's navigation events: after a page has loaded and
// when a page asks for its panel, a package's page is asked for its prompt and panel; other
// pages are not asked.
#include "content/pages/tests/LeafwardenFixture.h"

#include <QCoreApplication>

namespace pages::testing {
namespace {

/// A page that has every element it is asked for and records the scripts it ran.
class RecordingDocument final : public com::ComObject<IHtmlDocument> {
 public:
  std::vector<std::string> scripts;
  HRESULT RunScript(BSTR script, BSTR* result) override {
    scripts.push_back(navigation::BstrText(script));
    *result = navigation::NewBstr("true");
    return S_OK;
  }
  HRESULT GetURL(BSTR* url) override { return *url = nullptr, S_OK; }

  bool Asked(const std::string& id) const {
    for (const std::string& script : scripts)
      if (script.find("\"" + id + "\"") != std::string::npos) return true;
    return false;
  }
};

TEST_F(LeafwardenTest, PackagePagesAreAskedForTheirPanelAfterLoadingAndOnRequest) {
  UseNavigationManager();
  Create();
  ASSERT_EQ(manager->StartUp(), S_OK);
  auto page = com::MakeObject<RecordingDocument>();
  navigation->htmlDocument = com::ComPtr<IUnknown>(static_cast<IHtmlDocument*>(page.Get()));
  for (const int code : {int(kNavEventComplete), int(kNavEventTogglePackageDetails)}) {
    SCOPED_TRACE(code);
    page->scripts.clear();
    navigation->packageGuid.clear();
    manager->OnNavEvent(code);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->Asked("PurchaseNag3D008878")) << "no package page";

    navigation->packageGuid = "g-1";
    manager->OnNavEvent(code);
    EXPECT_FALSE(page->Asked("PurchaseNag3D008878")) << "not inside the navigation manager's event";
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->Asked("PurchaseNag3D008878"));
    EXPECT_TRUE(page->Asked("PackageInfo3D008878"));
  }
}

} // namespace
} // namespace pages::testing
