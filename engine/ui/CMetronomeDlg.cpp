/*
 * Loads a click settings record into the controls and writes it back on OK. BuildControls creates
 * the widgets, then the constructor fills them from the record. Velocities, channel, level and the
 * two check boxes pass through TakeValues into m_values, while the two note numbers stay in their
 * CNumberEdit fields and are read with GetFlag when needed. The speaker buttons lead through
 * OnNotePushed and OnNoteReleased to AuditionNote, which hands an event to the context's callback
 * and leaves the record alone.
 */
#include "engine/ui/CMetronomeDlg.h"

#include "engine/ui/CNumberEdit.h"
#include "engine/ui/CPressBitmapBtn.h"
#include "player/PlayerContract.h"
#include "song/CVelmoDoc.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogNumbers.h"
#include "widgets/UpDownControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace engineui {
namespace {

// The id of a spin is the id of its field plus 16: 1024 goes with 1040, 1029 with 1045.
enum : int {
  kMidiClickBox = 1061, kDeviceList = 1055, kChannelEdit = 1024, kChannelSpin = 1040,
  kAccentButton = 1056, kAccentNote = 1025, kAccentNoteSpin = 1041, kAccentVelocity = 1026, kAccentVelocitySpin = 1042,
  kUnaccentButton = 1057, kUnaccentNote = 1027, kUnaccentNoteSpin = 1043, kUnaccentVelocity = 1028,
  kUnaccentVelocitySpin = 1044, kAudioClickBox = 1060, kLevelEdit = 1029, kLevelSpin = 1045,
};

/// The speaker picture of the audition buttons, raised or pushed.
QPixmap SpeakerPicture(bool pushed) {
  QPixmap picture(20, 18);
  picture.fill(QColor(212, 208, 200));
  QPainter painter(&picture);
  // Pushed, the black shape moves one pixel right and down while the frame stays in place.
  const int shift = pushed ? 1 : 0;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawRect(4 + shift, 6 + shift, 4, 6);
  painter.drawPolygon(QPolygon({QPoint(8 + shift, 6 + shift), QPoint(13 + shift, 2 + shift),
                                QPoint(13 + shift, 16 + shift), QPoint(8 + shift, 12 + shift)}));
  painter.setPen(pushed ? Qt::darkGray : Qt::white);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, 19, 17);
  return picture;
}

// The field has no parent yet; the caller's addWidget on a layout gives it one and with it an
// owner. The same holds for RangeSpin's result.
QLineEdit* NumberField(int id, long value) {
  auto* field = new QLineEdit(QString::number(value));
  field->setObjectName(QString::number(id));
  return field;
}

/// A spin beside `field` that moves its number within `minimum`..`maximum`.
widgets::UpDownControl* RangeSpin(int id, QLineEdit* field, long minimum, long maximum) {
  auto* spin = new widgets::UpDownControl;
  spin->setObjectName(QString::number(id));
  AttachRangeSpin(*spin, *field, minimum, maximum);
  return spin;
}

} // namespace

CMetronomeDlg::CMetronomeDlg(MetronomeContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context)) {
  setObjectName("136");
  setWindowTitle("Metronome");
  // The controls must exist before the lines below, which use the member pointers that
  // BuildControls sets.
  BuildControls();
  const song::ClickSettings record = m_context.record ? *m_context.record : song::ClickSettings{};
  FillDeviceList(std::int32_t(record.outputPort));
  // The four bytes hold, in order, accented note, accented velocity, unaccented note and
  // unaccented velocity; accept writes them in the same order.
  m_accentNote->SetFlag(record.bytes[0]);
  m_unaccentNote->SetFlag(record.bytes[2]);
  m_values.accentVelocity = record.bytes[1];
  m_values.unaccentVelocity = record.bytes[3];
  // The record counts channels from 0 and the dialog from 1: a stored 9 shows as 10, and accept
  // subtracts the 1 again.
  m_values.channel = long(record.word) + 1;
  m_values.audioClick = record.monitorSwitch != 0;
  // The level is the low byte alone, so a stored 0x00000164 shows as 100.
  m_values.level = long(record.monitorLevel & 0xFF);
  // A port with all bits set reads as -1 and means that the MIDI click is off.
  m_values.midiClick = std::int32_t(record.outputPort) != -1;
  m_accentVelocity->setText(QString::number(m_values.accentVelocity));
  m_unaccentVelocity->setText(QString::number(m_values.unaccentVelocity));
  m_channel->setText(QString::number(m_values.channel));
  m_level->setText(QString::number(m_values.level));
  m_audioClick->setChecked(m_values.audioClick);
  m_midiClick->setChecked(m_values.midiClick);
}

