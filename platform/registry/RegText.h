#pragma once
// The text form of one registry root: the export syntax with the header line
// "Windows Registry Editor Version 5.00", one [ROOT\path] section per key and one line per
// value ("name"="text", @= for the default value, dword:0000002a, hex:01,02 and hex(N):...
// for every other type). The file is bytes, not UTF-16: hex(2) and hex(7) hold the stored
// narrow bytes with their terminating zeros.

#include "platform/registry/KeyNode.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace registry {

/// Where and why a text could not be read.
struct RegTextError {
  std::size_t line = 0;  ///< 1-based line of the fault
  std::string message;   ///< what was expected there
};

/// Reads `text` whose sections must all lie under `rootName` ("HKEY_LOCAL_MACHINE") into
/// `*root` (replaced only when the whole text is valid). On failure returns false and fills
/// `*error`; lines beginning with ';' are comments; deletion entries are refused.
/// [any thread]
bool ParseRegText(std::string_view text, std::string_view rootName, KeyNode* root,
                  RegTextError* error);

/// Writes the tree below `root` as text under `rootName`: every key as a section in sorted
/// order (the root itself only when it has values), values in their order, LF line ends.
/// REG_SZ data that is not exactly one line of text and its terminating zero, and REG_DWORD
/// data that is not 4 bytes, are written as hex(1) and hex(4), so every value reads back
/// byte-identical. [any thread]
std::string WriteRegText(const KeyNode& root, std::string_view rootName);

}  // namespace registry
