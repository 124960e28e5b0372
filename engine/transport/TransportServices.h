#pragma once
// TransportServices: the song's neighbours with its transport in place. The document's
// transport hooks (threads, events and their arguments, locate, track mix states, the core
// tempo, the auto-stop tick and the recorder) go to the song's CTransport and its recorder;
// while a device core is attached the song's MIDI input thread polls it beside the transport;
// the plug-ins' events sent at once go to the bound song's live MIDI output; every other call
// goes on to the neighbours it wraps (the shell's message boxes and main window, the host MIDI
// output, the audio engine).

#include "song/ISongServices.h"

#include <memory>

namespace song {
class CVelmoDoc;
}

namespace hostmidi {
class DocumentInputHost;
class MidiInputPoller;
}

namespace transport {

class CTransport;
class CRecorder;
class IRecorderFactory;

class TransportServices : public song::ISongServices {
 public:
  /// Whether the song's MIDI input thread runs with its transport thread. Tests that read
  /// the core's input themselves, or poll it with a poller of their own, choose None.
  enum class MidiInput { Thread, None };

  /// Wraps `inner`, which must outlive this object.
  explicit TransportServices(song::ISongServices& inner, MidiInput input = MidiInput::Thread);
  ~TransportServices() override;

  /// Connects the song and its transport (both outlive the binding; null unbinds). Until then
  /// the transport hooks do nothing. [UI thread]
  void Bind(song::CVelmoDoc* doc, CTransport* transport);
  /// The recorder while recording, or null. [UI thread]
  CRecorder* Recorder() const { return m_recorder.get(); }

  int ShowMessage(std::uint32_t stringId, std::uint32_t type) override;
  bool PostNotify(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void SendTrackMixStates(const std::vector<song::TrackMixState>& states) override;
  void ChaseEvents(song::Position track) override;
  void NotifyTrackReplaced(song::Position oldTrack, song::Position newTrack) override;
  void NotifyBlockMoved(song::Position oldTrack, song::Position oldBlock, song::Position newTrack,
                        song::Position newBlock) override;
  void NotifyRecorderTrack(song::Position track) override;
  void CopyAudioEventData(song::Position track, song::Position block) override;
  void LoadAudioEventData(song::Position track, song::Position block,
                          song::Position event) override;
  void SetCoreTempo(std::uint32_t tempo) override;
  void UpdateAutoStopTick() override;
  void DisableAutoStop() override;
  /// Plays the event on the bound song's output port at once; nothing while unbound.
  /// [any thread]
  void SendEventToPort(const tagMPEVENT& event) override;
  bool RecordPluginEvent(const tagMPEVENT& event) override;
  IUnknown* CreateProxyClient(IUnknown* player, IUnknown* capability) override;
  void ReleaseProxyClient(IUnknown* proxy) override;
  const song::PlayerSettings* AppPlayerSettings() override;
  void StartTransportThreads() override;
  void StopTransportThreads() override;
  void SignalTransportEvent(std::uint32_t event) override;
  void CancelTransportEvent(std::uint32_t event) override;
  void SetLocatePosition(std::int32_t tick) override;
  void SetResumePosition(std::int32_t tick) override;
  void SetCommandIndex(std::int32_t index) override;
  int LocateTo(std::int32_t tick, std::uint32_t flag) override;
  void DrainEventQueue() override;
  void SendChaseEvents(std::int32_t tick) override;
  bool CreateRecorder(std::uint32_t mode, std::uint32_t type) override;
  void DeleteRecorder() override;
  void RecorderInput(const tagMPEVENT& event) override;
  void RecorderAsyncInput(const tagMPEVENT& event) override;
  std::int32_t GetStepPosition() override;
  void SetStepPosition(std::int32_t tick) override;
  void GetAudioFormat(std::uint32_t& sampleRate, std::uint32_t& blockSize) override;
  IUnknown* DatabaseSite() override;

 private:
  /// Makes and starts the input thread for the bound song's core; nothing without one.
  void StartMidiInput();
  void StopMidiInput();

  song::ISongServices& m_inner;
  song::CVelmoDoc* m_doc = nullptr;
  CTransport* m_transport = nullptr;
  std::unique_ptr<CRecorder> m_recorder;
  MidiInput m_midiInput;
  /// The input thread and its view of the song, made for the attached core and dropped with it.
  std::unique_ptr<hostmidi::DocumentInputHost> m_inputHost;
  std::unique_ptr<hostmidi::MidiInputPoller> m_inputPoller;
};

} // namespace transport
