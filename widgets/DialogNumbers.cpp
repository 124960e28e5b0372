/*
 * Reads, steps and lays out whole-number fields that are kept to a range. AddNumberField joins a
 * field to its spin through AttachRangeSpin, while ReadNumberInRange checks what was typed when
 * the caller asks for it.
 */
#include "widgets/DialogNumbers.h"

#include "platform/sys/MessageBox.h"
#include "widgets/UpDownControl.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <string>

namespace engineui {

bool ReadNumberInRange(QLineEdit& field, long minimum, long maximum, long& value) {
  bool number = false;
  // The whole text must be a number, so an empty field or "12a" is refused. The range is checked
  // in long long, before the value is narrowed to long.
  const long long typed = field.text().trimmed().toLongLong(&number);
  if (number && typed >= minimum && typed <= maximum) {
    value = long(typed);
    return true;
  }
  const std::string text =
      "Please enter an integer between " + std::to_string(minimum) + " and " + std::to_string(maximum) + ".";
  sys::MessageBox(kIdpParseIntRange, text, "Zolm", sys::MB_OK | sys::MB_ICONEXCLAMATION);
  field.setFocus();
  field.selectAll();
  return false;
}

void AttachRangeSpin(widgets::UpDownControl& spin, QLineEdit& field, long minimum, long maximum) {
  // The platform's up arrow reports -1.
  spin.SetChange([&field, minimum, maximum](int delta) {
    // From 5, a delta of -1 gives 6. Text that is not a number counts as 0 before the step, and
    // clamp needs minimum to be no greater than maximum.
    field.setText(QString::number(std::clamp(field.text().toLong() - delta, minimum, maximum)));
  });
}

QLineEdit* AddNumberField(QGridLayout& layout, int row, const QString& label, int editId, int spinId, long minimum,
                          long maximum) {
  auto* field = new QLineEdit;
  field->setObjectName(QString::number(editId));
  auto* spin = new widgets::UpDownControl;
  spin->setObjectName(QString::number(spinId));
  AttachRangeSpin(*spin, *field, minimum, maximum);
  layout.addWidget(new QLabel(label), row, 0);
  layout.addWidget(field, row, 1);
  layout.addWidget(spin, row, 2);
  return field;
}

} // namespace engineui
