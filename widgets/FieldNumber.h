#pragma once
// The number a dialog's number field shows.

#include <cstdlib>
#include <string>

namespace widgets {

/// The leading decimal number of `text` (an optional sign, then digits); 0 for none.
inline int ReadFieldNumber(const std::string& text) { return std::atoi(text.c_str()); }

} // namespace widgets
