#pragma once
// CMixdownRenderer: plays wave files outside the song (audition, file preview). Its worker
// renders the clips ahead into a ring through one stereo track mixer, and the engine adds one
// block per audio callback into its mixdown bus. Clips are fed to the mixer in pieces of one
// render step, cut on whole samples, so consecutive pieces join without a gap. Once the clips
// are used up nothing more is rendered and the first block after the last rendered one ends
// the audition. The renderer has work buffers of its own (the engine's worker uses its own at
// the same time).

#include "engine/audio/CAudioTrackMixer.h"
#include "audiofiles/ClipWorkBuffers.h"
#include "audiofiles/PlaybackContext.h"
#include "player/AudioBlock.h"
#include "platform/sys/Event.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audioengine {

class CMixdownRenderer {
 public:
  explicit CMixdownRenderer(const audiofiles::PlaybackContext& context);
  /// Stops and joins the worker, then frees the mixer and the clips.
  ~CMixdownRenderer();
  CMixdownRenderer(const CMixdownRenderer&) = delete;
  CMixdownRenderer& operator=(const CMixdownRenderer&) = delete;

  /// Resets the counters and makes the stereo track mixer and the work buffers. 1 or 0.
  int Init(std::uint32_t sampleRate, std::uint32_t blockSize, std::uint32_t ringBlocks,
           std::uint32_t renderBlocks, int converterMode);
  /// Appends a clip (times in 100 ns: start, source start and end). 0 without a mixer.
  int AddClip(std::uint32_t clipId, const std::string& name, std::int64_t start, std::int64_t sourceStart,
              std::int64_t sourceEnd);
  /// A volume or pan point for a clip, at `position` samples from the audition's start.
  int AddControlEvent(std::uint32_t clipId, int controller, int value, std::int64_t position);
  /// Renders the whole ring at once, then starts the worker. 0 when a step fails.
  int Start();
  /// Adds the next block into `left` and `right`; 0 when the audition is over (or bad
  /// arguments), else 1. [audio thread; no allocation, no waiting]
  int ProcessBlock(float* left, float* right);

  std::int64_t RenderedBlocks() const { return m_rendered.load(); }
  std::int64_t ConsumedBlocks() const { return m_consumed.load(); }

 private:
  struct Clip {
    std::uint32_t id;
    std::string name;
    std::int64_t start;        ///< samples from the audition's start
    std::int64_t sourceStart;  ///< samples of the file at the engine's rate
    std::int64_t position;
    std::int64_t sourceEnd;
  };
  int RenderStep();
  void WorkerLoop();

  const audiofiles::PlaybackContext& m_context;
  std::uint32_t m_sampleRate = 44100;
  std::uint32_t m_blockSize = 512;
  std::uint32_t m_ringBlocks = 64;
  std::uint32_t m_renderBlocks = 32;
  std::atomic<std::int64_t> m_rendered{0};
  std::atomic<std::int64_t> m_consumed{0};
  std::atomic<std::int64_t> m_pending{0};
  std::int64_t m_renderSamples = 0;  ///< song samples rendered so far
  std::unique_ptr<CAudioTrackMixer> m_mixer;
  audiofiles::ClipWorkBuffers m_clipWork;
  std::deque<Clip> m_clips;
  std::mutex m_renderLock;  ///< the worker's render pass against Init and AddClip
  sys::Event m_work{sys::EventReset::Auto};
  std::atomic<bool> m_stop{false};
  std::thread m_worker;
};

} // namespace audioengine
