#pragma once
// CAudioTrackMixer: the audio player of one track. It owns the clips the transport schedules
// for the track, renders them ahead into a ring of float buffers on the engine's render
// worker, and adds one block of that ring into the engine's output channels on the audio
// thread. Clips named "MetroH" or "MetroL" are metronome clicks (CClickWaveFile).
//
// Threads: clip changes and renders run under the engine's lock; MixToOutput runs on the audio
// thread and only try-locks the mixer's own lock (a block that finds it held is left out); a
// channel-count change allocates outside that lock and swaps the buffer in under it.

#include "audiofiles/CWaveFile.h"
#include "audiofiles/PlaybackContext.h"
#include "player/AudioBlock.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace audioengine {

class CAudioTrackMixer {
 public:
  CAudioTrackMixer(const audiofiles::PlaybackContext& context, std::uint32_t sampleRate, std::uint32_t ringLength,
                   std::uint32_t trackIndex, std::uint32_t outputIndex, std::uint32_t channelCount,
                   int converterMode, void* work1, void* work2);
  ~CAudioTrackMixer();
  CAudioTrackMixer(const CAudioTrackMixer&) = delete;
  CAudioTrackMixer& operator=(const CAudioTrackMixer&) = delete;

  /// Allocates zero-filled ring buffers of `length` frames per channel: 0, or -1 on failure.
  int AllocBuffers(std::uint32_t length);
  /// 1, or 0 when the second channel's buffer cannot be allocated (the count unchanged).
  int SetChannelCount(std::uint32_t count);
  /// Adds a region to clip `clipId` (created on first use); the times pass to
  /// CWaveFile::AddRegion unchanged. 1, or 0 when the clip cannot be made or refuses.
  int AddClip(std::uint32_t clipId, const std::string& name, std::int64_t start, std::int64_t sourceStart,
              std::int64_t sourceEnd, std::int64_t tail, std::int64_t offset);
  /// A volume (7) or pan (10) point at `position` (engine samples) for clip `clipId`.
  int AddControlEvent(std::uint32_t clipId, int controller, int value, std::int64_t position);
  /// Renders every clip (in creation order) for `length` frames at ring `offset`, the block
  /// starting at `position` on the render time line; finished clips are deleted. 0 without
  /// buffers. [render worker]
  int Render(std::uint32_t offset, std::uint32_t length, std::int64_t position);
  /// Adds `length` frames of the ring at `offset` into the output channel (mono) or pair
  /// (stereo: (index - 1, index) for an odd index, else (index, index + 1)). 0 when refused or
  /// the mixer's lock is held. [audio thread; no allocation, no waiting]
  int MixToOutput(const AudioChannelRecord* outputs, std::uint32_t count, std::uint32_t offset,
                  std::uint32_t length);
  /// Deletes clip `clipId`; always 1.
  int RemoveClip(std::uint32_t clipId);
  void RemoveAllClips();
  void FreeBuffers();
  /// |first channel-0 sample| of the slice last mixed out. [any thread]
  float GetLevel() const { return m_level.load(std::memory_order_relaxed); }

  void SetTrack(std::uint32_t trackIndex, std::uint32_t outputIndex) {
    m_trackIndex = trackIndex;
    m_outputIndex.store(outputIndex, std::memory_order_relaxed);
  }
  /// The engine's shared work buffers for the next renders (they are made per streaming run).
  void SetWorkBuffers(void* work1, void* work2) {
    m_work1 = work1;
    m_work2 = work2;
  }
  std::uint32_t TrackIndex() const { return m_trackIndex; }
  std::uint32_t OutputIndex() const { return m_outputIndex.load(std::memory_order_relaxed); }
  std::uint32_t ChannelCount() const { return m_channelCount.load(std::memory_order_relaxed); }
  std::uint32_t RingLength() const { return m_ringLength; }
  std::size_t ClipCount() const { return m_clips.size(); }
  bool HasClip(std::uint32_t clipId) const { return m_clips.count(clipId) != 0; }
  /// Ring channel `channel` (null when not allocated), for tests and the click bus.
  const float* Buffer(int channel) const { return m_buffers[channel].get(); }

 private:
  audiofiles::CWaveFile* FindOrCreate(std::uint32_t clipId, const std::string& name, int converterMode);

  const audiofiles::PlaybackContext& m_context;
  std::uint32_t m_trackIndex;
  std::atomic<std::uint32_t> m_outputIndex;
  std::atomic<std::uint32_t> m_channelCount;
  std::uint32_t m_sampleRate;
  std::uint32_t m_ringLength;
  std::unordered_map<std::uint32_t, std::unique_ptr<audiofiles::CWaveFile>> m_clips;
  std::list<std::uint32_t> m_order;
  std::unique_ptr<float[]> m_buffers[2];
  void* m_work1;
  void* m_work2;
  std::uint32_t m_bufferLength = 0;
  int m_converterMode;
  std::atomic<float> m_level{0.0f};
  std::mutex m_lock;
};

} // namespace audioengine
