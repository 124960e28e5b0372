#pragma once
// What the effect command asks of the application: its audio mode, the current song's sample
// rate, the map of wave files the program made, and the preview of a wave file, which plays
// through the mixdown bus of the current song's audio engine. [UI thread]

#include "pluginhost/ui/EffectCommand.h"

namespace app {

class CVelmoApp;

class EffectCommandHost final : public pluginui::IEffectCommandHost {
 public:
  explicit EffectCommandHost(CVelmoApp& app) : m_app(app) {}

  DWORD AudioMode() override;
  void ToggleAudioMode(DWORD bit) override;
  /// Plays the whole file; false without a song or engine, for a file that cannot be read,
  /// or when the engine does not start it. A preview still playing gives way to it.
  bool PreviewAudioFile(const std::filesystem::path& path) override;
  void StopAudioPreview() override;
  /// True while the current song's engine plays a preview.
  bool IsAudioPreviewBusy() override;
  /// The current song's sample rate (44100 without a song).
  std::uint32_t SongSampleRate() override;
  void NoteCreatedWave(const std::filesystem::path& path) override;

 private:
  CVelmoApp& m_app;
};

} // namespace app
