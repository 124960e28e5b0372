/*
 * Shows the sync settings in three groups and writes them back on OK. The constructor fills the
 * controls from the context, and the chosen source decides through MasterChoices which master
 * signals can be picked. Nothing reaches the context before accept, which collects the controls
 * into a copy of the record, passes it to the song and then stores it. The context holds plain
 * pointers, so the record, the frame code and the song must outlive the dialog.
 */
#include "app/ui/dialogs/CSyncDlg.h"

#include "app/AppStrings.h"
#include "app/ui/dialogs/SyncOffset.h"
#include "platform/sys/MessageBox.h"
#include "song/CVelmoDoc.h"
#include "widgets/CFitComboBox.h"
#include "widgets/UpDownControl.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app {

namespace {

constexpr std::uint32_t kStrBusy = 3033;
constexpr DWORD kFrameCodeShift = 29;
constexpr int kLastFrameCode = 3;
// Item data of the "---" entry, stored as the port when that entry is selected.
constexpr LONG kNoPort = -1;

template <class T>
T* Named(T* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

void FillPortCombo(widgets::CFitComboBox& combo, const std::vector<SyncDialogPort>& ports, LONG current) {
  combo.AddString(QStringLiteral("---"), kNoPort);
  // Index 0 is the "---" entry, so a current device that is not among the ports shows as no port,
  // and OK then stores -1 for it.
  int selected = 0;
  for (const SyncDialogPort& port : ports) {
    const int index = combo.AddString(port.name, static_cast<int>(port.device));
    if (port.device == current) selected = index;
  }
  combo.setCurrentIndex(selected);
}

} // namespace

std::vector<MasterChoice> MasterChoices(LONG source) {
  switch (source) {
    case 0: return {{"None", 0}, {"MTC", 1}, {"MIDI", 2}, {"MMC", 3}};
    case 1: return {{"None", 0}, {"MMC", 3}};
    // Covers MIDI Clock, source 2, as well as values outside the known sources, so the combo has
    // at least one entry.
    default: return {{"None", 0}};
  }
}

CSyncDlg::CSyncDlg(SyncDialogContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context)) {
  setObjectName("13008");
  setWindowTitle(tr("Sync"));
  const core::CoreSyncSettings& sync = *m_context.sync;

  auto* source = new QGroupBox(tr("Source"), this);
  auto* sourceLayout = new QGridLayout(source);
  const char* sourceTexts[] = {"Internal", "SMPTE/MTC", "MIDI Clock"};
  for (int i = 0; i < 3; ++i) {
    // The index i is also the sync source value, so radio 1014 + i stands for source i.
    m_sources[i] = Named(new QRadioButton(tr(sourceTexts[i]), source), 1014 + i);
    sourceLayout->addWidget(m_sources[i], 0, i);
    connect(m_sources[i], &QRadioButton::clicked, this, [this, i] { OnSource(i); });
  }
  m_inputs = Named(new widgets::CFitComboBox(source), 1064);
  sourceLayout->addWidget(new QLabel(tr("Device"), source), 1, 0);
  sourceLayout->addWidget(m_inputs, 1, 1, 1, 2);

  auto* output = new QGroupBox(tr("Output"), this);
  auto* outputLayout = new QGridLayout(output);
  m_outputs = Named(new widgets::CFitComboBox(output), 1055);
  m_master = Named(new QComboBox(output), 1067);
  outputLayout->addWidget(new QLabel(tr("Device"), output), 0, 0);
  outputLayout->addWidget(m_outputs, 0, 1);
  outputLayout->addWidget(new QLabel(tr("Master"), output), 1, 0);
  outputLayout->addWidget(m_master, 1, 1);

  auto* mtc = new QGroupBox(tr("MTC"), this);
  auto* mtcLayout = new QGridLayout(mtc);
  m_frame = Named(new QComboBox(mtc), 1059);
  m_frame->addItems({"24fps", "25fps", "30dfps", "30fps"});
  m_offset = Named(new QLineEdit(mtc), 1024);
  auto* spin = Named(new widgets::UpDownControl(mtc), 1040);
  spin->SetChange([this](int delta) { OnOffsetSpin(delta); });
  mtcLayout->addWidget(new QLabel(tr("Frame"), mtc), 0, 0);
  mtcLayout->addWidget(m_frame, 0, 1, 1, 2);
  mtcLayout->addWidget(new QLabel(tr("Offset Time"), mtc), 1, 0);
  mtcLayout->addWidget(m_offset, 1, 1);
  mtcLayout->addWidget(spin, 1, 2);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CSyncDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSyncDlg::reject);
  auto* layout = new QVBoxLayout(this);
  for (QWidget* part : {static_cast<QWidget*>(source), static_cast<QWidget*>(output),
                        static_cast<QWidget*>(mtc), static_cast<QWidget*>(buttons)})
    layout->addWidget(part);

  // The offset shown is the song's own, not the one in the application's record. Without a song
  // the field stays empty.
  if (m_context.song) m_offset->setText(QString::fromStdString(FormatOffset(m_context.song->Player().sync.timeCodeOffset)));
  // Index -1 leaves the frame combo without a selection.
  m_frame->setCurrentIndex(m_context.mtcFrame ? *m_context.mtcFrame : -1);
  FillPortCombo(*m_inputs, m_context.inputs, sync.syncInPort);
  FillPortCombo(*m_outputs, m_context.outputs, sync.syncOutPort);
  // A stored source outside 0 to 2 checks no radio. CheckedSource then returns -1 and accept keeps
  // the stored value.
  if (sync.syncSource >= 0 && sync.syncSource < 3) m_sources[sync.syncSource]->setChecked(true);
  // setChecked does not emit clicked, so the master list is filled by hand. It has to happen
  // before the stored master is looked up below.
  OnSource(sync.syncSource);
  // A stored mode that the source does not offer is not found and "None" stays selected: with
  // source 1 the modes are 0 and 3, so a stored 1 gives -1.
  const int master = m_master->findData(static_cast<int>(sync.syncOutput));
  if (master >= 0) m_master->setCurrentIndex(master);
}

