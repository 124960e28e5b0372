#pragma once
// The song's MIDI input thread: every 10 ms it reads the device core's input queue, offers
// each record to the remote-control handlers, records what they leave (while the song plays)
// with the master transposition undone, echoes it on the current track's port with the thru
// filter and echo channel, and flushes the live output.

#include "core/ICoreMain.h"
#include "engine/midi/HostMidiOutput.h"
#include "engine/midi/MidiInputHandlers.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace hostmidi {

/// What the echo reads of the song at each poll.
struct EchoSettings {
  /// 1 echoes; 0 and 2 do not.
  std::uint32_t thruOn = 1;
  /// Channel messages on this input channel are neither echoed nor recorded; 16+ none.
  std::uint32_t excludedChannel = 16;
  std::uint32_t thruFilter = 0;
  /// 0-15 replaces the channel of echoed and recorded events; 16+ keeps it.
  std::uint32_t echoChannel = 16;
  /// The current track's output port index; -1 none (nothing is echoed).
  LONG port = -1;
  std::int32_t masterTranspose = 0;
};

/// The song side of the input thread.
class IInputHost : public IInputActions {
 public:
  /// The settings in force for this poll. [input thread]
  virtual void Snapshot(InputContext& context, EchoSettings& echo) = 0;
  /// Hands one played event to the recorder (which drops it when none exists); `tick` is the
  /// song tick at which it arrived. [input thread]
  virtual void QueueRecordEvent(const song::SongEventData& event, LONG port, std::int32_t tick) = 0;
};

/// Moves a note-on or note-off by `semitones`, folding by octaves into 0..127.
void TransposeNoteEvent(std::int32_t semitones, song::SongEventData& event);

class MidiInputPoller {
 public:
  MidiInputPoller(ICoreMain& core, HostMidiOutput& output, IInputHost& host)
      : m_core(core), m_output(output), m_host(host) {}
  ~MidiInputPoller() { Stop(); }
  MidiInputPoller(const MidiInputPoller&) = delete;
  MidiInputPoller& operator=(const MidiInputPoller&) = delete;

  /// Starts the 10 ms thread; true also when it runs already. [UI thread]
  bool Start();
  /// Wakes the thread and joins it; nothing when none runs. [UI thread]
  void Stop();
  bool IsRunning() const { return m_thread.joinable(); }

  /// One poll: every waiting record, then the output flush. [input thread, or a test]
  void Poll();

 private:
  void Run();
  void Offer(const core::CoreMidiEvent& record, const InputContext& context,
             const EchoSettings& echo);

  ICoreMain& m_core;
  HostMidiOutput& m_output;
  IInputHost& m_host;
  std::thread m_thread;
  std::mutex m_stopLock;
  std::condition_variable m_stopEvent;
  bool m_stopRequested = false;
};

} // namespace hostmidi
