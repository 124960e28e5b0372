#pragma once
// Typed reads and writes of registry values by key path, for code that does not need the
// handle-based calls of WinReg.h. Paths are below an open key or a predefined root
// ("Software\\Corvane\\Zolm\\Core"); "" names the key itself and the default value.
//
// Thread: any thread. Failures give std::nullopt or an ERROR_* code; LastError() holds the
// message of the last failure on the calling thread.

#include "platform/registry/WinReg.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

/// A REG_SZ or REG_EXPAND_SZ value as text (up to its first zero), else std::nullopt.
std::optional<std::string> ReadString(HKEY key, std::string_view path, std::string_view name);

/// A REG_DWORD value, else std::nullopt.
std::optional<DWORD> ReadDword(HKEY key, std::string_view path, std::string_view name);

/// A REG_QWORD value, else std::nullopt.
std::optional<ULONGLONG> ReadQword(HKEY key, std::string_view path, std::string_view name);

/// The bytes of a REG_BINARY value, else std::nullopt.
std::optional<std::vector<BYTE>> ReadBinary(HKEY key, std::string_view path,
                                            std::string_view name);

/// The strings of a REG_MULTI_SZ value, else std::nullopt.
std::optional<std::vector<std::string>> ReadMultiString(HKEY key, std::string_view path,
                                                        std::string_view name);

/// Writes `value` with its terminating zero as `type` (REG_SZ or REG_EXPAND_SZ), creating the
/// key when missing. Returns ERROR_SUCCESS or the failure.
LONG WriteString(HKEY key, std::string_view path, std::string_view name, std::string_view value,
                 DWORD type = REG_SZ);

/// Writes a REG_DWORD, creating the key when missing.
LONG WriteDword(HKEY key, std::string_view path, std::string_view name, DWORD value);

/// Writes a REG_QWORD, creating the key when missing.
LONG WriteQword(HKEY key, std::string_view path, std::string_view name, ULONGLONG value);

/// Writes `bytes` as `type` (REG_BINARY unless given), creating the key when missing.
LONG WriteBinary(HKEY key, std::string_view path, std::string_view name,
                 const std::vector<BYTE>& bytes, DWORD type = REG_BINARY);

/// Writes a REG_MULTI_SZ (each string with its zero, then one more), creating the key.
LONG WriteMultiString(HKEY key, std::string_view path, std::string_view name,
                      const std::vector<std::string>& values);

/// True when the key exists.
bool KeyExists(HKEY key, std::string_view path);

/// The names of the subkeys of the key (sorted), empty when it is missing.
std::vector<std::string> SubkeyNames(HKEY key, std::string_view path);

/// The names of the values of the key (creation order), empty when it is missing.
std::vector<std::string> ValueNames(HKEY key, std::string_view path);

/// Deletes a value; ERROR_FILE_NOT_FOUND when there is none.
LONG DeleteValue(HKEY key, std::string_view path, std::string_view name);

/// Deletes a key with everything below it; ERROR_FILE_NOT_FOUND when there is none.
LONG DeleteTree(HKEY key, std::string_view path);

/// The message of the last failed registry call on this thread (for a broken store file:
/// the file, the line and what is wrong).
std::string LastError();

/// Forgets the in-memory store so that the next call reads ZOLM_HOME again and reloads the
/// files; for tests that point ZOLM_HOME at a new folder. Open handles stay valid.
void ResetStore();

}  // namespace registry
