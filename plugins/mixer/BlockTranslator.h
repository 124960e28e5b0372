#pragma once
// Turns the host audio engine's block record into the mixing engine's block record without
// allocating: the channel and extra-bus records are copied into arrays sized beforehand.
#include "mixengine/MixRecords.h"
#include "player/AudioBlock.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace mixer {

class BlockTranslator {
 public:
  /// Sizes the track array for up to `maxChannels` engine channels; only grows. [UI thread,
  /// while no block runs]
  void Prepare(std::size_t maxChannels);
  /// The engine's record for `host`'s block. Channels beyond the prepared count are left out
  /// and counted. [audio thread]
  MixBlock& Translate(const AudioBlockRecord& host);
  /// Channels left out since the start. [any thread]
  std::uint64_t DroppedChannels() const { return m_dropped.load(std::memory_order_relaxed); }

 private:
  std::vector<MixTrackSource> m_tracks;
  MixExtraSource m_extras[kAudioBusCount]{};
  MixBlock m_block;
  std::atomic<std::uint64_t> m_dropped{0};
};

}  // namespace mixer
