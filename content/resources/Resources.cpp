/*
 * Answers the library's calls by turning a name into an id and a kind through the instance's map,
 * then fetching bytes or a string by that id. Out pointers are checked before the work inside
 * com::CallAtBorder begins. Lookups hold the lock because the first one fills the map; resource
 * bytes are copied or decoded after it is released. The module path needs neither map nor lock.
 */
#include "content/resources/Resources.h"

#include "platform/com/Border.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/sys/ModulePath.h"

#include <cstring>

namespace resources {
namespace {

/// The string-table identifier that "Yes" names.
constexpr std::uint16_t kYesStringId = 101;
/// Strings are loaded into a buffer of this many wide characters, terminator included.
constexpr std::size_t kStringBuffer = 512;

std::u16string Name(BSTR text) {
  // A null BSTR has length 0 and becomes the empty name; the length comes from the BSTR, so
  // embedded NULs count as part of the name.
  return com::ToUtf16(std::wstring_view(text ? text : L"", SysStringLen(text)));
}

BSTR MakeBstr(std::u16string_view text) {
  const std::wstring wide = com::FromUtf16(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

} // namespace

void Resources::BuildResourceTable() {
  for (const NamedResource& resource : EmbeddedResources()) {
    m_table[resource.name] = {resource.id, resource.kind};
  }
  // Entered last, so it would replace an embedded resource of the same name. It also guarantees
  // that a finished table is never empty, which is what Find tests to decide whether to build.
  m_table[u"Yes"] = {kYesStringId, ResourceKind::String};
}

const ResourceEntry* Resources::Find(BSTR name) {
  if (m_table.empty()) {
    BuildResourceTable();
  }
  const auto found = m_table.find(Name(name));
  return found == m_table.end() ? nullptr : &found->second;
}

HRESULT Resources::ResourceExists(BSTR szFilename, LONG* pBool) {
  if (pBool == nullptr) {
    return E_POINTER;
  }
  return com::CallAtBorder([&] {
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    *pBool = Find(szFilename) != nullptr ? 1 : 0;
    return S_OK;
  });
}

// A known name of another kind succeeds with 0, while an unknown one fails and leaves *result
// untouched. For example, IsHTML on "Yes" writes 0 and returns S_OK, since its kind is String.
HRESULT Resources::IsKind(BSTR name, ResourceKind kind, LONG* result) {
  if (result == nullptr) {
    return E_POINTER;
  }
  return com::CallAtBorder([&] {
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    const ResourceEntry* entry = Find(name);
    if (entry == nullptr) {
      return E_FAIL;
    }
    *result = entry->kind == kind ? 1 : 0;
    return S_OK;
  });
}

HRESULT Resources::IsBinary(BSTR szFilename, LONG* pbIsBinary) {
  return IsKind(szFilename, ResourceKind::Binary, pbIsBinary);
}

HRESULT Resources::IsHTML(BSTR szFilename, LONG* pbIsHTML) {
  return IsKind(szFilename, ResourceKind::Html, pbIsHTML);
}

HRESULT Resources::IsText(BSTR szFilename, LONG* pbIsText) {
  return IsKind(szFilename, ResourceKind::Text, pbIsText);
}

HRESULT Resources::GetRawResourceByName(BSTR szFilename, BYTE** lpBuffer, ULONG* pTotalBytes) {
  if (lpBuffer == nullptr || pTotalBytes == nullptr) {
    return E_POINTER;
  }
  return com::CallAtBorder([&] {
    std::span<const std::uint8_t> bytes;
    {
      const std::lock_guard<std::recursive_mutex> lock(m_lock);
      const ResourceEntry* entry = Find(szFilename);
      // A String entry's id belongs to the string table, so looking it up among the embedded
      // resources could hit an unrelated one.
      if (entry == nullptr || entry->kind == ResourceKind::String) {
        return E_FAIL;
      }
      bytes = FindResource(entry->id);
    }
    if (bytes.empty()) {
      return E_FAIL;
    }
    void* copy = CoTaskMemAlloc(bytes.size());
    // Both out values are written only after the copy is made, so a failure leaves them as they
    // were.
    if (copy == nullptr) {
      return E_FAIL;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    *lpBuffer = static_cast<BYTE*>(copy);
    *pTotalBytes = static_cast<ULONG>(bytes.size());
    return S_OK;
  });
}

HRESULT Resources::GetHTMLResourceByName(BSTR szFilename, LONG bRetainByteOrderMark, BSTR* bstrHTML) {
  if (bstrHTML == nullptr) {
    return E_POINTER;
  }
  // The caller's old string is released before the lookup, so *bstrHTML must be null or a valid
  // BSTR on entry, and szFilename must not be that same string, because it is read afterwards.
  SysFreeString(*bstrHTML);
  *bstrHTML = nullptr;
  return com::CallAtBorder([&] {
    std::span<const std::uint8_t> bytes;
    {
      const std::lock_guard<std::recursive_mutex> lock(m_lock);
      const ResourceEntry* entry = Find(szFilename);
      if (entry == nullptr || entry->kind == ResourceKind::String) {
        return E_FAIL;
      }
      bytes = FindResource(entry->id);
    }
    std::u16string text;
    // Units are read low byte first, and an odd last byte is dropped: 41 00 42 00 43 gives "AB",
    // as i = 4 fails the test 5 < 5.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
      if (unit == 0) {
        break;
      }
      text.push_back(unit);
    }
    // The mark is recognised in either byte order. A text that holds nothing else becomes empty
    // here and fails below, but is returned when the mark is retained.
    if (!text.empty() && (text.front() == 0xFEFF || text.front() == 0xFFFE) && bRetainByteOrderMark == 0) {
      text.erase(0, 1);
    }
    if (text.empty()) {
      return E_FAIL;
    }
    *bstrHTML = MakeBstr(text);
    return *bstrHTML != nullptr ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT Resources::GetTextResourceByName(BSTR szFilename, LONG bRetainByteOrderMark, BSTR* bstrText) {
  return GetHTMLResourceByName(szFilename, bRetainByteOrderMark, bstrText);
}

// Unlike GetHTMLResourceByName, this overwrites *strOut without freeing it, and leaves it
// untouched for an unknown name.
HRESULT Resources::GetStringResourceByName(BSTR strIn, BSTR* strOut) {
  if (strOut == nullptr) {
    return E_POINTER;
  }
  return com::CallAtBorder([&] {
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    const ResourceEntry* entry = Find(strIn);
    if (entry == nullptr) {
      return E_FAIL;
    }
    *strOut = nullptr;
    // A known name whose id has no string still succeeds, with null. Longer strings are cut to 511
    // characters, which leaves room for the terminator in the 512 counted.
    if (const auto text = LoadModuleString(entry->id)) {
      *strOut = MakeBstr(text->substr(0, kStringBuffer - 1));
    }
    return S_OK;
  });
}

HRESULT Resources::GetAssetshelfModulePath(BSTR* strOut) {
  if (strOut == nullptr) {
    return E_POINTER;
  }
  return com::CallAtBorder([&] {
    // The address of a function linked into this module identifies the module whose path is
    // wanted.
    const std::string path = sys::ModulePathOf(reinterpret_cast<const void*>(&EventMessageText));
    if (path.empty()) {
      return E_FAIL;
    }
    const std::wstring wide = com::FromUtf8(path);
    *strOut = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *strOut != nullptr ? S_OK : E_OUTOFMEMORY;
  });
}

} // namespace resources
