/*
 * Extends Qt's file dialog with a panel of its own for exporting and importing wave files. The
 * export dialog preselects the format of the source file and keeps the user's choice in members
 * when it is accepted. The import dialog shows the format of the highlighted file and can play it,
 * working through callbacks in its context. A timer polls whether the preview still plays, and
 * audio mode is switched off while the dialog exists if it was on.
 */
#include "engine/ui/AudioFileDialogs.h"

#include "audiofiles/CWaveFile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace engineui {
namespace {

constexpr const char* kWaveFilter = "Wave File (*.wav)";
constexpr int kPreviewFirstMs = 250;
constexpr int kPreviewPollMs = 100;

// An empty path and a file whose format cannot be read both give no value, so callers need just
// one check.
std::optional<audiofiles::WaveFormat> FormatOf(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  audiofiles::CWaveFile reader;
  audiofiles::WaveFormat format;
  if (FAILED(reader.ReadFormat(path.toStdString(), &format))) return std::nullopt;
  return format;
}

/// Puts `panel` below the file dialog's own controls.
void AddBelow(QFileDialog& dialog, QWidget* panel) {
  // The dialog has a grid layout to extend only when Qt draws it itself, so MakeWaveDialog must
  // have run first. Column span -1 stretches the panel to the right edge.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(panel, grid->rowCount(), 0, 1, -1);
}

void MakeWaveDialog(QFileDialog& dialog, const char* title) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ReadOnly);
  dialog.setWindowTitle(title);
  dialog.setNameFilter(kWaveFilter);
}

} // namespace

const std::vector<ExportFormat>& ExportFormats() {
  // Built once, on the first call: five sample kinds at five rates make 25 rows. The combo box is
  // filled in this order and its index is used as the row number, so the order must be the same
  // for both.
  static const std::vector<ExportFormat> formats = [] {
    std::vector<ExportFormat> rows;
    const std::pair<std::uint8_t, bool> kinds[] = {{8, false}, {16, false}, {24, false}, {32, false}, {32, true}};
    for (const auto& [bits, isFloat] : kinds)
      for (std::uint32_t rate : {11025u, 22050u, 44100u, 48000u, 96000u}) rows.push_back({bits, isFloat, rate});
    return rows;
  }();
  return formats;
}

QString ExportFormatText(const ExportFormat& format) {
  const char* kind = format.bits == 32 ? (format.isFloat ? "Float" : "Int") : "";
  // 16 bits at 44100 gives "16 bit  - 44.100 kHz". The word for the kind stays empty except at 32
  // bits, where integer and float would otherwise read the same.
  return QString::asprintf("%d bit %s - %.3f kHz", format.bits, kind, format.rate / 1000.0);
}

CExportWaveDlg::CExportWaveDlg(const QString& source, QWidget* parent) : QFileDialog(parent) {
  MakeWaveDialog(*this, "Export Audio");
  setAcceptMode(QFileDialog::AcceptSave);
  setDefaultSuffix("wav");
  auto* panel = new QWidget;
  auto* layout = new QGridLayout(panel);
  m_formats = new QComboBox;
  m_formats->setObjectName("1055");
  m_mono = new QRadioButton("Mono File");
  m_mono->setObjectName("1014");
  auto* stereo = new QRadioButton("Stereo File");
  stereo->setObjectName("1015");
  layout->addWidget(new QLabel("Format :"), 0, 0);
  layout->addWidget(m_formats, 0, 1, 1, 2);
  layout->addWidget(m_mono, 1, 1);
  layout->addWidget(stereo, 1, 2);
  AddBelow(*this, panel);
  m_mono->setChecked(true);
  for (const ExportFormat& format : ExportFormats()) m_formats->addItem(ExportFormatText(format));
  // Starts without a choice, because adding items selects the first one. It stays that way if the
  // source cannot be read or its format is not in the table, and accept() then refuses until the
  // user picks a row.
  m_formats->setCurrentIndex(-1);
  if (const auto format = FormatOf(source)) {
    const ExportFormat wanted{std::uint8_t(format->bitsPerSample), format->formatTag == audiofiles::kWaveFormatFloat,
                              format->samplesPerSec};
    const auto& rows = ExportFormats();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == wanted) m_formats->setCurrentIndex(int(i));
  }
  // A newly chosen type puts its extension on the name typed so far.
  QObject::connect(this, &QFileDialog::filterSelected, this, [this](const QString&) {
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty() || QFileInfo(chosen.front()).fileName().isEmpty()) return;
    setDefaultSuffix("wav");
    // completeBaseName drops just the last extension, so "take.1.aif" becomes "take.1.wav".
    selectFile(QFileInfo(chosen.front()).completeBaseName() + ".wav");
  });
}

