// The server query cache: request URLs and cache file names, freshness by the test's clock,
// the answers online and offline, fetches from a web service on 127.0.0.1, and shutdown in
// the middle of a fetch.
#include "content/pathwarden/templates/ServerQueryCache.h"

#include "content/catalog/tests/CatalogFixture.h"
#include "content/download/tests/RecordingSink.h"
#include "content/library/LibraryText.h"
#include "content/library/PackageServerRequest.h"
#include "content/pathwarden/templates/ServerAnswer.h"
#include "content/pathwarden/templates/ServerQueryRequest.h"
#include "content/pathwarden/templates/UnicodeTextFile.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "content/pathwarden/tests/RecordingQueryCallback.h"
#include "content/web/WebClient.h"
#include "platform/transfer/tests/HttpTestServer.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <utime.h>

namespace pathwarden {
namespace {

namespace server = transfer::testing;
using testing::RecordingQueryCallback;

/// A local time, through the server date reader (its own cases are tested elsewhere).
std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  char text[32];
  std::snprintf(text, sizeof text, "%d-%d-%dT%d:%d:0", year, month, day, hour, minute);
  return ParseServerDate(library::Utf16(text));
}

class ServerQueryCacheTest : public catalog::testing::CatalogFixture {
 protected:
  ServerQueryCacheTest() {
    tzset();
    UseBase("http://127.0.0.1:1");
    web::SetInternetOnlineCheck([this] { return m_online.load(); });
    ServerQueryCache::SetClock([this] { return m_now.load(); });
  }
  ~ServerQueryCacheTest() override {
    m_cache.reset();
    ServerQueryCache::SetClock({});
    web::SetInternetOnlineCheck({});
    tzset();
  }

  static void UseBase(const std::string& base) {
    settings::WriteSetting(library::kInstallationSection, library::kWebServiceBaseUrlValue,
                           std::wstring(base.begin(), base.end()).c_str());
  }
  std::string CacheFolder() const { return m_data.Path() + "/zolm/Downloads/Cache/"; }
  /// Writes a cache file as the cache does, dated `written`.
  void WriteCache(const std::string& name, const std::u16string& text, std::time_t written) const {
    std::filesystem::create_directories(CacheFolder());
    ASSERT_TRUE(ReplaceTextFile(CacheFolder() + name, text, TextFileForm::Unicode));
    const utimbuf times{written, written};
    ASSERT_EQ(::utime((CacheFolder() + name).c_str(), &times), 0);
  }
  int Query(const ServerQuery& query, std::u16string& text) {
    return m_cache->Query(m_sink.Get(), query, text, &m_callback);
  }

