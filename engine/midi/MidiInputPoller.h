#pragma once
// The song's MIDI input thread: every 10 ms it reads the device core's input queue, offers
// each record to the remote-control handlers, hands what they leave to the plug-ins' input
// stages (InputDispatch), records it (while the song plays) with the master transposition
// undone, echoes what the stages make due on the current track's port with the thru filter
// and echo channel, and flushes the live output.

#include "core/ICoreMain.h"
#include "engine/midi/InputDispatch.h"
#include "engine/midi/MidiInputHandlers.h"
#include "song/ISongRuntime.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace hostmidi {

/// What the echo reads of the song at each poll.
struct EchoSettings {
  /// 0 and 2 drop the echo list after recording; other values echo.
  std::uint32_t thruOn = 1;
  /// Channel messages on this input channel are recorded but not echoed; 16+ none.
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
  /// Hands one played event to the recorder (which drops it when none exists); its time is
  /// the song tick at which it arrived, its track the current track. [input thread]
  virtual void QueueRecordEvent(const tagMPEVENT& event) = 0;
  /// Hands an echo to the audio engine's soft synthesizer as well (nothing without one).
  /// [input thread]
  virtual void EchoToSoftSynth(const tagMPEVENT& event) {}
  /// The song input port id of a core input port index; 0 when it names none. [input thread]
  virtual std::uint16_t InputPortId(LONG index) { return 0; }
  /// The document whose plug-ins, locks and current track the input stages use; null for
  /// none (no plug-ins). Asked once, when the poller is made. [UI thread]
  virtual song::CVelmoDoc* Document() { return nullptr; }
};

/// Moves a note-on or note-off by `semitones`, folding by octaves into 0..127.
void TransposeNoteEvent(std::int32_t semitones, tagMPEVENT& event);

class MidiInputPoller {
 public:
  MidiInputPoller(ICoreMain& core, song::ILiveMidiOutput& output, IInputHost& host)
      : m_core(core), m_output(output), m_host(host), m_dispatch(host.Document()) {}
  ~MidiInputPoller() { Stop(); }
  MidiInputPoller(const MidiInputPoller&) = delete;
  MidiInputPoller& operator=(const MidiInputPoller&) = delete;

  /// Starts the 10 ms thread; true also when it runs already. [UI thread]
  bool Start();
  /// Wakes the thread and joins it; nothing when none runs. [UI thread]
  void Stop();
  bool IsRunning() const { return m_thread.joinable(); }

  /// One poll: every waiting record, the input stages, the due echoes, then the output
  /// flush. [input thread, or a test]
  void Poll();

  /// The input stages' lists (the transport fills the thru source list).
  InputDispatch& Dispatch() { return m_dispatch; }

 private:
  void Run();
  /// True when the record became a played event.
  bool Offer(const core::CoreMidiEvent& record, const InputContext& context, LONGLONG now);
  void Echo(const tagMPEVENT& event, const EchoSettings& echo);

  ICoreMain& m_core;
  song::ILiveMidiOutput& m_output;
  IInputHost& m_host;
  InputDispatch m_dispatch;
  /// Free-running ticks already handed to the stages.
  LONGLONG m_lastTick = 0;
  std::thread m_thread;
  std::mutex m_stopLock;
  std::condition_variable m_stopEvent;
  bool m_stopRequested = false;
};

} // namespace hostmidi
