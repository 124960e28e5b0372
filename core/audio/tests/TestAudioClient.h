#pragma once
// A host for the audio device's tests: fills each block with a known pattern, answers a
// chosen result per block, can stall inside a block until released, and records what the
// device handed it.

#include "core/ICoreAudio.h"
#include "platform/com/ComObject.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace core::audio::testing {

/// The sample the client writes at frame `frame` of the stream on channel `channel`, as a
/// 16-bit value (the float written is value / 32768, so 16-bit output gives it back exactly).
std::int16_t PatternSample(std::uint32_t frame, int channel);

class TestAudioClient final : public com::ComObject<ICoreAudioClient> {
 public:
  struct Event {
    LONG kind, code, value;
  };

  /// Room for the block times of a long test, so that recording them allocates nothing.
  TestAudioClient() { m_times.reserve(1 << 16); }

  HRESULT GetMainWindowValue(std::uintptr_t* value) override;
  HRESULT ProcessBlock(DWORD timeMs, LONG inputCount, void* const* rawInputs, float* const* inputs,
                       LONG outputCount, float* const* outputs, LONG ticksPerMs, LONG lastLoad) override;
  HRESULT OnDeviceEvent(LONG kind, LONG code, LONG value) override;

  /// The result of block `n` (counting from 0); S_OK when not set. [test thread, before start]
  std::function<HRESULT(int block)> result;
  /// Called in each block with the inputs (for tests that check them). [test thread, before start]
  std::function<void(LONG inputCount, void* const* raw, float* const* inputs, int frames)> inputCheck;
  /// The block frames the client fills. [test thread, before start]
  int blockFrames = 512;
  /// The answer to driver messages. [test thread]
  std::atomic<HRESULT> messageAnswer{S_OK};

  /// Blocks processed so far. [any thread]
  int Blocks() const { return m_blocks.load(); }
  /// Waits until at least `count` blocks were processed (at most `timeoutMs`). [test thread]
  bool WaitForBlocks(int count, int timeoutMs = 5000) const;
  /// Makes the next block wait inside ProcessBlock until Resume. [test thread]
  void Stall();
  void Resume();
  /// The events received. [test thread]
  std::vector<Event> Events() const;
  /// The times of the blocks. [test thread]
  std::vector<DWORD> Times() const;

 private:
  std::atomic<int> m_blocks{0};
  std::uint32_t m_frame = 0;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_stall = false;
  std::vector<Event> m_events;
  std::vector<DWORD> m_times;
};

} // namespace core::audio::testing
