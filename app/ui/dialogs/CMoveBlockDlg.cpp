/*
 * Offers two ways to state a move and reduces both to one number of ticks. The checked id of the
 * button group decides which fields ApplyMode enables and which value Result returns. The absolute
 * position is kept by the position group and read on demand, while the relative amount is taken
 * from its field in accept, so Result gives the typed relative amount only after OK has succeeded.
 */
#include "app/ui/dialogs/CMoveBlockDlg.h"

#include "views/ui/controls/CPlayerPositionGroup.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogNumbers.h"
#include "widgets/UpDownControl.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace app {

namespace {

constexpr int kIdAbsolute = 1014;
constexpr int kRelativeMode = 1;
constexpr long kRelativeLimit = 9999;
/// Measure, beat and tick of the absolute position.
constexpr PositionItems kPositionItems[3] = {{1024, 1040}, {1025, 1041}, {1026, 1042}};

} // namespace

CMoveBlockDlg::CMoveBlockDlg(std::function<pluginhost::CPluginManager*()> currentPlayer, QWidget* parent)
    : QDialog(parent) {
  setObjectName("148");
  setWindowTitle(tr("Move Block"));
  auto* layout = new QGridLayout(this);
  m_modes = new QButtonGroup(this);
  const QString labels[] = {tr("Absolute"), tr("Relative")};
  for (int mode = 0; mode < 2; ++mode) {
    auto* radio = new QRadioButton(labels[mode], this);
    radio->setObjectName(QString::number(kIdAbsolute + mode));
    m_modes->addButton(radio, mode);
    layout->addWidget(radio, mode * 2, 0, 1, 7);
  }
  layout->addWidget(new QLabel(tr("Position"), this), 1, 0);
  for (int i = 0; i < 3; ++i) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::number(kPositionItems[i].edit));
    auto* spin = new UpDownControl(this);
    spin->setObjectName(QString::number(kPositionItems[i].spin));
    // Column 0 holds the label, then each field is followed by its spin: columns 1 and 2, 3 and 4,
    // 5 and 6.
    layout->addWidget(field, 1, 1 + 2 * i);
    layout->addWidget(spin, 1, 2 + 2 * i);
  }
  m_relative = engineui::AddNumberField(*layout, 3, tr("Ticks"), 1027, 1043, -kRelativeLimit, kRelativeLimit);
  m_relative->setText("0");
  layout->addWidget(engineui::OkCancelButtons(*this), 4, 0, 1, 7);
  m_position = std::make_unique<views::CPlayerPositionGroup>(std::move(currentPlayer));
  // This must come after the loop that names the fields, since the group is given just the dialog
  // and the ids.
  m_position->AddPosition(this, 0, kPositionItems);
  m_modes->button(0)->setChecked(true);
  connect(m_modes, &QButtonGroup::idClicked, this, &CMoveBlockDlg::ApplyMode);
  // setChecked does not emit idClicked, so the first enabling is done by hand.
  ApplyMode();
}

// Defined here because the header only forward-declares CPlayerPositionGroup, and unique_ptr needs
// the full type to delete it.
CMoveBlockDlg::~CMoveBlockDlg() = default;

void CMoveBlockDlg::ApplyMode() {
  const bool relative = IsRelative();
  // The count is 0 when AddPosition found no player to connect to.
  if (m_position->Count() > 0) m_position->EnableGroup(0, !relative);
  m_relative->setEnabled(relative);
  if (QWidget* spin = findChild<QWidget*>("1043")) spin->setEnabled(relative);
}

bool CMoveBlockDlg::IsRelative() const { return m_modes->checkedId() == kRelativeMode; }

std::int32_t CMoveBlockDlg::Result() const {
  return IsRelative() ? static_cast<std::int32_t>(m_relativeTicks) : static_cast<std::int32_t>(m_position->GetPosition(0));
}

void CMoveBlockDlg::accept() {
  // In absolute mode the relative field is not read, so a bad number there does not hold up OK.
  if (IsRelative() && !engineui::ReadNumberInRange(*m_relative, -kRelativeLimit, kRelativeLimit, m_relativeTicks)) return;
  QDialog::accept();
}

} // namespace app
