// The library page's fragments: the group layout, group headers, package rows, details and
// the row lookup, over a package library described in each test.
#include "content/pages/library/LibraryViewQueries.h"

#include "content/pages/library/tests/FakeLibraryContent.h"
#include "content/pages/library/tests/ScopedClassObject.h"
#include "content/resources/IAssetshelf.h"
#include "content/pathwarden/tests/FakeAssetshelf.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace pages {
namespace {

using testing::FakeContentLibrary;
using testing::GroupSpec;
using testing::PackageFacts;

PackageFacts Song(const std::string& guid, const std::string& title) {
  PackageFacts facts;
  facts.guid = guid;
  facts.code = "code_" + guid;
  facts.title = title;
  facts.authors = std::vector<std::u16string>{u"Author of " + std::u16string(guid.begin(), guid.end())};
  facts.artists = std::vector<std::u16string>{u"Artist"};
  facts.instruments = std::vector<std::u16string>{u"Piano"};
  facts.purchaseUrl = "https://shop.example/buy?p=" + guid;
  return facts;
}

std::vector<PackageFacts> Songs(const std::string& prefix, int count) {
  std::vector<PackageFacts> songs;
  for (int i = 0; i < count; ++i) songs.push_back(Song(prefix + std::to_string(i), "Title " + std::to_string(i)));
  return songs;
}

struct LibraryView {
  com::ComPtr<FakeContentLibrary> library = com::MakeObject<FakeContentLibrary>();
  std::optional<LibraryViewQueries> queries;

