#pragma once
// Typed reads of the plug-in's registry values as its settings code uses them: a value of
// another type counts as missing, and a string longer than the 260-byte buffer it is read
// into (its terminating zero included) counts as missing rather than being cut. [any thread]

#include "platform/registry/WinReg.h"

#include <string>
#include <string_view>

namespace lyrics {

/// The REG_SZ value, or "" when the key or value is missing, of another type or too long.
std::string ReadRegString(HKEY root, std::string_view path, std::string_view name);

/// The REG_DWORD value, or `fallback`.
DWORD ReadRegDword(HKEY root, std::string_view path, std::string_view name, DWORD fallback);

} // namespace lyrics
