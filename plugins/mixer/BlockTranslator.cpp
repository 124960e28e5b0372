/*
 * Fills one reused block record per call, pointing at the host's buffers instead of copying
 * samples. Prepare must size the track array first, since Translate never grows it.
 */
#include "plugins/mixer/BlockTranslator.h"

#include <algorithm>

namespace mixer {

void BlockTranslator::Prepare(std::size_t maxChannels) {
  if (m_tracks.size() < maxChannels) m_tracks.resize(maxChannels);
}

MixBlock& BlockTranslator::Translate(const AudioBlockRecord& host) {
  MixBlock& b = m_block;
  // A null array forces its count to 0, so the engine has no entries to follow.
  b.inputCount = static_cast<DWORD>(host.inputs ? host.inputCount : 0);
  b.inputs = const_cast<float**>(host.inputs);
  b.outputCount = static_cast<DWORD>(host.outputs ? host.outputCount : 0);
  b.outputs = const_cast<float**>(host.outputs);

  const std::size_t channels = host.channels ? host.channelCount : 0;
  const std::size_t taken = std::min(channels, m_tracks.size());
  // Relaxed order suffices for a plain counter. With 40 channels and 32 prepared, 8 are added.
  if (taken < channels) m_dropped.fetch_add(channels - taken, std::memory_order_relaxed);
  for (std::size_t i = 0; i < taken; ++i) m_tracks[i] = {0, host.channels[i].buffer, 0.0f};
  b.trackCount = static_cast<DWORD>(taken);
  b.tracks = m_tracks.data();

  const std::size_t buses = host.buses ? std::min<std::size_t>(host.busCount, kAudioBusCount) : 0;
  for (std::size_t i = 0; i < buses; ++i) {
    const AudioBusRecord& bus = host.buses[i];
    m_extras[i] = {0, bus.left, bus.right, static_cast<DWORD>(bus.level)};
  }
  b.extraCount = static_cast<DWORD>(buses);
  b.extras = m_extras;
  b.extraOutA = host.recordLeft;
  b.extraOutB = host.recordRight;
  // The same member is returned each time, so the next call overwrites it.
  return b;
}

}  // namespace mixer
