// The manual clock runs due calls in time order; a repeat schedule steps after each interval,
// the last repeating, and stops at once; the Qt timer fires from an event loop.
#include "shared/timers/WidgetTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using timers::ManualClock;
using timers::ManualTimer;
using timers::RepeatSchedule;

TEST(ManualClock, RunsDueCallsInTimeOrderAndCallsStartedOnTheWay) {
  ManualClock clock;
  ManualTimer a(clock), b(clock);
  std::vector<std::pair<char, std::int64_t>> log;
  a.Start(300, [&] { log.push_back({'a', clock.Now()}); });
  b.Start(100, [&] {
    log.push_back({'b', clock.Now()});
    b.Start(150, [&] { log.push_back({'B', clock.Now()}); });
  });
  clock.Advance(299);
  EXPECT_EQ(log, (std::vector<std::pair<char, std::int64_t>>{{'b', 100}, {'B', 250}}));
  EXPECT_TRUE(a.Pending());
  clock.Advance(1);
  EXPECT_EQ(log.back(), (std::pair<char, std::int64_t>{'a', 300}));
  EXPECT_FALSE(a.Pending());
  a.Start(10, [&] { log.push_back({'x', 0}); });
  a.Stop();
  clock.Advance(100);
  EXPECT_EQ(log.size(), 3u) << "a stopped timer does not fire";
}

TEST(RepeatSchedule, StepsAfterEachIntervalWithTheLastRepeating) {
  ManualClock clock;
  ManualTimer timer(clock);
  std::vector<std::int64_t> steps;
  RepeatSchedule repeat(timer, {500, 100}, [&] { steps.push_back(clock.Now()); });
  repeat.Start();
  clock.Advance(800);
  EXPECT_EQ(steps, (std::vector<std::int64_t>{500, 600, 700, 800}));
  repeat.Stop();
  clock.Advance(1000);
  EXPECT_EQ(steps.size(), 4u);
  EXPECT_FALSE(repeat.Running());
  // A step that stops the schedule ends it; a new start counts from zero.
  RepeatSchedule once(timer, {50}, [&] { steps.push_back(-1); });
  once.Start();
  RepeatSchedule* self = &once;
  RepeatSchedule stopping(timer, {50}, [&] { self->Stop(); });
  stopping.Start();
  clock.Advance(500);
  EXPECT_EQ(stopping.Steps(), 1);
  EXPECT_FALSE(stopping.Running());
}

TEST(QtWidgetTimer, FiresOnceFromTheEventLoop) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  timers::QtWidgetTimer timer;
  int fired = 0;
  timer.Start(1, [&] { ++fired; });
  EXPECT_TRUE(timer.Pending());
  QElapsedTimer elapsed;
  elapsed.start();
  while (fired == 0 && elapsed.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  QCoreApplication::processEvents();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer.Pending());
}

} // namespace