  sys::test::ScopedEnv m_timeZone{"TZ", "UTC"};
  std::atomic<bool> m_online{true};
  std::atomic<std::time_t> m_now{LocalTime(2024, 5, 10, 12, 0)};
  com::ComPtr<download::testing::RecordingSink> m_sink = com::MakeObject<download::testing::RecordingSink>();
  RecordingQueryCallback m_callback;
  std::shared_ptr<ServerQueryCache> m_cache = ServerQueryCache::Join();
};

const ServerQuery kBannerQuery{"PromotionalBanner", std::nullopt, std::nullopt};
const ServerQuery kFeaturedQuery{"Service", "getFeatured", std::nullopt};

TEST_F(ServerQueryCacheTest, RequestUrlsAndCacheFilesFollowTheTemplate) {
  m_sink->templates[L"Service"] = L"http://web.example/q?a=%s";
  m_sink->templates[L"Wide"] = L"http://web.example/%s/%s/%s/%s";
  struct Case {
    ServerQuery query;
    std::string url;        ///< empty: Init fails
    std::string cacheFile;  ///< the name in the cache folder
    std::string stampFile;  ///< empty: no stamp file is checked
  };
  const Case cases[] = {
      {kBannerQuery, "http://127.0.0.1:1/home/banner.html", "PromotionalBanner_.xml", ""},
      {{"TopTen", "getTop10Sheetmusic", std::nullopt},
       "http://127.0.0.1:1/service/index.html?action=getTop10Sheetmusic&mode=",
       "TopTen_getTop10Sheetmusic_.xml", ""},
      {{"TopTen", "getTop10Method", "full/x"}, "http://127.0.0.1:1/service/index.html?action=getTop10Method&mode=full",
       "TopTen_getTop10Method_full.xml", ""},
      {{"Article", "getArticle", "20240510/news/old"},
       "http://127.0.0.1:1/service/index.html?action=getArticle&timestamp=20240510&type=news",
       "Article_getArticle_news.xml", "Article_getArticle_news"},
      {{"Article", "getOther", "1/2"}, "http://127.0.0.1:1/service/index.html?action=getOther&timestamp=1&type=2",
       "Article_getOther.xml", ""},
      {{"Service", "a b&c=%s", std::nullopt}, "http://web.example/q?a=a%20b%26c%3D%25s", "Service_a b&c=%s.xml", ""},
      {{"Wide", "x", std::nullopt}, "", "", ""},
      {{"Unknown", "x", std::nullopt}, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query.code + "/" + c.query.action.value_or("-"));
    ServerQueryRequest request;
    ASSERT_EQ(request.Init(m_sink.Get(), c.query, &m_callback), !c.url.empty());
    if (c.url.empty()) continue;
    EXPECT_EQ(request.Url(), c.url);
    EXPECT_EQ(request.CacheFilePath(), CacheFolder() + c.cacheFile);
    if (!c.stampFile.empty()) {
      EXPECT_EQ(request.StampFilePath(), CacheFolder() + c.stampFile);
    }
  }
}

TEST_F(ServerQueryCacheTest, InitFailsWithoutDownloadDataOrBaseAddress) {
  ServerQueryRequest request;
  const auto other = com::MakeObject<navigation::testing::FakeLibrary>();
  EXPECT_FALSE(request.Init(other.Get(), kFeaturedQuery, &m_callback));
  EXPECT_FALSE(request.Init(nullptr, kFeaturedQuery, &m_callback));
  UseBase("");
  EXPECT_FALSE(request.Init(m_sink.Get(), kFeaturedQuery, &m_callback));
}

TEST_F(ServerQueryCacheTest, FreshnessByTheClock) {
  struct Case {
    const char* name;
    std::time_t written;
    std::time_t now;
    bool fresh;
  };
  const Case cases[] = {
      {"same day", LocalTime(2024, 5, 10, 1, 0), LocalTime(2024, 5, 10, 23, 0), true},
      {"5 before midnight, read 3 after", LocalTime(2024, 5, 9, 23, 55), LocalTime(2024, 5, 10, 0, 3), true},
      {"5 before midnight, read 15 after", LocalTime(2024, 5, 9, 23, 55), LocalTime(2024, 5, 10, 0, 15), false},
      {"yesterday noon", LocalTime(2024, 5, 9, 12, 0), LocalTime(2024, 5, 10, 12, 0), false},
      {"last evening of the month", LocalTime(2024, 5, 31, 23, 55), LocalTime(2024, 6, 1, 0, 3), false},
      {"last year", LocalTime(2023, 5, 10, 12, 0), LocalTime(2024, 5, 10, 12, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteCache("Service_getFeatured.xml", u"<a/>", c.written);
    ServerQueryRequest request;
    ASSERT_TRUE(request.Init(m_sink.Get(), kFeaturedQuery, &m_callback));
    EXPECT_EQ(request.IsCacheFresh(c.now), c.fresh);
  }
  ServerQueryRequest missing;
  ASSERT_TRUE(missing.Init(m_sink.Get(), kBannerQuery, &m_callback));
  EXPECT_FALSE(missing.IsCacheFresh(m_now));
}

TEST_F(ServerQueryCacheTest, AnswersByCacheStateAndConnection) {
  const std::time_t today = LocalTime(2024, 5, 10, 8, 0);
  const std::time_t yesterday = LocalTime(2024, 5, 9, 8, 0);
  struct Case {
    const char* name;
    bool online;
    std::optional<std::u16string> cached;  ///< none: no cache file
    std::time_t written;
    int result;
    std::u16string text;
    bool queued;
  };
  const Case cases[] = {
      {"offline, nothing cached", false, std::nullopt, today, ServerQueryCache::kOffline, u"", false},
      {"offline, empty file", false, u"", today, ServerQueryCache::kOffline, u"", false},
      {"offline, stale file", false, u"old", yesterday, ServerQueryCache::kCached, u"old", false},
      {"online, fresh file", true, u"new", today, ServerQueryCache::kCached, u"new", false},
      {"online, stale file", true, u"old", yesterday, ServerQueryCache::kQueued, u"old", true},
      {"online, nothing cached", true, std::nullopt, today, ServerQueryCache::kQueued, u"", true},
  };
  std::size_t fetches = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(CacheFolder());
    std::filesystem::create_directories(CacheFolder());
    if (c.cached && c.cached->empty()) {
      server::WriteFile(CacheFolder() + "Service_getFeatured.xml", "");
    } else if (c.cached) {
      WriteCache("Service_getFeatured.xml", *c.cached, c.written);
    }
    m_online = c.online;
    std::u16string text = u"left over";
    EXPECT_EQ(Query(kFeaturedQuery, text), c.result);
    EXPECT_EQ(text, c.text);
    if (c.queued) {
      // Nothing listens on port 1: the fetch fails and the stale file stays.
      EXPECT_EQ(m_callback.WaitFor(++fetches).back(), "failed Service/getFeatured");
      if (c.cached) {
        EXPECT_EQ(ReadBareUtf16File(CacheFolder() + "Service_getFeatured.xml"), u"\xFEFF" + *c.cached);
      }
    }
  }
  EXPECT_EQ(m_callback.Lines().size(), fetches);
}

TEST_F(ServerQueryCacheTest, AStampThatDiffersMakesTheCacheInvalid) {
  const ServerQuery article{"Article", "getArticle", "20240510/news"};
  WriteCache("Article_getArticle_news.xml", u"<a/>", m_now);
  ASSERT_TRUE(ReplaceTextFile(CacheFolder() + "Article_getArticle_news", u"20240509", TextFileForm::BareUtf16));
  m_online = false;
  std::u16string text;
  EXPECT_EQ(Query(article, text), ServerQueryCache::kOffline);
  ASSERT_TRUE(ReplaceTextFile(CacheFolder() + "Article_getArticle_news", u"20240510", TextFileForm::BareUtf16));
  EXPECT_EQ(Query(article, text), ServerQueryCache::kCached);
  EXPECT_EQ(text, u"<a/>");
}

class ServerQueryFetchTest : public ServerQueryCacheTest {
 protected:
  ServerQueryFetchTest() {
    if (server::HavePython()) m_started = m_server.Start();
  }
  /// The answer to requests whose path ends in `name` (the server looks at the last part).
  void Serve(const std::string& name, const std::string& bytes) { server::WriteFile(m_root.Path() + "/" + name, bytes); }

  sys::test::TestFolder m_root;
  sys::test::TestFolder m_work;
  server::HttpTestServer m_server{m_root.Path(), m_work.Path()};
  bool m_started = false;
};

#define REQUIRE_SERVER()                                                   \
  if (!server::HavePython()) GTEST_SKIP() << "/usr/bin/python3 is missing"; \
  ASSERT_TRUE(m_started)

TEST_F(ServerQueryFetchTest, AFetchStoresTheAnswerAndTheNextQueryReadsIt) {
  REQUIRE_SERVER();
  UseBase(m_server.Url(""));
  Serve("index.html?action=getFeatured", "<r>caf\xC3\xA9</r>");
  std::u16string text;
  EXPECT_EQ(Query(kFeaturedQuery, text), ServerQueryCache::kQueued);
  EXPECT_EQ(m_callback.WaitFor(1), (std::vector<std::string>{"done Service/getFeatured"}));
  EXPECT_EQ(server::ReadFile(CacheFolder() + "Service_getFeatured.xml"),
            std::string("\xFF\xFE<\0r\0>\0c\0a\0f\0\xE9\0<\0/\0r\0>\0", 24));
  m_now = std::time(nullptr);
  EXPECT_EQ(Query(kFeaturedQuery, text), ServerQueryCache::kCached);
  EXPECT_EQ(text, u"<r>caf\u00e9</r>");
  const auto requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].userAgent, web::BuildUserAgent());
}

