/*
 * Renders a set of clips into circular float buffers and later adds slices of them to output
 * channels. AllocBuffers has to run before either half works. AddClip and AddControlEvent fill
 * m_clips through FindOrCreate; Render then writes one slice and drops clips that have no regions
 * left. MixToOutput reads a slice under m_lock, which also covers each replacement of the buffers.
 * The clip map and order list are outside that lock, so callers must serialize clip changes with
 * Render.
 */
#include "engine/audio/CAudioTrackMixer.h"

#include "engine/audio/CClickWaveFile.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace audioengine {

namespace {

bool IsClickName(const std::string& name) { return name == kClickHigh || name == kClickLow; }

// The trailing () zero-fills the array, and nothrow turns a failed allocation into null, which
// both callers test.
std::unique_ptr<float[]> ZeroedBuffer(std::uint32_t length) {
  return std::unique_ptr<float[]>(new (std::nothrow) float[length]());
}

} // namespace

CAudioTrackMixer::CAudioTrackMixer(const audiofiles::PlaybackContext& context, std::uint32_t sampleRate,
                                   std::uint32_t ringLength, std::uint32_t trackIndex, std::uint32_t outputIndex,
                                   std::uint32_t channelCount, int converterMode, void* work1, void* work2)
    : m_context(context),
      m_trackIndex(trackIndex),
      m_outputIndex(outputIndex),
      m_channelCount(channelCount),
      m_sampleRate(sampleRate),
      m_ringLength(ringLength),
      m_work1(work1),
      m_work2(work2),
      m_converterMode(converterMode) {
  // The map does not rehash until it holds more than 17 clips.
  m_clips.reserve(17);
}

CAudioTrackMixer::~CAudioTrackMixer() {
  RemoveAllClips();
  FreeBuffers();
}

// Both buffers are made before the lock is taken, so a failure leaves the old ones in place and
// the audio thread misses a block only during the swap. MixToOutput checks ranges against
// m_ringLength, so length must not be smaller than that.
int CAudioTrackMixer::AllocBuffers(std::uint32_t length) {
  std::unique_ptr<float[]> first = ZeroedBuffer(length);
  std::unique_ptr<float[]> second = ChannelCount() == 2 ? ZeroedBuffer(length) : nullptr;
  if (!first || (ChannelCount() == 2 && !second)) return -1;
  std::lock_guard<std::mutex> hold(m_lock);
  m_bufferLength = length;
  m_buffers[0] = std::move(first);
  m_buffers[1] = std::move(second);
  return 0;
}

int CAudioTrackMixer::SetChannelCount(std::uint32_t count) {
  if (count == ChannelCount()) return 1;
  // The new buffer is made outside the lock the audio thread try-locks.
  std::unique_ptr<float[]> second;
  const bool needsSecond = count == 2 && !m_buffers[1];
  if (needsSecond) {
    second = ZeroedBuffer(m_bufferLength);
    if (!second) return 0;
  }
  std::lock_guard<std::mutex> hold(m_lock);
  if (needsSecond) {
    m_buffers[1] = std::move(second);
  } else if (count == 2 && m_buffers[1]) {
    // A change from stereo to mono keeps the second buffer. Its old samples are cleared on the way
    // back to stereo, or they would be heard again.
    std::fill_n(m_buffers[1].get(), m_bufferLength, 0.0f);
  }
  // Stored while m_lock is held, so MixToOutput cannot see a count of 2 before the second buffer
  // is in place.
  m_channelCount.store(count, std::memory_order_relaxed);
  return 1;
}

// An existing clip is returned as it is, and name and converterMode then have no effect. The map
// owns the clip, so the returned pointer is valid only until Render or a remove call erases it.
audiofiles::CWaveFile* CAudioTrackMixer::FindOrCreate(std::uint32_t clipId, const std::string& name,
                                                      int converterMode) {
  auto it = m_clips.find(clipId);
  if (it != m_clips.end()) return it->second.get();
  const std::uint32_t limit = m_ringLength / 2;
  const int channels = static_cast<int>(ChannelCount());
  std::unique_ptr<audiofiles::CWaveFile> clip;
  if (IsClickName(name))
    clip.reset(new (std::nothrow) CClickWaveFile(m_context, m_sampleRate, limit, channels, converterMode));
  else
    clip.reset(new (std::nothrow) audiofiles::CWaveFile(m_context, m_sampleRate, limit, channels, converterMode));
  if (!clip) return nullptr;
  audiofiles::CWaveFile* raw = clip.get();
  m_clips.emplace(clipId, std::move(clip));
  // The unordered map has no stable sequence, so this list keeps the creation order that Render
  // follows. Both must hold the same ids.
  m_order.push_back(clipId);
  return raw;
}

