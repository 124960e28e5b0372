#pragma once
// The two registry value functions of the lesson settings.

#include "platform/registry/WinReg.h"

namespace lesson {

/// Reads the 4 bytes of value `name` of `key` below `root` into `value`; FALSE for a null
/// argument or when opening, reading or closing fails. [any thread]
BOOL ReadRegistryDword(HKEY root, const char* key, const char* name, DWORD* value);

/// Writes `value` as a REG_DWORD, creating the key; FALSE when any step fails. [any thread]
BOOL WriteRegistryDword(HKEY root, const char* key, const char* name, DWORD value);

} // namespace lesson
