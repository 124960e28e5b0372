// One JudgeAll pass over three parts of 2,000 notes each, in key practice and in timing
// practice, at a position in the middle of the song (warm: the notes are loaded once).
#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/CGrade.h"
#include "plugins/lesson/CGuide.h"
#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/tests/LessonFakePlayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class BenchView final : public lesson::LessonView {
public:
  void PostNotice(int, const tagMPMSG&) override {}
  void PassNoteToDialog(const tagMPEVENT&) override {}
  lesson::CGuide& Guide() override { return guide; }
  lesson::CGrade& Grade() override { return grade; }
  lesson::LessonKeyboard* Keyboard() override { return nullptr; }
  lesson::CGuide guide;
  lesson::CGrade grade;
};

void ScratchHome() {
  static std::string folder = [] {
    char name[] = "/tmp/zolm-lesson-bench-XXXXXX";
    return std::string(mkdtemp(name) ? name : "/tmp");
  }();
  setenv("ZOLM_HOME", folder.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

void JudgeAll(benchmark::State& state) {
  ScratchHome();
  auto player = com::MakeObject<lessontest::LessonFakePlayer>();
  player->AddTrack(0, 0, 7);
  for (DWORD part = 1; part <= 3; ++part) {
    std::vector<tagMPEVENT> notes;
    for (int i = 0; i < 2000; ++i)
      notes.push_back(lessontest::Note(BYTE(40 + (i * 7 + part) % 40), 480 * i + 40 * part, 200, 90, part));
    player->AddTrack(part, part, 1, notes);
  }
  auto output = com::MakeObject<lessontest::FakeOutput>();
  output->record = false;
  auto doc = com::MakeObject<lesson::CEKB_Doc>();
  DWORD flags = 119;
  if (doc->MPConnect(player->Unknown(), output.Get(), MPMODE_PLAY, 0, &flags) != S_OK) {
    state.SkipWithError("cannot connect");
    return;
  }
  BenchView view;
  doc->SetView(&view);
  view.guide.Attach(doc.Get(), &view, &doc->PlayerAccess());
  view.grade.Attach(doc.Get(), &view, &doc->PlayerAccess());
  doc->SetPartChannels(3, 1, 2, -1);
  doc->LoadPartNotes(lesson::kMelody, 3);
  doc->LoadPartNotes(lesson::kRightHand, 1);
  doc->LoadPartNotes(lesson::kLeftHand, 2);
  const UINT button = state.range(0) == 2 ? lesson::kCmdKeysButton : lesson::kCmdTimingButton;
  view.guide.Initialize();
  view.guide.SetButtonChecked(button, true);
  view.guide.OnModeButton(button);
  tagMPMSG playing = InitMPMsg();
  view.guide.OnLessonNotify(2, &playing);
  view.guide.OnTime(480 * 1000);
  for (auto _ : state) view.guide.Judge().JudgeAll(&view.guide);
  state.SetItemsProcessed(state.iterations() * 6000);
  doc->MPDisconnect();
}
BENCHMARK(JudgeAll)->Arg(1)->Arg(2)->ArgNames({"mode"});

} // namespace

BENCHMARK_MAIN();
