#pragma once
// The system exclusive templates of the tone generator: one category per block name of the
// parameter address map with a template per parameter, then the universal realtime and
// non-realtime messages. A template is the message without its F0, each byte as two
// upper-case digits and a blank, "@" before each digit a user may change, ending in "F7".

#include "devicedb/SysexTemplates.h"

#include <cstdint>
#include <string>

namespace devicedb {

/// The categories with their templates (the children of the tree's root).
TemplateNode ListSysexTemplates();

/// The byte text of a value with its range: the value as "%02X "; both digits marked when
/// the range's high digits differ, else the low digit when the low digits differ.
std::string TemplateByteText(std::uint8_t first, std::uint8_t last, std::uint8_t value);

} // namespace devicedb
