#pragma once
// The engine's MIDI side of one song, which its document forwards to: the live output on an
// immediate queue of its own, the chase's fold, the input thread's published settings and the
// record-ready bitmaps that machine-control messages deliver.

#include "engine/midi/HostMidiOutput.h"
#include "platform/rt/Published.h"
#include "engine/midi/CPendingMidiQueue.h"
#include "song/ISongRuntime.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace hostmidi {

class SongRuntime final : public song::ISongRuntime {
 public:
  HostMidiOutput& Output() override { return m_output; }
  void Chase(std::vector<song::ChaseEvent>& events, bool skipVolume,
             const song::ChaseSend& send) override;
  void PublishInputSettings(const song::PlayerSettings& player) override;
  const rt::Published<song::InputSettings>& InputSettingsPublisher() const override {
    return m_inputSettings;
  }
  bool QueueRecordReady(std::vector<std::uint8_t> bitmap) override;
  std::optional<std::vector<bool>> TakeRecordReady(std::size_t trackCount) override;

 private:
  hostmidi::CPendingMidiQueue m_immediate{hostmidi::CPendingMidiQueue::Kind::Immediate};
  HostMidiOutput m_output{m_immediate};
  rt::Published<song::InputSettings> m_inputSettings;
  std::mutex m_recordReadyLock;  ///< held only to move one bitmap in or out
  std::deque<std::vector<std::uint8_t>> m_recordReady;
};

} // namespace hostmidi
