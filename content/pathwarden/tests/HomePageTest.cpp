// The home page end to end: the resource library's template served through the content
// protocol, its placeholders filled by the navigation manager's handlers from a package
// library fake, the content-usage lists and a web service on 127.0.0.1, and the data-arrived
// event posted to the manager's thread.
#include "content/pathwarden/CNerbPlugProt.h"

#include "content/library/PackageServerRequest.h"
#include "content/pathwarden/CPathwardenOb.h"
#include "content/pathwarden/ProtocolModule.h"
#include "content/pathwarden/templates/ServerQueryCache.h"
#include "content/pathwarden/tests/FakeAssetshelf.h"
#include "content/pathwarden/tests/FakeLibraryPackage.h"
#include "content/pathwarden/tests/PathwardenObFixture.h"
#include "content/pathwarden/tests/RecordingEventSink.h"
#include "content/pathwarden/tests/RecordingSink.h"
#include "content/resources/Resources.h"
#include "content/web/WebClient.h"
#include "platform/transfer/tests/HttpTestServer.h"
#include "shared/settings/CContentUsageList.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <thread>

namespace pathwarden {
namespace {

namespace server = transfer::testing;
using testing::FakePackageData;

// Leaves the root element open; whoever appends to it must add the closing tag.
constexpr char kNerbRoot[] = "<Nerb:ServerSearchResult xmlns:Nerb=\"urn:schemas-corvane:nerb\">";
// The sink logs event numbers in decimal, so this one appears as "event 13315".
constexpr int kDataArrived = 0x3403;

/// The answer files of the six server-fed sections, by the last part of their request path.
constexpr const char* kArticles = "index.html?action=getArticle&timestamp=&type=";
// The query string is part of the file name: Serve creates a file called exactly this in the
// server's root folder.
constexpr const char* kProducts = "index.html?action=getFeaturedProduct";
constexpr const char* kFeatured = "index.html?action=getFeatured";
constexpr const char* kTopSongs = "index.html?action=getTop10Sheetmusic&mode=";
constexpr const char* kTopBooks = "index.html?action=getTop10Method&mode=";
constexpr const char* kBanner = "banner.html";

// Codes are written unescaped and in the given order, which is the order the page is expected to
// list them in.
std::string PackageList(const std::vector<std::string>& codes) {
  std::string xml = kNerbRoot + std::string("<Nerb:PackageList>");
  for (const std::string& code : codes) xml += "<Nerb:Package PackageCode=\"" + code + "\"/>";
  return xml + "</Nerb:PackageList></Nerb:ServerSearchResult>";
}

// Local calendar date without a time, such as 2024-05-01; the articles' release and expiry dates
// are built from it.
std::string DateText(std::time_t time) {
  std::tm fields{};
  localtime_r(&time, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &fields);
  return text;
}

/// The data block named `name` as the page holds it ("" when the page has none).
std::string BlockOf(const std::string& page, const std::string& name) {
  // The closing quote after the name keeps a name from matching a longer one that begins with it.
  // Stopping there also lets the search find blocks with and without values.
  const std::string start = "D([\"" + name + "\"";
  const std::size_t at = page.find(start);
  if (at == std::string::npos) return {};
  // The length runs through the terminator. For an empty "products" block at offset 100, "]);" is
  // found at 113, so 113 + 3 - 100 gives its 16 characters.
  return page.substr(at, page.find("]);", at) + 3 - at);
}

/// The block that `values` (escaped already) make.
std::string Block(const std::string& name, const std::vector<std::string>& values = {}) {
  // Block("products", {"Pedal"}) gives D(["products", "Pedal"]); and no values gives
  // D(["products"]); which is how a page shows a list without rows.
  std::string text = "D([\"" + name + "\"";
  for (const std::string& value : values) text += ", \"" + value + "\"";
  return text + "]);";
}

std::string LibraryLink(const std::string& guid) {
  return "x-nerblib://navigator/catalog/LibraryView.html?handle=full_content&filter=all&contenttype=all&packguid=" +
         guid;
}

class HomePageTest : public testing::PathwardenObFixture {
 protected:
  HomePageTest() {
    // The check is process-wide and captures this fixture, so the destructor has to replace it. It
    // reads the flag on each call, which lets a test go offline after construction.
    web::SetInternetOnlineCheck([this] { return m_online.load(); });
    // Without Python the server stays down and m_started false. The offline tests run all the
    // same; those needing the server begin with REQUIRE_SERVER.
    if (server::HavePython()) m_started = m_server.Start();
    const std::string base = m_server.Url("");
    // The server picks the address at run time, so it is stored as the web service's base URL
    // before any page is expanded.
    settings::WriteSetting(library::kInstallationSection, library::kWebServiceBaseUrlValue,
                           std::wstring(base.begin(), base.end()).c_str());
    for (int i = 1; i <= 12; ++i) {
      const std::string n = std::to_string(i);
      m_known.packages.push_back({"{G" + n + "}", "C" + n, "Title " + n, "x-nerb://package.{G" + n + "}/p.xml",
                                  std::vector<std::u16string>{u"Author " + std::u16string(n.begin(), n.end())}});
    }
    // Positions shift from here on: index 0 is still G1 and index 1 G2, but index 2 is now G4.
    // Tests that edit m_known.packages by index rely on this.
    m_known.packages.erase(m_known.packages.begin() + 2);  // C3 is unknown to the library
    ProtocolModuleInit({m_packages.Get(), m_access.get(), &m_parser, m_resources.Get(), m_library.Get()});
    // Creating the manager already registers its query handles with the library, so m_known must
    // be filled in and the services complete by now.
    m_home = com::MakeObject<CPathwardenOb>(HomeServices());
    com::ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(m_home->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()), S_OK);
    com::ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IID_IPathwardenEventSink, point.Put()), S_OK);
    DWORD cookie = 0;
    EXPECT_EQ(point->Advise(m_homeSink.Get(), &cookie), S_OK);
  }
  ~HomePageTest() override {
    // The manager goes first, because its services capture this fixture and use its members. The
    // protocol module and the online check follow, so that neither keeps pointing at a fixture
    // that is gone.
    m_home = nullptr;
    ProtocolModuleTerm();
    web::SetInternetOnlineCheck({});
  }

  /// The fixture's services with the package library of the known packages and a poster to
  /// the test's thread.
  PathwardenServices HomeServices() {
    PathwardenServices services = Services();
    services.newLibrary = [this]() -> com::ComPtr<ICrateshelfAccess> {
      // Tested on each request for a library, so a test can take the library away after the
      // manager exists. Each instance made below shares m_known and therefore sees later edits to
      // the packages.
      if (!m_libraryAvailable) return {};
      return com::ComPtr<ICrateshelfAccess>(com::MakeObject<testing::PackageLibrary>(m_known).Get());
    };
    // May be called from a worker thread, so the task is only queued under the lock. It runs when
    // the test calls RunPosted, which makes the test's thread stand for the manager's.
    services.postToOwnerThread = [this](std::function<void()> task) {
      std::lock_guard lock(m_postedLock);
      m_posted.push_back(std::move(task));
      m_postedArrived.notify_all();
    };
    return services;
  }

  void Serve(const char* name, const std::string& bytes) { server::WriteFile(m_root.Path() + "/" + name, bytes); }
  void ServeAll() {
    const std::time_t now = std::time(nullptr);
    // The subtitle gathers the characters that could break out of a script string: double quotes,
    // a backslash, a closing script tag and a line break. The article is released today and
    // expires tomorrow, so it is current.
    Serve(kArticles, kNerbRoot + std::string("<Nerb:ArticleList><Nerb:Article><Nerb:Title>Hello</Nerb:Title>"
                                             "<Nerb:Subtitle>\"quoted\" \\ &lt;/script>\nnext</Nerb:Subtitle>"
                                             "<Nerb:URL>http://example.org/n1</Nerb:URL><Nerb:ReleaseDate>") +
                         DateText(now) + "</Nerb:ReleaseDate><Nerb:ExpireDate>" + DateText(now + 86400) +
                         "</Nerb:ExpireDate></Nerb:Article></Nerb:ArticleList></Nerb:ServerSearchResult>");
    Serve(kProducts, kNerbRoot + std::string("<Nerb:ProductList><Nerb:Product><Nerb:ProductName>Pedal</Nerb:ProductName>"
                                             "<Nerb:ProductCategory>Hardware</Nerb:ProductCategory>"
                                             "<Nerb:Description>Soft</Nerb:Description><Nerb:URL>http://e/p</Nerb:URL>"
                                             "</Nerb:Product></Nerb:ProductList></Nerb:ServerSearchResult>"));
    Serve(kFeatured, PackageList({"C1"}));
    // Twelve codes, more than the page shows, with the unknown C3 among the first ones: this tests
    // both the row limit and the skipping.
    Serve(kTopSongs, PackageList({"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C12"}));
    Serve(kTopBooks, PackageList({"C2"}));
    // The onclick attribute and the script element are there to be removed; only the plain link
    // may reach the page.
    Serve(kBanner, "<a href=\"http://e/sale\" onclick=\"x()\">Sale</a><script>x()</script>");
  }

  /// The navigator page `page` (the home page by default) as the protocol delivers it, as UTF-8.
  std::string Expand(const std::string& page = "home/Home.html") {
    CNerbPlugProt protocol;
    testing::RecordingSink sink;
    // The sink must know the protocol before Start, because data may be reported, and has to be
    // read, while Start is still running.
    sink.ReadFrom(&protocol);
    EXPECT_EQ(protocol.Start("x-nerblib://navigator/" + page, &sink, &sink, 0), S_OK);
    // Copied out before Terminate ends the protocol's work.
    const std::string bytes = sink.Bytes();
    protocol.Terminate();
    // The page arrives as UTF-16, so two bytes make one unit. The expected texts in the tests are
    // UTF-8.
    return com::ToUtf8(com::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2)));
  }

  /// Waits (bounded) until the server saw `count` requests and the worker finished the last.
  void WaitForFetches(std::size_t count) {
    // 1500 rounds of 20 ms bound the wait at about 30 seconds. `count` is the total since the
    // server started, not the number of new requests, so a second wait in the same test passes a
    // higher figure.
    for (int i = 0; i < 1500 && m_server.Requests().size() < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A failed ASSERT returns from this helper only; the calling test goes on and reports its own
    // failures as well.
    ASSERT_EQ(m_server.Requests().size(), count);
    // The server sees a request before its answer has been processed, so the request count alone
    // would let a test look at the cache or the posted tasks too early.
    ServerQueryCache::Join()->Forget(nullptr);
  }
  /// Runs the tasks posted to the manager's thread; how many there were.
  std::size_t RunPosted() {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard lock(m_postedLock);
      // Taking the tasks out under the lock and running them without it lets a task post another
      // one without deadlock. Such a new task waits for the next call and is not counted in this
      // one.
      tasks.swap(m_posted);
    }
    for (auto& task : tasks) task();
    return tasks.size();
  }
  // Empties the log as it reads it, so each call returns only the events since the previous one.
  std::vector<std::string> Events() { return std::exchange(m_events, {}); }

  sys::test::TestFolder m_root;
  sys::test::TestFolder m_work;
  // Built from the paths of the two folders, which must therefore be declared above it.
  server::HttpTestServer m_server{m_root.Path(), m_work.Path()};
  bool m_started = false;
  // Atomic so that the online check can read it from a thread other than the one setting it.
  std::atomic<bool> m_online{true};
  testing::KnownPackages m_known;
  std::vector<std::string> m_events;
  // Writes into m_events, which has to be constructed earlier and outlive it.
  com::ComPtr<testing::RecordingEventSink> m_homeSink = com::MakeObject<testing::RecordingEventSink>(m_events);
  com::ComPtr<resources::Resources> m_resources = com::MakeObject<resources::Resources>();
  com::ComPtr<testing::PackageLibrary> m_library = com::MakeObject<testing::PackageLibrary>(m_known);
  std::mutex m_postedLock;
  std::condition_variable m_postedArrived;
  std::vector<std::function<void()>> m_posted;
  com::ComPtr<CPathwardenOb> m_home;
};

