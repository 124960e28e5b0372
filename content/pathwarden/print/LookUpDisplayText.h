#pragma once
// Every text that printing shows passes through the resource library's text table, which may
// hold the text to show instead. [any thread]

#include <string>

namespace pathwarden {

/// The resource library's text for `text`; `text` itself when the library has none or cannot
/// be made.
std::string LookUpDisplayText(const std::string& text);

} // namespace pathwarden
