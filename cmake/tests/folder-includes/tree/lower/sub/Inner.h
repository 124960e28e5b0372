#pragma once
// A relative include within its own folder, and one of a system header with angle brackets.
#include <cstdint>

#include "../Lower.h"

inline std::int32_t InnerValue() { return LowerValue(); }
