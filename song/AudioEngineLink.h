#pragma once
// The song's audio engine as the document drives it. The engine lives in the host engines;
// the song model holds it through this interface and makes it through the factory the audio
// engine installs, so the song model does not link the engine. Without a factory a document
// has no engine and its audio calls answer as the engine's absence requires.

#include "core/ICoreMain.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace song {

class CVelmoDoc;

class IAudioEngineLink {
 public:
  virtual ~IAudioEngineLink() = default;
  virtual bool ConnectCore(ICoreMain* core) = 0;
  virtual void DisconnectCore() = 0;
  virtual bool OpenDevice() = 0;
  virtual std::uint32_t BlockSize() const = 0;
  /// The first two words of the device's format record.
  virtual void GetFormat(std::uint32_t& first, std::uint32_t& second) const = 0;
  virtual void SetBlockFormat(std::uint32_t renderBlocks, std::uint32_t ringBlocks, int converterMode) = 0;
  /// Connects the audio mixer plug-in and gives the engine one channel buffer per mixer input
  /// (none without a mixer); false when the mixer cannot be connected.
  virtual bool ConnectMixer() = 0;
  virtual bool StartStreaming() = 0;
  virtual bool StopStreaming() = 0;
  virtual void SetMonitorLevel(bool enable, std::uint32_t level) = 0;
  virtual std::uint32_t ModeFlags() const = 0;
  virtual std::uint32_t RenderLoad() const = 0;
  /// The last level of the track with `trackId`; false when the engine has none for it.
  virtual bool GetTrackLevel(std::uint32_t trackId, float& level) = 0;
  virtual int IsRecorderReady() = 0;
  virtual int IsRecorderIdle() = 0;
  /// Engine result codes (0 success, 512 busy, ...).
  virtual int StartWaveRecording(const std::filesystem::path& path) = 0;
  virtual int StopWaveRecording() = 0;
  /// The mixer's inputs off (false) or back on around a mixdown recording.
  virtual bool EnableAudioInputs(bool enable) = 0;
  virtual int BeginMixdown() = 0;
  virtual int AddMixdownClip(std::uint32_t clipId, const std::string& name, std::int64_t start,
                             std::int64_t sourceStart, std::int64_t sourceEnd) = 0;
  virtual int RunMixdown(bool run) = 0;
  /// The sequencer's sounding notes dispatched again through its track table (after the
  /// master transposition changed).
  virtual void RefreshSequencerPorts() = 0;
};

class IAudioEngineFactory {
 public:
  virtual ~IAudioEngineFactory() = default;
  /// A new engine for `document` at `sampleRate` with `ringBlocks`, or null. [UI thread]
  virtual std::unique_ptr<IAudioEngineLink> Create(CVelmoDoc& document, std::uint32_t sampleRate,
                                                   std::uint32_t ringBlocks) = 0;
};

/// Installs the factory (null: none) and returns the previous one. [UI thread]
IAudioEngineFactory* SetAudioEngineFactory(IAudioEngineFactory* factory);
IAudioEngineFactory* GetAudioEngineFactory();

} // namespace song
