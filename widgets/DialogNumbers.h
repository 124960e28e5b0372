#pragma once
// Numbers typed into dialog fields, checked as the dialogs' data exchange checks them: a
// value outside its range shows the standard message "Please enter an integer between a and
// b." (string 61714), puts the focus on the field and is not taken. [UI thread]

#include "platform/com/WinTypes.h"

class QGridLayout;
class QLineEdit;
class QString;

namespace widgets {
class UpDownControl;
}

namespace engineui {

inline constexpr UINT kIdpParseIntRange = 61714;

/// The number in `field` when it is a whole number from `minimum` to `maximum`; otherwise
/// shows the range message, selects the field and returns false (`value` unchanged).
bool ReadNumberInRange(QLineEdit& field, long minimum, long maximum, long& value);

/// Makes `spin` step the number in `field` (both must live as long as each other) within
/// `minimum`..`maximum`; the up arrow raises it.
void AttachRangeSpin(widgets::UpDownControl& spin, QLineEdit& field, long minimum, long maximum);

/// A number field (object name `editId`) with its spin (`spinId`) stepping within
/// `minimum`..`maximum`, added to `layout` at `row` after `label`.
QLineEdit* AddNumberField(QGridLayout& layout, int row, const QString& label, int editId, int spinId, long minimum,
                          long maximum);

} // namespace engineui
