// The manager's side of its view: parked navigations, command states and commands.
#include "content/pathwarden/ViewNavigation.h"

#include "content/pathwarden/SongPage.h"

#include "content/pathwarden/tests/PagedPackageFixture.h"
#include "content/pathwarden/tests/RecordingEventSink.h"

#include <gtest/gtest.h>

namespace pathwarden {
namespace {

using Log = std::vector<std::string>;
using testing::Page;

// The fixture is itself the view that the navigation drives. View calls and the sink's events go
// into the same log, so a test can check their order across both sides, such as "before" ahead of
// "go".
class ViewNavigationTest : public testing::PagedPackageFixture, public BrowserView {
 protected:
  ViewNavigationTest() {
    DWORD cookie = 0;
    m_source->sinks.Advise(m_sink.Get(), &cookie);
    m_navigation.SetView(this);
  }

  void Navigate(const std::string& url) override { m_log.push_back("go " + url); }
  bool NavigateAndWait(const std::string& url) override {
    m_log.push_back("wait " + url);
    // Reports the page as complete at once, so a command that waits goes straight on to its next
    // step.
    return true;
  }
  void GoBack() override { m_log.push_back("back"); }
  void GoForward() override { m_log.push_back("forward"); }
  void Stop() override { m_log.push_back("stop"); }
  void Refresh() override { m_log.push_back("refresh"); }
  bool CanGoBack() const override { return m_canGoBack; }
  bool CanGoForward() const override { return m_canGoForward; }
  std::string LocationURL() const override { return {}; }
  bool IsBusy() const override { return false; }
  com::ComPtr<IHtmlDocument> HtmlDocument() override { return nullptr; }
  void Disconnect() override {}

  // Empties the log as well, so each expectation covers only what happened since the last call.
  Log Take() { return std::exchange(m_log, {}); }

