#include "platform/registry/Registry.h"

#include "platform/registry/Names.h"
#include "platform/registry/Store.h"
#include "platform/registry/internal/Handles.h"

#include <new>

namespace registry {
namespace {

// The key at `path` below `key`; false for a bad handle or path.
bool PathOf(HKEY key, std::string_view path, KeyPath* out) {
  const detail::ResolvedKey target = detail::Resolve(key, std::string(path).c_str());
  if (target.code != ERROR_SUCCESS) {
    return false;
  }
  *out = target.Joined();
  return true;
}

std::optional<Value> Read(HKEY key, std::string_view path, std::string_view name) {
  try {
    KeyPath at;
    Value value;
    if (!PathOf(key, path, &at) || !Store::Instance().QueryValue(at, name, &value)) {
      return std::nullopt;
    }
    return value;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

LONG Write(HKEY key, std::string_view path, std::string_view name, DWORD type,
           std::vector<BYTE> data) {
  try {
    const detail::ResolvedKey target = detail::Resolve(key, std::string(path).c_str());
    LONG code = target.code;
    if (code == ERROR_SUCCESS && !IsValidValueName(name)) {
      code = ERROR_INVALID_PARAMETER;
    }
    if (code != ERROR_SUCCESS) {
      return code;
    }
    bool created = false;
    Result result = Store::Instance().CreateKey(target.base, target.sub, &created);
    if (result) {
      result = Store::Instance().SetValue(target.Joined(), name, type, std::move(data));
    }
    return result.code;
  } catch (const std::bad_alloc&) {
    return ERROR_OUTOFMEMORY;
  }
}

template <typename Number>
std::optional<Number> ReadNumber(HKEY key, std::string_view path, std::string_view name,
                                 DWORD type) {
  auto value = Read(key, path, name);
  if (!value || value->type != type || value->data.size() != sizeof(Number)) {
    return std::nullopt;
  }
  Number n = 0;
  for (std::size_t i = sizeof(Number); i-- > 0;) {
    n = static_cast<Number>((n << 8) | value->data[i]);
  }
  return n;
}

template <typename Number>
std::vector<BYTE> LittleEndian(Number n) {
  std::vector<BYTE> bytes;
  for (std::size_t i = 0; i < sizeof(Number); ++i) {
    bytes.push_back(static_cast<BYTE>(n >> (8 * i)));
  }
  return bytes;
}

template <typename Each>
std::vector<std::string> Names(HKEY key, std::string_view path, Each each) {
  std::vector<std::string> names;
  try {
    KeyPath at;
    if (!PathOf(key, path, &at)) {
      return names;
    }
    std::string name;
    for (std::size_t i = 0; each(at, i, &name); ++i) {
      names.push_back(name);
    }
  } catch (const std::bad_alloc&) {
    names.clear();
  }
  return names;
}

}  // namespace

std::optional<std::string> ReadString(HKEY key, std::string_view path, std::string_view name) {
  auto value = Read(key, path, name);
  if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  std::string text(value->data.begin(), value->data.end());
  return text.substr(0, text.find('\0'));
}

std::optional<DWORD> ReadDword(HKEY key, std::string_view path, std::string_view name) {
  return ReadNumber<DWORD>(key, path, name, REG_DWORD);
}

std::optional<ULONGLONG> ReadQword(HKEY key, std::string_view path, std::string_view name) {
  return ReadNumber<ULONGLONG>(key, path, name, REG_QWORD);
}

std::optional<std::vector<BYTE>> ReadBinary(HKEY key, std::string_view path,
                                            std::string_view name) {
  auto value = Read(key, path, name);
  if (!value || value->type != REG_BINARY) {
    return std::nullopt;
  }
  return std::move(value->data);
}

std::optional<std::vector<std::string>> ReadMultiString(HKEY key, std::string_view path,
                                                        std::string_view name) {
  auto value = Read(key, path, name);
  if (!value || value->type != REG_MULTI_SZ) {
    return std::nullopt;
  }
  // Strings end at each zero; the empty string before the final zero ends the list.
  std::vector<std::string> strings;
  std::string current;
  for (BYTE b : value->data) {
    if (b != 0) {
      current.push_back(static_cast<char>(b));
    } else if (current.empty()) {
      break;
    } else {
      strings.push_back(std::move(current));
      current.clear();
    }
  }
  if (!current.empty()) {
    strings.push_back(std::move(current));
  }
  return strings;
}

LONG WriteString(HKEY key, std::string_view path, std::string_view name, std::string_view value,
                 DWORD type) {
  std::vector<BYTE> bytes(value.begin(), value.end());
  bytes.push_back(0);
  return Write(key, path, name, type, std::move(bytes));
}

LONG WriteDword(HKEY key, std::string_view path, std::string_view name, DWORD value) {
  return Write(key, path, name, REG_DWORD, LittleEndian(value));
}

LONG WriteQword(HKEY key, std::string_view path, std::string_view name, ULONGLONG value) {
  return Write(key, path, name, REG_QWORD, LittleEndian(value));
}

LONG WriteBinary(HKEY key, std::string_view path, std::string_view name,
                 const std::vector<BYTE>& bytes, DWORD type) {
  return Write(key, path, name, type, bytes);
}

LONG WriteMultiString(HKEY key, std::string_view path, std::string_view name,
                      const std::vector<std::string>& values) {
  std::vector<BYTE> bytes;
  for (const std::string& value : values) {
    bytes.insert(bytes.end(), value.begin(), value.end());
    bytes.push_back(0);
  }
  bytes.push_back(0);
  return Write(key, path, name, REG_MULTI_SZ, std::move(bytes));
}

bool KeyExists(HKEY key, std::string_view path) {
  KeyPath at;
  return PathOf(key, path, &at) && static_cast<bool>(Store::Instance().OpenKey(at, {}));
}

std::vector<std::string> SubkeyNames(HKEY key, std::string_view path) {
  return Names(key, path, [](const KeyPath& at, std::size_t i, std::string* name) {
    return static_cast<bool>(Store::Instance().SubkeyName(at, i, name));
  });
}

std::vector<std::string> ValueNames(HKEY key, std::string_view path) {
  return Names(key, path, [](const KeyPath& at, std::size_t i, std::string* name) {
    Value value;
    bool ok = static_cast<bool>(Store::Instance().ValueAt(at, i, &value));
    *name = value.name;
    return ok;
  });
}

LONG DeleteValue(HKEY key, std::string_view path, std::string_view name) {
  KeyPath at;
  if (!PathOf(key, path, &at)) {
    return ERROR_INVALID_PARAMETER;
  }
  LONG code = Store::Instance().DeleteValue(at, name).code;
  return code == ERROR_KEY_DELETED ? ERROR_FILE_NOT_FOUND : code;
}

LONG DeleteTree(HKEY key, std::string_view path) {
  const detail::ResolvedKey target = detail::Resolve(key, std::string(path).c_str());
  return target.code != ERROR_SUCCESS
             ? target.code
             : Store::Instance().DeleteKey(target.base, target.sub, DeleteMode::Tree).code;
}

std::string LastError() { return Store::LastError(); }

void ResetStore() { Store::Instance().Reset(); }

}  // namespace registry
