#pragma once
// The registry calls in their Win32 shape, over the store of platform/registry. Names are
// narrow strings (UTF-8 or legacy bytes), compared without regard to ASCII case and kept in
// the case they were created with; "" or nullptr names the default value.
//
// Thread: every call may be made from any thread; the store serialises them with one mutex.
// Every call returns an ERROR_* code; on ERROR_BADDB (a broken store file) and on file errors
// registry::LastError() (platform/registry/Registry.h) holds a message to log.

#include "platform/com/WinTypes.h"

/// An open key; opaque to callers. Closed with RegCloseKey (predefined handles need no close).
using HKEY = struct RegKey*;
using REGSAM = DWORD;

namespace registry::detail {
extern RegKey classesRootKey;
extern RegKey currentUserKey;
extern RegKey localMachineKey;
}  // namespace registry::detail

/// Merged view of "Software\Classes" under the user and the machine (the user's key wins).
inline HKEY const HKEY_CLASSES_ROOT = &registry::detail::classesRootKey;
/// The current user's settings, persisted in user.reg.
inline HKEY const HKEY_CURRENT_USER = &registry::detail::currentUserKey;
/// The machine's settings, persisted in machine.reg.
inline HKEY const HKEY_LOCAL_MACHINE = &registry::detail::localMachineKey;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_DATA = 13;
inline constexpr LONG ERROR_OUTOFMEMORY = 14;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
/// The store file of a root is broken; nothing was read from or written to it.
inline constexpr LONG ERROR_BADDB = 1009;
/// The store file could not be read.
inline constexpr LONG ERROR_CANTREAD = 1012;
/// The store file could not be written; the old file is unchanged.
inline constexpr LONG ERROR_CANTWRITE = 1013;
/// The key behind an open handle was deleted (by this or another process).
inline constexpr LONG ERROR_KEY_DELETED = 1018;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
/// Four bytes, most significant first.
inline constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

/// Opens `subKey` below `key`, creating it and every missing key on the way.
/// `subKey` nullptr or "" opens `key` again. `options` must be REG_OPTION_NON_VOLATILE;
/// `keyClass` and `security` are ignored. `disposition` (optional) receives
/// REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. Needs KEY_CREATE_SUB_KEY on `key` when a
/// key is created. Fails with ERROR_INVALID_PARAMETER for an empty path component, a key
/// name over 255 bytes or one with control characters.
LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                    REGSAM samDesired, void* security, HKEY* result, DWORD* disposition);

/// Opens the existing key `subKey` below `key` (nullptr or "": `key` again) with the access
/// `samDesired`. ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM samDesired, HKEY* result);

/// Closes a handle from RegCreateKeyEx or RegOpenKeyEx; the predefined handles are accepted and
/// stay usable. ERROR_INVALID_HANDLE for a handle that is not open.
LONG RegCloseKey(HKEY key);

/// Reads the value `valueName` of `key`. `type` (optional) receives its type. With `data`
/// nullptr, `*cbData` receives the size in bytes; with a buffer of `*cbData` bytes that is too
/// small, `*cbData` receives the size and the result is ERROR_MORE_DATA. Sizes of REG_SZ data
/// include the terminating zero as it was stored. `reserved` must be nullptr.
LONG RegQueryValueEx(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* cbData);

/// Sets the value `valueName` of `key` to `cbData` bytes of `data`, stored exactly as given,
/// with type `type`. Needs KEY_SET_VALUE. A value name with a line break is refused.
LONG RegSetValueEx(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD cbData);

/// The name of subkey `index` of `key`, subkeys sorted by their upper-case names.
/// `*cchName` gives the buffer size in characters with the terminating zero and receives the
/// length without it; ERROR_MORE_DATA when it does not fit, ERROR_NO_MORE_ITEMS past the end.
/// Keys have no class: `keyClass` receives "" and `*cchClass` 0. `lastWriteTime` (a FILETIME,
/// optional) is zeroed: write times are not kept. Needs KEY_ENUMERATE_SUB_KEYS.
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* reserved,
                  char* keyClass, DWORD* cchClass, void* lastWriteTime);

/// Name, type and data of value `index` of `key`, values in creation order. `*cchValueName`
/// as for RegEnumKeyEx; `type`, `data` and `cbData` as for RegQueryValueEx.
/// Needs KEY_QUERY_VALUE.
LONG RegEnumValue(HKEY key, DWORD index, char* valueName, DWORD* cchValueName, DWORD* reserved,
                  DWORD* type, BYTE* data, DWORD* cbData);

/// Deletes the key `subKey` ("" : `key` itself), which must have no subkeys
/// (ERROR_ACCESS_DENIED otherwise). Below HKEY_CLASSES_ROOT the key goes from both views.
LONG RegDeleteKey(HKEY key, const char* subKey);

/// Deletes `subKey` with all its subkeys and values; with `subKey` nullptr deletes the
/// subkeys and values of `key` and keeps `key`.
LONG RegDeleteTree(HKEY key, const char* subKey);

/// Deletes the value `valueName` of `key`. Needs KEY_SET_VALUE.
LONG RegDeleteValue(HKEY key, const char* valueName);