// A macro and not a function, because GTEST_SKIP and ASSERT_TRUE return only from the function
// they stand in, and here the test body itself must end. A missing Python skips the test; a server
// that would not start although Python is there fails it.
#define REQUIRE_SERVER()                                                   \
  if (!server::HavePython()) GTEST_SKIP() << "/usr/bin/python3 is missing"; \
  ASSERT_TRUE(m_started)

TEST_F(HomePageTest, TheManagerRegistersTheQueryHandles) {
  // Nothing is expanded first: the fixture's constructor has created the manager, and that alone
  // must have registered both handles in this order.
  EXPECT_EQ(m_known.registeredHandles, (std::vector<std::string>{"full_content", "my_content"}));
}

// Follows one cache life: the first page shows empty lists and queues the fetches, their
// completion posts a single task that fires the event, and the second page is filled from the
// cache without another request.
TEST_F(HomePageTest, FirstVisitQueuesSixFetchesAndTheDataArrivesWithOneEvent) {
  REQUIRE_SERVER();
  ServeAll();
  const std::string first = Expand();
  EXPECT_EQ(first.find("{?"), std::string::npos) << "every placeholder is expanded";
  for (const char* name : {"announcements", "products", "featured_titles", "top_ten_songs", "top_ten_books"}) {
    // A list whose data is still on its way is written as a block without values, not left out.
    EXPECT_EQ(BlockOf(first, name), Block(name));
  }
  EXPECT_EQ(first.find("Sale"), std::string::npos) << "no banner before it is cached";
  WaitForFetches(6);
  // One task for the whole page, not one for each of the six answers.
  EXPECT_EQ(RunPosted(), 1u);
  EXPECT_EQ(Events(), (std::vector<std::string>{"event " + std::to_string(kDataArrived)}));

  const std::string second = Expand();
  EXPECT_EQ(m_server.Requests().size(), 6u) << "fresh answers queue nothing";
  EXPECT_EQ(BlockOf(second, "announcements"),
            Block("announcements", {"http://example.org/n1", "Hello", "\\\"quoted\\\" \\\\ \\u003c/script>\\nnext"}));
  EXPECT_EQ(BlockOf(second, "products"), Block("products", {"Pedal", "Hardware", "Soft", "http://e/p"}));
  EXPECT_EQ(BlockOf(second, "featured_titles"), Block("featured_titles", {LibraryLink("{G1}"), "Title 1", "Author 1"}));
  // Skipping C3 does not use up a row: the list goes on to C6 and still has five.
  EXPECT_EQ(BlockOf(second, "top_ten_songs"),
            Block("top_ten_songs", {LibraryLink("{G1}"), "Title 1", "Author 1", LibraryLink("{G2}"), "Title 2",
                                    "Author 2", LibraryLink("{G4}"), "Title 4", "Author 4", LibraryLink("{G5}"),
                                    "Title 5", "Author 5", LibraryLink("{G6}"), "Title 6", "Author 6"}))
      << "five rows, the unknown third left out";
  EXPECT_NE(second.find("<a href=\"http://e/sale\">Sale</a>"), std::string::npos);
  // Covers both the handler and the script element, since each contained this call.
  EXPECT_EQ(second.find("x()"), std::string::npos);
  EXPECT_EQ(RunPosted(), 0u);
}

