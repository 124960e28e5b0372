#pragma once
// Mode 1 streaming: one playback device (always stereo) and optionally one capture device
// (mono or stereo), clocked by a multimedia timer that hands blocks to the audio thread.
// Without capture the timer watches the play position and queues a block into the output
// ring each time a block's worth has played; with capture it queues each capture block the
// device filled. The audio thread calls the host once per block, writes the outputs into the
// playback ring ahead of the play position and feeds the sample clock.
//
// Stop codes after a streaming failure: -1 capture overran its ring, -2 a capture block came
// back before it was taken, -3 output ring full, -4 play position unreadable, -5 play
// position beyond the ring, -6 no timer call within the watchdog time. After a stop code no
// more blocks are processed until the host stops the device.

#include "core/ICoreAudio.h"
#include "core/audio/CoreAudioClock.h"
#include "core/audio/CoreBlockTiming.h"
#include "platform/audio/PcmDevice.h"
#include "platform/sys/CriticalSection.h"
#include "platform/sys/Event.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace core::audio {

/// What a mode 1 stream opens with.
struct WaveStreamSetup {
  CoreWaveBufferSettings settings;
  std::uint32_t rate = 44100;
  std::uint32_t multiplier = 4;            ///< block multiplier of the rate
  ::audio::PcmBackend* output = nullptr;   ///< the playback device's backend
  std::string outputName;
  ::audio::PcmBackend* input = nullptr;    ///< null: no capture
  std::string inputName;
  int inputChannels = 2;
  LONG inputCount = 0;                     ///< the counts reported to the host
  LONG outputCount = 2;
  bool captureSync = false;                ///< the clock follows the capture position
  bool countQueued = false;                ///< keep the largest number of blocks queued
  ICoreAudioClient* client = nullptr;
  CoreAudioClock* clock = nullptr;
  CoreBlockTiming* timing = nullptr;
  sys::CriticalSection* streamLock = nullptr;
};

class CoreWaveStream {
 public:
  CoreWaveStream() = default;
  ~CoreWaveStream();
  CoreWaveStream(const CoreWaveStream&) = delete;
  CoreWaveStream& operator=(const CoreWaveStream&) = delete;

  /// Opens the devices, makes every buffer and starts the audio thread (waiting for work);
  /// fills the open result record. E_FAIL (everything released) when a device refuses.
  /// *normalPriority says whether the audio thread had to run at normal priority.
  /// [UI thread]
  HRESULT Open(const WaveStreamSetup& setup, CoreOpenFormat* record, bool* normalPriority);
  /// Arms the timer, starts the sample clock and plays. [UI thread, under the streaming lock]
  void Start();
  /// Stops playing and the timer. [UI thread]
  void Stop();
  /// Ends the audio thread and releases the devices and buffers. [UI thread]
  void Close();

  /// 0, or the negative stop code of a streaming failure. [any thread]
  LONG StopCode() const { return m_stopCode.load(std::memory_order_acquire); }
  /// The largest number of blocks queued at once (with countQueued). [any thread]
  LONG MaxQueued() const { return m_maxQueued.load(std::memory_order_acquire); }

 private:
  // Frames played, counted from successive play positions in the ring.
  struct PlayCursor {
    std::uint32_t lastBytes = 0;
    std::uint32_t framesPlayed = 0;
    // Takes a new position; the bytes played since the last one, or -1 for a reading that
    // lies more than half the ring behind (ignored).
    std::int64_t Advance(std::uint32_t bytes, std::uint32_t ringBytes, std::uint32_t frameBytes);
  };
  struct RingSlot {
    std::atomic<bool> full{false};
    std::uint32_t timeMs = 0;
    std::uint32_t framesPlayed = 0;
  };

  static void TimerProc(UINT id, UINT message, sys::DWORD_PTR user, sys::DWORD_PTR, sys::DWORD_PTR);
  void OnTimer();
  // One timer call's work; a failure clears the running flag and records the stop code.
  void Tick();
  void Fail(LONG code, bool notify);
  // Writes the silence that plays before the first block, so that an output that waits for
  // late blocks knows where the stream begins: its position then waits there for a first block
  // held up on a busy machine instead of playing over the place the block goes, which would
  // put the block a lap on, behind a ring of old silence, and leave the position a lap of room
  // to run ahead of the host. [UI thread, before Start]
  void WriteLeadIn();
  void AudioThread();
  bool BlockQueued() const;
  void ProcessBlock();
  void AddQueued(LONG blocks);
  void Release();

  WaveStreamSetup m_setup;
  std::uint32_t m_blockFrames = 0;
  std::uint32_t m_blockBytes = 0;        // stereo output block
  std::uint32_t m_captureBlockBytes = 0;
  std::uint32_t m_ringBytes = 0;
  std::uint32_t m_slotCount = 0;
  std::uint32_t m_watchdogMs = 0;
  std::unique_ptr<::audio::PlaybackPcm> m_playback;
  std::unique_ptr<::audio::CapturePcm> m_capture;
  std::vector<std::uint8_t> m_captureMemory;
  std::unique_ptr<::audio::CaptureSlot[]> m_captureSlots;
  std::unique_ptr<RingSlot[]> m_ring;
  std::vector<float> m_floats;           // two outputs, then two inputs
  std::vector<std::int16_t> m_interleaved;
  float* m_outputs[2] = {};
  float* m_inputs[2] = {};
  void* m_raw[2] = {};

  sys::Event m_stopEvent{sys::EventReset::Auto};
  sys::Event m_workEvent{sys::EventReset::Auto};
  sys::Event m_readyEvent{sys::EventReset::Auto};
  std::thread m_thread;
  std::atomic<bool> m_running{false};
  std::atomic<UINT> m_timerId{0};
  // Held by a timer call and by Stop; recursive, as a host may stop from its failure event.
  std::recursive_mutex m_timerMutex;
  std::atomic<bool> m_stopping{false};
  std::atomic<LONG> m_stopCode{0};
  std::atomic<LONG> m_queued{0};
  std::atomic<LONG> m_maxQueued{0};

  // Timer side.
  std::uint32_t m_lastTimerMs = 0;
  std::uint32_t m_writeIndex = 0;
  std::uint32_t m_pendingBytes = 0;
  PlayCursor m_timerCursor;
  // Audio thread side.
  std::uint32_t m_readIndex = 0;
  std::uint32_t m_lastCompleted = 0;
  std::uint32_t m_sampleCounter = 0;
  std::uint32_t m_writeBytes = 0;
  PlayCursor m_clockCursor;
};

} // namespace core::audio