TEST_F(ServerQueryFetchTest, AFailedFetchKeepsTheOldFile) {
  REQUIRE_SERVER();
  m_sink->templates[L"Service"] = com::FromUtf8(m_server.Url("status/404/x?action=%s"));
  WriteCache("Service_getFeatured.xml", u"old", LocalTime(2024, 5, 9, 8, 0));
  std::u16string text;
  EXPECT_EQ(Query(kFeaturedQuery, text), ServerQueryCache::kQueued);
  EXPECT_EQ(text, u"old");
  EXPECT_EQ(m_callback.WaitFor(1), (std::vector<std::string>{"failed Service/getFeatured"}));
  EXPECT_EQ(ReadBareUtf16File(CacheFolder() + "Service_getFeatured.xml"), u"\xFEFFold");
  EXPECT_FALSE(std::filesystem::exists(CacheFolder() + "Service_getFeatured.xml.tmp"));
}

TEST_F(ServerQueryFetchTest, ShutdownDuringAFetchDropsEverythingWithoutCallingBack) {
  REQUIRE_SERVER();
  Serve("banner.html", std::string(20000, 'b'));
  m_sink->templates[L"PromotionalBanner"] = com::FromUtf8(m_server.Url("stall/banner.html"));
  std::u16string text;
  EXPECT_EQ(Query(kBannerQuery, text), ServerQueryCache::kQueued);
  EXPECT_EQ(Query(kFeaturedQuery, text), ServerQueryCache::kQueued);
  // Wait until the stalled request reached the server, then end the cache.
  for (int i = 0; i < 300 && m_server.Requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(m_server.Requests().size(), 1u);
  m_cache->Shutdown();
  EXPECT_TRUE(m_callback.Lines().empty());
  EXPECT_FALSE(std::filesystem::exists(CacheFolder() + "PromotionalBanner_.xml"));
}

} // namespace
} // namespace pathwarden
