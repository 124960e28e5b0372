/*
 * Plays the host in device tests: each block records its time, can be held by a stall, fills the
 * outputs with a predictable pattern and then raises the block count. One mutex and one condition
 * variable link the thread that runs blocks with the test thread that waits, stalls and reads the
 * records.
 */
#include "core/audio/tests/TestAudioClient.h"

#include <chrono>

namespace core::audio::testing {

// A ramp that repeats every 4000 frames: frame 0 gives -14000, frame 2000 gives 0, frame 3999
// gives 13993. Negating it for the other channels therefore fits 16 bits.
std::int16_t PatternSample(std::uint32_t frame, int channel) {
  const auto value = static_cast<std::int16_t>(static_cast<int>(frame % 4000) * 7 - 14000);
  return channel == 0 ? value : static_cast<std::int16_t>(-value);
}

HRESULT TestAudioClient::GetMainWindowValue(std::uintptr_t* value) {
  *value = 0x1234;
  return S_OK;
}

HRESULT TestAudioClient::ProcessBlock(DWORD timeMs, LONG inputCount, void* const* rawInputs,
                                      float* const* inputs, LONG outputCount, float* const* outputs,
                                      LONG, LONG) {
  const int block = m_blocks.load();
  {
    std::unique_lock lock(m_mutex);
    m_times.push_back(timeMs);
    // Waiting releases the mutex, so Resume and the readers still get in; a stalled block already
    // has its time recorded but isn't counted.
    m_changed.wait(lock, [&] { return !m_stall; });
  }
  if (inputCheck) inputCheck(inputCount, rawInputs, inputs, blockFrames);
  for (LONG channel = 0; channel < outputCount; ++channel) {
    if (!outputs[channel]) continue;
    for (int i = 0; i < blockFrames; ++i)
      outputs[channel][i] = PatternSample(m_frame + static_cast<std::uint32_t>(i), static_cast<int>(channel)) / 32768.0f;
  }
  m_frame += static_cast<std::uint32_t>(blockFrames);
  // Runs unlocked, so a slow callback doesn't hold up the readers.
  const HRESULT answer = result ? result(block) : S_OK;
  {
    std::lock_guard lock(m_mutex);
    // Raised under the mutex so that WaitForBlocks can't miss the wake-up between its check and
    // its sleep.
    m_blocks.fetch_add(1);
  }
  m_changed.notify_all();
  return answer;
}

HRESULT TestAudioClient::OnDeviceEvent(LONG kind, LONG code, LONG value) {
  std::lock_guard lock(m_mutex);
  m_events.push_back({kind, code, value});
  return messageAnswer.load();
}

// `count` is a total, not an increment; false means the time ran out first.
bool TestAudioClient::WaitForBlocks(int count, int timeoutMs) const {
  std::unique_lock lock(m_mutex);
  return const_cast<std::condition_variable&>(m_changed).wait_for(
      lock, std::chrono::milliseconds(timeoutMs), [&] { return m_blocks.load() >= count; });
}

void TestAudioClient::Stall() {
  std::lock_guard lock(m_mutex);
  m_stall = true;
}

void TestAudioClient::Resume() {
  {
    std::lock_guard lock(m_mutex);
    m_stall = false;
  }
  m_changed.notify_all();
}

std::vector<TestAudioClient::Event> TestAudioClient::Events() const {
  std::lock_guard lock(m_mutex);
  return m_events;
}

std::vector<DWORD> TestAudioClient::Times() const {
  std::lock_guard lock(m_mutex);
  return m_times;
}

} // namespace core::audio::testing
