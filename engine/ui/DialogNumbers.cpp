/*
 * Reads an integer from a line edit and accepts it within inclusive bounds; otherwise it names the
 * bounds in a message box and selects the text for retyping.
 */
#include "engine/ui/DialogNumbers.h"

#include "platform/sys/MessageBox.h"

#include <QLineEdit>

#include <string>

namespace engineui {

bool ReadNumberInRange(QLineEdit& field, long minimum, long maximum, long& value) {
  bool number = false;
  const long long typed = field.text().trimmed().toLongLong(&number);
  if (number && typed >= minimum && typed <= maximum) {
    // Written on success alone, so a refusal leaves the caller's value as it was. The range check
    // comes before the narrowing to long.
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

} // namespace engineui
