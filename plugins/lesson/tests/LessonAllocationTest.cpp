// The batch and time paths allocate nothing.
#include "plugins/lesson/tests/LessonFixture.h"

#include "platform/sys/tests/CountingNew.h"
#include "plugins/lesson/LessonIds.h"

namespace lessontest {
namespace {

TEST_F(LessonTest, BatchesAndTimesAllocateNothing) {
  // The last note starts at 1000 + 240 * 63 = 16120 and ends at 16320, so the loop up to 20000
  // runs through the whole part and past its end.
  std::vector<tagMPEVENT> notes;
  for (int i = 0; i < 64; ++i) notes.push_back(Note(BYTE(48 + i % 24), 1000 + 240 * i, 200, 90, 1));
  player->AddTrack(1, 1, 1, notes);
  // Recording would copy each event into a vector and be counted as an allocation; the count alone
  // still rises.
  output->record = false;
  for (UINT mode : {lesson::kCmdTimingButton, lesson::kCmdKeysButton}) {
    SCOPED_TRACE(mode);
    auto doc = NewDoc();
    TestView view;
    StartLesson(*doc, view, -1, 1, -1);
    {
      sys::CriticalSectionLock hold(doc->LessonLock());
      view.guide.SetButtonChecked(mode, true);
      view.guide.OnModeButton(mode);
      tagMPMSG playing = InitMPMsg();
      view.guide.OnLessonNotify(2, &playing);
    }
    // Both lists are built before counting starts, and Rewind reuses their storage on every pass.
    FakeEventList song({Note(60, 0, 100, 90, 1), Note(21, 0, 100, 90, 1)});
    FakeEventList input({Note(60, 0, 0, 80, 0), Note(60, 0, 0, 0, 0)});
    auto songWindow = Window(lesson::kBatchSong);
    auto inputWindow = Window(lesson::kBatchInput);
    const long sentBefore = output->count;
    sys::test::g_allocationCount = 0;
    sys::test::g_countAllocations = true;
    for (LONGLONG t = 0; t < 20000; t += 20) {
      doc->MPOnTime(t);
      song.Rewind();
      doc->MPProcess(&song, &songWindow);
      player->position = t;
      input.Rewind();
      doc->MPProcess(&input, &inputWindow);
    }
    // Counting stops before the checks because a failing expectation may itself allocate.
    sys::test::g_countAllocations = false;
    EXPECT_EQ(sys::test::g_allocationCount, 0);
    EXPECT_GT(output->count, sentBefore) << "the lesson did light keys";
    doc->MPDisconnect();
  }
}

} // namespace
} // namespace lessontest