TEST_F(HomePageTest, OneFailedFetchStillFiresOnceAndAllFailedFireNothing) {
  REQUIRE_SERVER();
  ServeAll();
  // The file is removed before the first page, so five sections succeed and this one does not; the
  // event must still fire exactly once.
  std::remove((m_root.Path() + "/" + kProducts).c_str());  // 404
  Expand();
  WaitForFetches(6);
  EXPECT_EQ(RunPosted(), 1u);
  EXPECT_EQ(Events().size(), 1u);

  // The products are still missing: the next page queues their fetch alone, which fails.
  Expand();
  // Six earlier requests plus one: the five cached answers are not fetched again, while a failed
  // one is not remembered as an answer.
  WaitForFetches(7);
  EXPECT_EQ(RunPosted(), 0u) << "a page whose fetches all failed fires nothing";
}

TEST_F(HomePageTest, AFirstVisitWhoseFetchesAllFailFiresNothing) {
  REQUIRE_SERVER();
  // ServeAll is left out on purpose, so no answer file exists.
  Expand();  // the server answers 404 to every section
  WaitForFetches(6);
  EXPECT_EQ(RunPosted(), 0u);
  EXPECT_EQ(Events(), std::vector<std::string>{});
  EXPECT_EQ(BlockOf(Expand(), "products"), Block("products")) << "nothing was cached";
}