void CExportWaveDlg::accept() {
  const int row = m_formats->currentIndex();
  // Without a format the name is refused and the dialog stays open.
  if (row < 0 || row >= int(ExportFormats().size())) return;
  const ExportFormat& format = ExportFormats()[std::size_t(row)];
  m_bits = format.bits;
  m_float = format.isFloat;
  m_rate = format.rate;
  // 0 stands for mono and 1 for stereo, the same coding that WriteWaveStretch takes for
  // `channels`.
  m_channels = m_mono->isChecked() ? 0 : 1;
  QFileDialog::accept();
}

CImportWaveDlg::CImportWaveDlg(ImportWaveContext context, QWidget* parent)
    : QFileDialog(parent), m_context(std::move(context)) {
  MakeWaveDialog(*this, "Import Audio");
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  m_timer = m_context.timer ? m_context.timer() : std::make_unique<timers::QtWidgetTimer>();
  auto* panel = new QWidget;
  auto* layout = new QGridLayout(panel);
  m_audition = new QPushButton("Audition");
  m_audition->setObjectName("1056");
  m_audition->setEnabled(false);
  m_info = new QLabel;
  m_info->setObjectName("1058");
  layout->addWidget(m_audition, 0, 0);
  layout->addWidget(m_info, 0, 1);
  AddBelow(*this, panel);
  QObject::connect(m_audition, &QPushButton::clicked, this, [this] { OnAudition(); });
  QObject::connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { OnFileNameChange(path); });
  // The switch is a toggle, so it is used only when the flag says that audio is on.
  // m_switchedAudioOff records this, and the destructor toggles back only then; otherwise it would
  // turn on audio that had been off before.
  if (m_context.audioModeFlag && m_context.audioModeFlag() && m_context.toggleAudioMode) {
    m_context.toggleAudioMode();
    m_switchedAudioOff = true;
  }
}

CImportWaveDlg::~CImportWaveDlg() {
  // The preview ends before audio mode is switched back on, so the two do not overlap.
  StopPreview();
  if (m_switchedAudioOff && m_context.toggleAudioMode) m_context.toggleAudioMode();
}

void CImportWaveDlg::OnFileNameChange(const QString& path) {
  m_path = path;
  if (path.isEmpty()) {
    m_info->clear();
    m_audition->setEnabled(false);
    return;
  }
  const auto format = FormatOf(path);
  if (!format) {
    m_info->setText("The file format is not supported");
    m_audition->setEnabled(false);
    return;
  }
  // A readable file with more than two channels still shows its rate and bit depth, but it cannot
  // be auditioned.
  const bool known = format->channels == 1 || format->channels == 2;
  m_info->setText(QString::asprintf("%.3fkHz\n%dbit\n", format->samplesPerSec / 1000.0, format->bitsPerSample) +
                  (format->channels == 1 ? "Mono" : format->channels == 2 ? "Stereo" : ""));
  m_audition->setEnabled(known);
}

void CImportWaveDlg::OnAudition() {
  if (m_previewing) {
    StopPreview();
    return;
  }
  // If the preview does not start, nothing has changed yet: the button still says "Audition" and
  // no timer runs.
  if (m_path.isEmpty() || !m_context.startPreview || !m_context.startPreview(m_path)) return;
  m_previewing = true;
  m_audition->setText("Stop");
  m_timer->Start(kPreviewFirstMs, [this] { OnPreviewTick(); });
}

void CImportWaveDlg::OnPreviewTick() {
  if (m_context.previewPlaying && m_context.previewPlaying()) {
    // Each poll that finds the preview playing arms the next one. The first comes 250 ms after the
    // start, the later ones 100 ms apart, and the chain ends with StopPreview.
    m_timer->Start(kPreviewPollMs, [this] { OnPreviewTick(); });
    return;
  }
  StopPreview();
}

void CImportWaveDlg::StopPreview() {
  // The timer is stopped first, so no poll follows a stop. The check below lets this be called
  // without a running preview, as the destructor does, and keeps the stop callback to one call per
  // preview.
  m_timer->Stop();
  if (!m_previewing) return;
  m_previewing = false;
  if (m_context.stopPreview) m_context.stopPreview();
  m_audition->setText("Audition");
}

} // namespace engineui
