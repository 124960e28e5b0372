// The library page in the library tab's view, in the browser engine: loaded when the tab is
// first shown, its groups, rows and details built from the view's fragments, catalogue texts
// shown as text, and the search refused while the library updates.
#include "content/pages/library/CLibraryHtmlView.h"

#include "content/pathwardenview/HtmlDocument.h"
#include "content/pages/library/tests/PageFixture.h"
#include "content/pages/tabs/CTabManager.h"
#include "content/pages/tabs/CTabbedWindow.h"
#include "content/pages/tabs/TabEvents.h"
#include "content/pages/tests/RecordingTabHost.h"

#include <QWidget>

namespace pages {
namespace {

constexpr char kLibraryPage[] = "x-nerblib://navigator/catalog/LibraryView.html?handle=full_content&filter=all";
constexpr char kHostileTitle[] = "<b>Don't</b> stop";

class LibraryPageTest : public testing::PageFixture {
 protected:
  LibraryPageTest() {
    testing::PackageFacts hostile;
    hostile.guid = "g-hostile";
    hostile.code = "song_1";
    hostile.title = kHostileTitle;
    hostile.authors = std::vector<std::u16string>{u"O'Brien & <i>Co</i>"};
    hostile.purchaseUrl = "https://shop.example/buy?p=1";
    testing::PackageFacts plain = hostile;
    plain.guid = "g-plain";
    plain.title = "Plain";
    library->queries["full_content"] = {{"Bach", false, {hostile, plain}}};
    m_parent.resize(640, 480);
    m_parent.show();
  }

  /// Makes the library tab's view, hidden, as the tab manager does.
  CLibraryHtmlView* CreateView() {
    EXPECT_TRUE(m_tab.Create(&m_parent, nullptr));
    return qobject_cast<CLibraryHtmlView*>(m_tab.Primary());
  }

