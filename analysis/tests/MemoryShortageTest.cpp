// Every allocation of the analysis can fail: the call then reports the memory shortage, frees
// what it made (the leak checker of the sanitizer build watches) and touches no other result.

#include "analysis/internal/Analysis.h"
#include "analysis/internal/FixedBlock.h"
#include "analysis/internal/StatusTexts.h"
#include "analysis/tests/MelodyFixture.h"

#include <gtest/gtest.h>

namespace analysis::testing {
namespace {

class AllocationLimit {
 public:
  explicit AllocationLimit(std::int64_t allowed) { LimitAllocations(allowed); }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;
  ~AllocationLimit() { ResetAllocationLimit(); }
};

// A melody that takes every stage's paths that allocate: choruses, splits, comparisons,
// transposition, cadence buffers, several scene types.
Melody BusyMelody() {
  const std::int32_t tune[] = {60, 65, 71, 67, 65, 71, 60, 65, 71, 67, 65, 71, 60, 65, 71, 64};
  Melody melody;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::int32_t pitch : tune) melody.Note(pitch, kTicksPerBeat);
    for (std::int32_t pitch : tune) melody.Note(pitch + 2, kTicksPerBeat / 2);
    melody.Note(60, 3 * kTicksPerBeat);
    melody.Rest(3 * kMeasure);
    for (std::int32_t pitch : tune) melody.Note(pitch + 5, kTicksPerBeat);
  }
  return melody.Then(EightBarChorus());
}

TEST(KadraforAA, ReportsEveryMemoryShortageAndLeaksNothing) {
  for (const Melody& melody : {EightBarChorus(), BusyMelody()}) {
    const KadraInput input = melody.Input();
    bool ranThrough = false;
    for (std::int64_t allowed = 0; allowed < 100000 && !ranThrough; ++allowed) {
      SCOPED_TRACE(allowed);
      KadraResult result{};
      KadraStatus status{};
      int ok = 0;
      {
        const AllocationLimit limit(allowed);
        ok = Analyse(&input, &result, &status);
      }
      if (ok == 1) {
        ranThrough = true;
        EXPECT_GT(allowed, 10);
      } else {
        EXPECT_EQ(status.ok, 0);
        EXPECT_STREQ(status.title, kTitleOutOfMemory);
        EXPECT_STREQ(status.text, kTextOutOfMemory);
        // Only a failure of the key array leaves the scene array in the result.
        if (result.scenesHandle == 0) {
          EXPECT_EQ(result.keysHandle, 0u);
        }
      }
      FreeResult(&result);
    }
    EXPECT_TRUE(ranThrough);
  }
}

} // namespace
} // namespace analysis::testing
