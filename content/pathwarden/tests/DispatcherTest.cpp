// The navigation dispatcher over real bookkeeping, with a recording host, shell and sinks.
#include "content/pathwarden/CNavigationDispatcher.h"

#include "content/navigation/tests/FakeLibrary.h"
#include "content/pathwarden/tests/PagedPackageFixture.h"
#include "content/pathwarden/tests/RecordingEventSink.h"

#include <gtest/gtest.h>

namespace pathwarden {
namespace {

using Log = std::vector<std::string>;

using testing::kGuid;
using testing::Page;

/// A package library that answers IsBook and the add-to-cart query.
class ShopLibrary final : public navigation::testing::FakeLibrary {
 public:
  // Answered for whatever package is asked about; 0 makes it a non-book, and a test sets 1 to get
  // the other branch.
  LONG isBook = 0;
  HRESULT IsBook(BSTR, LONG* book) override {
    *book = isBook;
    return S_OK;
  }
  HRESULT GetServerURL(BSTR, BSTR* url) override {
    *url = SysAllocString(L"action=addtocart");
    return S_OK;
  }
};

// The fixture is its own dispatch host and shell opener, so host calls, shell calls and sink
// events all land in one log. Comparing that log checks which of them happened and in what order.
class DispatcherTest : public testing::PagedPackageFixture, public DispatchHost, public ShellOpener {
 protected:
  DispatcherTest() {
    DWORD cookie = 0;
    // The sink has to be advised before the first dispatch, or no "event N" entry would appear.
    // The cookie is dropped because nothing here unadvises.
    m_source->sinks.Advise(m_sink.Get(), &cookie);
    m_dispatcher = std::make_unique<CNavigationDispatcher>(*this, m_events, *m_access, m_parser, *this, "/opt/zolm/modules");
  }

  void NavigateView(const std::string& url) override { m_log.push_back("navigate " + url); }
  void ShowPageMissing() override { m_log.push_back("page missing"); }
  HRESULT RequestDownload(const std::string& guid) override {
    m_log.push_back("download " + guid);
    return S_OK;
  }
  ICrateshelfAccess* Library() override { return m_library.Get(); }
  // Hands out the same object as Library(), so an isBook value set by a test holds whichever way
  // the dispatcher reaches the library.
  com::ComPtr<ICrateshelfAccess> NewLibrary() override { return com::ComPtr<ICrateshelfAccess>(m_library.Get()); }
  void Open(const std::string& url) override { m_log.push_back("shell " + url); }