void CMetronomeDlg::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* midi = new QGroupBox("MIDI");
  auto* grid = new QGridLayout(midi);
  m_midiClick = new QCheckBox("Output MIDI Click");
  m_midiClick->setObjectName(QString::number(kMidiClickBox));
  grid->addWidget(m_midiClick, 0, 0, 1, 3);
  m_devices = new QComboBox;
  m_devices->setObjectName(QString::number(kDeviceList));
  auto* deviceLabel = new QLabel("Device");
  m_devices->hide();  // the click always goes to the default output
  deviceLabel->hide();
  grid->addWidget(deviceLabel, 1, 0);
  grid->addWidget(m_devices, 1, 1);
  m_channel = NumberField(kChannelEdit, 1);
  grid->addWidget(new QLabel("Channel"), 2, 0);
  grid->addWidget(m_channel, 2, 1);
  // The limits given to the spins repeat those TakeValues checks (channel 1 to 16, velocity 1 to
  // 127, level 0 to 127). Change both together, or a spin could reach a number that OK refuses.
  grid->addWidget(RangeSpin(kChannelSpin, m_channel, 1, 16), 2, 2);
  grid->addWidget(new QLabel("Note"), 3, 2);
  grid->addWidget(new QLabel("Velocity"), 3, 4);
  // Builds one note row and hands the new fields back through the reference parameters `note` and
  // `velocity`, which are the dialog's member pointers.
  const auto addRow = [&](int row, const char* label, int buttonId, int noteId, int noteSpinId, int velocityId,
                          int velocitySpinId, CNumberEdit*& note, QLineEdit*& velocity, bool accented) {
    auto* button = new CPressBitmapBtn;
    button->setObjectName(QString::number(buttonId));
    button->SetBitmaps(SpeakerPicture(false), SpeakerPicture(true));
    button->resize(button->sizeHint());
    // The handlers outlive this call, so they copy `accented` instead of referring to the
    // parameter.
    button->SetHandlers([this, accented] { OnNotePushed(accented); }, [this, accented] { OnNoteReleased(accented); });
    note = new CNumberEdit;
    note->setObjectName(QString::number(noteId));
    auto* noteSpin = new widgets::UpDownControl;
    noteSpin->setObjectName(QString::number(noteSpinId));
    AttachNumberSpin(*noteSpin, *note);
    // The 100 is only a start value; the constructor replaces it with the record's velocity.
    velocity = NumberField(velocityId, 100);
    grid->addWidget(button, row, 0);
    grid->addWidget(new QLabel(label), row, 1);
    grid->addWidget(note, row, 2);
    grid->addWidget(noteSpin, row, 3);
    grid->addWidget(velocity, row, 4);
    grid->addWidget(RangeSpin(velocitySpinId, velocity, 1, 127), row, 5);
  };
  addRow(4, "Accented Note", kAccentButton, kAccentNote, kAccentNoteSpin, kAccentVelocity, kAccentVelocitySpin,
         m_accentNote, m_accentVelocity, true);
  addRow(5, "Unaccented Note", kUnaccentButton, kUnaccentNote, kUnaccentNoteSpin, kUnaccentVelocity,
         kUnaccentVelocitySpin, m_unaccentNote, m_unaccentVelocity, false);
  layout->addWidget(midi);

  auto* audio = new QGroupBox("Audio");
  auto* audioGrid = new QGridLayout(audio);
  m_audioClick = new QCheckBox("Output Audio Click");
  m_audioClick->setObjectName(QString::number(kAudioClickBox));
  m_level = NumberField(kLevelEdit, 0);
  audioGrid->addWidget(m_audioClick, 0, 0, 1, 3);
  audioGrid->addWidget(new QLabel("Click Level"), 1, 0);
  audioGrid->addWidget(m_level, 1, 1);
  audioGrid->addWidget(RangeSpin(kLevelSpin, m_level, 0, 127), 1, 2);
  layout->addWidget(audio);

  auto* buttons = OkCancelButtons(*this);
  layout->addWidget(buttons);
}

