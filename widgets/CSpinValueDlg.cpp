/*
 * Builds the repeat dialog in code, keeps its positions in order as From and To are spun, and runs
 * a derived class's operation on OK. A click on a From or To arrow posts a PositionChanged event,
 * and OnPositionChanged then shifts the other positions to match. accept reads the count first and
 * then calls Execute, whose HRESULT decides whether the dialog closes. The Position values index
 * both kItems and the group, so their order must agree.
 */
#include "widgets/CSpinValueDlg.h"

#include "platform/sys/MessageBox.h"
#include "player/client/CommandFailure.h"
#include "widgets/DialogButtons.h"
#include "widgets/DialogNumbers.h"
#include "widgets/UpDownControl.h"
#include "widgets/WidgetTexts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace widgets {
namespace {

/// The (edit, spin) ids of each position's measure, beat and tick.
constexpr PositionItems kItems[3][3] = {
    {{13021, 13022}, {13023, 13024}, {13025, 13026}},
    {{13027, 13028}, {13029, 13030}, {13031, 13032}},
    {{13033, 13034}, {13035, 13036}, {13037, 13038}},
};
constexpr UINT kRepeatsEdit = 13039;
constexpr UINT kRepeatsSpin = 13040;

} // namespace

class CSpinValueDlg::PositionChanged final : public QEvent {
 public:
  explicit PositionChanged(int which) : QEvent(QEvent::Type(kPositionChangedEvent)), wParam(which) {}
  const int wParam;
};

CSpinValueDlg::CSpinValueDlg(pluginclients::COMPSDoc* owner, std::string text, int mode, const IWidgetTexts& texts,
                             QWidget* parent)
    : QDialog(parent), m_owner(owner), m_texts(texts), m_text(std::move(text)), m_mode(mode) {
  setObjectName("13020");
  setWindowTitle("Repeat");
  // Has to exist before BuildControls, which adds the positions to it.
  m_positions = std::make_unique<CPositionEditGroup>(owner);
  BuildControls();
}

CSpinValueDlg::~CSpinValueDlg() = default;

void CSpinValueDlg::BuildControls() {
  auto* layout = new QGridLayout(this);
  const auto addPosition = [](QGridLayout* grid, int row, const char* label, const PositionItems (&items)[3]) {
    grid->addWidget(new QLabel(label), row, 0);
    for (int field = 0; field < 3; ++field) {
      auto* edit = new QLineEdit;
      edit->setObjectName(QString::number(items[field].edit));
      auto* spin = new UpDownControl;
      spin->setObjectName(QString::number(items[field].spin));
      grid->addWidget(edit, row, 1 + 2 * field);
      grid->addWidget(spin, row, 2 + 2 * field);
    }
  };
  auto* copy = new QGroupBox("Copy");
  auto* copyGrid = new QGridLayout(copy);
  addPosition(copyGrid, 0, "From", kItems[kFrom]);
  addPosition(copyGrid, 1, "To", kItems[kTo]);
  auto* paste = new QGroupBox("Paste");
  auto* pasteGrid = new QGridLayout(paste);
  addPosition(pasteGrid, 0, "Insert Location", kItems[kInsert]);
  layout->addWidget(copy, 0, 0, 1, 3);
  layout->addWidget(paste, 1, 0, 1, 3);
  layout->addWidget(new QLabel("Number of Repeats"), 2, 0);
  m_repeatsEdit = new QLineEdit(QString::number(m_repeats));
  m_repeatsEdit->setObjectName(QString::number(kRepeatsEdit));
  m_repeatsSpin = new UpDownControl;
  m_repeatsSpin->setObjectName(QString::number(kRepeatsSpin));
  engineui::AttachRangeSpin(*m_repeatsSpin, *m_repeatsEdit, kMinRepeats, kMaxRepeats);
  layout->addWidget(m_repeatsEdit, 2, 1);
  layout->addWidget(m_repeatsSpin, 2, 2);
  auto* buttons = engineui::OkCancelButtons(*this);
  layout->addWidget(buttons, 3, 0, 1, 3);

  // Runs in enum order because GetPosition and SetPosition are given these numbers as indices. The
  // boxes must be in the dialog's layout by now, or findChild below would not reach their spins.
  for (int position = kFrom; position <= kInsert; ++position) m_positions->AddPosition(this, 0, kItems[position]);
  // After the group has moved a field, From and To keep the others in order.
  for (int position : {kFrom, kTo}) {
    for (const PositionItems& item : kItems[position]) {
      auto* spin = findChild<UpDownControl*>(QString::number(item.spin));
      // The event is posted, not handled on the spot, so OnPositionChanged runs from the event
      // loop after the click has been dealt with and reads the moved values. Qt deletes the event
      // after delivery.
      for (auto* arrow : spin->findChildren<QToolButton*>())
        QObject::connect(arrow, &QToolButton::clicked, this,
                         [this, position] { QApplication::postEvent(this, new PositionChanged(position)); });
    }
  }
}

bool CSpinValueDlg::event(QEvent* event) {
  if (event->type() != kPositionChangedEvent) return QDialog::event(event);
  // The cast relies on this event type being posted with PositionChanged objects only.
  OnPositionChanged(static_cast<PositionChanged*>(event)->wParam);
  return true;
}

void CSpinValueDlg::OnPositionChanged(int which) {
  if (which != kFrom && which != kTo) return;
  // The moved position is the anchor and pushes the rest: From spun to 960 with To at 480 and
  // Insert at 0 sets both to 960, while To spun to 240 with From at 480 brings From back to 240.
  const LONG anchor = m_positions->GetPosition(which);
  if (which == kFrom && m_positions->GetPosition(kTo) < anchor) m_positions->SetPosition(kTo, anchor);
  if (which == kTo && m_positions->GetPosition(kFrom) > anchor) m_positions->SetPosition(kFrom, anchor);
  if (m_positions->GetPosition(kInsert) < anchor) m_positions->SetPosition(kInsert, anchor);
}

bool CSpinValueDlg::ReadRepeats() {
  long count = 0;
  // m_repeats changes only on a valid count, so after a refusal it keeps its last value.
  if (!engineui::ReadNumberInRange(*m_repeatsEdit, kMinRepeats, kMaxRepeats, count)) return false;
  m_repeats = UINT(count);
  return true;
}

HRESULT CSpinValueDlg::Execute() {
  if (!m_owner || m_positions->Count() < 3) return E_FAIL;
  return m_mode != 0 ? RepeatOperation1(m_positions->GetPosition(kFrom), m_positions->GetPosition(kTo),
                                        m_positions->GetPosition(kInsert))
                     : RepeatOperation0(m_positions->GetPosition(kFrom), m_positions->GetPosition(kTo),
                                        m_positions->GetPosition(kInsert));
}

void CSpinValueDlg::accept() {
  if (!ReadRepeats()) return;
  const HRESULT result = Execute();
  if (result < 0) {
    sys::MessageBox(pluginclients::kIdpCommandFailure, "The command failed.", m_texts.MessageCaption(), sys::MB_OK);
  } else if (result > 0) {
    return;
  }
  // A failed operation also ends up here after its message, so the dialog's result is Accepted in
  // that case too.
  QDialog::accept();
}

// Unless a derived class overrides the operation its mode selects, OK ends in the failure message.
HRESULT CSpinValueDlg::RepeatOperation0(LONG, LONG, LONG) { return E_FAIL; }
HRESULT CSpinValueDlg::RepeatOperation1(LONG, LONG, LONG) { return E_FAIL; }

} // namespace widgets
