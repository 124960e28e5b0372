#pragma once
// The file dialogs of the audio commands, built as Qt's own (non-native) file dialog with the
// controls of their templates below it. CImportWaveDlg picks a wave file to import, shows
// its format and lets the user hear it first; CExportWaveDlg picks the file to write and its
// sample format and channels. [UI thread]

#include "shared/timers/WidgetTimer.h"

#include <QFileDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace engineui {

/// One row of the export formats: bits, float or integer, rate.
struct ExportFormat {
  std::uint8_t bits = 0;
  bool isFloat = false;
  std::uint32_t rate = 0;
  bool operator==(const ExportFormat&) const = default;
};

/// The 25 export formats in combo order: 8, 16, 24, 32-bit integer and 32-bit float, each at
/// 11025, 22050, 44100, 48000 and 96000 Hz.
const std::vector<ExportFormat>& ExportFormats();
/// A row's text: "16 bit  - 44.100 kHz", "32 bit Float - 96.000 kHz".
QString ExportFormatText(const ExportFormat& format);

class CExportWaveDlg final : public QFileDialog {
 public:
  /// No bits chosen.
  static constexpr std::uint8_t kNoBits = 255;

  /// A dialog preselecting the format of the wave file `source` (none when it cannot be read).
  explicit CExportWaveDlg(const QString& source, QWidget* parent = nullptr);

  /// The choice, valid after the dialog was accepted.
  std::uint8_t Bits() const { return m_bits; }
  bool IsFloat() const { return m_float; }
  std::uint32_t Rate() const { return m_rate; }
  /// 0 mono, 1 stereo.
  int Channels() const { return m_channels; }
  void accept() override;

 private:
  QComboBox* m_formats;
  QRadioButton* m_mono;
  std::uint8_t m_bits = kNoBits;
  bool m_float = false;
  std::uint32_t m_rate = 0;
  int m_channels = 0;
};

/// What the import dialog needs of the application.
struct ImportWaveContext {
  /// The audio mode's flag of value 2, and the toggle that switches it.
  std::function<bool()> audioModeFlag;
  std::function<void()> toggleAudioMode;
  /// Starts the preview of a file (false when it did not start), stops it, and tells
  /// whether it still plays.
  std::function<bool(const QString&)> startPreview;
  std::function<void()> stopPreview;
  std::function<bool()> previewPlaying;
  /// The preview's timer (Qt's when empty).
  std::function<std::unique_ptr<timers::WidgetTimer>()> timer;
};

class CImportWaveDlg final : public QFileDialog {
 public:
  explicit CImportWaveDlg(ImportWaveContext context, QWidget* parent = nullptr);
  ~CImportWaveDlg() override;

  /// The selection changed to `path` (empty: none).
  void OnFileNameChange(const QString& path);
  /// The "Audition" button: starts or stops the preview of the selection.
  void OnAudition();
  bool Previewing() const { return m_previewing; }

 private:
  void StopPreview();
  void OnPreviewTick();

  ImportWaveContext m_context;
  QPushButton* m_audition;
  QLabel* m_info;
  QString m_path;
  bool m_previewing = false;
  bool m_switchedAudioOff = false;
  std::unique_ptr<timers::WidgetTimer> m_timer;
};

} // namespace engineui