// The "---" row carries -1 and is added first, so there is a row to select even when the context
// lists no outputs. A device that is not in the list falls back to that row. The list is hidden,
// but AuditionNote still requires a current row.
void CMetronomeDlg::FillDeviceList(std::int32_t device) {
  m_devices->addItem("---", -1);
  for (const MetronomeOutput& output : m_context.outputs) m_devices->addItem(output.name, output.device);
  const int found = m_devices->findData(device);
  m_devices->setCurrentIndex(found >= 0 ? found : 0);
}

// Reads into a local copy and assigns m_values at the end, so a refused field leaves the earlier
// values whole. The checks stop at the first field that fails.
bool CMetronomeDlg::TakeValues() {
  Values values;
  if (!ReadNumberInRange(*m_accentVelocity, 1, 127, values.accentVelocity) ||
      !ReadNumberInRange(*m_unaccentVelocity, 1, 127, values.unaccentVelocity) ||
      !ReadNumberInRange(*m_channel, 1, 16, values.channel) || !ReadNumberInRange(*m_level, 0, 127, values.level))
    return false;
  values.audioClick = m_audioClick->isChecked();
  values.midiClick = m_midiClick->isChecked();
  m_values = values;
  return true;
}

void CMetronomeDlg::accept() {
  if (!TakeValues()) return;
  if (song::CVelmoDoc* doc = m_context.song) {
    // Starting from the application's record keeps the parts of it that this dialog does not edit.
    song::ClickSettings record = m_context.record ? *m_context.record : song::ClickSettings{};
    // The click mode has no control here, so it is taken from the song's player and storing the
    // record leaves the song's mode as it is.
    record.clickMode = doc->Player().click.clickMode;
    // An unchecked box stores -1, which becomes 0xFFFFFFFF and is read back as -1 by the
    // constructor.
    record.outputPort = std::uint32_t(m_values.midiClick ? m_context.defaultOutput : -1);
    // TakeValues has ensured at least 1, so the subtraction cannot go below 0: channel 1 is stored
    // as 0, channel 16 as 15.
    record.word = std::uint32_t(std::min(m_values.channel, 16L) - 1);
    record.bytes[0] = m_accentNote->GetFlag();
    record.bytes[1] = std::uint8_t(m_values.accentVelocity);
    record.bytes[2] = m_unaccentNote->GetFlag();
    record.bytes[3] = std::uint8_t(m_values.unaccentVelocity);
    record.monitorSwitch = m_values.audioClick ? 1 : 0;
    // The level is the low byte; the three bytes above it keep what the record held.
    record.monitorLevel = (record.monitorLevel & 0xFFFFFF00u) | std::uint32_t(m_values.level);
    // The song refuses while it plays and says so; the dialog then stays open.
    if (!doc->SetClickSettings(record)) return;
    // Written only after the song has accepted, so a refusal leaves the application's record
    // unchanged too.
    if (m_context.record) *m_context.record = record;
  }
  QDialog::accept();
}

// The press validates the fields first, so a velocity out of range sounds no note.
void CMetronomeDlg::OnNotePushed(bool accented) {
  if (!TakeValues()) return;
  AuditionNote(0x90, accented ? m_accentNote->GetFlag() : m_unaccentNote->GetFlag(),
               accented ? m_values.accentVelocity : m_values.unaccentVelocity);
}

// The release does not call TakeValues: a field that is out of range by now must not hold back the
// note-off. The velocity is the one last taken, normally by the press.
void CMetronomeDlg::OnNoteReleased(bool accented) {
  AuditionNote(0x80, accented ? m_accentNote->GetFlag() : m_unaccentNote->GetFlag(),
               accented ? m_values.accentVelocity : m_values.unaccentVelocity);
}

// Sends one event when there is a core, a current list row, a song and a callback; calling an
// empty std::function would throw. Channel text that is no number converts to 0 and is clamped to
// 1, and 40 becomes 16.
void CMetronomeDlg::AuditionNote(std::uint8_t status, std::uint8_t note, long velocity) {
  if (!m_context.hasCore || m_devices->currentIndex() < 0 || !m_context.song || !m_context.audition) return;
  // The channel as typed, without the range check of OK.
  const long channel = std::clamp(m_channel->text().toLong(), 1L, 16L);
  song::SongEventData event;
  event.time = 0;
  // Any status other than 0x90 becomes a note-off; the callers pass 0x90 and 0x80.
  event.type = status == 0x90 ? MPNOTE_ON : MPNOTE_OFF;
  event.channel = std::uint32_t(channel - 1);
  event.data[0] = note;
  event.data[1] = std::uint8_t(velocity);
  m_context.audition(event);
}

} // namespace engineui
