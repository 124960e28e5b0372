/*
 * Routes the song's service calls to the transport, the recorder and the live audio take, and
 * passes others on to the wrapped inner services. Bind supplies the document and transport; until
 * then, calls that need them do nothing or return a neutral value. The recorder exists between
 * CreateRecorder and DeleteRecorder, and calls meant for it are ignored outside that span. MIDI
 * input has its own poller, started and stopped together with the transport thread.
 */
#include "engine/transport/TransportServices.h"

#include "engine/audio/CDocAudioEngine.h"
#include "engine/midi/DocumentInputHost.h"
#include "engine/transport/CAudioTake.h"
#include "engine/transport/CRecorder.h"
#include "engine/transport/CTransport.h"

namespace transport {

TransportServices::TransportServices(song::ISongServices& inner, MidiInput input)
    : m_inner(inner), m_midiInput(input) {}

// Ends the input poller explicitly, while the other members are still alive.
TransportServices::~TransportServices() { StopMidiInput(); }

void TransportServices::Bind(song::CVelmoDoc* doc, CTransport* transport) {
  // The listener captures this object, so the transport being replaced must let go of it before
  // another is bound. Binding null detaches in the same way.
  if (m_transport) m_transport->SetLocateListener(nullptr);
  m_doc = doc;
  m_transport = transport;
  if (m_transport)
    m_transport->SetLocateListener([this](std::int32_t tick) {
      // The recorder is looked up at each locate, not when the listener is set, so one created
      // later is followed and a deleted one is not touched.
      if (m_recorder) m_recorder->SetStepPosition(tick);
    });
}

int TransportServices::ShowMessage(std::uint32_t id, std::uint32_t type) {
  return m_inner.ShowMessage(id, type);
}
bool TransportServices::PostNotify(std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
  return m_inner.PostNotify(m, w, l);
}
void TransportServices::SendTrackMixStates(const std::vector<song::TrackMixState>&) {
  // The transport builds the words the core and the audio engine know from the tracks.
  if (m_transport) m_transport->SendTrackMixStates();
}
void TransportServices::ChaseEvents(song::Position track) { m_inner.ChaseEvents(track); }
void TransportServices::NotifyTrackReplaced(song::Position oldTrack, song::Position newTrack) {
  // The recorder and the live take hold track positions of their own, so both move to the new
  // track before the inner services are told of the replacement.
  if (m_recorder) m_recorder->ReplaceTrack(oldTrack, newTrack);
  if (CAudioTake* take = m_doc ? LiveTake(*m_doc) : nullptr) take->MoveTrack(oldTrack, newTrack);
  m_inner.NotifyTrackReplaced(oldTrack, newTrack);
}
void TransportServices::NotifyBlockMoved(song::Position oldTrack, song::Position oldBlock,
                                         song::Position newTrack, song::Position newBlock) {
  // Follows the same order as a track replacement: the recorder and the live take are updated
  // first, then the inner services are notified.
  if (m_recorder) m_recorder->MoveTrackPosition(oldTrack, oldBlock, newTrack, newBlock);
  if (CAudioTake* take = m_doc ? LiveTake(*m_doc) : nullptr) take->MoveBlock(oldTrack, oldBlock, newTrack, newBlock);
  m_inner.NotifyBlockMoved(oldTrack, oldBlock, newTrack, newBlock);
}
void TransportServices::NotifyRecorderTrack(song::Position track) {
  if (m_recorder) m_recorder->OnCurrentTrackChanged(track);
}
void TransportServices::CopyAudioEventData(song::Position track, song::Position block) {
  m_inner.CopyAudioEventData(track, block);
}
void TransportServices::LoadAudioEventData(song::Position track, song::Position block,
                                           song::Position event) {
  m_inner.LoadAudioEventData(track, block, event);
}
void TransportServices::SetCoreTempo(std::uint32_t tempo) {
  // A missing core skips just this step; the inner services get the tempo either way.
  if (m_doc && m_doc->Core()) m_doc->Core()->SetTempo(static_cast<LONG>(tempo));
  m_inner.SetCoreTempo(tempo);
}
void TransportServices::UpdateAutoStopTick() {
  if (m_transport) m_transport->UpdateAutoStopTick();
}
void TransportServices::DisableAutoStop() {
  if (m_transport) m_transport->DisableAutoStop();
}
void TransportServices::SendEventToPort(const tagMPEVENT& event) {
  if (m_doc) m_doc->SendPlayerEventToPort(event);
}
bool TransportServices::RecordPluginEvent(const tagMPEVENT& event) {
  return m_inner.RecordPluginEvent(event);
}
IUnknown* TransportServices::CreateProxyClient(IUnknown* player, IUnknown* capability) {
  return m_inner.CreateProxyClient(player, capability);
}
void TransportServices::ReleaseProxyClient(IUnknown* proxy) { m_inner.ReleaseProxyClient(proxy); }
const song::PlayerSettings* TransportServices::AppPlayerSettings() {
  return m_inner.AppPlayerSettings();
}
void TransportServices::StartTransportThreads() {
  // The transport thread is started before MIDI input begins to be polled; StopTransportThreads
  // ends the polling first and the transport thread after it.
  if (m_transport) m_transport->StartTransportThread();
  StartMidiInput();
  m_inner.StartTransportThreads();
}
void TransportServices::StopTransportThreads() {
  StopMidiInput();
  if (m_transport) m_transport->StopTransportThread();
  m_inner.StopTransportThreads();
}
void TransportServices::StartMidiInput() {
  // A second call while a poller exists does nothing, so repeated starts do not create a second
  // input thread. Without the Thread mode, a document or a core, no poller is made.
  if (m_midiInput != MidiInput::Thread || m_inputPoller || !m_doc || !m_doc->Core()) return;
  m_inputHost = std::make_unique<hostmidi::DocumentInputHost>(*m_doc);
  m_inputPoller =
      std::make_unique<hostmidi::MidiInputPoller>(*m_doc->Core(), m_doc->MidiOutput(), *m_inputHost);
  // A failed start removes poller and host again; otherwise the check on m_inputPoller above would
  // block every later attempt.
  if (!m_inputPoller->Start()) StopMidiInput();
}
void TransportServices::StopMidiInput() {
  // The poller joins its thread before the host it reads goes.
  m_inputPoller.reset();
  m_inputHost.reset();
}
void TransportServices::SignalTransportEvent(std::uint32_t event) {
  if (m_transport) m_transport->SignalTransport(event);
}
void TransportServices::CancelTransportEvent(std::uint32_t event) {
  if (m_transport) m_transport->CancelTransport(event);
}
void TransportServices::SetLocatePosition(std::int32_t tick) {
  if (m_transport) m_transport->SetLocateTarget(tick);
}
void TransportServices::SetResumePosition(std::int32_t tick) {
  if (m_transport) m_transport->SetExternalStartTick(tick);
}
void TransportServices::SetCommandIndex(std::int32_t index) {
  if (m_transport) m_transport->SetPendingUiCommand(static_cast<std::uint32_t>(index));
}
void TransportServices::DrainEventQueue() {
  if (m_transport) m_transport->DrainEventQueue();
}
void TransportServices::SendChaseEvents(std::int32_t tick) {
  if (m_transport) m_transport->SendPlayerChase(tick);
}
// The second argument is ignored, and 0 is returned when no transport is bound.
int TransportServices::LocateTo(std::int32_t tick, std::uint32_t) {
  return m_transport ? m_transport->LocateTo(tick) : 0;
}
bool TransportServices::CreateRecorder(std::uint32_t mode, std::uint32_t type) {
  if (!m_doc) return false;
  m_recorder = CRecorder::Create(*m_doc, mode, type);
  if (!m_recorder) return false;
  // The armed audio tracks record beside the MIDI recorder; none armed (1) is no error.
  if (audioengine::CAudioEngine* engine = audioengine::EngineOf(*m_doc)) {
    // Result 0 sets the document's audio recording flag, which DeleteRecorder reads to know that
    // EndRecording is due. Result 1 leaves the flag alone and the MIDI recorder goes on by itself.
    // Any other result undoes the recorder created above, reports the error and fails the call.
    const int result = engine->BeginRecording(0, 0);
    if (result == 0) {
      m_doc->SetAudioRecording(true);
    } else if (result != 1) {
      m_recorder.reset();
      m_doc->ReportAudioError(static_cast<std::uint32_t>(result));
      return false;
    }
  }
  return true;
}
void TransportServices::DeleteRecorder() {
  audioengine::CAudioEngine* engine = m_doc ? audioengine::EngineOf(*m_doc) : nullptr;
  // A non-null engine implies a document, so m_doc may be used here without its own check. The
  // flag keeps EndRecording from being called when audio recording did not start.
  if (engine && m_doc->IsAudioRecording()) {
    m_doc->SetAudioRecording(false);
    const int result = engine->EndRecording();
    // An error while ending audio is reported but does not stop the cleanup; the recorder is
    // deleted in any case.
    if (result != 0) m_doc->ReportAudioError(static_cast<std::uint32_t>(result));
  }
  m_recorder.reset();
}
void TransportServices::RecorderInput(const tagMPEVENT& event) {
  if (m_recorder) m_recorder->RecordEvent(event);
}
void TransportServices::RecorderAsyncInput(const tagMPEVENT& event) {
  if (m_recorder) m_recorder->RecordEventMulti(event);
}
std::int32_t TransportServices::GetStepPosition() { return m_recorder ? m_recorder->GetStepPosition() : 0; }
void TransportServices::SetStepPosition(std::int32_t tick) {
  // Without a recorder there is no step position, so the transport is not moved either.
  if (!m_recorder) return;
  m_recorder->SetStepPosition(tick);
  LocateTo(tick, 0);
}
void TransportServices::GetAudioFormat(std::uint32_t& sampleRate, std::uint32_t& blockSize) {
  m_inner.GetAudioFormat(sampleRate, blockSize);
}
IUnknown* TransportServices::DatabaseSite() { return m_inner.DatabaseSite(); }

} // namespace transport
