#pragma once
// What the effect command asks of the application: its audio mode, the current song's sample
// rate and the map of wave files the program made. The songs' audio engines play no file
// preview yet, so a preview does not start and the effect dialog's Audition reports a failure.
// [UI thread]

#include "pluginhost/ui/EffectCommand.h"

namespace app {

class CVelmoApp;

class EffectCommandHost final : public pluginui::IEffectCommandHost {
 public:
  explicit EffectCommandHost(CVelmoApp& app) : m_app(app) {}

  DWORD AudioMode() override;
  void ToggleAudioMode(DWORD bit) override;
  bool PreviewAudioFile(const std::filesystem::path&) override { return false; }
  void StopAudioPreview() override {}
  bool IsAudioPreviewBusy() override { return false; }
  /// The current song's sample rate (44100 without a song).
  std::uint32_t SongSampleRate() override;
  void NoteCreatedWave(const std::filesystem::path& path) override;

 private:
  CVelmoApp& m_app;
};

} // namespace app
