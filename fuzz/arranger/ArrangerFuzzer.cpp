// Fuzzes the arrangement from melody to written chords: the input is read as meter changes,
// tempo changes, key signatures and melody notes of any time, key, length and velocity, put into
// a real song; the job's fourteen steps run and the chosen chords are written in one edit step.
// Nothing may crash, and the written chords must lie in the master block in time order.
#include "plugins/arranger/analysis/CAAJob.h"
#include "plugins/arranger/analysis/CAaEngine.h"
#include "plugins/arranger/analysis/ChordWriter.h"
#include "plugins/arranger/editor/CAaBase.h"
#include "plugins/arranger/tests/ArrangerSong.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool More() const { return at < size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::uint32_t Word() { return std::uint32_t{Byte()} << 8 | Byte(); }
};

class Panel final : public arranger::IAAJobPanel {
 public:
  arranger::JobReport& Report() override { return report; }
  bool PrepareStyleBlocks(std::uint32_t, std::uint32_t) override { return true; }
  arranger::JobReport report;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace arranger;
  Reader in{data, size};
  arrangertest::ArrangerSong s;
  const DWORD block = s.AddBlock(0, 64 * 3840);
  if (!block) return 0;
  const int meters = in.Byte() % 4;
  for (int i = 0; i < meters; ++i)
    s.AddMeter(std::int64_t{in.Byte() % 32} * 3840, static_cast<BYTE>(1 + in.Byte() % 12), static_cast<BYTE>(1 + in.Byte() % 4));
  const int tempos = in.Byte() % 4;
  for (int i = 0; i < tempos; ++i) s.AddMeta(std::int64_t{in.Word()} * 30, {0x51, in.Byte(), in.Byte(), in.Byte()});
  if (in.Byte() & 1) s.AddKeySignature(0, static_cast<std::int8_t>(in.Byte() % 15) - 7, in.Byte() & 1);
  while (in.More()) {
    const std::int64_t time = std::int64_t{in.Word()} * 4;
    const int key = in.Byte() & 0x7F;
    const std::int32_t length = static_cast<std::int32_t>(in.Word());
    s.AddNote(block, time, key, length, in.Byte() & 0x7F);
  }
  s.SelectMelody({block});
  AA_INFO options;
  options.values[AA_INFO::kKeySource] = size % 2;
  options.values[AA_INFO::kDetectionMode] = static_cast<std::int32_t>(size % 10);
  CAaEngine engine(&s.editor, &options);
  engine.DoReadBlockData();
  if (engine.CheckScoreNG() || engine.GetEndMeasure() - engine.GetStartMeasure() >= kMaxMelodyMeasures) return 0;
  Panel panel;
  int window = 0;
  CAAJob job;
  job.SetJobParams(&window, &panel, &engine, nullptr);
  job.Run();
  const std::vector<CAaChdSpan*>* spans = nullptr;
  if (!engine.GetSelectBoxPtrList(&spans)) return 0;
  if (!s.editor.BeginEdit(L"Chords")) return 0;
  const int written = WriteChords(s.editor, *spans, 0, s.editor.GetSongEnd() + 1);
  s.editor.EndEdit();
  CAaBase lookup;
  lookup.Attach(&s.editor);
  if (lookup.Entries().size() < static_cast<std::size_t>(written)) std::abort();
  for (std::size_t i = 1; i < lookup.Entries().size(); ++i)
    if (lookup.Entries()[i].time < lookup.Entries()[i - 1].time) std::abort();
  return 0;
}
