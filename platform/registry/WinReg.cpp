/*
 * Maps Win32-shaped registry calls onto the process-wide Store. A typical call checks its pointers
 * and reserved arguments, has detail::Resolve turn the handle into a key path and its access
 * rights, runs one Store operation, and copies the outcome into the caller's buffers. Calls that
 * act on a handle's own key go through KeyWithAccess, while those that take a subkey path call
 * Resolve directly. Apart from RegCloseKey, the calls run their body inside Border, which turns a
 * failed allocation into ERROR_OUTOFMEMORY.
 */
#include "platform/registry/WinReg.h"

#include "platform/registry/Names.h"
#include "platform/registry/Store.h"
#include "platform/registry/internal/Handles.h"

#include <cstring>
#include <limits>
#include <new>

using registry::DeleteMode;
using registry::KeyPath;
using registry::Store;
using registry::Value;
namespace detail = registry::detail;

namespace {

// Runs one call; no exception leaves the registry interface.
template <typename Body>
LONG Border(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return ERROR_OUTOFMEMORY;
  }
}

// The Win32 rules for a data buffer: a size query with `data` nullptr, ERROR_MORE_DATA
// (with the needed size) when the buffer is too small.
LONG CopyData(const std::vector<BYTE>& bytes, BYTE* data, DWORD* cbData) {
  // Without a size pointer there is no way to bound a copy, so this passes only when no data is
  // wanted either.
  if (cbData == nullptr) {
    return data == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
  }
  // Checked before the cast below, which would otherwise cut a larger size down to its low bits.
  if (bytes.size() > std::numeric_limits<DWORD>::max()) {
    return ERROR_INVALID_DATA;
  }
  auto size = static_cast<DWORD>(bytes.size());
  // For 4 stored bytes and a buffer of 2, `*cbData` becomes 4 and nothing is copied, so the caller
  // can retry with a buffer of 4.
  if (data != nullptr && *cbData < size) {
    *cbData = size;
    return ERROR_MORE_DATA;
  }
  // An empty vector may return a null data(), which memcpy must not be given even for zero bytes.
  if (data != nullptr && size > 0) {
    std::memcpy(data, bytes.data(), size);
  }
  *cbData = size;
  return ERROR_SUCCESS;
}

// A value's type into `*type` (optional) and its data by the rules of CopyData.
LONG CopyValue(const Value& value, DWORD* type, BYTE* data, DWORD* cbData) {
  // Written before the size check, so the caller learns the type even when the data ends in
  // ERROR_MORE_DATA.
  if (type != nullptr) {
    *type = value.type;
  }
  return CopyData(value.data, data, cbData);
}

// Copies `text` with its terminating zero into a buffer of `*cch` characters; `*cch`
// receives the length without the zero.
LONG CopyName(const std::string& text, char* buffer, DWORD* cch) {
  // The name "Trace" needs `*cch` to be at least 6 and leaves 5 in it. When the name does not fit,
  // `*cch` keeps its old value, unlike the size in CopyData.
  if (text.size() + 1 > *cch) {
    return ERROR_MORE_DATA;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *cch = static_cast<DWORD>(text.size());
  return ERROR_SUCCESS;
}

// The key of the handle `key` when it was opened with the access `needed`.
LONG KeyWithAccess(HKEY key, REGSAM needed, KeyPath* path) {
  detail::ResolvedKey target = detail::Resolve(key, nullptr);
  if (target.code != ERROR_SUCCESS) {
    return target.code;
  }
  *path = std::move(target.base);
  // All bits of `needed` must be present, not just one of them. `*path` is already filled when
  // access is denied, so callers must look at the code before using it.
  return (target.access & needed) != needed ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}


// Building a std::string from a null pointer is undefined, so null is mapped to the empty name
// here.
std::string ValueName(const char* name) { return name == nullptr ? std::string() : name; }

}  // namespace

LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                    REGSAM samDesired, void* security, HKEY* result, DWORD* disposition) {
  return Border([&]() -> LONG {
    if (result == nullptr || reserved != 0 || options != REG_OPTION_NON_VOLATILE) {
      return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    const detail::ResolvedKey target = detail::Resolve(key, subKey);
    if (target.code != ERROR_SUCCESS) {
      return target.code;
    }
    // Whether the key exists is known only after the store call, so the right is required for any
    // non-empty subkey path. An empty path names the handle's own key and skips the check.
    if (!target.sub.empty() && (target.access & KEY_CREATE_SUB_KEY) == 0) {
      return ERROR_ACCESS_DENIED;
    }
    bool created = false;
    // The handle is opened only after the store succeeds. On a store failure `*result` therefore
    // stays null and there is nothing to close.
    const LONG code = Store::Instance().CreateKey(target.base, target.sub, &created).code;
    if (code != ERROR_SUCCESS) {
      return code;
    }
    *result = detail::OpenHandle(target.Joined(), samDesired);
    if (disposition != nullptr) {
      *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return ERROR_SUCCESS;
  });
}

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM samDesired, HKEY* result) {
  return Border([&]() -> LONG {
    if (result == nullptr) {
      return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    const detail::ResolvedKey target = detail::Resolve(key, subKey);
    LONG code = target.code;
    if (code == ERROR_SUCCESS) {
      // Runs only when the handle and path resolved, since the other fields of `target` have no
      // meaning after a failure.
      code = Store::Instance().OpenKey(target.base, target.sub).code;
    }
    if (code == ERROR_SUCCESS) {
      *result = detail::OpenHandle(target.Joined(), samDesired);
    }
    return code;
  });
}

LONG RegCloseKey(HKEY key) {
  return detail::CloseHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* cbData) {
  return Border([&]() -> LONG {
    // A buffer without its size is refused before the store is asked. Both being null is allowed
    // and reads just the type, or tests that the value exists.
    if (reserved != nullptr || (data != nullptr && cbData == nullptr)) {
      return ERROR_INVALID_PARAMETER;
    }
    KeyPath path;
    LONG code = KeyWithAccess(key, KEY_QUERY_VALUE, &path);
    if (code != ERROR_SUCCESS) {
      return code;
    }
    Value value;
    code = Store::Instance().QueryValue(path, ValueName(valueName), &value).code;
    if (code != ERROR_SUCCESS) {
      return code;
    }
    return CopyValue(value, type, data, cbData);
  });
}

LONG RegSetValueEx(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD cbData) {
  return Border([&]() -> LONG {
    std::string name = ValueName(valueName);
    // Null data is accepted only with a zero length, which stores an empty value.
    if (reserved != 0 || (data == nullptr && cbData != 0) || !registry::IsValidValueName(name)) {
      return ERROR_INVALID_PARAMETER;
    }
    KeyPath path;
    LONG code = KeyWithAccess(key, KEY_SET_VALUE, &path);
    if (code != ERROR_SUCCESS) {
      return code;
    }
    // With null data the length is 0, so the range is empty and nothing is dereferenced.
    std::vector<BYTE> bytes(data, data + cbData);
    return Store::Instance().SetValue(path, name, type, std::move(bytes)).code;
  });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* cchName, DWORD* reserved,
                  char* keyClass, DWORD* cchClass, void* lastWriteTime) {
  return Border([&]() -> LONG {
    if (name == nullptr || cchName == nullptr || reserved != nullptr) {
      return ERROR_INVALID_PARAMETER;
    }
    KeyPath path;
    LONG code = KeyWithAccess(key, KEY_ENUMERATE_SUB_KEYS, &path);
    if (code != ERROR_SUCCESS) {
      return code;
    }
    std::string subkey;
    // The index is passed on for each call and no position is kept between calls, so adding or
    // deleting subkeys during an enumeration can shift what an index names.
    code = Store::Instance().SubkeyName(path, index, &subkey).code;
    if (code != ERROR_SUCCESS) {
      return code;
    }
    code = CopyName(subkey, name, cchName);
    // The optional outputs are filled only once the name has been copied. The class buffer needs
    // at least one character to hold its terminating zero.
    if (code == ERROR_SUCCESS && keyClass != nullptr && cchClass != nullptr && *cchClass > 0) {
      keyClass[0] = '\0';
      *cchClass = 0;
    }
    if (code == ERROR_SUCCESS && lastWriteTime != nullptr) {
      // A FILETIME is two DWORDs, so 8 bytes are cleared through the untyped pointer.
      std::memset(lastWriteTime, 0, 2 * sizeof(DWORD));
    }
    return code;
  });
}

LONG RegEnumValue(HKEY key, DWORD index, char* valueName, DWORD* cchValueName, DWORD* reserved,
                  DWORD* type, BYTE* data, DWORD* cbData) {
  return Border([&]() -> LONG {
    if (valueName == nullptr || cchValueName == nullptr || reserved != nullptr ||
        (data != nullptr && cbData == nullptr)) {
      return ERROR_INVALID_PARAMETER;
    }
    KeyPath path;
    LONG code = KeyWithAccess(key, KEY_QUERY_VALUE, &path);
    if (code != ERROR_SUCCESS) {
      return code;
    }
    Value value;
    code = Store::Instance().ValueAt(path, index, &value).code;
    if (code != ERROR_SUCCESS) {
      return code;
    }
    // The name is copied first: if it does not fit, the call returns with type, data and `*cbData`
    // untouched. If only the data is too large, the name has already been delivered.
    code = CopyName(value.name, valueName, cchValueName);
    if (code != ERROR_SUCCESS) {
      return code;
    }
    return CopyValue(value, type, data, cbData);
  });
}

LONG RegDeleteKey(HKEY key, const char* subKey) {
  return Border([&]() -> LONG {
    // Null is refused here, whereas "" passes and resolves to an empty `sub`, which names the
    // handle's own key.
    if (subKey == nullptr) {
      return ERROR_INVALID_PARAMETER;
    }
    const detail::ResolvedKey target = detail::Resolve(key, subKey);
    return target.code != ERROR_SUCCESS
               ? target.code
               : Store::Instance().DeleteKey(target.base, target.sub, DeleteMode::Leaf).code;
  });
}

LONG RegDeleteTree(HKEY key, const char* subKey) {
  return Border([&]() -> LONG {
    const detail::ResolvedKey target = detail::Resolve(key, subKey);
    if (target.code != ERROR_SUCCESS) {
      return target.code;
    }
    // Null and "" both resolve to an empty `sub`, so the pointer itself must be tested: only null
    // selects Contents mode, and "" goes on to Tree mode.
    if (subKey == nullptr) {
      if ((target.access & KEY_SET_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
      }
      return Store::Instance().DeleteKey(target.base, {}, DeleteMode::Contents).code;
    }
    return Store::Instance().DeleteKey(target.base, target.sub, DeleteMode::Tree).code;
  });
}

LONG RegDeleteValue(HKEY key, const char* valueName) {
  return Border([&]() -> LONG {
    KeyPath path;
    LONG code = KeyWithAccess(key, KEY_SET_VALUE, &path);
    if (code != ERROR_SUCCESS) {
      return code;
    }
    return Store::Instance().DeleteValue(path, ValueName(valueName)).code;
  });
}
