/*
 * Shows the record and playback settings and hands them to the song on OK. The constructor creates
 * the controls first, because the punch fields are afterwards found by their object names; then it
 * attaches the punch group and fills in the rest from the application's copy. Changes to a punch
 * field come back through a queued call that keeps the two points in order. On OK the number and
 * the transport are checked first, then the song takes the settings, and the application's copy is
 * updated last.
 */
#include "views/ui/dialogs/CRecPlaySettingsDlg.h"

#include "platform/com/WideText.h"
#include "song/CVelmoDoc.h"
#include "views/model/dialogs/RecordSettingsForm.h"
#include "views/ui/controls/CPlayerPositionGroup.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogNumbers.h"
#include "widgets/UpDownControl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

namespace views {

namespace {

// First control id of each radio row. AddRadios counts up from it, so Step becomes 1015 and Punch
// In/Out 1018.
constexpr int kIdRealtime = 1014;
constexpr int kIdOverdubbing = 1016;
// A button id within the type group, counted from 0, and not a control id.
constexpr int kTypePunch = 2;
/// Measure, beat and tick fields of punch in and punch out.
constexpr app::PositionItems kPunchItems[2][3] = {{{1024, 1040}, {1025, 1041}, {1026, 1042}},
                                                  {{1027, 1043}, {1028, 1044}, {1029, 1045}}};

// The id of a button in the group is the position of its label, starting at 0. ShowSettings and
// accept use these ids directly as the stored mode and type, so reordering the labels would change
// the meaning of saved settings.
QButtonGroup* AddRadios(QWidget* dialog, QGridLayout& layout, int row, int firstId, const QStringList& labels) {
  auto* group = new QButtonGroup(dialog);
  for (int i = 0; i < labels.size(); ++i) {
    auto* radio = new QRadioButton(labels[i], dialog);
    radio->setObjectName(QString::number(firstId + i));
    group->addButton(radio, i);
    layout.addWidget(radio, row, 1 + i);
  }
  return group;
}

QCheckBox* AddCheck(QWidget* dialog, QGridLayout& layout, int row, int id, const QString& label) {
  auto* check = new QCheckBox(label, dialog);
  check->setObjectName(QString::number(id));
  layout.addWidget(check, row, 1, 1, 6);
  return check;
}

/// Adds a punch point's measure, beat and tick fields with their spins on `row`.
void AddPunchFields(QWidget* dialog, QGridLayout& layout, int row, const QString& label,
                    const app::PositionItems (&items)[3]) {
  layout.addWidget(new QLabel(label, dialog), row, 0);
  for (int i = 0; i < 3; ++i) {
    auto* field = new QLineEdit(dialog);
    field->setObjectName(QString::number(items[i].edit));
    auto* spin = new app::UpDownControl(dialog);
    spin->setObjectName(QString::number(items[i].spin));
    // Fields take columns 1, 3 and 5 and their spins columns 2, 4 and 6, which is why other rows
    // span up to column 6.
    layout.addWidget(field, row, 1 + 2 * i);
    layout.addWidget(spin, row, 2 + 2 * i);
  }
}

} // namespace

CRecPlaySettingsDlg::CRecPlaySettingsDlg(RecPlayContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context)) {
  setObjectName("135");
  setWindowTitle(tr("Record/Playback Settings"));
  BuildControls();
  // Without a song the controls keep what BuildControls gave them and m_punch stays null, which
  // the methods below test for.
  if (!m_context.song) return;
  m_punch = std::make_unique<CPlayerPositionGroup>(m_context.player);
  const song::RecordSettings& record = m_context.song->Player().record;
  // The order of these two calls fixes the indexes used everywhere else: 0 is punch in, 1 is punch
  // out.
  m_punch->AddPosition(this, record.punchIn, kPunchItems[0]);
  m_punch->AddPosition(this, record.punchOut, kPunchItems[1]);
  // A spin click rewrites a point's fields; the order is checked once the change is done.
  for (int which = 0; which < 2; ++which)
    for (const app::PositionItems& item : kPunchItems[which])
      if (auto* field = findChild<QLineEdit*>(QString::number(item.edit)))
        connect(field, &QLineEdit::textChanged, this, [this, which] { OnPunchChanged(which); }, Qt::QueuedConnection);
  // This comes after the punch group is filled, because the enable rules at its end switch the
  // groups that exist by then.
  ShowSettings();
}

