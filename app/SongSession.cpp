#include "app/SongSession.h"

#include "engine/audio/CDocAudioEngine.h"

namespace app {

audioengine::CAudioEngine* DocTransportAudio::Engine() const {
  auto* engine = m_doc ? dynamic_cast<audioengine::CDocAudioEngine*>(m_doc->AudioEngine()) : nullptr;
  return engine ? &engine->Engine() : nullptr;
}

void DocTransportAudio::ResetPosition() {
  if (auto* e = Engine()) e->ResetPosition();
}
int DocTransportAudio::OpenDevice() { return Engine() ? Engine()->OpenDevice() : 0; }
int DocTransportAudio::StartStreaming() { return Engine() ? Engine()->StartStreaming() : 0; }
void DocTransportAudio::StopStreaming() {
  if (auto* e = Engine()) e->StopStreaming();
}
void DocTransportAudio::RemoveAllTracks() {
  if (auto* e = Engine()) e->RemoveAllTracks();
}
void DocTransportAudio::FlushMidi(std::uint32_t flags) {
  if (auto* e = Engine()) e->FlushMidi(flags);
}
void DocTransportAudio::SetModeFlags(std::uint32_t flags) {
  if (auto* e = Engine()) e->SetModeFlags(flags);
}
void DocTransportAudio::RenderTracks() {
  if (auto* e = Engine()) e->RenderTracks();
}
void DocTransportAudio::QueueSequencerEvent(std::int64_t startTime) {
  if (auto* e = Engine()) e->QueueSequencerEvent(startTime);
}
int DocTransportAudio::SendMidiEvent(const tagMPEVENT& event, std::uint32_t flags) {
  return Engine() ? Engine()->SendMidiEvent(&event, flags) : 0;
}
int DocTransportAudio::AddTrackClip(const audioengine::AudioClipRecord& clip) {
  return Engine() ? Engine()->AddTrackClip(clip) : 0;
}
void DocTransportAudio::AddTrackControlEvent(std::uint32_t trackId, std::uint32_t clipId,
                                             std::int64_t time, int controller, int value) {
  if (auto* e = Engine()) e->AddTrackControlEvent(trackId, clipId, time, controller, value);
}
void DocTransportAudio::ScheduleWindow(std::int64_t from, std::int64_t to, int recordFlag) {
  if (auto* e = Engine()) e->ScheduleWindow(from, to, recordFlag != 0);
}
void DocTransportAudio::SetRecordRange(std::int64_t countInLength) {
  const auto bits = static_cast<std::uint64_t>(countInLength);
  if (auto* e = Engine())
    e->SetRecordRange(static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32));
}
void DocTransportAudio::SetTrackStates(std::uint32_t count, const std::uint32_t* words) {
  if (auto* e = Engine()) e->SetTrackStates(count, words);
}

SongSession::SongSession(song::ISongServices& shell, const song::CMidiPortMap* appOutput,
                         const song::CMidiPortMap* appInput,
                         transport::ITransportShell* transportShell)
    : services(shell) {
  doc = std::make_unique<song::CVelmoDoc>(&services, appOutput, appInput);
  docPointer = doc.get();
  transport = std::make_unique<transport::CTransport>(*doc, &audio, transportShell);
  services.Bind(doc.get(), transport.get());
}

SongSession::~SongSession() {
  doc->AttachCore(nullptr);
  services.Bind(nullptr, nullptr);
  transport.reset();
  docPointer = nullptr;
  doc.reset();
}

} // namespace app
