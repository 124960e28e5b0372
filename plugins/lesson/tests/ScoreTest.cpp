#include "plugins/lesson/tests/LessonFixture.h"

namespace lessontest {
namespace {

using lesson::CGrade_Point;

TEST(CGrade_Point, ScoreRoundsHalfUpAndNeverGoesBelowZero) {
  struct Case {
    DWORD expected, faults;
    int score;
  } cases[] = {{10, 1, 90}, {8, 1, 88}, {3, 1, 67}, {3, 4, 0}, {0, 0, 0}, {5, 0, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.expected << " expected, " << c.faults << " faults");
    EXPECT_EQ(CGrade_Point::ScoreOf(c.expected, c.faults), c.score);
  }
}

TEST_F(LessonTest, PlayedNotesMatchWithinTheTolerance) {
  player->AddTrack(1, 1, 1, {Note(60, 1000), Note(62, 2000)});
  auto doc = NewDoc();
  TestView view;
  StartLesson(*doc, view, -1, 1, -1);
  struct Case {
    LONGLONG away;
    BYTE note;
    DWORD wrong, missed;
  } cases[] = {{179, 60, 0, 1}, {180, 60, 1, 2}, {0, 61, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    std::vector<tagMPEVENT> played = {Note(c.note, 1000 + c.away)};
    CGrade_Point point;
    sys::CriticalSectionLock hold(doc->LessonLock());
    point.ComputeScore(*doc, played, 5000, 180);
    EXPECT_EQ(point.Expected(), 2u);
    EXPECT_EQ(point.Wrong(), c.wrong);
    EXPECT_EQ(point.Missed(), c.missed);
  }
  CGrade_Point early;
  sys::CriticalSectionLock hold(doc->LessonLock());
  EXPECT_EQ(early.ComputeScore(*doc, {}, 500, 180), 0) << "stopped before any note";
  EXPECT_EQ(view.grade.Tolerance(), 180);
}

} // namespace
} // namespace lessontest
