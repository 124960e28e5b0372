// The content fetcher over a real package: addresses of the page read asynchronously through
// the content protocol, the size limit, other schemes refused and cancelled reads silent.
#include "content/pagecontrols/NerbContentFetcher.h"

#include "content/pathwarden/ProtocolModule.h"
#include "content/navigation/tests/BookkeepingFixture.h"
#include "content/pathwarden/tests/FakeAssetshelf.h"
#include "content/navigation/tests/FakeLibrary.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <optional>

namespace pagehost {
namespace {

// The package list, the catalogue node and the host of `Page()` all carry this GUID; an address
// with another GUID would not name the package made here.
constexpr char kGuid[] = "{C0FFEE00-1234-4321-ABCD-0123456789AB}";
// 4 * 1024 * 1024 is 4,194,304 bytes. limit.bin has exactly that many and over.bin one more, so
// the two files pin both sides of the boundary.
constexpr std::size_t kLimit = 4 * 1024 * 1024;
constexpr char kLayout[] =
    "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:PageTree><Nerb:PageNode FileName=\"p1.xml\"/>"
    "</Nerb:PageTree></Nerb:PackageLayout>";

/// The end of one read.
struct Outcome {
  HRESULT result = E_UNEXPECTED;
  std::vector<unsigned char> bytes;
};

class FetcherTest : public navigation::testing::BookkeepingFixture {
 protected:
  // Builds one package on disk, lists it under its GUID and hands the protocol module its
  // services. The module is given plain pointers to members of this fixture, so it must be shut
  // down before they go.
  FetcherTest() {
    const std::string folder = MakePackage("Alpha", {{"layout-pc.xml", kLayout},
                                                     {"pages/page.html", "<p/>"},
                                                     {"pics/red.png", "PNG-BYTES"},
                                                     {"limit.bin", std::string(kLimit, 'x')},
                                                     {"over.bin", std::string(kLimit + 1, 'y')}});
    WritePackageList({{kGuid, folder}});
    WriteCatalogNode(PackageNodeXml(kGuid, "A1", "Alpha", {{"PC", "layout-pc.xml"}}));
    m_access = MakeAccess();
    m_parser.SetPackageAccess(m_access.get());
    pathwarden::ProtocolModuleInit({m_packages.Get(), m_access.get(), &m_parser, m_assetshelf.Get(), m_library.Get()});
  }
  // The destructor's body runs before the members are destroyed, so the module is ended while the
  // access, the parser and the fakes still exist.
  ~FetcherTest() override { pathwarden::ProtocolModuleTerm(); }

  // The page lies one folder down: "../pics/red.png" leads from pages/ to pics/red.png, and
  // "/limit.bin" to the package's root.
  static std::string Page() { return std::string("x-nerb://package.") + kGuid + "/pages/page.html"; }

  /// Starts a read and waits (at most 30 s) for its end.
  std::optional<Outcome> Read(const std::string& address, std::size_t limit = kLimit) {
    NerbContentFetcher fetcher(Page());
    // The callback writes here by reference. `request` is declared later and therefore destroyed
    // first, so a read that outlasts the deadline is cancelled before its target goes.
    std::optional<Outcome> outcome;
    std::unique_ptr<FetchRequest> request;
    const HRESULT started = fetcher.Fetch(
        address, limit, [&](HRESULT result, std::vector<unsigned char> bytes) { outcome = Outcome{result, std::move(bytes)}; },
        request);
    // ASSERT_EQ needs a function returning void, hence the expectation followed by an early
    // return.
    EXPECT_EQ(started, S_OK);
    if (started != S_OK) return std::nullopt;
    EXPECT_FALSE(outcome) << "the result never arrives within Fetch";
    // The result comes in through the event loop, so the wait has to pump events; a plain sleep
    // would hold it back until the deadline.
    QDeadlineTimer deadline(30000);
    while (!outcome && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Still empty when the time ran out, which is why callers assert the optional before they look
    // into it.
    return outcome;
  }

  std::unique_ptr<navigation::CPackageAccess> m_access;
  navigation::CPackageLayoutParser m_parser;
  com::ComPtr<pathwarden::testing::FakeAssetshelf> m_assetshelf = com::MakeObject<pathwarden::testing::FakeAssetshelf>();
  com::ComPtr<navigation::testing::FakeLibrary> m_library = com::MakeObject<navigation::testing::FakeLibrary>();
};

TEST_F(FetcherTest, ReadsAnAddressOfThePageWithinTheLimit) {
  std::optional<Outcome> red = Read("../pics/red.png");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->result, S_OK);
  EXPECT_EQ(std::string(red->bytes.begin(), red->bytes.end()), "PNG-BYTES");

