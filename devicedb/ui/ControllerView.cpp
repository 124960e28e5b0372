/*
 * Shows a controller value as a list choice and two data numbers, and writes edits back. User
 * actions build a value and pass it to Store; document updates run the other way and fill the
 * controls. Filling an edit fires the same signal as typing, so an update can pass through
 * OnDataChanged too, whereas selecting a list entry in code does not fire the list's activated
 * signal.
 */
#include "devicedb/ui/ControllerView.h"

#include "devicedb/ui/DialogLayout.h"
#include "devicedb/ui/NumberEdit.h"

#include <QComboBox>
#include <QLabel>

namespace devicedb::ui {

namespace {

constexpr DWORD kParameterFlags = DBV_RPN | DBV_NRPN;

} // namespace

ControllerView::ControllerView(CDMPropPage& page, QWidget* frame, const ControllerControlIds& ids)
    : PageView(page, frame) {
  const DialogUnits du(font());
  Place(new QLabel(LocalText("Controller", ids.japaneseControllerLabel), this), -1, du,
        {7, 7, 100, 8});
  m_combo = Place(new QComboBox(this), ids.combo, du, {7, 17, 107, 14});
  Place(new QLabel(LocalText("Data MSB"), this), -1, du, {7, 36, 45, 8});
  m_msb = Place(new NumberEdit(this), ids.msbEdit, du, {7, 46, 38, 13});
  auto* msbSpin = Place(new UpDownControl(this, *m_msb), ids.msbSpin, du, {45, 46, 9, 13});
  Place(new QLabel(LocalText("Data LSB"), this), -1, du, {64, 36, 45, 8});
  m_lsb = Place(new NumberEdit(this), ids.lsbEdit, du, {64, 46, 38, 13});
  auto* lsbSpin = Place(new UpDownControl(this, *m_lsb), ids.lsbSpin, du, {102, 46, 9, 13});
  msbSpin->SetRange(0, 127);
  lsbSpin->SetRange(0, 127);
  connect(m_combo, &QComboBox::activated, this, [this](int index) { OnSelectionChanged(index); });
  connect(m_msb, &QLineEdit::textChanged, this, [this] { OnDataChanged(*m_msb, true, 2); });
  connect(m_lsb, &QLineEdit::textChanged, this, [this] { OnDataChanged(*m_lsb, false, 3); });
}

void ControllerView::OnInitialUpdate() {
  // Combo index i and m_choices[i] stand for the same entry, so the two must be filled together
  // and in one order.
  m_choices = Choices();
  for (const ControllerChoice& choice : m_choices)
    m_combo->addItem(choice.name, QVariant::fromValue(choice.itemData));
  // Adding the first item makes the combo select it; -1 undoes that, so nothing looks chosen until
  // a value matches.
  m_combo->setCurrentIndex(-1);
  OnUpdate(kHintController);
}

void ControllerView::OnSelectionChanged(int index) {
  if (index < 0 || index >= static_cast<int>(m_choices.size())) return;
  const ControllerChoice& choice = m_choices[static_cast<std::size_t>(index)];
  ItemValue value;
  switch (choice.type) {
    case ControllerChoice::ControlChange:
      value.flags = DBV_CONTROL_CHANGE;
      value.data.bytes[0] = choice.number;
      m_lsb->setEnabled(false);
      break;
    case ControllerChoice::Rpn:
    case ControllerChoice::Nrpn:
      value.flags = choice.type == ControllerChoice::Rpn ? DBV_RPN : DBV_NRPN;
      value.data.bytes[0] = choice.number;
      value.data.bytes[1] = choice.lsb;
      m_lsb->setEnabled(true);
      break;
  }
  Store(value);
  NotifySiteStatus(kChanged);
}

// Byte layout: a control change holds number, data; a parameter holds MSB, LSB, data MSB, data
// LSB. Typing 64 in the MSB edit thus writes byte 1 or byte 2.
void ControllerView::OnDataChanged(NumberEdit& edit, bool controlChangeToo, int parameterByte) {
  ItemValue value = Current();
  // An empty edit gives 0, and the cast keeps the low 8 bits, so 300 becomes 44.
  const auto number = static_cast<BYTE>(edit.Number());
  if (controlChangeToo && (value.flags & DBV_CONTROL_CHANGE)) {
    value.data.bytes[1] = number;
  } else if (value.flags & kParameterFlags) {
    value.data.bytes[parameterByte] = number;
  } else {
    return;
  }
  Store(value);
  NotifySiteStatus(kChanged);
}

void ControllerView::OnUpdate(int hint) {
  if (hint != kHintController) return;
  // A copy, since setText below can lead to Store, which may change the value Current() refers to
  // while the loop still reads d.
  const ItemValue current = Current();
  const BYTE* d = current.data.bytes;
  ControllerChoice::Type type;
  int dataMsb, dataLsb;
  if (current.flags & DBV_CONTROL_CHANGE) {
    type = ControllerChoice::ControlChange;
    dataMsb = d[1];
    dataLsb = 0;
    m_lsb->setEnabled(false);
  } else if (current.flags & kParameterFlags) {
    type = (current.flags & DBV_RPN) ? ControllerChoice::Rpn : ControllerChoice::Nrpn;
    dataMsb = d[2];
    dataLsb = d[3];
    m_lsb->setEnabled(true);
  } else {
    return;
  }
  for (std::size_t i = 0; i < m_choices.size(); ++i) {
    const ControllerChoice& c = m_choices[i];
    const bool same = c.type == type && c.number == d[0] &&
                      (type == ControllerChoice::ControlChange || c.lsb == d[1]);
    if (!same) continue;
    // The loop goes on after a match, so if several entries match, the last one stays selected.
    m_combo->setCurrentIndex(static_cast<int>(i));
    m_msb->setText(QString::number(dataMsb));
    m_lsb->setText(QString::number(dataLsb));
  }
}

} // namespace devicedb::ui
