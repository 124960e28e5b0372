// One JudgeAll pass over three parts of 1,000 to 100,000 notes each, in key practice and in
// timing practice, at a position in the middle of the song (warm: the notes are loaded once).
// Its floor scans the same notes in plain vectors once: each note near the position is lit,
// in key practice only where its key is held.
#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/CGrade.h"
#include "plugins/lesson/CGuide.h"
#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/tests/LessonFakePlayer.h"

#include <benchmark/benchmark.h>

#include <array>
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

/// The notes of part 1, 2 or 3: `count` notes a beat apart, each part 40 ticks after the last.
std::vector<tagMPEVENT> PartNotes(DWORD part, int count) {
  std::vector<tagMPEVENT> notes;
  for (int i = 0; i < count; ++i)
    notes.push_back(lessontest::Note(BYTE(40 + (i * 7 + part) % 40), 480 * i + 40 * part, 200, 90, part));
  return notes;
}

/// The position judged: the middle of the song.
LONGLONG Middle(int count) { return 480LL * (count / 2); }

void JudgeAll(benchmark::State& state) {
  ScratchHome();
  auto player = com::MakeObject<lessontest::LessonFakePlayer>();
  player->AddTrack(0, 0, 7);
  const auto count = static_cast<int>(state.range(1));
  for (DWORD part = 1; part <= 3; ++part) player->AddTrack(part, part, 1, PartNotes(part, count));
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
  view.guide.OnTime(Middle(count));
  for (auto _ : state) view.guide.Judge().JudgeAll(&view.guide);
  state.SetItemsProcessed(state.iterations() * 3 * count);
  doc->MPDisconnect();
}

void JudgeAllFloor(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(1));
  const bool keys = state.range(0) == 2;
  std::array<std::vector<tagMPEVENT>, 3> parts;
  std::array<std::vector<BYTE>, 3> lit;
  for (DWORD part = 1; part <= 3; ++part) {
    parts[part - 1] = PartNotes(part, count);
    lit[part - 1].resize(static_cast<std::size_t>(count));
  }
  std::array<bool, 128> held{};
  for (int key = 40; key < 80; key += 2) held[static_cast<std::size_t>(key)] = true;
  const LONGLONG now = Middle(count);
  constexpr LONGLONG kWindow = 480;
  for (auto _ : state) {
    for (std::size_t p = 0; p < parts.size(); ++p)
      for (std::size_t i = 0; i < parts[p].size(); ++i) {
        const tagMPEVENT& note = parts[p][i];
        const bool near = note.rtTime >= now - kWindow && note.rtTime < now + kWindow;
        lit[p][i] = near && (!keys || held[note.byPost1 & 0x7F]);
      }
    benchmark::DoNotOptimize(lit[0].data());
  }
  state.SetItemsProcessed(state.iterations() * 3 * count);
}

void PracticeModesAndSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"mode", "notes"});
  for (const int mode : {1, 2})
    for (const int notes : {1000, 10000, 100000}) b->Args({mode, notes});
}
BENCHMARK(JudgeAll)->Name("JudgeAll/ours")->Apply(PracticeModesAndSizes);
BENCHMARK(JudgeAllFloor)->Name("JudgeAll/floor:linear-scan")->Apply(PracticeModesAndSizes);

} // namespace

BENCHMARK_MAIN();
