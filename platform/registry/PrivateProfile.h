#pragma once
// The private ini file calls in their Win32 shape, over IniFile. A file name that is not an
// absolute path names a file in ZolmHome(). Each call reads the file afresh; a write locks the
// file, re-reads it, changes the lines it must and replaces the file (temporary file, fsync,
// rename), so other lines and other writers' changes are kept.
//
// Thread: any thread.

#include "platform/com/WinTypes.h"

#include <string>

/// Copies the value of `key` in `section` of `fileName` (or `defaultValue`, nullptr: "") into
/// `returned`, a buffer of `size` characters, cut to fit with its terminating zero; returns
/// the number of characters copied without the zero. With `key` nullptr copies the section's
/// keys, with `section` nullptr the section names, each ending in a zero and the list in one
/// more; a list cut short returns `size` - 2.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                              char* returned, DWORD size, const char* fileName);

/// The value of `key` in `section` of `fileName` as a number (decimal, or hex after "0x",
/// optionally signed; digits up to the first other character), `defaultValue` when the key
/// is missing and 0 when the value has no digits.
UINT GetPrivateProfileInt(const char* section, const char* key, INT defaultValue,
                          const char* fileName);

/// Sets `key` in `section` of `fileName` to `value`, creating the file and section when
/// missing. `value` nullptr deletes the key, `key` nullptr deletes the section. FALSE when a
/// name or value cannot be stored (line breaks, see IniFile::Set) or the file could not be
/// written (the old file is then unchanged).
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);

namespace registry {

/// The path that `fileName` stands for: itself when absolute, else inside ZolmHome().
std::string IniPath(const char* fileName);

}  // namespace registry
