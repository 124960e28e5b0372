/*
 * Adds a measure range and a sample format to Qt's file dialog and turns the input into ticks,
 * format and paths on OK. accept checks the format, file name, measures, temporary name and tick
 * range in that order. It assigns the members only after all of them have passed, so a refused OK
 * leaves what the getters return unchanged.
 */
#include "engine/ui/CMixDownDlg.h"

#include "audiofiles/UniqueFilePath.h"
#include "platform/sys/MessageBox.h"
#include "song/CVelmoDoc.h"
#include "widgets/DialogNumbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace engineui {
namespace {

constexpr long kLastMeasure = 9999;
const QString kWaveFilter = QStringLiteral("Wave File (*.wav)");
const QString kMp3Filter = QStringLiteral("MP3 File (*.mp3)");
/// The encoder's highest sample rate.
constexpr std::uint32_t kMp3MaxRate = 48000;

} // namespace

CMixDownDlg::CMixDownDlg(song::CVelmoDoc& doc, QWidget* parent) : QFileDialog(parent), m_doc(doc) {
  // The panel below is inserted into the layout of Qt's own dialog, which a native dialog would
  // not show.
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::ReadOnly);
  setWindowTitle("Mixdown");
  setNameFilters({kWaveFilter, kMp3Filter});
  setAcceptMode(QFileDialog::AcceptSave);
  auto* panel = new QWidget;
  auto* layout = new QGridLayout(panel);
  m_start = AddNumberField(*layout, 0, "Start Measure", 1024, 1040, 1, kLastMeasure);
  m_end = AddNumberField(*layout, 1, "End Measure", 1025, 1041, 1, kLastMeasure);
  m_formats = new QComboBox;
  m_formats->setObjectName("1055");
  layout->addWidget(new QLabel("Format"), 2, 0);
  layout->addWidget(m_formats, 2, 1, 1, 2);
  if (auto* grid = qobject_cast<QGridLayout*>(this->layout())) grid->addWidget(panel, grid->rowCount(), 0, 1, -1);
  m_start->setText("1");
  // The end measure is exclusive, hence the 1: a song ending in measure 12 proposes 13, so that
  // measure 12 is included.
  m_end->setText(QString::number(m_doc.TickToMeasure(m_doc.GetSongEndTick()).measure + 1));
  for (const ExportFormat& format : ExportFormats()) m_formats->addItem(ExportFormatText(format));
  m_formats->setCurrentIndex(kDefaultFormat);
}

void CMixDownDlg::accept() {
  const int row = m_formats->currentIndex();
  // Rows were added in the order of ExportFormats, so the row also serves as the index into it.
  if (row < 0 || row >= int(ExportFormats().size())) {
    sys::MessageBox(kStrPleaseSelectFormat, "Please Select Format", "Zolm", sys::MB_OK | sys::MB_ICONEXCLAMATION);
    m_formats->setFocus();
    return;
  }
  const QStringList chosen = selectedFiles();
  if (chosen.isEmpty()) return;
  long start = 0;
  long end = 0;
  if (!ReadNumberInRange(*m_start, 1, kLastMeasure, start) || !ReadNumberInRange(*m_end, 1, kLastMeasure, end)) return;
  const std::filesystem::path path = chosen.front().toStdString();
  const std::filesystem::path folder = path.parent_path();
  // Drops the last ending, so "take.wav" gives "take". The chosen file type, not the typed ending,
  // decides between ".wav" and ".mp3".
  const std::string name = path.stem().string();
  std::filesystem::path temp;
  std::int32_t counter = 0;
  if (!audiofiles::MakeUniqueFilePath(folder, name + ".mix", temp, counter)) return;
  const std::int32_t startTick = m_doc.MeasureToTick({std::int32_t(start), 1, 0});
  const std::int32_t endTick = m_doc.MeasureToTick({std::int32_t(end), 1, 0});
  // Equal measures give equal ticks and are refused: 5 to 5 is invalid, 5 to 6 covers measure 5.
  if (!(startTick < endTick)) {
    sys::MessageBox(kStrInvalidRange, "Invalid Range", "Zolm", sys::MB_OK | sys::MB_ICONEXCLAMATION);
    m_end->setFocus();
    return;
  }
  m_startTick = startTick;
  m_endTick = endTick;
  m_format = ExportFormats()[std::size_t(row)];
  m_mp3 = selectedNameFilter() == kMp3Filter;
  // For MP3 only the rate of the chosen row survives, capped: 96000 becomes 48000, 44100 stays.
  if (m_mp3) m_format = {16, false, std::min(m_format.rate, kMp3MaxRate)};
  m_target = folder / (name + (m_mp3 ? ".mp3" : ".wav"));
  m_temp = temp;
  QFileDialog::accept();
}

} // namespace engineui