// The template holds the right name twice, then variants with other letter case, with an o-umlaut
// and with a trailing space. The first two expand to the same full block; the three variants are
// replaced by nothing, which leaves only the separators.
TEST_F(HomePageTest, PlaceholdersMatchByteForByteAndEachExpandsOnItsOwn) {
  // Offline, the list is empty without a fetch, so the expected block is fixed and the test needs
  // no server.
  m_online = false;
  const auto assetshelf = com::MakeObject<testing::FakeAssetshelf>();
  assetshelf->AddPage("catalog/Twice.html",
                      "<p>{?top_ten_books}|{?top_ten_books}|{?Top_Ten_Books}|{?top_ten_b\xC3\xB6oks}|{?top_ten_books }</p>");
  // Initialises the module again with the fake resource library; the other arguments are those the
  // fixture used.
  ProtocolModuleInit({m_packages.Get(), m_access.get(), &m_parser, assetshelf.Get(), m_library.Get()});
  const std::string block = "<script language=\"javascript\"><!--\r\nD([\"top_ten_books\"]);\r\n//--></script>\r\n";
  // The leading three bytes are the UTF-8 form of the U+FEFF that the fake puts before each page.
  EXPECT_EQ(Expand("catalog/Twice.html"), "\xEF\xBB\xBF<p>" + block + "|" + block + "|||</p>");
}

