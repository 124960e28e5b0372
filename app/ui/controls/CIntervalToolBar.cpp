/*
 * Builds and runs a number field with a label and a spin at the end of a tool bar. The text of the
 * edit is the only store of the value: reading parses it, and the spin parses it, changes it and
 * writes it back.
 */
#include "app/ui/controls/CIntervalToolBar.h"

#include "widgets/CreateUiFont.h"
#include "widgets/FieldNumber.h"
#include "widgets/UpDownControl.h"

#include <QLabel>


namespace app {

namespace {

constexpr int kIntervalWithoutField = 480;
constexpr int kLabelLeft = 10, kLabelWidth = 50, kLabelGap = 5, kEditWidth = 65;
constexpr int kSpinWidth = 16;
constexpr int kFieldHeight = 22;
constexpr int kLabelPoints = 8;
constexpr int kNormalWeight = 400;
constexpr UINT kLabelId = 0xFFFF;

} // namespace

void CIntervalEdit::focusOutEvent(QFocusEvent* event) {
  // Corrected before the base class handles the loss of focus, so it already finds the "1".
  if (widgets::ReadFieldNumber(Text()) == 0) SetText("1");
  CInPlaceEdit::focusOutEvent(event);
}

BOOL CIntervalToolBar::CreateIntervalControl(UINT editId, UINT spinId) {
  // One widget after the buttons holds the label and the edit (130 pixels) and the spin.
  auto* field = new QWidget(this);
  // 10 + 50 + 5 + 65 = 130. The spin takes the last 16 of the edit's 65 pixels, so the edit itself
  // is 49 wide and the spin starts at 114.
  field->setFixedSize(kLabelLeft + kLabelWidth + kLabelGap + kEditWidth, kFieldHeight);
  m_label = new QLabel(tr("Interval"), field);
  m_label->setObjectName(QString::number(kLabelId));
  m_label->setGeometry(kLabelLeft, 4, kLabelWidth, kFieldHeight - 4);
  widgets::CreateUiFont(m_labelFont, kLabelPoints, this, kNormalWeight, widgets::kJapaneseUiFace, widgets::kOtherUiFace);
  m_label->setFont(m_labelFont);
  const int editLeft = kLabelLeft + kLabelWidth + kLabelGap;
  auto* edit = new CIntervalEdit;
  if (!edit->Create(views::ES_NUMBER, QRect(editLeft, 0, kEditWidth - kSpinWidth, kFieldHeight), field, editId,
                    &m_labelFont)) {
    delete edit;
    return FALSE;
  }
  // Set only after a successful creation, so after a failure the interval still reads as 480.
  m_edit = edit;
  m_spin = new widgets::UpDownControl(field);
  m_spin->setObjectName(QString::number(spinId));
  m_spin->setGeometry(editLeft + kEditWidth - kSpinWidth, 0, kSpinWidth, kFieldHeight);
  m_spin->SetChange([this](int delta) { OnSpin(delta); });
  addWidget(field);
  // Hands the keyboard back to the window, as creating the edit may have moved the focus into it.
  if (parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
  return TRUE;
}

int CIntervalToolBar::GetInterval() const {
  return m_edit ? widgets::ReadFieldNumber(m_edit->Text()) : kIntervalWithoutField;
}

void CIntervalToolBar::SetInterval(int n) {
  if (m_edit) m_edit->SetText(std::to_string(n));
}

void CIntervalToolBar::OnSpin(int delta) {
  if (!m_edit) return;
  // The up arrow (a change of 0 or below) adds one; the field never shows 0.
  int value = widgets::ReadFieldNumber(m_edit->Text()) + (delta <= 0 ? 1 : -1);
  if (value == 0) value = 1;
  SetInterval(value);
}

} // namespace app
