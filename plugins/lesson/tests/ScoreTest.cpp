/*
 * Checks scoring at three depths: the bare formula, the matching of played notes against expected
 * ones, and a whole take from the score button to the finished count-up. A last test covers the
 * key-light channel kept as a project value. The take depends on its order: score button, start
 * notice, input batches with time ticks between them, stop notice, then the count-up.
 */
#include "plugins/lesson/tests/LessonFixture.h"

#include "player/ProjectValueKeys.h"

namespace lessontest {
namespace {

using lesson::CGrade_Point;

// One fault in eight notes gives 87.5, which becomes 88, and one in three gives 67. Four faults on
// three notes would be negative and is held at 0; with nothing expected the score is also 0.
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
  // Notes 60 at 1000 and 62 at 2000 are expected and one note is played. At 1179 it matches and
  // only 62 is missed. At 1180 the distance equals the tolerance and no longer counts: one wrong,
  // two missed. Pitch 61 at the exact time fails the same way.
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

namespace lessontest {
namespace {

TEST_F(LessonTest, ATakeIsRecordedCountedUpAndShown) {
  player->AddTrack(1, 1, 1, {Note(60, 1000), Note(62, 2000), Note(64, 3000), Note(65, 4000)});
  auto doc = NewDoc();
  TestView view;
  StartLesson(*doc, view, -1, 1, -1);
  player->transport = 0x1;
  view.grade.OnScoreButton(true);
  EXPECT_EQ(player->locates, (std::vector<LONGLONG>{0})) << "put back to the start";
  EXPECT_EQ(view.grade.State(), 2);
  tagMPMSG message = InitMPMsg();
  message.guidType = MPMSG_TRANSPORT_CHANGED;
  // As the player reports it: the document follows the transport state, the view hands the
  // notice on.
  auto notice = [&](int code) {
    message.dwValue = code == 2 ? 0x1 : 0x0;
    doc->MPNotify(&message);
    // A failed ASSERT returns from the lambda only; the test itself would carry on with its next
    // step.
    ASSERT_FALSE(view.notices.empty());
    EXPECT_EQ(view.notices.back().first, code);
    doc->HandleNotice(code, message);
  };
  notice(2);
  auto w = Window(lesson::kBatchInput);
  for (LONGLONG at : {1000, 2000, 3000}) {  // the fourth note is missed
    player->position = at + 10;
    FakeEventList list({Note(BYTE(60 + (at / 1000 - 1) * 2), 0, 0, 90, 0)});
    doc->MPProcess(&list, &w);
    doc->MPOnTime(at + 500);
  }
  doc->MPOnTime(4500);
  ASSERT_EQ(view.grade.PlayedNotes().size(), 3u);
  // The position stood at 2010 when this note came in, so the recorded time is not the raw
  // position.
  EXPECT_EQ(view.grade.PlayedNotes()[1].rtTime, 2000);
  auto target = std::make_shared<sys::FakeMessageTarget>();
  const sys::HWND window = sys::RegisterMessageTarget(target);
  // The window must be set before the stop notice, which is what posts the count-up command to it.
  view.grade.SetWindow(window);
  notice(3);
  sys::UnregisterMessageTarget(window);
  ASSERT_EQ(target->Messages().size(), 1u);
  EXPECT_EQ(target->Messages()[0].wParam, lesson::kCmdCountUp);
  sys::CriticalSectionLock hold(doc->LessonLock());
  ASSERT_TRUE(view.grade.CountingUp()) << "the window runs the count-up";
  EXPECT_EQ(view.grade.ShownScore(), -1);
  for (int step = 0; step < lesson::kCountUpSteps; ++step) view.grade.CountUpStep(step * 37);
  view.grade.FinishCountUp();
  EXPECT_EQ(view.grade.ShownScore(), 75) << "4 expected, 1 missed";
  EXPECT_EQ(view.grade.State(), 0);
  EXPECT_FALSE(view.grade.Button().checked);
  EXPECT_FALSE(doc->GetScoring());
}

// The stored value is one above the channel: 5 stored gives channel 4, and writing 9 reads back as
// 10. The same 5 tagged VT_I4 is refused and read as -1.
TEST_F(LessonTest, KeyLightChannelIsReadOnlyAsAnUnsignedValue) {
  VARIANT value{};
  value.vt = VT_UI4;
  value.ulVal = 5;
  player->SetProjectValue(GUIDE_CHANNEL, value);
  auto doc = NewDoc();
  ASSERT_EQ(Connect(*doc), S_OK);
  EXPECT_EQ(doc->KeyLightChannel(), 4);
  ASSERT_TRUE(doc->WriteKeyLightChannel(9));
  EXPECT_EQ(doc->ReadKeyLightChannel(), 10);
  value.vt = VT_I4;
  player->SetProjectValue(GUIDE_CHANNEL, value);
  EXPECT_EQ(doc->ReadKeyLightChannel(), -1);
}

} // namespace
} // namespace lessontest
