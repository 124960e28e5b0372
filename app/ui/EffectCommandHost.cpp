#include "app/ui/EffectCommandHost.h"

#include "app/CVelmoApp.h"

namespace app {

DWORD EffectCommandHost::AudioMode() { return m_app.Settings().audioMode; }

void EffectCommandHost::ToggleAudioMode(DWORD bit) { m_app.ToggleAudioMode(bit); }

std::uint32_t EffectCommandHost::SongSampleRate() {
  const song::CVelmoDoc* doc = m_app.CurrentDocument();
  return doc ? doc->Player().sampleRate : song::PlayerSettings{}.sampleRate;
}

void EffectCommandHost::NoteCreatedWave(const std::filesystem::path& path) {
  m_app.AudioFiles().emplace(path.string(), std::string());
}

} // namespace app