TEST_F(HomePageTest, APageThatItsPlaceholdersGrowPastWhatIsReadAtOnceArrivesWhole) {
  m_online = false;
  const auto assetshelf = com::MakeObject<testing::FakeAssetshelf>();
  // 2000 short placeholders in about 36 KB of template expand to about 300 KB of page.
  std::string page = "<p>";
  for (int i = 0; i < 2000; ++i) page += "{?top_ten_books}";
  assetshelf->AddPage("catalog/Long.html", page + "</p>");
  ProtocolModuleInit({m_packages.Get(), m_access.get(), &m_parser, assetshelf.Get(), m_library.Get()});
  // This block has 75 characters, so 2000 of them make 150,000 characters, or 300,000 bytes in the
  // UTF-16 the protocol delivers.
  const std::string block = "<script language=\"javascript\"><!--\r\nD([\"top_ten_books\"]);\r\n//--></script>\r\n";
  std::string expected = "\xEF\xBB\xBF<p>";
  for (int i = 0; i < 2000; ++i) expected += block;
  const std::string expanded = Expand("catalog/Long.html");
  // The 4 is the length of the closing tag. Comparing sizes first makes a cut-off page show up as
  // a short number before the full texts are compared.
  EXPECT_EQ(expanded.size(), expected.size() + 4);
  EXPECT_EQ(expanded, expected + "</p>");
}

// Being offline still writes the list blocks, only without values; the logo block has none either,
// so its presence is the whole signal.
TEST_F(HomePageTest, OfflineTheListsAreEmptyAndTheLogoShows) {
  m_online = false;
  const std::string page = Expand();
  for (const char* name : {"announcements", "products", "featured_titles", "top_ten_songs", "top_ten_books"}) {
    EXPECT_EQ(BlockOf(page, name), Block(name));
  }
  EXPECT_EQ(BlockOf(page, "showZOLMlogo"), Block("showZOLMlogo"));
}

// Unlike the offline case, the blocks are missing altogether here: the expected text is empty, not
// a block without values.
TEST_F(HomePageTest, WithoutAPackageLibraryTheListsWriteNothing) {
  m_online = false;
  m_libraryAvailable = false;
  const std::string page = Expand();
  for (const char* name : {"announcements", "featured_titles", "most_recently_played_play"}) {
    EXPECT_EQ(BlockOf(page, name), "");
  }
}

// Six articles are served and two may appear. The future one, the expired one, the one lacking a
// subtitle and the undated one are dropped. "precise" shows that dates carrying a time and an
// offset are understood too.
TEST_F(HomePageTest, ArticlesShowOnlyBetweenTheirDates) {
  REQUIRE_SERVER();
  const std::time_t now = std::time(nullptr);
  const auto article = [](const std::string& title, const std::string& release, const std::string& expire,
                          bool subtitle = true) {
    return "<Nerb:Article><Nerb:Title>" + title + "</Nerb:Title>" +
           (subtitle ? "<Nerb:Subtitle>s</Nerb:Subtitle>" : "") + "<Nerb:URL>u</Nerb:URL><Nerb:ReleaseDate>" + release +
           "</Nerb:ReleaseDate><Nerb:ExpireDate>" + expire + "</Nerb:ExpireDate></Nerb:Article>";
  };
  const std::string today = DateText(now), tomorrow = DateText(now + 86400), yesterday = DateText(now - 86400);
  Serve(kArticles, kNerbRoot + std::string("<Nerb:ArticleList>") + article("from midnight", today, tomorrow) +
                       article("future", tomorrow, tomorrow) + article("expired", yesterday, yesterday) +
                       article("no subtitle", today, tomorrow, false) +
                       "<Nerb:Article><Nerb:Title>undated</Nerb:Title><Nerb:Subtitle>s</Nerb:Subtitle>"
                       "<Nerb:URL>u</Nerb:URL></Nerb:Article>" +
                       article("precise", today + "T00:00:00-05", tomorrow + "T23:59:59-05") +
                       "</Nerb:ArticleList></Nerb:ServerSearchResult>");
  Expand();
  WaitForFetches(6);
  // Each row is URL, title, subtitle, in the order the server listed the articles.
  EXPECT_EQ(BlockOf(Expand(), "announcements"),
            Block("announcements", {"u", "from midnight", "s", "u", "precise", "s"}));
}

