/*
 * Edits the controller assignment of each remote command through one shared pair of fields, along
 * with the input device, channel and on/off state. m_shown names the command whose assignment is
 * in the fields. Selecting another row stores the fields under m_shown before showing the new
 * assignment, and accept stores the last one the same way. The finished settings then go to the
 * apply callback, if there is one.
 */
#include "views/ui/dialogs/CRemoteControlDlg.h"

#include "views/model/dialogs/RemoteAssignments.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogNumbers.h"
#include "widgets/UpDownControl.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

namespace views {

namespace {

constexpr int kMidiChannels = 16;
/// The control-change spin's position that means none.
constexpr int kControlChangeNone = kMaxControlChange + 1;

} // namespace

CRemoteControlDlg::CRemoteControlDlg(RemoteControlContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context)) {
  setObjectName("144");
  setWindowTitle(tr("Remote Control"));
  // Gives the settings exactly one assignment per command, so that a list row is a valid index.
  // Entries added to a short list have no controller and the highest value.
  m_context.settings.assignments.resize(kRemoteCommandNames.size(), MakeAssignment(kNoControlChange, kMaxControlChange));
  auto* layout = new QGridLayout(this);
  m_commands = new QListWidget(this);
  m_commands->setObjectName("1003");
  for (const char* name : kRemoteCommandNames) m_commands->addItem(QString::fromLatin1(name));
  layout->addWidget(m_commands, 0, 0, 5, 1);
  m_inputs = new QComboBox(this);
  m_inputs->setObjectName("1059");
  layout->addWidget(new QLabel(tr("Input Device")), 0, 1);
  layout->addWidget(m_inputs, 0, 2, 1, 2);
  m_channels = new QComboBox(this);
  m_channels->setObjectName("1055");
  for (int channel = 1; channel <= kMidiChannels; ++channel) m_channels->addItem(QString::number(channel));
  layout->addWidget(new QLabel(tr("Channel")), 1, 1);
  layout->addWidget(m_channels, 1, 2, 1, 2);
  m_controlChange = new QLineEdit(this);
  m_controlChange->setObjectName("1025");
  auto* controlSpin = new app::UpDownControl(this);
  controlSpin->setObjectName("1041");
  // This spin needs its own step handler because the field can hold a text for none as well as a
  // number.
  controlSpin->SetChange([this](int delta) { StepControlChange(delta); });
  layout->addWidget(new QLabel(tr("Control Change")), 2, 1);
  layout->addWidget(m_controlChange, 2, 2);
  layout->addWidget(controlSpin, 2, 3);
  m_value = engineui::AddNumberField(*layout, 3, tr("Value"), 1026, 1042, 0, kMaxControlChange);
  m_disable = new QCheckBox(tr("Disable Remote Control"), this);
  m_disable->setObjectName("1060");
  layout->addWidget(m_disable, 4, 1, 1, 3);
  layout->addWidget(engineui::OkCancelButtons(*this), 5, 0, 1, 4);

  const RemoteSettings& settings = m_context.settings;
  // Zero and negative values both count as disabled.
  m_disable->setChecked(settings.enable <= 0);
  FillInputDevices(settings.portKey);
  // Channels are stored from 0 and shown from 1: a stored 0 selects "1", and a stored 20 is
  // limited to 15 and selects "16".
  m_channels->setCurrentIndex(int(std::min<std::uint32_t>(settings.channel, kMidiChannels - 1)));
  connect(m_controlChange, &QLineEdit::textChanged, this, &CRemoteControlDlg::OnControlChangeEdit);
  // The row is set before the signal is connected, and the direct call then shows the first
  // assignment once.
  m_commands->setCurrentRow(0);
  OnCommandSelChange(0);
  connect(m_commands, &QListWidget::currentRowChanged, this, &CRemoteControlDlg::OnCommandSelChange);
}

void CRemoteControlDlg::FillInputDevices(std::int32_t port) {
  m_inputs->addItem(QString::fromLatin1(kNoControlChangeText), -1);
  for (const MidiInputChoice& input : m_context.inputs) m_inputs->addItem(input.name, input.port);
  // findData gives -1 for a port that is not among the inputs; this becomes 0, the entry for no
  // device.
  m_inputs->setCurrentIndex(std::max(0, m_inputs->findData(port)));
}

void CRemoteControlDlg::ShowAssignment(std::uint16_t assignment) {
  m_controlChange->setText(QString::fromStdString(ControlChangeText(assignment)));
  m_value->setText(QString::number(AssignmentValue(assignment)));
}

// Replaces text that does not parse as a controller with the text for none. The setText below
// triggers this slot again, and the first comparison ends that second call.
void CRemoteControlDlg::OnControlChangeEdit() {
  const QString text = m_controlChange->text();
  if (text == kNoControlChangeText || ParseControlChange(text.toStdString()) != kNoControlChange) return;
  m_controlChange->setText(QString::fromLatin1(kNoControlChangeText));
}

// None is handled as one position above the highest controller. From 10 a delta of -1 leads to 11;
// from none a delta of 1 leads to kMaxControlChange, while -1 stays at none.
void CRemoteControlDlg::StepControlChange(int delta) {
  const std::uint8_t current = ParseControlChange(m_controlChange->text().toStdString());
  const int position = current == kNoControlChange ? kControlChangeNone : current;
  // The up arrow reports -1; the top position means none and shows "---".
  const int next = std::clamp(position - delta, 0, kControlChangeNone);
  m_controlChange->setText(next == kControlChangeNone ? QString::fromLatin1(kNoControlChangeText) : QString::number(next));
}

void CRemoteControlDlg::StoreShownAssignment() {
  // A negative m_shown means that the fields do not hold any command's assignment yet.
  if (m_shown < 0) return;
  m_context.settings.assignments[std::size_t(m_shown)] =
      MakeAssignment(ParseControlChange(m_controlChange->text().toStdString()), m_value->text().toInt());
}

void CRemoteControlDlg::OnCommandSelChange(int row) {
  // The list reports -1 when it has no current row; the fields then stay with the command shown
  // last.
  if (row < 0) return;
  // Must run before m_shown changes, or the fields of the old command would overwrite the
  // assignment of the new one.
  StoreShownAssignment();
  m_shown = row;
  ShowAssignment(m_context.settings.assignments[std::size_t(row)]);
}

void CRemoteControlDlg::accept() {
  long value = 0;
  // A refused value keeps the dialog open before anything is stored or applied.
  if (!engineui::ReadNumberInRange(*m_value, 0, kMaxControlChange, value)) return;
  StoreShownAssignment();
  RemoteSettings& settings = m_context.settings;
  settings.enable = m_disable->isChecked() ? 0 : 1;
  settings.channel = std::uint32_t(m_channels->currentIndex());
  // The item data is the port itself, with -1 for no device, so the position in the list does not
  // matter.
  settings.portKey = m_inputs->currentData().toInt();
  if (m_context.apply) m_context.apply(settings);
  QDialog::accept();
}

} // namespace views
