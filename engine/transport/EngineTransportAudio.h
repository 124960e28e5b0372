#pragma once
// The host audio engine as the transport drives it: ITransportAudio over a CAudioEngine.

#include "engine/audio/CAudioEngine.h"
#include "engine/transport/TransportPeers.h"

namespace transport {

class EngineTransportAudio final : public ITransportAudio {
 public:
  /// `engine` must outlive this object.
  explicit EngineTransportAudio(audioengine::CAudioEngine& engine) : m_engine(engine) {}

  void ResetPosition() override { m_engine.ResetPosition(); }
  int OpenDevice() override { return m_engine.OpenDevice(); }
  int StartStreaming() override { return m_engine.StartStreaming(); }
  void StopStreaming() override { m_engine.StopStreaming(); }
  void RemoveAllTracks() override { m_engine.RemoveAllTracks(); }
  void FlushMidi(std::uint32_t flags) override { m_engine.FlushMidi(flags); }
  void SetModeFlags(std::uint32_t flags) override { m_engine.SetModeFlags(flags); }
  void RenderTracks() override { m_engine.RenderTracks(); }
  void QueueSequencerEvent(std::int64_t startTime) override { m_engine.QueueSequencerEvent(startTime); }
  int AddTrackClip(const audioengine::AudioClipRecord& clip) override { return m_engine.AddTrackClip(clip); }
  void AddTrackControlEvent(std::uint32_t trackId, std::uint32_t clipId, std::int64_t time, int controller,
                            int value) override {
    m_engine.AddTrackControlEvent(trackId, clipId, time, controller, value);
  }
  void ScheduleWindow(std::int64_t from, std::int64_t to, int recordFlag) override {
    m_engine.ScheduleWindow(from, to, recordFlag != 0);
  }
  /// The length goes to the engine as its low and high words.
  void SetRecordRange(std::int64_t countInLength) override {
    const auto bits = static_cast<std::uint64_t>(countInLength);
    m_engine.SetRecordRange(static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32));
  }
  void SetTrackStates(std::uint32_t count, const std::uint32_t* words) override {
    m_engine.SetTrackStates(count, words);
  }

 private:
  audioengine::CAudioEngine& m_engine;
};

} // namespace transport