// Defined here because the header only declares CPositionEditGroup, and unique_ptr needs the full
// type to delete it. The group goes before the child fields, which the QWidget base deletes later.
CRecPlaySettingsDlg::~CRecPlaySettingsDlg() = default;

void CRecPlaySettingsDlg::BuildControls() {
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(tr("Record Mode"), this), 0, 0);
  m_modes = AddRadios(this, *layout, 0, kIdRealtime, {tr("Realtime"), tr("Step")});
  m_keyboardVelocity = AddCheck(this, *layout, 1, 1060, tr("Use Keyboard Velocity"));
  layout->addWidget(new QLabel(tr("Record Type"), this), 2, 0);
  m_types = AddRadios(this, *layout, 2, kIdOverdubbing, {tr("Overdubbing"), tr("Replace"), tr("Punch In/Out")});
  AddPunchFields(this, *layout, 3, tr("Punch In"), kPunchItems[0]);
  AddPunchFields(this, *layout, 4, tr("Punch Out"), kPunchItems[1]);
  m_leadIn = engineui::AddNumberField(*layout, 5, tr("Measure"), 1030, 1046, 0, kMaxLeadInMeasures);
  m_leadIn->setText("1");  // shown without a song too
  m_playDuringLeadIn = AddCheck(this, *layout, 6, 1022, tr("Playback during lead-in"));
  m_chase = AddCheck(this, *layout, 7, 1023, tr("When Play Position is moved, MIDI data is sent."));
  layout->addWidget(new QLabel(tr("Folder"), this), 8, 0);
  m_folder = new QLineEdit(this);
  m_folder->setObjectName("1031");
  layout->addWidget(m_folder, 8, 1, 1, 5);
  auto* browse = new QPushButton(tr("Browse..."), this);
  browse->setObjectName("1056");
  layout->addWidget(browse, 8, 6);
  layout->addWidget(new QLabel(tr("File Name"), this), 9, 0);
  m_fileName = new QLineEdit(this);
  m_fileName->setObjectName("1032");
  layout->addWidget(m_fileName, 9, 1, 1, 6);
  layout->addWidget(engineui::OkCancelButtons(*this), 10, 0, 1, 7);
  connect(browse, &QPushButton::clicked, this, &CRecPlaySettingsDlg::OnBrowse);
  // idClicked reports clicks by the user and not setChecked, so ShowSettings has to call
  // ApplyEnableRules itself.
  connect(m_modes, &QButtonGroup::idClicked, this, &CRecPlaySettingsDlg::ApplyEnableRules);
  connect(m_types, &QButtonGroup::idClicked, this, &CRecPlaySettingsDlg::ApplyEnableRules);
}

void CRecPlaySettingsDlg::ShowSettings() {
  if (const RecordPlaySettings* copy = m_context.appCopy) {
    // A stored mode or type without a button checks nothing. checkedId() is then -1, and accept
    // turns that into 0, the first choice.
    if (QAbstractButton* mode = m_modes->button(int(copy->mode))) mode->setChecked(true);
    if (QAbstractButton* type = m_types->button(int(copy->type))) type->setChecked(true);
    m_keyboardVelocity->setChecked(copy->keyboardVelocity != 0);
    // The field is tested as a bit mask, so other bits in it do not tick the check box.
    m_playDuringLeadIn->setChecked((copy->playDuringPrecount & kPlayDuringLeadIn) != 0);
    m_chase->setChecked(copy->eventChase != 0);
    m_leadIn->setText(QString::number(copy->precount));
    m_folder->setText(QString::fromStdString(copy->folder));
    m_fileName->setText(QString::fromStdString(copy->fileName));
  }
  ApplyEnableRules();
}

