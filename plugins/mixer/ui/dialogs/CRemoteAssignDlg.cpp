/*
 * Edits a working set of remote assignments, m_setup, taken from the session when the dialog
 * opens. Adding and removing change m_setup alone and rebuild the visible list from it, so list
 * row i always stands for assignment i. The session sees the result only when accept has written
 * the file and asked for a rebuild; cancelling drops the working set. The choice of unit kind
 * drives the number range and the parameter names offered beside it.
 */
#include "plugins/mixer/ui/dialogs/CRemoteAssignDlg.h"

#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/CNerbMixerDocument.h"
#include "platform/sys/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace mixerui {

namespace {

// Looked up by the row of the kind box, so the order must match mixer::RemoteKindWords, which
// fills that box.
constexpr int kKinds[] = {mixer::kUnitCh, mixer::kUnitEff, mixer::kUnitBus, mixer::kUnitAux, mixer::kUnitMaster};

QSpinBox* Spin(const char* name, int minimum, int maximum, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(minimum, maximum);
  return box;
}

} // namespace

CRemoteAssignDlg::CRemoteAssignDlg(mixer::CNerbMixerDocument& document, QWidget* parent)
    : QDialog(parent), m_document(document) {
  setWindowTitle("Remote Control Assignments");
  m_setup = mixer::SetupOf(m_document.Session().RemoteMap(), m_document.Session().MidiPorts());
  m_list = new QListWidget(this);
  m_list->setObjectName("assignments");
  m_kind = new QComboBox(this);
  m_kind->setObjectName("kind");
  for (const std::string& word : mixer::RemoteKindWords()) m_kind->addItem(QString::fromStdString(word));
  m_unit = Spin("unit", 0, 0, this);
  m_parameter = new QComboBox(this);
  m_parameter->setObjectName("parameter");
  m_port = new QComboBox(this);
  m_port->setObjectName("port");
  // The port's id travels as item data, since AddAssignment needs the number while the user sees
  // the name. With no ports the box stays empty and AddAssignment returns false.
  for (const mixer::MidiPortName& port : m_setup.ports)
    m_port->addItem(QString::fromStdString(port.name), static_cast<uint>(port.id));
  m_channel = Spin("channel", 1, 16, this);
  m_controller = Spin("controller", 0, 127, this);
  m_controller->setValue(7);

  auto* add = new QPushButton("&Add", this);
  add->setObjectName("add");
  auto* remove = new QPushButton("&Remove", this);
  remove->setObjectName("remove");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* fields = new QFormLayout;
  fields->addRow("Unit", m_kind);
  fields->addRow("Number", m_unit);
  fields->addRow("Parameter", m_parameter);
  fields->addRow("MIDI port", m_port);
  fields->addRow("Channel", m_channel);
  fields->addRow("Controller", m_controller);
  auto* edits = new QHBoxLayout;
  edits->addWidget(add);
  edits->addWidget(remove);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addLayout(fields);
  layout->addLayout(edits);
  layout->addWidget(buttons);

  // Connected after the kind box is filled, so filling it does not call FillUnitFields before the
  // number and parameter fields exist. The first fill is the explicit call at the end of the
  // constructor.
  connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { FillUnitFields(); });
  connect(add, &QPushButton::clicked, this, [this] { AddAssignment(); });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &CRemoteAssignDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  FillUnitFields();
  FillList();
}

void CRemoteAssignDlg::FillUnitFields() {
  // An empty kind box reports row -1, which is raised to 0 to keep the array index in range.
  const int kind = kKinds[std::max(0, m_kind->currentIndex())];
  int units = 0;
  if (const mixer::CMixer* mixer = m_document.Session().Mixer())
    units = mixer->GetUnitCount(kind);
  // Unit numbers count from zero: 8 units give 0 to 7. Without a mixer, or with no units of this
  // kind, the range shrinks to the single value 0. The spin box pulls a value that no longer fits
  // into the new range.
  m_unit->setRange(0, std::max(0, units - 1));
  m_parameter->clear();
  for (const std::string& name : mixer::RemoteParameterNames(kind)) m_parameter->addItem(QString::fromStdString(name));
}

// The port name is added only when the id is among the listed ports; an assignment to another port
// still gets its line, without a name.
QString CRemoteAssignDlg::Describe(const mixer::RemoteAssignment& a) const {
  const auto port = std::find_if(m_setup.ports.begin(), m_setup.ports.end(),
                                 [&](const mixer::MidiPortName& p) { return p.id == a.port; });
  const std::string line = mixer::FormatRemoteAssignment(a);
  return QString::fromStdString(line + (port != m_setup.ports.end() ? "  (" + port->name + ")" : std::string()));
}

void CRemoteAssignDlg::FillList() {
  m_list->clear();
  for (const mixer::RemoteAssignment& a : m_setup.assignments) m_list->addItem(Describe(a));
}

bool CRemoteAssignDlg::AddAssignment() {
  if (m_port->currentIndex() < 0 || m_parameter->currentIndex() < 0) return false;
  // The fields as a line of the text form, read as the command-line tool reads it.
  const std::string line = m_kind->currentText().toStdString() + " " + std::to_string(m_unit->value()) + " " +
                           m_parameter->currentText().toStdString() + " " +
                           std::to_string(m_port->currentData().toUInt()) + " " + std::to_string(m_channel->value()) +
                           " " + std::to_string(m_controller->value());
  mixer::RemoteMapSetup parsed;
  std::string error;
  if (!mixer::ParseRemoteMapText(line, parsed, error) || parsed.assignments.size() != 1) return false;
  const mixer::RemoteAssignment& added = parsed.assignments.front();
  auto& all = m_setup.assignments;
  all.erase(std::remove_if(all.begin(), all.end(),
                           [&](const mixer::RemoteAssignment& a) {
                             // Port, channel and controller are left out of the comparison: they
                             // are what a new assignment replaces. One controller may therefore
                             // drive several parameters, but after an add the parameter just
                             // assigned has one entry.
                             return a.kind == added.kind && a.unit == added.unit && a.flag == added.flag &&
                                    a.sendIndex == added.sendIndex;
                           }),
            all.end());
  all.push_back(added);
  FillList();
  // The new entry was appended, so it is the last row: with 3 assignments, row 2.
  m_list->setCurrentRow(static_cast<int>(all.size()) - 1);
  return true;
}

// The row serves directly as the index into the assignments, which holds because FillList adds
// them in order and without gaps.
bool CRemoteAssignDlg::RemoveSelected() {
  const int row = m_list->currentRow();
  if (row < 0 || row >= static_cast<int>(m_setup.assignments.size())) return false;
  m_setup.assignments.erase(m_setup.assignments.begin() + row);
  FillList();
  return true;
}

void CRemoteAssignDlg::accept() {
  std::string error;
  // The file must be written before RebuildRemoteMap, which reads it again. On failure the return
  // skips both the rebuild and the closing, so m_setup survives for another try.
  if (!mixer::WriteRemoteMapFile(m_document.MakeModuleFilePath("amixrc.stg"), m_setup, error)) {
    sys::MessageBox(0, error, windowTitle().toStdString(), sys::MB_OK);
    return;
  }
  m_document.Session().RebuildRemoteMap();
  QDialog::accept();
}

} // namespace mixerui
