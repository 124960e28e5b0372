/*
 * Converts between assignment words and the texts and values the dialog shows.
 */
#include "views/model/dialogs/RemoteAssignments.h"

#include <cctype>
#include <charconv>

namespace views {

std::string ControlChangeText(std::uint16_t assignment) {
  const std::uint8_t controlChange = assignment & 0xFF;
  return controlChange == kNoControlChange ? kNoControlChangeText : std::to_string(controlChange);
}

int AssignmentValue(std::uint16_t assignment) {
  // 0x8013 would give 128 by shifting, hence the fixed 127.
  return (assignment & 0x8000) ? kMaxControlChange : assignment >> 8;
}

std::uint8_t ParseControlChange(std::string_view text) {
  if (text == kNoControlChangeText) return kNoControlChange;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  unsigned number = 0;
  // Without leading digits from_chars leaves `number` at 0, which is the result then.
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number > kMaxControlChange ? kNoControlChange : static_cast<std::uint8_t>(number & 0xFF);
}

std::uint16_t MakeAssignment(std::uint8_t controlChange, int value) {
  // The mask keeps bit 15 clear: 119 and 100 give 0x6477.
  return static_cast<std::uint16_t>((value & 0x7F) << 8 | controlChange);
}

} // namespace views
