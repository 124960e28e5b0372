#pragma once
// The audio engine as the song document holds it: a CAudioEngine with the song's mixer
// connection over its plug-in manager. InstallAudioEngineFactory makes every new engine of a
// document through it.

#include "engine/audio/CAudioEngine.h"
#include "engine/audio/CAudioMixerConnection.h"
#include "song/AudioEngineLink.h"

#include <memory>

namespace audioengine {

class CDocAudioEngine final : public song::IAudioEngineLink {
 public:
  CDocAudioEngine(song::CVelmoDoc& document, std::uint32_t sampleRate, std::uint32_t ringBlocks,
                  const EngineEnvironment& environment);
  ~CDocAudioEngine() override;

  bool ConnectCore(ICoreMain* core) override { return m_engine.ConnectCore(core) != 0; }
  void DisconnectCore() override { m_engine.DisconnectCore(); }
  bool OpenDevice() override { return m_engine.OpenDevice() != 0; }
  std::uint32_t BlockSize() const override { return m_engine.BlockSize(); }
  void GetFormat(std::uint32_t& first, std::uint32_t& second) const override { m_engine.GetFormat(first, second); }
  void SetBlockFormat(std::uint32_t renderBlocks, std::uint32_t ringBlocks, int converterMode) override {
    m_engine.SetBlockFormat(renderBlocks, ringBlocks, converterMode);
  }
  bool ConnectMixer() override;
  bool StartStreaming() override { return m_engine.StartStreaming() != 0; }
  bool StopStreaming() override { return m_engine.StopStreaming() != 0; }
  void SetMonitorLevel(bool enable, std::uint32_t level) override { m_engine.SetMonitorLevel(enable, level); }
  std::uint32_t ModeFlags() const override { return m_engine.ModeFlags(); }
  std::uint32_t RenderLoad() const override { return m_engine.RenderLoad(); }
  bool GetTrackLevel(std::uint32_t trackId, float& level) override { return m_engine.GetTrackPort(trackId, level) != 0; }
  int IsRecorderReady() override { return m_engine.IsRecorderReady(); }
  int IsRecorderIdle() override { return m_engine.IsRecorderIdle(); }
  int StartWaveRecording(const std::filesystem::path& path) override { return m_engine.StartWaveRecording(path); }
  int StopWaveRecording() override { return m_engine.StopWaveRecording(); }
  bool EnableAudioInputs(bool enable) override { return m_mixer.EnableAudioInputs(enable) != 0; }
  HRESULT OnAudioInputsChanged(std::uint32_t kind, std::int32_t index) override {
    return m_mixer.OnAudioInputsChanged(kind, index, &m_engine);
  }
  int BeginMixdown() override { return m_engine.BeginMixdown(); }
  int AddMixdownClip(std::uint32_t clipId, const std::string& name, std::int64_t start, std::int64_t sourceStart,
                     std::int64_t sourceEnd) override {
    return m_engine.AddMixdownClip(clipId, name, start, sourceStart, sourceEnd);
  }
  int RunMixdown(bool run) override { return m_engine.RunMixdown(run); }
  void RefreshSequencerPorts() override { m_engine.RefreshSequencerPorts(); }
  int SendMidiEvent(const tagMPEVENT& event, std::uint32_t flags) override {
    return m_engine.SendMidiEvent(&event, flags);
  }
  int FlushMidi(std::uint32_t flags) override { return m_engine.FlushMidi(flags); }

  CAudioEngine& Engine() { return m_engine; }
  CAudioMixerConnection& MixerConnection() { return m_mixer; }

 private:
  class PluginMixers;

  song::CVelmoDoc& m_document;
  std::unique_ptr<IMixerSource> m_source;
  CAudioMixerConnection m_mixer;
  CAudioEngine m_engine;
};

/// The engine `document` holds now, or null (none, or one not made by this factory).
CAudioEngine* EngineOf(const song::CVelmoDoc& document);

/// Makes the engines of documents with `environment` from now on (it must outlive them); null
/// environment uninstalls. [UI thread]
void InstallAudioEngineFactory(const EngineEnvironment* environment);

} // namespace audioengine