int CAudioTrackMixer::AddClip(std::uint32_t clipId, const std::string& name, std::int64_t start,
                              std::int64_t sourceStart, std::int64_t sourceEnd, std::int64_t tail,
                              std::int64_t offset) {
  audiofiles::CWaveFile* clip = FindOrCreate(clipId, name, m_converterMode);
  if (!clip) return 0;
  return clip->AddRegion(name, start, sourceStart, sourceEnd, tail, offset) ? 1 : 0;
}

// The clip is created if needed, so points may arrive before the first region. Render deletes a
// clip without regions, points included, so the region must be added before the next Render.
int CAudioTrackMixer::AddControlEvent(std::uint32_t clipId, int controller, int value, std::int64_t position) {
  audiofiles::CWaveFile* clip = FindOrCreate(clipId, std::string(), 0);
  if (!clip) return 0;
  return clip->AddControlPoint(controller, value, position) ? 1 : 0;
}

int CAudioTrackMixer::Render(std::uint32_t offset, std::uint32_t length, std::int64_t position) {
  if (!m_buffers[0]) return 0;
  const std::uint32_t count = ChannelCount();
  const std::uint32_t end = std::min(offset + length, m_bufferLength);
  // Clearing first removes what the ring's previous lap left, also where no clip plays now.
  for (std::uint32_t c = 0; c < count && c < 2; ++c)
    if (m_buffers[c] && offset < end) std::fill(m_buffers[c].get() + offset, m_buffers[c].get() + end, 0.0f);
  float* channels[2] = {m_buffers[0].get(), m_buffers[1].get()};
  for (auto it = m_order.begin(); it != m_order.end();) {
    auto found = m_clips.find(*it);
    if (found == m_clips.end()) {
      it = m_order.erase(it);
      continue;
    }
    audiofiles::CWaveFile& clip = *found->second;
    clip.Render(channels, static_cast<int>(count), offset, length, position, m_work1, m_work2);
    if (clip.Regions().empty()) {
      // The reference clip dangles after this erase, so the region test has to come first.
      m_clips.erase(found);
      it = m_order.erase(it);
    } else {
      ++it;
    }
  }
  return 1;
}

int CAudioTrackMixer::MixToOutput(const AudioChannelRecord* outputs, std::uint32_t count, std::uint32_t offset,
                                  std::uint32_t length) {
  std::unique_lock<std::mutex> hold(m_lock, std::try_to_lock);
  if (!hold.owns_lock()) return 0;
  const std::uint32_t index = OutputIndex();
  if (!outputs || index >= count || offset + length > m_ringLength || !outputs[index].buffer || !m_buffers[0])
    return 0;
  const float* first = m_buffers[0].get() + offset;
  if (ChannelCount() == 2) {
    // Clearing the low bit finds the pair: index 4 or 5 gives 4 and 5. With 5 outputs, index 4
    // needs channel 5 and is refused before anything is added.
    const std::uint32_t leftIndex = (index & 1) ? index - 1 : index;
    const std::uint32_t rightIndex = leftIndex + 1;
    if (rightIndex >= count || !outputs[leftIndex].buffer || !outputs[rightIndex].buffer || !m_buffers[1]) return 0;
    float* left = outputs[leftIndex].buffer;
    float* right = outputs[rightIndex].buffer;
    const float* second = m_buffers[1].get() + offset;
    for (std::uint32_t i = 0; i < length; ++i) {
      left[i] += first[i];
      right[i] += second[i];
    }
  } else {
    float* out = outputs[index].buffer;
    for (std::uint32_t i = 0; i < length; ++i) out[i] += first[i];
  }
  // A zero-length call at the very end of the ring passes the range check above; this test keeps
  // first[0] from being read past the buffer.
  if (offset < m_bufferLength) m_level.store(std::fabs(first[0]), std::memory_order_relaxed);
  return 1;
}

int CAudioTrackMixer::RemoveClip(std::uint32_t clipId) {
  if (m_clips.erase(clipId)) m_order.remove(clipId);
  return 1;
}

void CAudioTrackMixer::RemoveAllClips() {
  m_clips.clear();
  m_order.clear();
}

void CAudioTrackMixer::FreeBuffers() {
  // Waits for a running MixToOutput to finish; later calls find no buffer and return 0.
  std::lock_guard<std::mutex> hold(m_lock);
  m_buffers[0].reset();
  m_buffers[1].reset();
  m_bufferLength = 0;
}

} // namespace audioengine
