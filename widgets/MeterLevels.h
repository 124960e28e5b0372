#pragma once
// The levels the activity meter shows: MIDI activity decaying from the last peak of each
// track, with a small flicker while a level holds, and audio amplitude counted in thresholds.
// Levels run 0..127; a bar of k = level / 14 lights up to four green, four orange and one red
// segment.

#include <cstdint>
#include <random>
#include <unordered_map>

namespace widgets {

/// The level kind of a MIDI track's activity (other kinds are audio amplitudes).
inline constexpr int kMidiActivityLevel = 2;

/// The shown level of an audio amplitude (full scale 1.0): 8 per threshold passed, at most 127.
int AudioMeterLevel(float amplitude);

/// The segments of a bar of `level`: green, orange, red.
struct MeterSegments {
  int green = 0;
  int orange = 0;
  int red = 0;
};
MeterSegments SegmentsFor(int level);

/// The peak memory of the MIDI meters, one word per track: the last shown level (before the
/// flicker) in the low 7 bits and the raw level it came from above them. [UI thread]
class MeterPeaks {
 public:
  MeterPeaks();
  /// The level to show for `track` whose raw activity is `raw` (clamped to 0..127): a new raw
  /// level shows at once, a repeated or zero one decays by 32 each time.
  int Next(std::uintptr_t track, int raw);
  void Clear() { m_words.clear(); }
  bool Empty() const { return m_words.empty(); }
  /// Seeds the flicker (tests make it repeatable).
  void SeedFlicker(std::uint32_t seed) { m_random.seed(seed); }

 private:
  /// Keys are addresses: their low bits say little.
  struct AddressHash {
    std::size_t operator()(std::uintptr_t key) const { return std::size_t(key >> 4); }
  };
  std::unordered_map<std::uintptr_t, std::uint32_t, AddressHash> m_words;
  std::minstd_rand m_random;
};

} // namespace widgets