  // A file of exactly the limit is still delivered whole: the limit is inclusive.
  std::optional<Outcome> limit = Read("/limit.bin");
  ASSERT_TRUE(limit);
  EXPECT_EQ(limit->result, S_OK);
  EXPECT_EQ(limit->bytes.size(), kLimit);
}

TEST_F(FetcherTest, DataBeyondTheLimitOrMissingFailsWithoutBytes) {
  struct Case {
    const char* address;
    std::size_t limit;
  };
  // One byte too many, 9 bytes ("PNG-BYTES") against a limit of 4, and a file the package does not
  // have.
  const Case cases[] = {{"/over.bin", kLimit}, {"../pics/red.png", 4}, {"../pics/missing.png", kLimit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::optional<Outcome> outcome = Read(c.address, c.limit);
    ASSERT_TRUE(outcome);
    // The cases share only the fact of failure; the particular code for too much data is checked
    // after the loop.
    EXPECT_TRUE(FAILED(outcome->result));
    EXPECT_TRUE(outcome->bytes.empty());
  }
  std::optional<Outcome> over = Read("/over.bin");
  ASSERT_TRUE(over);
  EXPECT_EQ(over->result, kFetchTooLarge);
}

TEST_F(FetcherTest, AddressesOfOtherSchemesAreRefusedAtOnce) {
  NerbContentFetcher fetcher(Page());
  // Shared by all the refused reads and looked at once at the end, so a single late call from one
  // of them is enough to fail the test.
  bool called = false;
  for (const char* address : {"http://example.com/red.png", "file:///etc/passwd", "data:image/png;base64,AAAA",
                              "javascript:alert(1)"}) {
    SCOPED_TRACE(address);
    std::unique_ptr<FetchRequest> request;
    EXPECT_EQ(fetcher.Fetch(address, kLimit, [&](HRESULT, std::vector<unsigned char>) { called = true; }, request),
              E_ACCESSDENIED);
    // A refused read leaves no request behind, so there is nothing to cancel.
    EXPECT_FALSE(request);
  }
  // A page of another scheme resolves its relative addresses there: refused too.
  NerbContentFetcher web("https://example.com/page.html");
  std::unique_ptr<FetchRequest> request;
  EXPECT_EQ(web.Fetch("pics/red.png", kLimit, [&](HRESULT, std::vector<unsigned char>) { called = true; }, request),
            E_ACCESSDENIED);
  // Gives a callback that was queued in spite of the refusal the chance to run before the flag is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_FALSE(called);
}

// Destroying the request is the way to cancel. The largest file within the limit is used, and
// events are pumped for two seconds so that a late result would show.
TEST_F(FetcherTest, ACancelledReadNeverCallsBack) {
  NerbContentFetcher fetcher(Page());
  bool called = false;
  std::unique_ptr<FetchRequest> request;
  ASSERT_EQ(fetcher.Fetch("/limit.bin", kLimit, [&](HRESULT, std::vector<unsigned char>) { called = true; }, request), S_OK);
  // No events have been processed since `Fetch` returned, so the read is dropped before its result
  // could be delivered.
  request.reset();
  // The worker ends by itself; nothing reaches the callback meanwhile or afterwards.
  QDeadlineTimer deadline(2000);
  while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(called);
}

} // namespace
} // namespace pagehost
