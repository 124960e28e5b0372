#pragma once
// The built-in labels of the control change numbers that both databases use for the names
// they generate ("%s %d" with the label and the number).

#include <cstdint>

namespace devicedb {

/// The label of control change `number` ("" for numbers without one). [any thread]
const char* ControlChangeName(std::uint8_t number);

} // namespace devicedb