  void Start() { queries.emplace(com::ComPtr<ICrateshelfAccess>(library.Get()), PackageDetailSources{}); }
};

std::string Division(int n, const std::string& cls, const std::string& inner) {
  return "<div id = \"groupDiv" + std::to_string(n) + "\" class = \"" + cls + "\">" + inner +
         "</div><div id = \"groupInsertionDiv" + std::to_string(n) + "\"></div>";
}

std::string ClosedHeader(int n, const std::string& label) {
  return "<a href = \"#\" onClick = \"javascript:toggleShowGroup(" + std::to_string(n) +
         "); return false;\"><img src = \"x-nerblib://navigator/group_open.gif\"  border=\"0px\" title = \"View this "
         "group\"></a> " +
         label;
}

TEST(LibraryViewGroups, LaysOutLessonsAndSheetMusicByHandle) {
  struct Case {
    const char* what;
    std::string handle;
    std::vector<GroupSpec> groups;
    std::string expected;
  } cases[] = {
      {"no books: the lessons header says so; full_content's song header is -2",
       "full_content",
       {{"Bach", false, Songs("b", 2)}, {"Chopin", false, Songs("c", 1)}},
       Division(-1, "groupStatic", "Lessons - No entries") + Division(-2, "groupStatic", "Sheet Music") +
           Division(0, "groupClosed", ClosedHeader(0, "Bach (2 titles)")) +
           Division(1, "groupClosed", ClosedHeader(1, "Chopin (1 title)"))},
      {"another handle: the song header takes the first song group's number and place",
       "my_content",
       {{"Method Book", true, Songs("m", 3)}, {"Bach", false, Songs("b", 2)}, {"Chopin", false, Songs("c", 1)}},
       Division(-1, "groupStatic", "Lessons") +
           Division(0, "bookGroupClosed", ClosedHeader(0, "Method Book (3 titles)")) +
           Division(1, "groupStatic", "Sheet Music") + Division(2, "groupClosed", ClosedHeader(2, "Chopin (1 title)"))},
      {"only books: an empty song header ends the layout",
       "full_content",
       {{"Method Book", true, Songs("m", 1)}},
       Division(-1, "groupStatic", "Lessons") +
           Division(0, "bookGroupClosed", ClosedHeader(0, "Method Book (1 title)")) +
           Division(-2, "groupStatic", "Sheet Music - No entries")},
      {"an empty group keeps its division without a header",
       "full_content",
       {{"Empty", false, {}}},
       Division(-1, "groupStatic", "Lessons - No entries") + Division(-2, "groupStatic", "Sheet Music") +
           Division(0, "groupClosed", "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LibraryView view;
    view.library->queries[c.handle] = c.groups;
    view.Start();
    EXPECT_EQ(view.queries->GetGroups(c.handle), std::nullopt) << "nothing cached yet";
    view.queries->CacheQuery(c.handle);
    EXPECT_EQ(view.queries->GetGroups(c.handle), c.expected);
    EXPECT_EQ(view.queries->CountGroups(c.handle), static_cast<long>(c.groups.size()));
  }
}

TEST(LibraryViewGroups, HeaderNamesCountAndStateAndIsAbsentForMissingGroups) {
  LibraryView view;
  view.library->queries["full_content"] = {{"Bach & Sons <Ltd>", false, Songs("b", 3)}, {"Empty", false, {}}};
  view.Start();
  view.queries->CacheQuery("full_content");
  EXPECT_EQ(view.queries->GetGroupExpandHtml("full_content", 0, true),
            "<a href = \"#\" onClick = \"javascript:toggleShowGroup(0); return false;\"><img src = "
            "\"x-nerblib://navigator/group_closed.png\" border=\"0px\" title = \"Close this group\"></a> "
            "Bach &amp; Sons &lt;Ltd&gt; (3 titles)");
  EXPECT_EQ(view.queries->GetGroupExpandHtml("full_content", 1, false), std::nullopt) << "empty group";
  EXPECT_EQ(view.queries->GetGroupExpandHtml("full_content", 2, false), std::nullopt) << "past the end";
  EXPECT_EQ(view.queries->GetGroupExpandHtml("full_content", -1, false), std::nullopt);
  EXPECT_EQ(view.queries->GetGroupExpandHtml("other", 0, false), std::nullopt) << "nothing cached";
  EXPECT_EQ(view.queries->GetGroupName("full_content", 0), "Bach & Sons <Ltd>");
  EXPECT_EQ(view.queries->GetGroupName("full_content", 5), std::nullopt);
  EXPECT_EQ(view.queries->CountGroups("other"), -1);
  EXPECT_FALSE(view.queries->IsBookGroup("full_content", 9));
}

TEST(LibraryViewRows, WritesTheRowsOfEachPackageKind) {
  const std::string rowId = "group0row1";
  PackageFacts uninstalledPurchased = Song("p", "Purchased");
  uninstalledPurchased.purchased = true;
  PackageFacts installedOwned = Song("i", "Installed");
  installedOwned.publicDomain = true;
  installedOwned.installed = true;
  installedOwned.firstPage = "x-nerb://package.i/page1.html";
  PackageFacts preview = Song("v", "Preview");
  PackageFacts installedPreview = Song("w", "Installed preview");
  installedPreview.installed = true;
  installedPreview.firstPage = "x-nerb://package.w/page1.html";

  LibraryView view;
  view.library->queries["full_content"] = {{"Songs", false, {installedOwned, uninstalledPurchased, preview, installedPreview}}};
  view.Start();
  view.queries->CacheQuery("full_content");
  const std::optional<std::string> rows = view.queries->PopulateGroup("full_content", 0);
  ASSERT_TRUE(rows);

  const std::string expandLink =
      "<a href=\"#\" title = \"Show details\" onclick=\"expandRow('group0row1');return false;\"><img "
      "src=\"x-nerblib://navigator/library_iconexpand.gif\" width=\"13\" height=\"12\" border=\"0\" "
      "class=\"expandicon\"></a>";
  const std::string previewScript = "javascript:OnPreviewUninstalled('code_p');";
  const std::string purchasedRow =
      "<tr class = \"altrow\"><td class = \"contentCell\" id = \"trigger_group0row1\" >" + expandLink +
      "</td><td title = \"Purchased\" class = \"contentCell\"><a href = \"" + previewScript +
      "\" onMouseOver = \"javascript:setStyle('playpreview_btn_group0row1', 'btnPlayUninstalled "
      "btnPlayUninstalledover')\" onMouseOut =\t \"javascript:setStyle('playpreview_btn_group0row1', "
      "'btnPlayUninstalled')\">Purchased</a></td><td title = \"Author of p\" class = \"contentCell\">Author of "
      "p</td><td title = \"Piano\" class = \"contentCell\">Piano</td><td class = \"contentCell\">\t<a id = "
      "\"playpreview_btn_group0row1\" href=\"" +
      previewScript +
      "\"class=\"btnPlayUninstalled\" onMouseOver = \"this.className='btnPlayUninstalled btnPlayUninstalledover'\" "
      "onMouseDown=\"this.className='btnPlayUninstalled btnPlayUninstalleddown'\" "
      "onMouseOut=\"this.className='btnPlayUninstalled'\" onMouseUp=\"this.className='btnPlayUninstalled "
      "btnPlayUninstalledover'\">Play</a></td></tr><tr class = \"details\" id = \"detailsRowgroup0row1\" style = "
      "\"display:none;height:100%\"><td colspan = \"6\"><div id = \"detailsDivgroup0row1\"></div></td></tr>";
  EXPECT_NE(rows->find(purchasedRow), std::string::npos) << *rows;

  const std::string installedButton =
      " class=\"btnplay\" onMouseOver = \"this.className='btnplay btnplayover'\" onMouseDown=\"this.className='btnplay "
      "btnplaydown'\" onMouseOut=\"this.className='btnplay'\" onMouseUp=\"this.className='btnplay btnplayover'\"";
  EXPECT_NE(rows->find("<tr class = \"\"><td class = \"contentCell\" id = \"trigger_group0row0\" >"), std::string::npos);
  EXPECT_NE(rows->find("<td class = \"contentCell\">\t<a id = \"playpreview_btn_group0row0\" "
                       "href=\"x-nerb://package.i/page1.html\"" +
                       installedButton + ">Play</a></td>"),
            std::string::npos);
  EXPECT_NE(rows->find("<td class = \"contentCell\" >\t<a id = \"playpreview_btn_group0row2\" "
                       "href=\"javascript:OnPreviewUninstalled('code_v');\" style = \"width:64px\" class=\"btnpreview\" "
                       "onMouseOver = \"this.className='btnpreview btnpreviewover'\" "
                       "onMouseDown=\"this.className='btnpreview btnpreviewdown'\" "
                       "onMouseOut=\"this.className='btnpreview'\" onMouseUp=\"this.className='btnpreview "
                       "btnpreviewover'\">Preview</a>\t<a href=\"javascript:addToCart('https://shop.example/buy?p=v');\" "
                       "class=\"btnbuy\" onMouseOver = \"this.className='btnbuy btnbuyover'\" "
                       "onMouseDown=\"this.className='btnbuy btnbuydown'\" onMouseOut=\"this.className='btnbuy'\" "
                       "onMouseUp=\"this.className='btnbuy btnbuyover'\">Buy</a></td>"),
            std::string::npos);
  EXPECT_NE(rows->find("<tr class = \"altrow\"><td class = \"contentCell\" id = \"trigger_group0row3\" >"), std::string::npos);
  EXPECT_NE(rows->find("\t<a id = \"playpreview_btn_group0row3\" href=\"x-nerb://package.w/page1.html\" style = "
                       "\"width:64px\" " + installedButton + ">Preview</a>"),
            std::string::npos);
  EXPECT_EQ(view.queries->PopulateGroup("full_content", 1), std::nullopt);
}

TEST(LibraryViewRows, PersonIsTheArtistOfSongGroupsOutsideTheWholeCatalogue) {
  PackageFacts song = Song("s", "Song");
  PackageFacts book = Song("k", "Chapter");
  book.book = true;
  PackageFacts unknown = Song("u", "Unknown");
  unknown.artists.reset();
  LibraryView view;
  view.library->queries["my_content"] = {{"Mixed", false, {song, book, unknown}}};
  view.Start();
  view.queries->CacheQuery("my_content");
  const std::string rows = view.queries->PopulateGroup("my_content", 0).value_or("");
  EXPECT_NE(rows.find("<td title = \"Artist\" class = \"contentCell\">Artist</td>"), std::string::npos);
  EXPECT_NE(rows.find("<td title = \"Author of k\" class = \"contentCell\">Author of k</td>"), std::string::npos);
  EXPECT_NE(rows.find("<td title = \"N/A\" class = \"contentCell\">N/A</td>"), std::string::npos) << "no artist value";
}

TEST(LibraryViewRows, CatalogueTextsCannotBreakOutOfTheMarkupOrTheScript) {
  PackageFacts hostile = Song("h", "<b>Don't</b> \"stop\"");
  hostile.instruments = std::vector<std::u16string>{u"Piano<script>", u"Voice"};
  hostile.purchaseUrl = "https://shop.example/?a='); alert(1); ('";
  hostile.code = "x');alert(2);('";
  LibraryView view;
  view.library->queries["full_content"] = {{"Songs", false, {hostile}}};
  view.Start();
  view.queries->CacheQuery("full_content");
  const std::string rows = view.queries->PopulateGroup("full_content", 0).value_or("");
  EXPECT_NE(rows.find("<td title = \"&lt;b&gt;Don&#39;t&lt;/b&gt; &quot;stop&quot;\" class = \"contentCell\">"),
            std::string::npos);
  EXPECT_NE(rows.find("\">&lt;b&gt;Don&#39;t&lt;/b&gt; &quot;stop&quot;</a></td>"), std::string::npos);
  EXPECT_NE(rows.find(">Piano&lt;script&gt;,Voice</td>"), std::string::npos);
  EXPECT_NE(rows.find("javascript:addToCart('https://shop.example/?a=\\&#39;); alert(1); (\\&#39;');"), std::string::npos);
  EXPECT_NE(rows.find("javascript:OnPreviewUninstalled('x\\&#39;);alert(2);(\\&#39;');"), std::string::npos);
  EXPECT_EQ(rows.find("<b>"), std::string::npos);
  EXPECT_EQ(rows.find("<script>"), std::string::npos);
}

TEST(LibraryViewLookup, FindsRowsOnlyInGroupsTheHeadersNamed) {
  PackageFacts chapter = Song("k1", "Chapter 1");
  chapter.book = true;
  chapter.bookTitle = "Method Book";
  PackageFacts chapter2 = chapter;
  chapter2.guid = "k2";
  std::vector<PackageFacts> bach = Songs("b", 3);
  bach[2].artists = std::vector<std::u16string>{u"Bach", u"Other"};
  PackageFacts loner = Song("z", "No artist");
  loner.artists = std::vector<std::u16string>{};

  LibraryView view;
  view.library->queries["full_content"] = {{"Method Book", true, {chapter, chapter2}}, {"Bach", false, bach}};
  view.Start();
  view.queries->CacheQuery("full_content");
  EXPECT_EQ(view.queries->LookupRowID("full_content", "b2"), std::nullopt) << "before the headers were made";
  EXPECT_EQ(view.queries->GetGroupIndex("full_content", "Bach"), -1);

  view.queries->GetGroups("full_content");
  struct Case {
    const char* guid;
    std::optional<std::string> row;
  } cases[] = {
      {"k2", "group0row1"},    // a book is found under its book title
      {"b2", "group1row2"},    // a song under its first artist
      {"b0", std::nullopt},    // its first artist "Artist" has no header
      {"z", std::nullopt},     // no artist at all
      {"nobody", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guid);
    EXPECT_EQ(view.queries->LookupRowID("full_content", c.guid), c.row);
  }
  EXPECT_EQ(view.queries->GetGroupIndex("full_content", "Bach"), 1);
  EXPECT_EQ(view.queries->GetGroupIndex("full_content", "Chopin"), -1);
  EXPECT_EQ(view.queries->GetGroupIndex("my_content", "Bach"), -1);
}

TEST(LibraryViewDetails, FillsTheInformationPageOfTheRowsPackage) {
  registry::testing::TestHome home;
  auto resources = com::MakeObject<pathwarden::testing::FakeAssetshelf>();
  resources->AddPage("PackageInfo.html", "<h1>Nerb:Title?</h1><p>Nerb:AccessRights?</p><p>Nerb:PrintRights?</p>");
  testing::ScopedClassObject registered(resources::kClsidResources, resources.Get());
  PackageFacts bought = Song("b", "Fugue <1>");
  bought.purchased = true;
  LibraryView view;
  view.library->serverUrls["AddPrintToCart"] = "https://shop.example/print?code=%s&x='";
  view.library->queries["full_content"] = {{"Bach", false, {Song("a", "Air"), bought}}};
  view.Start();
  view.queries->CacheQuery("full_content");
  EXPECT_EQ(view.queries->GetPackageDetailsHtml("full_content", "group0row1"),
            "<h1>Fugue &lt;1&gt;</h1><p>Full (not installed)</p><p> - <a href = "
            "\"javascript:addToCart(&#39;https://shop.example/print?code=code_b&amp;x=\\&#39;&#39;)\"><i>Buy "
            "more...</i></a></p>");
  for (const char* row : {"group0row2", "group1row0", "row0", "groupXrow0", "group0row-1"}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(view.queries->GetPackageDetailsHtml("full_content", row), std::nullopt);
  }
}

TEST(LibraryViewQueries, WithoutALibraryEveryAnswerIsAbsent) {
  LibraryViewQueries queries(nullptr, PackageDetailSources{});
  queries.CacheQuery("full_content");
  EXPECT_EQ(queries.GetGroups("full_content"), std::nullopt);
  EXPECT_EQ(queries.PopulateGroup("full_content", 0), std::nullopt);
  EXPECT_EQ(queries.LookupRowID("full_content", "g"), std::nullopt);
  EXPECT_EQ(queries.CountGroups("full_content"), -1);
  EXPECT_FALSE(queries.IsLibraryUpdating());
  EXPECT_FALSE(queries.HasLibrary());
}

TEST(LibraryViewQueries, CachingAgainReplacesTheEarlierResult) {
  LibraryView view;
  view.library->queries["full_content"] = {{"Bach", false, Songs("b", 1)}};
  view.Start();
  view.queries->CacheQuery("full_content");
  view.library->queries["full_content"] = {{"Bach", false, Songs("b", 1)}, {"Chopin", false, Songs("c", 1)}};
  EXPECT_EQ(view.queries->CountGroups("full_content"), 1);
  view.queries->CacheQuery("full_content");
  EXPECT_EQ(view.queries->CountGroups("full_content"), 2);
  view.library->queries.erase("full_content");
  view.queries->CacheQuery("full_content");
  EXPECT_EQ(view.queries->CountGroups("full_content"), 2) << "a failed query keeps the result it had";
}

} // namespace
} // namespace pages