// Refilling resets the choice to "None", so switching the source drops the master picked before.
void CSyncDlg::OnSource(LONG source) {
  m_master->clear();
  for (const MasterChoice& choice : MasterChoices(source))
    m_master->addItem(tr(choice.text), static_cast<int>(choice.mode));
  m_master->setCurrentIndex(0);
}

void CSyncDlg::OnOffsetSpin(int delta) {
  // The text is the only place the offset is kept while the dialog is open, so each step parses
  // it, moves it and formats it again.
  const DWORD spun = SpinOffset(ParseOffset(m_offset->text().toStdString()), delta);
  m_offset->setText(QString::fromStdString(FormatOffset(spun)));
}

LONG CSyncDlg::CheckedSource() const {
  for (LONG i = 0; i < 3; ++i)
    if (m_sources[i]->isChecked()) return i;
  return -1;
}

void CSyncDlg::accept() {
  song::CVelmoDoc* doc = m_context.song;
  if (!doc) return;
  // Checked before anything is collected, so a refused OK changes neither record nor song and the
  // user's entries stay.
  if (doc->TransportBits() & (song::kPlaying | song::kRecording)) {
    sys::MessageBox(kStrBusy, AppString(kStrBusy), AppString(kStrAppTitle), sys::MB_OK | sys::MB_ICONWARNING);
    return;
  }
  // Working on a copy keeps the members this dialog has no control for, and a combo without a
  // selection leaves its old value in place.
  core::CoreSyncSettings record = *m_context.sync;
  if (const LONG source = CheckedSource(); source >= 0) record.syncSource = source;
  if (m_master->currentIndex() >= 0) record.syncOutput = m_master->currentData().toInt();
  if (m_inputs->currentIndex() >= 0) record.syncInPort = m_inputs->currentData().toInt();
  if (m_outputs->currentIndex() >= 0) record.syncOutPort = m_outputs->currentData().toInt();
  // No selection is -1, whose low two bits give 3, the same code the frame setting falls back to
  // below. The code lands in bits 29 and 30: "30dfps" is index 2 and gives 0x40000000.
  const DWORD frameCode = static_cast<DWORD>(m_frame->currentIndex()) & 0x3;
  record.offsetWord = ParseOffset(m_offset->text().toStdString()) | (frameCode << kFrameCodeShift);
  record.offsetSubFrames = 0;
  // The song refuses it while it plays; the setting is kept and the dialog closes anyway.
  song::SyncSettings songSync;
  songSync.syncSource = static_cast<std::uint32_t>(record.syncSource);
  songSync.inputPort = static_cast<std::uint32_t>(record.syncInPort);
  songSync.outputMode = static_cast<std::uint32_t>(record.syncOutput);
  songSync.outputPort = static_cast<std::uint32_t>(record.syncOutPort);
  // The song gets the whole word, frame code included, not just the parsed time.
  songSync.timeCodeOffset = record.offsetWord;
  songSync.subFrames = 0;
  doc->SetSyncSettings(songSync);
  if (m_context.mtcFrame) {
    const int selected = m_frame->currentIndex();
    *m_context.mtcFrame = static_cast<std::uint8_t>(selected < 0 || selected > kLastFrameCode ? kLastFrameCode : selected);
  }
  *m_context.sync = record;
  QDialog::accept();
}

} // namespace app