TEST_F(HomePageTest, RecentlyPlayedDropsPackagesTheLibraryNoLongerKnows) {
  m_online = false;
  settings::CContentUsageList played(static_cast<int>(settings::ContentUsageKind::Played));
  // Added oldest first: the list reads G9 ... G5, {GONE}, G4 ... G1; G3 and {GONE} are unknown.
  for (const char* guid : {"{G1}", "{G2}", "{G3}", "{G4}", "{GONE}", "{G5}", "{G6}", "{G7}", "{G8}", "{G9}"}) {
    played.Add(com::FromUtf8(guid));
  }
  // Without a first page URL the row cannot link to a page, so it is expected to offer a preview
  // by package code instead.
  m_known.packages[0].firstPageUrl.clear();  // G1 is catalogued but not installed
  // The apostrophe makes the escaping visible, because the code ends up in a quoted script
  // argument inside another script string.
  m_known.packages[0].code = "O'1";
  const std::string page = Expand();
  std::vector<std::string> rows;
  for (const int n : {9, 8, 7, 6, 5, 4, 2}) {
    const std::string id = std::to_string(n);
    rows.insert(rows.end(), {"x-nerb://package.{G" + id + "}/p.xml", "Title " + id, "Play"});
  }
  // The code is escaped twice: O'1 becomes O\'1 for the inner call, and then each backslash and
  // apostrophe gets a further backslash for the block, giving \'O\\\'1\' in the page.
  rows.insert(rows.end(), {"javascript:OnPreviewUninstalled(\\'O\\\\\\'1\\');", "Title 1", "Play"});
  EXPECT_EQ(BlockOf(page, "most_recently_played_play"), Block("most_recently_played_play", rows));
  // Building the page also cleans the stored list: of ten entries {G3} and {GONE} are removed,
  // leaving eight with {G1}, the oldest, at index 7. An uninstalled package stays as long as the
  // library knows it.
  EXPECT_EQ(played.GetCount(), 8);
  EXPECT_EQ(played.GetAt(7), L"{G1}");
}

TEST_F(HomePageTest, TheOlderListsMoveIntoAnEmptyPlayedListOnce) {
  m_online = false;
  settings::CContentUsageList songs(static_cast<int>(settings::ContentUsageKind::Songs));
  settings::CContentUsageList books(static_cast<int>(settings::ContentUsageKind::Books));
  settings::CContentUsageList played(static_cast<int>(settings::ContentUsageKind::Played));
  // New entries go to the front, so the songs read G1, G2 and the books G4, {GONE}.
  songs.Add(L"{G2}");
  songs.Add(L"{G1}");
  books.Add(L"{GONE}");
  books.Add(L"{G4}");
  Expand();
  // Books come first, then songs, each in its own order, and the unknown {GONE} is dropped: G4,
  // G1, G2.
  ASSERT_EQ(played.GetCount(), 3);
  EXPECT_EQ(played.GetAt(0), L"{G4}");
  EXPECT_EQ(played.GetAt(1), L"{G1}");
  EXPECT_EQ(played.GetAt(2), L"{G2}");
  songs.Add(L"{G5}");
  Expand();
  EXPECT_EQ(played.GetCount(), 3) << "a played list with entries is left alone";
  // The older lists keep their entries: two songs plus the one just added, and both books
  // including {GONE}.
  EXPECT_EQ(songs.GetCount(), 3);
  EXPECT_EQ(books.GetCount(), 2);
}

TEST_F(HomePageTest, AnEmptyAuthorListShowsNotAvailable) {
  REQUIRE_SERVER();
  // An author value that is present but holds no names, which differs from having no value at all.
  // Index 1 is G2, the package with code C2.
  m_known.packages[1].authors = std::vector<std::u16string>{};
  Serve(kTopBooks, PackageList({"C2"}));
  Expand();
  // Six requests are still made although one section has an answer file; the other five get a 404
  // and do not affect this list.
  WaitForFetches(6);
  EXPECT_EQ(BlockOf(Expand(), "top_ten_books"), Block("top_ten_books", {LibraryLink("{G2}"), "Title 2", "N/A"}));
}

} // namespace
} // namespace pathwarden
