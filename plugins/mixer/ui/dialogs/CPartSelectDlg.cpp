/*
 * Turns a table of 16 role numbers into a grid of check boxes and writes changed roles back when
 * the dialog is accepted. StateOfRole picks how a box starts, and accept reads it back by the same
 * index, so box i and entry i must stay paired. The caller's entries are untouched until accept
 * passes its check, so cancelling leaves them as they were.
 */
#include "plugins/mixer/ui/dialogs/CPartSelectDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mixerui {

namespace {

constexpr std::int32_t kBackingRole = 0;
constexpr std::int32_t kChosenRole = 4;
constexpr int kColumns = 4;

struct BoxState {
  bool visible, checked, enabled;
};

// A number outside 0 to 5 gives a hidden, unchecked box, which therefore never counts in
// AnyChecked.
BoxState StateOfRole(std::int32_t role) {
  switch (role) {
    case kBackingRole: return {true, false, true};
    case 1: case 2: case 3: case 5: return {true, true, false};
    case kChosenRole: return {true, true, true};
    default: return {false, false, false};
  }
}

} // namespace

CPartSelectDlg::CPartSelectDlg(mixer::PartSelection& entries, QWidget* parent)
    : QDialog(parent), m_entries(entries) {
  setWindowTitle(tr("Select Parts for Practice"));
  auto* grid = new QGridLayout;
  for (int i = 0; i < 16; ++i) {
    const mixer::PartSelectEntry& entry = entries[static_cast<std::size_t>(i)];
    auto* box = new QCheckBox(QString::fromStdString(entry.name), this);
    box->setObjectName(QString::number(kPartSelectFirstBox + i));
    const BoxState state = StateOfRole(entry.role);
    box->setChecked(state.checked);
    box->setEnabled(state.enabled);
    box->setVisible(state.visible);
    // Connected after setChecked because UpdateOk uses m_ok, which is not set until the grid is
    // filled; the constructor calls UpdateOk itself at the end.
    connect(box, &QCheckBox::toggled, this, &CPartSelectDlg::UpdateOk);
    // Four boxes to a row: box 6 lands in row 1, column 2.
    grid->addWidget(box, i / kColumns, i % kColumns);
    m_boxes[static_cast<std::size_t>(i)] = box;
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  m_ok->setObjectName("1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
  connect(buttons, &QDialogButtonBox::accepted, this, &CPartSelectDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  UpdateOk();
}

// Disabled boxes count too, so one entry with role 1, 2, 3 or 5 is enough to keep OK enabled.
bool CPartSelectDlg::AnyChecked() const {
  return std::any_of(m_boxes.begin(), m_boxes.end(), [](QCheckBox* box) { return box->isChecked(); });
}

void CPartSelectDlg::UpdateOk() { m_ok->setEnabled(AnyChecked()); }

void CPartSelectDlg::accept() {
  if (!AnyChecked()) return;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    std::int32_t& role = m_entries[i].role;
    // Only roles 0 and 4 change places; an entry with role 2, say, matches neither branch and
    // keeps its number.
    if (role == kBackingRole && m_boxes[i]->isChecked()) role = kChosenRole;
    else if (role == kChosenRole && !m_boxes[i]->isChecked()) role = kBackingRole;
  }
  QDialog::accept();
}

} // namespace mixerui