  /// Dispatches `url`; the log with "cancel" appended when it was cancelled.
  Log Dispatch(const std::string& url, bool fromStartPage = false) {
    // Starts empty each time, so a test can dispatch repeatedly and compare only the latest
    // result.
    m_log.clear();
    BOOL cancel = FALSE;
    m_dispatcher->OnBeforeNavigate(url, &cancel, fromStartPage);
    if (cancel) m_log.push_back("cancel");
    return m_log;
  }
  // The order of these members matters: the log comes before the sink built on it, the source
  // before the events object that refers to its sinks, and the dispatcher last so that it is
  // destroyed first.
  Log m_log;
  com::ComPtr<ShopLibrary> m_library = com::MakeObject<ShopLibrary>();
  com::ComPtr<testing::EventSource> m_source = com::MakeObject<testing::EventSource>();
  com::ComPtr<testing::RecordingEventSink> m_sink = com::MakeObject<testing::RecordingEventSink>(m_log);
  NavigationEvents m_events{m_source->sinks};
  std::unique_ptr<CNavigationDispatcher> m_dispatcher;
};

// Each row gives a link and the full log it must leave; an empty log means the navigation proceeds
// with nothing fired. Letter case counts for some links: the upper-case scheme still opens a page
// of the listed package, but for {UNLISTED} only the lower-case form with a page requests a
// download, while the other is just cancelled.
TEST_F(DispatcherTest, RoutesEachKindOfLink) {
  const std::string guid = kGuid;
  const struct {
    std::string url;
    Log expected;
  } cases[] = {
      {Page("p2.xml"), {"event 2"}},
      {"X-NERB://package." + guid + "/p2.xml", {"event 2"}},
      {Page("missing.xml"), {"page missing", "cancel"}},
      {Page("../Pages/Pages.dpk"), {"page missing", "cancel"}},
      {"x-nerb://package.{UNLISTED}/p1.xml", {"download {UNLISTED}", "cancel"}},
      {"X-NERB://package.{UNLISTED}/p1.xml", {"cancel"}},
      {"x-nerb://package.{UNLISTED}", {"cancel"}},
      {"x-nerb://stylesheets." + guid + "/Stylesheet.xsl", {"cancel"}},
      {"x-nerblib://navigator/PlayerDefault.html", {"event 2"}},
      {"javascript:void(0)", {}},
      {"https://shop.example/cart?action=addtocart&code=1", {"event 5", "cancel"}},
      {"https://elsewhere.example/", {"shell https://elsewhere.example/", "cancel"}},
      {"http://elsewhere.example/", {"shell http://elsewhere.example/", "cancel"}},
      {"x-nerb-help://guide/start.htm", {"shell file:///opt/zolm/modules/guide/start.htm", "cancel"}},
      {"x-nerb-help://guide\\start.HTML#top", {"shell file:///opt/zolm/modules/guide/start.HTML#top", "cancel"}},
      {"x-nerb-help://guide/start.txt", {}},
      {"x-nerb-help://../../etc/x.htm", {"cancel"}},
      {"x-nerb-help:///etc/x.htm", {"cancel"}},
      {"x-nerb-help://guide/My%20Start.htm", {"shell file:///opt/zolm/modules/guide/My%20Start.htm", "cancel"}},
      // Escapes leave the folder only once decoded, and a name decoding to another escape would
      // be decoded again by the opener.
      {"x-nerb-help://%2e%2e/%2E%2E/etc/x.htm", {"cancel"}},
      {"x-nerb-help://guide/..%2f..%5cx.htm", {"cancel"}},
      {"x-nerb-help://%2fetc/x.htm", {"cancel"}},
      {"x-nerb-help://%252e%252e/%252e%252e/etc/x.htm", {"cancel"}},
  };
  // The URL is streamed into the failure message, since all rows share this one assertion.
  for (const auto& c : cases) EXPECT_EQ(Dispatch(c.url), c.expected) << c.url;
}

// The redirect needs three things at once: the start page as origin, the first page as target and
// a library answering that the package is no book. The calls below drop one condition at a time,
// and each then gives the plain event 2.
TEST_F(DispatcherTest, ANonBookOpenedFromTheStartPageBeginsAtItsSecondPage) {
  EXPECT_EQ(Dispatch(Page("p1.xml"), true), (Log{"navigate " + Page("p2.xml"), "cancel"}));
  EXPECT_EQ(Dispatch(Page("p1.xml"), false), (Log{"event 2"}));
  EXPECT_EQ(Dispatch(Page("p2.xml"), true), (Log{"event 2"}));
  m_library->isBook = 1;
  EXPECT_EQ(Dispatch(Page("p1.xml"), true), (Log{"event 2"}));
}

TEST_F(DispatcherTest, ASinkFailingEventTwoCancels) {
  // Stays in force for the rest of the test, so the empty log at the end shows that the sink was
  // not called, not that it succeeded.
  m_sink->eventResult = E_FAIL;
  EXPECT_EQ(Dispatch(Page("p2.xml")), (Log{"event 2", "cancel"}));
  // While the view is not ready no event 2 is fired, so nothing cancels.
  m_events.CountViewState(0);
  EXPECT_EQ(Dispatch(Page("p2.xml")), (Log{}));
}

} // namespace
} // namespace pathwarden
