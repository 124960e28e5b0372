// Batches and song times from the player's two threads while the UI thread handles notices.
#include "plugins/lesson/tests/LessonFixture.h"

#include "plugins/lesson/LessonIds.h"

#include <atomic>
#include <thread>

namespace lessontest {
namespace {

// Two threads stand in for the player and feed the document while this thread hands it notices.
// The final check is only that the document is still connected, so trouble would show mainly as a
// crash, a hang or a sanitizer report.
TEST_F(LessonTest, LessonThreadsShareTheStateSafely) {
  std::vector<tagMPEVENT> notes;
  for (int i = 0; i < 64; ++i) notes.push_back(Note(BYTE(48 + i % 24), 1000 + 240 * i, 200, 90, 1));
  player->AddTrack(1, 1, 1, notes);
  auto doc = NewDoc();
  TestView view;
  StartLesson(*doc, view, -1, 1, -1);
  {
    sys::CriticalSectionLock hold(doc->LessonLock());
    view.guide.SetButtonChecked(lesson::kCmdKeysButton, true);
    view.guide.OnModeButton(lesson::kCmdKeysButton);
  }
  std::atomic<bool> stop{false};
  std::atomic<int> songPasses{0};
  std::atomic<int> inputPasses{0};
  std::thread transport([&] {
    FakeEventList list;
    auto window = Window(lesson::kBatchSong);
    // The time wraps to 0 after 500 steps of 40, so the document also meets jumps back. The last
    // note starts at 1000 + 240 * 63 = 16120, within each sweep.
    for (LONGLONG t = 0; !stop; t = (t + 40) % 20000) {
      doc->MPOnTime(t);
      list.Reset({Note(60, t, 100, 90, 1), Note(21, t, 100, 90, 1)});
      doc->MPProcess(&list, &window);
      ++songPasses;
    }
  });
  std::thread input([&] {
    FakeEventList list;
    auto window = Window(lesson::kBatchInput);
    for (int i = 0; !stop; ++i) {
      list.Reset({Note(BYTE(48 + i % 24), 0, 0, BYTE(i % 2 ? 0 : 80), 0)});
      doc->MPProcess(&list, &window);
      ++inputPasses;
    }
  });
  const int codes[] = {2, 3, 8, 9, 1, 2};
  // Notices keep coming until both player threads have been through many passes.
  for (int round = 0; round < 200 || songPasses < 500 || inputPasses < 500; ++round) {
    tagMPMSG message = InitMPMsg();
    doc->HandleNotice(codes[round % 6], message);
    message.guidType = MPMSG_UNDO_CHANGED;
    doc->MPNotify(&message);
  }
  // Both loops test this flag, so it must be set before the joins, or they would wait forever.
  stop = true;
  transport.join();
  input.join();
  EXPECT_TRUE(doc->IsConnected());
}

} // namespace
} // namespace lessontest
