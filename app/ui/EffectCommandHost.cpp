#include "app/ui/EffectCommandHost.h"

#include "app/CVelmoApp.h"
#include "audiofiles/WaveDuration.h"

namespace app {

DWORD EffectCommandHost::AudioMode() { return m_app.Settings().audioMode; }

void EffectCommandHost::ToggleAudioMode(DWORD bit) { m_app.ToggleAudioMode(bit); }

std::uint32_t EffectCommandHost::SongSampleRate() {
  const song::CVelmoDoc* doc = m_app.CurrentDocument();
  return doc ? doc->Player().sampleRate : song::PlayerSettings{}.sampleRate;
}

bool EffectCommandHost::PreviewAudioFile(const std::filesystem::path& path) {
  song::CVelmoDoc* doc = m_app.CurrentDocument();
  if (!doc || !doc->AudioEngine()) return false;
  // The engine's new mixdown replaces one still playing once its audio thread has left it, so
  // nothing waits here for the earlier preview to end.
  const std::int64_t length = audiofiles::GetAudioFileLength(path);
  const bool started = length > 0 && doc->BeginMixdown() && doc->AddMixdownClip(0, path.string(), 0, 0, length) &&
                       doc->RunMixdown(true);
  if (!started) doc->RunMixdown(false);
  return started;
}

void EffectCommandHost::StopAudioPreview() {
  if (song::CVelmoDoc* doc = m_app.CurrentDocument()) doc->RunMixdown(false);
}

bool EffectCommandHost::IsAudioPreviewBusy() {
  const song::CVelmoDoc* doc = m_app.CurrentDocument();
  return doc && doc->IsEngineFlagSet() != 0;
}

void EffectCommandHost::NoteCreatedWave(const std::filesystem::path& path) {
  m_app.AudioFiles().emplace(path.string(), std::string());
}

} // namespace app
