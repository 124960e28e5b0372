#include "content/pathwarden/NavigationEvents.h"

#include "content/pathwarden/tests/RecordingEventSink.h"

#include <gtest/gtest.h>

namespace pathwarden {
namespace {

using testing::RecordingEventSink;
using Log = std::vector<std::string>;

class NavigationEventsTest : public ::testing::Test {
 protected:
  NavigationEventsTest() {
    DWORD cookie = 0;
    m_source->sinks.Advise(m_first.Get(), &cookie);
    m_source->sinks.Advise(m_second.Get(), &cookie);
  }
  Log m_log;
  com::ComPtr<testing::EventSource> m_source = com::MakeObject<testing::EventSource>();
  com::ComPtr<RecordingEventSink> m_first = com::MakeObject<RecordingEventSink>(m_log, "1:");
  com::ComPtr<RecordingEventSink> m_second = com::MakeObject<RecordingEventSink>(m_log, "2:");
  NavigationEvents m_events{m_source->sinks};
};

TEST_F(NavigationEventsTest, AFailingSinkFailsTheFiringButTheOthersAreCalled) {
  m_first->eventResult = S_FALSE;
  EXPECT_EQ(m_events.FireNavEvent(2), E_FAIL);
  EXPECT_EQ(m_log, (Log{"1:event 2", "2:event 2"}));
  m_first->eventResult = S_OK;
  EXPECT_EQ(m_events.FireNavEvent(0x3403), S_OK);
}

TEST_F(NavigationEventsTest, WhileNotReadyOnlyAContentChangeIsKeptAndFiredOnce) {
  EXPECT_FALSE(m_events.CountViewState(0));
  EXPECT_FALSE(m_events.CountViewState(0));
  EXPECT_EQ(m_events.FireNavEvent(2), S_OK);
  EXPECT_EQ(m_events.FireNavEvent(1), S_OK);
  EXPECT_EQ(m_events.FireNavEvent(1), S_OK);
  EXPECT_FALSE(m_events.CountViewState(1)) << "two not-ready reports need two ready ones";
  EXPECT_TRUE(m_log.empty());
  m_events.FireNavEventToAll(0);
  EXPECT_EQ(m_log, (Log{"1:event 0", "2:event 0"})) << "completion is delivered whatever the state";
  m_log.clear();
  EXPECT_TRUE(m_events.CountViewState(1));
  EXPECT_EQ(m_log, (Log{"1:event 1", "2:event 1"}));
  EXPECT_TRUE(m_events.CountViewState(1));
  EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(NavigationEventsTest, SecureEventsFireOncePerChange) {
  const struct {
    int state;
    Log fired;
  } steps[] = {{0, {}}, {1, {"1:event 3", "2:event 3"}}, {1, {}}, {5, {"1:event 3", "2:event 3"}},
               {0, {"1:event 4", "2:event 4"}}, {0, {}}};
  for (const auto& step : steps) {
    m_log.clear();
    m_events.SetSecureState(step.state);
    EXPECT_EQ(m_log, step.fired) << step.state;
  }
}

TEST_F(NavigationEventsTest, EachSinkSeesTheCancelFlagOfTheOneBefore) {
  m_first->cancels = true;
  m_second->beforeResult = E_FAIL;
  BOOL cancel = FALSE;
  m_events.CountViewState(0);  // the view's state does not matter here
  EXPECT_EQ(m_events.FireBeforeNavigate("x-nerb://package/a.xml", &cancel), E_FAIL);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(m_log, (Log{"1:before x-nerb://package/a.xml", "2:before x-nerb://package/a.xml (cancelled)"}));
  m_log.clear();
  m_events.FireProgressChange(1, 2);
  EXPECT_EQ(m_log, (Log{"1:progress 1/2", "2:progress 1/2"}));
}

} // namespace
} // namespace pathwarden
