#pragma once
// The host audio engine as the transport drives it: ITransportAudio over a CAudioEngine, either
// a given one or the one the song holds at each call (the song makes and drops its engine as
// its audio is switched on and off).

#include "engine/audio/CAudioEngine.h"
#include "engine/audio/CDocAudioEngine.h"
#include "engine/transport/TransportPeers.h"

namespace transport {

class EngineTransportAudio final : public ITransportAudio {
 public:
  /// `engine` must outlive this object.
  explicit EngineTransportAudio(audioengine::CAudioEngine& engine) : m_engine(&engine) {}
  /// The engine of `song` at each call; none while the song has no audio engine. `song` must
  /// outlive this object.
  explicit EngineTransportAudio(const song::CVelmoDoc& song) : m_song(&song) {}

  bool HasEngine() const override { return Engine() != nullptr; }
  void ResetPosition() override {
    if (audioengine::CAudioEngine* e = Engine()) e->ResetPosition();
  }
  int OpenDevice() override {
    audioengine::CAudioEngine* e = Engine();
    return e ? e->OpenDevice() : 0;
  }
  int StartStreaming() override {
    audioengine::CAudioEngine* e = Engine();
    return e ? e->StartStreaming() : 0;
  }
  void StopStreaming() override {
    if (audioengine::CAudioEngine* e = Engine()) e->StopStreaming();
  }
  void RemoveAllTracks() override {
    if (audioengine::CAudioEngine* e = Engine()) e->RemoveAllTracks();
  }
  void FlushMidi(std::uint32_t flags) override {
    if (audioengine::CAudioEngine* e = Engine()) e->FlushMidi(flags);
  }
  void SetModeFlags(std::uint32_t flags) override {
    if (audioengine::CAudioEngine* e = Engine()) e->SetModeFlags(flags);
  }
  void RenderTracks() override {
    if (audioengine::CAudioEngine* e = Engine()) e->RenderTracks();
  }
  void QueueSequencerEvent(std::int64_t startTime) override {
    if (audioengine::CAudioEngine* e = Engine()) e->QueueSequencerEvent(startTime);
  }
  int SendMidiEvent(const tagMPEVENT& event, std::uint32_t flags) override {
    audioengine::CAudioEngine* e = Engine();
    return e ? e->SendMidiEvent(&event, flags) : 0;
  }
  int AddTrackClip(const audioengine::AudioClipRecord& clip) override {
    audioengine::CAudioEngine* e = Engine();
    return e ? e->AddTrackClip(clip) : 0;
  }
  void AddTrackControlEvent(std::uint32_t trackId, std::uint32_t clipId, std::int64_t time, int controller,
                            int value) override {
    if (audioengine::CAudioEngine* e = Engine()) e->AddTrackControlEvent(trackId, clipId, time, controller, value);
  }
  void ScheduleWindow(std::int64_t from, std::int64_t to, int recordFlag) override {
    if (audioengine::CAudioEngine* e = Engine()) e->ScheduleWindow(from, to, recordFlag != 0);
  }
  /// The length goes to the engine as its low and high words.
  void SetRecordRange(std::int64_t countInLength) override {
    const auto bits = static_cast<std::uint64_t>(countInLength);
    if (audioengine::CAudioEngine* e = Engine())
      e->SetRecordRange(static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32));
  }
  void SetTrackStates(std::uint32_t count, const std::uint32_t* words) override {
    if (audioengine::CAudioEngine* e = Engine()) e->SetTrackStates(count, words);
  }

 private:
  audioengine::CAudioEngine* Engine() const { return m_engine ? m_engine : audioengine::EngineOf(*m_song); }

  audioengine::CAudioEngine* const m_engine = nullptr;
  const song::CVelmoDoc* const m_song = nullptr;
};

} // namespace transport