void CRecPlaySettingsDlg::ApplyEnableRules() {
  // Id 1 is Step, the second label of the mode row.
  m_keyboardVelocity->setEnabled(m_modes->checkedId() == 1);
  const bool punch = m_types->checkedId() == kTypePunch;
  // The loop is bound by Count() and not by 2, because a position that could not be added has no
  // group to switch.
  if (m_punch)
    for (int which = 0; which < m_punch->Count(); ++which) m_punch->EnableGroup(which, punch);
}

std::int32_t CRecPlaySettingsDlg::Punch(int which) const { return m_punch ? m_punch->GetPosition(which) : 0; }

void CRecPlaySettingsDlg::SetPunch(int which, std::int32_t ticks) {
  if (m_punch) m_punch->SetPosition(which, ticks);
}

// Writing a point changes its field texts, which queues this method again. Comparing before each
// write ends that cycle: once the points are in order, nothing is written and no further call is
// queued. The last argument of KeepPunchOrdered tells whether punch out was the point that
// changed.
void CRecPlaySettingsDlg::OnPunchChanged(int which) {
  std::int32_t in = Punch(0);
  std::int32_t out = Punch(1);
  KeepPunchOrdered(in, out, which == 1);
  if (in != Punch(0)) SetPunch(0, in);
  if (out != Punch(1)) SetPunch(1, out);
}

void CRecPlaySettingsDlg::OnBrowse() {
  const QString folder =
      QFileDialog::getExistingDirectory(this, tr("Select Folder"), m_folder->text(), QFileDialog::ShowDirsOnly);
  // A cancelled folder dialog returns an empty string, which must not wipe the folder already
  // entered.
  if (!folder.isEmpty()) m_folder->setText(folder);
}

void CRecPlaySettingsDlg::accept() {
  long leadIn = 0;
  // Both tests come before any effect, so a refused lead-in or a busy transport leaves the disk,
  // the song and the application's copy untouched.
  if (!engineui::ReadNumberInRange(*m_leadIn, 0, kMaxLeadInMeasures, leadIn)) return;
  song::CVelmoDoc* doc = m_context.song;
  if (!doc || !doc->CheckTransportIdle(song::kPlaying | song::kRecording, song::kStrBusy)) return;
  RecordForm form;
  form.mode = std::uint32_t(std::max(0, m_modes->checkedId()));
  form.type = std::uint32_t(std::max(0, m_types->checkedId()));
  form.punchInTicks = Punch(0);
  form.punchOutTicks = Punch(1);
  form.folder = RecordFolder(m_folder->text().toStdString(), m_context.defaultFolder);
  form.fileName = m_fileName->text().toStdString();
  form.keyboardVelocity = m_keyboardVelocity->isChecked();
  form.playDuringLeadIn = m_playDuringLeadIn->isChecked();
  form.leadInMeasures = std::uint32_t(leadIn);
  form.chase = m_chase->isChecked();
  // Only the default folder is created here. A different folder typed by the user is passed on as
  // it is, so a misspelt path does not leave a new directory behind.
  if (form.folder == m_context.defaultFolder) {
    std::error_code ignored;  // a folder that cannot be made shows when recording starts
    std::filesystem::create_directories(form.folder, ignored);
  }
  // The song has the last word: if it refuses, the application's copy keeps its old values and the
  // dialog stays open.
  if (!doc->SetRecordSettingsEx(RecordSettingsOf(form), LeadInSettingsOf(form))) return;
  if (RecordPlaySettings* copy = m_context.appCopy) {
    copy->mode = form.mode;
    copy->type = form.type;
    // The punch points are written to the copy as unsigned ticks, but ShowSettings does not read
    // them back; the dialog takes them from the song.
    copy->cleared[0] = std::uint32_t(form.punchInTicks);
    copy->cleared[1] = std::uint32_t(form.punchOutTicks);
    copy->folder = form.folder;
    copy->fileName = form.fileName;
    copy->keyboardVelocity = form.keyboardVelocity ? 1 : 0;
    copy->playDuringPrecount = form.playDuringLeadIn ? kPlayDuringLeadIn : 0;
    copy->precount = form.leadInMeasures;
    copy->eventChase = form.chase ? 1 : 0;
  }
  QDialog::accept();
}

} // namespace views