  Log m_log;
  bool m_canGoBack = false;
  bool m_canGoForward = false;
  // The order of these members matters: the sink writes to m_log, m_events refers to the source's
  // sinks, and m_navigation refers to m_events, so each must be built after what it uses.
  com::ComPtr<testing::EventSource> m_source = com::MakeObject<testing::EventSource>();
  com::ComPtr<testing::RecordingEventSink> m_sink = com::MakeObject<testing::RecordingEventSink>(m_log);
  NavigationEvents m_events{m_source->sinks};
  ViewNavigation m_navigation{m_events, *m_access, m_parser};
};

TEST_F(ViewNavigationTest, ANotReadyViewParksTheLastUrlUntilItIsReady) {
  EXPECT_EQ(m_navigation.Navigate("x-nerb://a"), S_OK);
  EXPECT_EQ(Take(), (Log{"before x-nerb://a", "go x-nerb://a"}));
  // Not-ready reports are counted, and each one shows the loading page at once. Two reports here
  // need two ready reports before anything parked is released.
  m_navigation.SetViewState(0);
  m_navigation.SetViewState(0);
  // Neither call reaches the sink or the view while the view is not ready; the second URL takes
  // the place of the first.
  m_navigation.Navigate("x-nerb://b");
  m_navigation.Navigate("x-nerb://c");
  EXPECT_EQ(Take(), (Log{"go x-nerblib://navigator/PlayerLoading.html", "go x-nerblib://navigator/PlayerLoading.html"}));
  m_navigation.SetViewState(1);
  EXPECT_EQ(Take(), Log{}) << "still one not-ready report unmatched";
  // The count goes from 2 to 1 to 0, and only now is the parked URL put to the sink and loaded.
  m_navigation.SetViewState(1);
  EXPECT_EQ(Take(), (Log{"before x-nerb://c", "go x-nerb://c"}));
  // A ready report beyond the count does nothing, and the parked URL is not loaded twice.
  m_navigation.SetViewState(1);
  EXPECT_EQ(Take(), Log{});
}

TEST_F(ViewNavigationTest, ASinkCancelStopsTheNavigation) {
  m_sink->cancels = true;
  m_navigation.Navigate("x-nerb://a");
  m_navigation.ExecCommand(kCommandNavigate, "x-nerb://b");
  // Both ways of navigating ask the sink first, and no "go" follows a cancel.
  EXPECT_EQ(Take(), (Log{"before x-nerb://a", "before x-nerb://b"}));
}

TEST_F(ViewNavigationTest, CommandStatesFollowTheViewAndThePageOrder) {
  // 496 is set in every row. Forward adds 4 and back adds 8; the first page of the order adds 1
  // and the second adds 2. So p2.xml with only back available gives 496 + 2 + 8 = 506.
  const struct {
    std::string current;
    bool back, forward;
    int flags;
  } cases[] = {
      {"x-nerblib://navigator/PlayerDefault.html", false, false, 496},
      {"x-nerblib://navigator/PlayerDefault.html", true, true, 496 | 4 | 8},
      {Page("p1.xml"), false, false, 496 | 1},
      {Page("p2.xml"), true, false, 496 | 2 | 8},
  };
  for (const auto& c : cases) {
    m_navigation.OnNavigateComplete(c.current);
    m_canGoBack = c.back;
    m_canGoForward = c.forward;
    // Starts at a value no row expects, so a call that left it unwritten would show.
    int flags = -1;
    EXPECT_EQ(m_navigation.GetCommandState(&flags), S_OK);
    EXPECT_EQ(flags, c.flags) << c.current;
  }
  // No view was ever set on this one: the call answers S_FALSE and leaves the caller's value
  // alone.
  ViewNavigation viewless(m_events, *m_access, m_parser);
  int untouched = 7;
  EXPECT_EQ(viewless.GetCommandState(&untouched), S_FALSE);
  EXPECT_EQ(untouched, 7);
}

TEST_F(ViewNavigationTest, RunsTheCommands) {
  m_navigation.OnNavigateComplete(Page("p1.xml"));
  // The completion itself raises an event; taking it here keeps it out of the first row's log.
  EXPECT_EQ(Take(), (Log{"event 0"}));
  // The view of this fixture never reports a completion, so p1.xml stays the current page for
  // every row. That is why the previous-page command has nowhere to go and still returns S_OK, as
  // does a command number that is not known. Only kCommandNavigate asks the sink here.
  const struct {
    int command;
    Log expected;
  } cases[] = {
      {kCommandNextPage, {"go " + Page("p2.xml")}},
      {kCommandPreviousPage, {}},
      {kCommandForward, {"forward"}},
      {kCommandBack, {"back"}},
      {kCommandHome, {"go x-nerblib://navigator/PlayerDefault.html"}},
      {kCommandRefresh, {"refresh"}},
      {kCommandStop, {"stop"}},
      {kCommandNavigate, {"before x-nerb://arg", "go x-nerb://arg"}},
      {kCommandNavigateAfterLoadingPage, {"wait x-nerblib://navigator/PlayerLoading.html", "go x-nerb://arg"}},
      {12345, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(m_navigation.ExecCommand(c.command, "x-nerb://arg"), S_OK) << c.command;
    EXPECT_EQ(Take(), c.expected) << c.command;
  }
}

TEST_F(ViewNavigationTest, HomeGoesToThePageOfTheLastSongNavigatedTo) {
  const std::string song = SongPageUrl("/songs/My Song.mid");
  // The folder and the extension are dropped and the space is escaped to form the fragment.
  EXPECT_EQ(song, "x-nerblib://navigator/PlayerDefault.html#My%20Song");
  // The rows build on one another: the song set by the second row must survive the next two, one
  // of which has an empty fragment, until the last row names another song.
  const struct {
    std::string navigated;
    std::string home;
  } cases[] = {
      {"x-nerb://elsewhere", "x-nerblib://navigator/PlayerDefault.html"},
      {song, song},
      // A page that is not a song's leaves the song's home page in place.
      {Page("p1.xml"), song},
      {"x-nerblib://navigator/PlayerDefault.html#", song},
      {SongPageUrl("Other.mid"), "x-nerblib://navigator/PlayerDefault.html#Other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.navigated);
    ASSERT_EQ(m_navigation.Navigate(c.navigated), S_OK);
    // Drops the entries of the navigation itself, so that only the home command's are compared.
    Take();
    ASSERT_EQ(m_navigation.ExecCommand(kCommandHome, ""), S_OK);
    EXPECT_EQ(Take(), (Log{"go " + c.home}));
  }
}

TEST_F(ViewNavigationTest, WithoutAViewOnlyTheSuppressionCommandWorks) {
  ViewNavigation viewless(m_events, *m_access, m_parser);
  EXPECT_EQ(viewless.Navigate("x-nerb://a"), S_FALSE);
  EXPECT_EQ(viewless.ExecCommand(kCommandHome, ""), S_FALSE);
  EXPECT_FALSE(viewless.AreCatalogUpdateEventsSuppressed());
  // This command only changes a state kept by the navigation object, so it needs no view.
  EXPECT_EQ(viewless.ExecCommand(kCommandSuppressCatalogUpdateEvents, ""), S_OK);
  EXPECT_TRUE(viewless.AreCatalogUpdateEventsSuppressed());
}

} // namespace
} // namespace pathwarden
