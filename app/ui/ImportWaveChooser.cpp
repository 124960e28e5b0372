#include "app/ui/ImportWaveChooser.h"

#include "app/CVelmoApp.h"
#include "app/ui/EffectCommandHost.h"
#include "engine/ui/AudioFileDialogs.h"

#include <filesystem>

namespace app {
namespace {

/// The audio mode bit that keeps the engine off except while the song plays or records; the
/// dialog clears it while open so that the preview can sound.
constexpr std::uint32_t kOnlyWhileRunning = 2;

} // namespace

std::wstring ChooseImportWave(CVelmoApp& app, QWidget* parent) {
  EffectCommandHost preview(app);
  engineui::ImportWaveContext context;
  context.audioModeFlag = [&app] { return (app.Settings().audioMode & kOnlyWhileRunning) != 0; };
  context.toggleAudioMode = [&app] { app.ToggleAudioMode(kOnlyWhileRunning); };
  context.startPreview = [&preview](const QString& path) {
    return preview.PreviewAudioFile(std::filesystem::path(path.toStdWString()));
  };
  context.stopPreview = [&preview] { preview.StopAudioPreview(); };
  context.previewPlaying = [&preview] { return preview.IsAudioPreviewBusy(); };
  engineui::CImportWaveDlg dialog(std::move(context), parent);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdWString();
}

} // namespace app