  testing::RecordingTabHost m_host;
  CTabManager m_manager{nullptr, m_host, ""};
  CTabbedWindow m_tab{m_manager, HtmlTabEntry{"Library", kLibraryPage, "", kLibraryTab, 0, 0}, false};
  QWidget m_parent;
};

TEST_F(LibraryPageTest, LoadsWhenFirstShownAndShowsCatalogueTextsAsText) {
  CLibraryHtmlView* view = CreateView();
  ASSERT_NE(view, nullptr);
  pathwardenview::testing::RunEventsFor(200);
  EXPECT_TRUE(view->url().isEmpty()) << "a hidden library view keeps its page for later";
  EXPECT_EQ(view->windowTitle().toStdString(), std::string("CLibraryHtmlView(") + kLibraryPage + ")");

  m_tab.Show(true);
  auto document = com::MakeObject<pathwardenview::HtmlDocument>(view->page(), nullptr);
  ASSERT_TRUE(WaitFor(*document, "document.body && document.body.getAttribute('data-library-ready') === '1'"));
  EXPECT_EQ(Run(*document, "document.getElementById('groupDiv-1').textContent"), "Lessons - No entries");
  EXPECT_EQ(Run(*document, "document.getElementById('groupDiv0').textContent"), " Bach (2 titles)");

  Run(*document, "toggleShowGroup(0)");
  ASSERT_TRUE(WaitFor(*document, "document.querySelectorAll('#groupInsertionDiv0 tr.details').length === 2"));
  const std::string firstTitle = "document.querySelector('#groupInsertionDiv0 tr td[title]')";
  EXPECT_EQ(Run(*document, firstTitle + ".textContent"), kHostileTitle);
  EXPECT_EQ(Run(*document, firstTitle + ".getAttribute('title')"), kHostileTitle);
  EXPECT_EQ(Run(*document, "document.querySelectorAll('#groupInsertionDiv0 b, #groupInsertionDiv0 i').length"), "0");
  EXPECT_EQ(Run(*document, "document.querySelector('#groupInsertionDiv0 tr.altrow td[title]').textContent"), "Plain");
  EXPECT_EQ(Run(*document, "document.querySelector('#groupDiv0 img').getAttribute('title')"), "Close this group");

  Run(*document, "expandRow('group0row0')");
  ASSERT_TRUE(WaitFor(*document, "document.getElementById('detailsRowgroup0row0').style.display === ''"));
  EXPECT_EQ(Run(*document, "document.querySelector('#detailsDivgroup0row0 .packageTitle').textContent"), kHostileTitle);
  EXPECT_NE(Run(*document, "document.getElementById('detailsDivgroup0row0').textContent").find("O'Brien & <i>Co</i>"),
            std::string::npos);

  Run(*document, "OnPreviewUninstalled('song_1')");
  ASSERT_TRUE(pathwardenview::testing::WaitUntil([&] { return !m_host.downloads.empty(); }));
  EXPECT_EQ(m_host.downloads, std::vector<std::string>{"song_1"});
}

TEST_F(LibraryPageTest, SearchIsRefusedWhileTheLibraryUpdates) {
  CLibraryHtmlView* view = CreateView();
  ASSERT_NE(view, nullptr);
  m_tab.Show(true);
  auto document = com::MakeObject<pathwardenview::HtmlDocument>(view->page(), nullptr);
  ASSERT_TRUE(WaitFor(*document, "document.body && document.body.getAttribute('data-library-ready') === '1'"));
  const std::string ask = "window.__search = null; window.external.authorizeSearch(0).then(function (v) { window.__search = v; })";
  Run(*document, ask);
  ASSERT_TRUE(WaitFor(*document, "window.__search !== null"));
  EXPECT_EQ(Run(*document, "String(window.__search)"), "true");
  EXPECT_TRUE(m_host.messages.empty());

  library->updating = true;
  Run(*document, ask);
  ASSERT_TRUE(WaitFor(*document, "window.__search !== null"));
  EXPECT_EQ(Run(*document, "String(window.__search)"), "false");
  EXPECT_EQ(m_host.messages, std::vector<std::string>{
                                 "Tunelark: Searching is not possible while processing library updates. Please try "
                                 "again later."});
}

TEST_F(LibraryPageTest, TheSearchBoxNarrowsTheQueryToItsWordsWhenTheViewAllowsIt) {
  CLibraryHtmlView* view = CreateView();
  ASSERT_NE(view, nullptr);
  m_tab.Show(true);
  auto document = com::MakeObject<pathwardenview::HtmlDocument>(view->page(), nullptr);
  ASSERT_TRUE(WaitFor(*document, "document.body && document.body.getAttribute('data-library-ready') === '1'"));
  const std::string search = "document.getElementById('searchText').value = 'Bach fugue & more';"
                             " document.getElementById('librarySearch').requestSubmit()";

  library->updating = true;
  Run(*document, search);
  ASSERT_TRUE(pathwardenview::testing::WaitUntil([&] { return !m_host.messages.empty(); }));
  pathwardenview::testing::RunEventsFor(200);
  EXPECT_TRUE(library->filterCalls.empty()) << "no search while the library updates";

  library->updating = false;
  Run(*document, search);
  // The "&" is no word, and it does not end the words in the page's address either.
  ASSERT_TRUE(pathwardenview::testing::WaitUntil([&] { return library->filterCalls.size() == 4; }));
  EXPECT_EQ(library->filterCalls, (std::vector<std::string>{"clear full_content", "Bach", "fugue", "more"}));
  // The narrowed query loads a new page: until it is there the old one still answers ready.
  ASSERT_TRUE(pathwardenview::testing::WaitUntil(
      [&] { return view->url().toString().toStdString().find("handle=full_content") != std::string::npos; }));
  EXPECT_TRUE(WaitFor(*document, "document.body && document.body.getAttribute('data-library-ready') === '1' &&"
                                 " document.getElementById('searchText').value === 'Bach fugue & more'"))
      << "the words stay in the box";
}

TEST_F(LibraryPageTest, AHeaderInAGroupsPlaceShowsThatGroupsRowsAtOnce) {
  library->queries["my_content"] = library->queries["full_content"];
  CTabbedWindow tab(m_manager,
                    HtmlTabEntry{"Library", "x-nerblib://navigator/catalog/LibraryView.html?handle=my_content", "",
                                kLibraryTab, 0, 0},
                    false);
  ASSERT_TRUE(tab.Create(&m_parent, nullptr));
  auto* view = qobject_cast<CLibraryHtmlView*>(tab.Primary());
  ASSERT_NE(view, nullptr);
  tab.Show(true);
  auto document = com::MakeObject<pathwardenview::HtmlDocument>(view->page(), nullptr);
  ASSERT_TRUE(WaitFor(*document, "document.body && document.body.getAttribute('data-library-ready') === '1'"));
  EXPECT_EQ(Run(*document, "document.getElementById('groupDiv0').textContent"), "Sheet Music");
  EXPECT_EQ(Run(*document, "document.querySelectorAll('#groupInsertionDiv0 tr.details').length"), "2");
}

TEST_F(LibraryPageTest, ARefreshTellsThePageToRunItsQueryAgain) {
  web::SetInternetOnlineCheck([] { return true; });
  CLibraryHtmlView* view = CreateView();
  ASSERT_NE(view, nullptr);
  m_tab.Show(true);
  auto document = com::MakeObject<pathwardenview::HtmlDocument>(view->page(), nullptr);
  ASSERT_TRUE(WaitFor(*document, "document.body && document.body.getAttribute('data-library-ready') === '1'"));
  testing::PackageFacts chopin;
  chopin.guid = "g-chopin";
  chopin.title = "Nocturne";
  library->queries["full_content"].push_back({"Chopin", false, {chopin}});

  PostTabEvent(view, kWmTabRefresh);
  ASSERT_TRUE(WaitFor(*document, "document.body && document.body.getAttribute('data-library-ready') === '1' && "
                                 "!!document.getElementById('groupDiv1')"));
  EXPECT_EQ(Run(*document, "document.getElementById('groupDiv1').textContent"), " Chopin (1 title)");
  EXPECT_EQ(view->NamedValues().value("refresh_full_content").toStdString(), "false") << "the page took the request";
  EXPECT_EQ(view->NamedValues().value("refresh_my_content").toStdString(), "true");
}

} // namespace
} // namespace pages
