#pragma once
// Three small readers of the registry for the plug-in host, the settings code and the main
// frame: a key's default value as text, a 32-bit number from a named value, and the names of a
// key's subkeys. Note the argument order: the root key comes first in the first two and last
// in the third.

#include "platform/registry/WinReg.h"

#include <string>
#include <vector>

namespace pluginhost {

/// Reads the default value of root\subkey into `text` (through a 260-byte buffer; the value's
/// type is not checked). False when the key cannot be opened or the value cannot be read, a
/// value longer than the buffer included; `text` is then unchanged. [any thread]
bool ReadRegistryString(HKEY root, const std::string& subkey, std::string& text);

/// Sets `number` to 0, then reads the value `valueName` of root\subkey: REG_DWORD gives its
/// four bytes least significant first, REG_DWORD_BIG_ENDIAN most significant first. Any other
/// type or a failure gives false with 0. [any thread]
bool ReadRegistryDword(HKEY root, const std::string& subkey, const std::string& valueName,
                       DWORD& number);

/// Appends the name of every subkey of root\subkey (enumeration order) to `names`, which is
/// not cleared first. Names longer than 1023 characters are skipped. False when the key cannot
/// be opened; `names` is then unchanged. [any thread]
bool ReadRegistrySubkeys(const std::string& subkey, std::vector<std::string>& names, HKEY root);

} // namespace pluginhost
