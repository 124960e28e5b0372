// The purchase prompt and the package panel of a content page in the browser engine: placed,
// shown and hidden through the page's elements, with the package's details as text.
#include "content/pages/tests/FakeNavigationManager.h"
// (first: it settles which HWND is which)
#include "content/download/tests/StubDownloadData.h"
#include "content/pathwardenview/HtmlDocument.h"
#include "content/pages/library/CPagePanelContext.h"
#include "content/pages/library/ServerProbes.h"
#include "content/pages/library/tests/PageFixture.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace pages {
namespace {

constexpr char kPrompt[] = "<div id=\"PurchaseNag3D008878\" style=\"visibility: hidden\"></div>";
constexpr char kPanel[] = "<div id=\"PackageInfo3D008878\" style=\"display: none\"></div>";
constexpr char kTrigger[] = "<span id=\"PackageInfoShowHideTrigger3D008878\" style=\"float: right\">Show Info...</span>";

/// The manager's data sink as far as the prompt asks it: the shop's address for adding a title.
class CartAddress final : public download::testing::StubDownloadData {
 public:
  HRESULT GetServerURL(const wchar_t* code, BSTR* url) override {
    *url = navigation::NewBstr(std::wstring(code) == L"AddToCart" ? "https://shop.example/cart?a=1&add=" : "");
    return S_OK;
  }
};

class PackagePanelTest : public testing::PageFixture {
 protected:
  PackagePanelTest() {
    testing::PackageFacts song;
    song.guid = "g-song";
    song.code = "song_1";
    song.title = "<b>Don't</b> stop";
    song.authors = std::vector<std::u16string>{u"Anna", u"Ben"};
    testing::PackageFacts free = song;
    free.guid = "g-free";
    free.code = "free_1";
    free.title = "Folk tune";
    free.publicDomain = true;
    library->queries["all"] = {{"Songs", false, {song, free}}};
    library->serverUrls["PackageThumbnail"] = "https://img.example/thumb?code=";
    m_navigation->htmlDocument = com::ComPtr<IUnknown>(static_cast<IHtmlDocument*>(m_document.Get()));
  }

  bool Load(const std::string& body) {
    QSignalSpy loaded(&m_page, &QWebEnginePage::loadFinished);
    m_page.setHtml(QString::fromStdString("<html><body>" + body + "</body></html>"));
    return loaded.wait(20000) && loaded.takeFirst().at(0).toBool();
  }

  void Toggle() {
    CPagePanelContext(com::ComPtr<IPathwarden>(static_cast<IPathwarden*>(m_navigation.Get())),
                      com::ComPtr<INerbDownloadData>(m_cart.Get()),
                      PackageDetailSources{nullptr, &UrlAnswersOk, nullptr, &AskPackagePrice})
        .TogglePackageInfoPanel();
  }

  std::string Page(const std::string& script) { return Run(*m_document, script); }

  QWebEnginePage m_page{QWebEngineProfile::defaultProfile()};
  com::ComPtr<pathwardenview::HtmlDocument> m_document = com::MakeObject<pathwardenview::HtmlDocument>(&m_page, nullptr);
  com::ComPtr<testing::FakeNavigationManager> m_navigation = com::MakeObject<testing::FakeNavigationManager>();
  com::ComPtr<CartAddress> m_cart = com::MakeObject<CartAddress>();
};

constexpr char kPromptVisibility[] = "document.getElementById('PurchaseNag3D008878').style.visibility";
constexpr char kPanelDisplay[] = "document.getElementById('PackageInfo3D008878').style.display";
constexpr char kPanelText[] = "document.getElementById('PackageInfo3D008878').textContent";
constexpr char kTriggerText[] = "document.getElementById('PackageInfoShowHideTrigger3D008878').textContent";
constexpr char kTriggerFloat[] = "document.getElementById('PackageInfoShowHideTrigger3D008878').style.cssFloat";

TEST_F(PackagePanelTest, ThePanelOfAPackageOnSaleShowsItsDetailsAndHidesAgain) {
  m_navigation->packageGuid = "g-song";
  m_navigation->packageCode = "song_1";
  ASSERT_TRUE(Load(std::string(kPrompt) + kPanel + kTrigger));
  Toggle();
  EXPECT_EQ(Page(kPromptVisibility), "visible");
  EXPECT_EQ(Page("document.querySelector('#PurchaseNag3D008878 a').getAttribute('href')"),
            "https://shop.example/cart?a=1&add=song_1");
  EXPECT_EQ(Page(kPanelDisplay), "");
  EXPECT_EQ(Page("document.querySelector('#PackageInfo3D008878 .packageTitle').textContent"), "<b>Don't</b> stop");
  EXPECT_EQ(Page("document.querySelectorAll('#PackageInfo3D008878 b').length"), "0");
  const std::string details = Page(kPanelText);
  EXPECT_NE(details.find("Anna,Ben"), std::string::npos) << details;
  EXPECT_NE(details.find("Preview (not installed)"), std::string::npos) << details;
  EXPECT_NE(details.find("limited access"), std::string::npos) << details;
  EXPECT_EQ(Page("document.querySelector('#PackageInfo3D008878 img').getAttribute('src')"),
            "x-nerblib://navigator/defaultPackageThumb.png")
      << "off line the thumbnail is the default one";
  EXPECT_EQ(Page(kTriggerText), "<< Hide Info");
  EXPECT_EQ(Page(kTriggerFloat), "right") << "the prompt was placed";

  Toggle();
  EXPECT_EQ(Page(kPanelDisplay), "none");
  EXPECT_EQ(Page(kTriggerText), "Show Info...");
}

TEST_F(PackagePanelTest, PagesWithoutAPromptOrOfFreePackagesOrUnknownOnesGetWhatApplies) {
  struct Case {
    const char* what;
    std::string body;
    std::string guid;
    bool publicDomain;
    std::string promptVisibility;
    std::string panelDisplay;
    std::string triggerText;
    std::string triggerFloat;
    std::string panelHas;
  } cases[] = {
      {"no prompt element: the trigger's float is cleared", std::string(kPanel) + kTrigger, "g-song", false,
       "<no element>", "", "<< Hide Info", "", "Preview"},
      {"public domain: no prompt, unlimited printing", std::string(kPrompt) + kPanel + kTrigger, "g-free", true,
       "hidden", "", "<< Hide Info", "", "Public Domain"},
      {"unknown package: the prompt only", std::string(kPrompt) + kPanel + kTrigger, "g-none", false, "visible",
       "none", "Show Info...", "right", ""},
      {"no package page: nothing changes", std::string(kPrompt) + kPanel + kTrigger, "", false, "hidden", "none",
       "Show Info...", "right", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_navigation->packageGuid = c.guid;
    m_navigation->publicDomain = c.publicDomain;
    ASSERT_TRUE(Load(c.body));
    Toggle();
    EXPECT_EQ(Page(std::string("document.getElementById('PurchaseNag3D008878') ? ") + kPromptVisibility +
                   " : '<no element>'"),
              c.promptVisibility);
    EXPECT_EQ(Page(kPanelDisplay), c.panelDisplay);
    EXPECT_EQ(Page(kTriggerText), c.triggerText);
    EXPECT_EQ(Page(kTriggerFloat), c.triggerFloat);
    EXPECT_NE(Page(kPanelText).find(c.panelHas), std::string::npos);
  }
  m_navigation->packageGuid = "g-free";
  ASSERT_TRUE(Load(std::string(kPanel)));
  Toggle();
  EXPECT_NE(Page(kPanelText).find("unlimited"), std::string::npos);
}

} // namespace
} // namespace pages
