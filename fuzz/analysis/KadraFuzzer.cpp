// Feeds arbitrary note arrays and meter values to KadraforAA, then releases the result with
// KadraforAA_free: the analysis must neither crash nor leak on any of them.

#include "analysis/Kadra.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  KadraInput input{};
  // Mostly plausible meter values, so that the stages run; sometimes any value at all.
  if (provider.ConsumeBool()) {
    input.beatsPerMeasure = provider.ConsumeIntegral<std::int32_t>();
    input.ticksPerBeat = provider.ConsumeIntegral<std::int32_t>();
    input.sectionTicks = provider.ConsumeIntegral<std::int32_t>();
    input.mainSectionCount = provider.ConsumeIntegral<std::int32_t>();
  } else {
    input.beatsPerMeasure = provider.ConsumeIntegralInRange<std::int32_t>(1, 7);
    input.ticksPerBeat = 16 * provider.ConsumeIntegralInRange<std::int32_t>(1, 60);
    input.sectionTicks = provider.ConsumeIntegralInRange<std::int32_t>(1, 1 << 20);
    input.mainSectionCount = provider.ConsumeIntegralInRange<std::int32_t>(1, 12);
  }
  const bool rawNotes = provider.ConsumeBool();
  // A sixteenth of a beat in range, whatever the meter values are.
  const std::int32_t sixteenth =
      input.ticksPerBeat >= 16 && input.ticksPerBeat <= (1 << 17) ? input.ticksPerBeat / 4 : 120;
  std::vector<KadraInputNote> notes;
  while (provider.remaining_bytes() > 0) {
    KadraInputNote note{};
    if (rawNotes) {
      note.pitch = provider.ConsumeIntegral<std::int32_t>();
      note.length = provider.ConsumeIntegral<std::int32_t>();
      note.mark = provider.ConsumeIntegral<std::int32_t>();
    } else {
      const std::uint8_t pitch = provider.ConsumeIntegral<std::uint8_t>();
      note.pitch = pitch >= 100 ? KADRA_REST_PITCH : 40 + pitch % 40;
      note.length = sixteenth * provider.ConsumeIntegralInRange<std::int32_t>(0, 16);
      note.mark = provider.ConsumeIntegralInRange<std::int32_t>(0, 15) == 0 ? 1 : -1;
    }
    notes.push_back(note);
  }
  input.notes = notes.data();
  input.noteCount = static_cast<std::int32_t>(notes.size());
  input.noteCapacity = input.noteCount + 10;
  if (!rawNotes && input.sectionTicks > 0) {
    std::int64_t total = 0;
    for (const KadraInputNote& note : notes) total += note.length;
    if (total > 0 && total < (1 << 28)) input.sectionTicks = static_cast<std::int32_t>(total);
  }

  KadraResult result{};
  KadraStatus status{};
  const int ok = KadraforAA(&input, &result, &status);
  if (ok != status.ok) __builtin_trap();
  if (ok == 1 && (result.sceneCount < 1 || result.keyCount < 1 ||
                  result.sceneCount > result.sceneCapacity || result.keyCount > result.keyCapacity)) {
    __builtin_trap();
  }
  KadraforAA_free(&result);
  return 0;
}
