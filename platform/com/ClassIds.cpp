/*
 * Converts ids between binary and text, and looks up ProgIDs in the class store. Wide input is
 * narrowed to UTF-8 for parsing or lookup, and results are widened again. Output ids and string
 * pointers are cleared before the work starts, so a failed conversion leaves GUID_NULL or nullptr.
 */
#include "platform/com/ClassIds.h"

#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/com/internal/ClassStore.h"


namespace {

/// A task-memory copy of `text`, terminated.
HRESULT TaskString(const std::wstring& text, LPOLESTR* out) {
  *out = com::TaskMemString(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

} // namespace

int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity) {
  const std::string narrow = com::GuidToString(guid);
  // The text has 38 characters, so a capacity of 38 returns 0 with the buffer untouched and 39 is
  // enough.
  if (!text || capacity < static_cast<int>(narrow.size()) + 1) return 0;
  for (std::size_t i = 0; i < narrow.size(); ++i) text[i] = static_cast<OLECHAR>(narrow[i]);
  text[narrow.size()] = 0;
  return static_cast<int>(narrow.size()) + 1;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  return TaskString(com::FromUtf8(com::GuidToString(clsid)), text);
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid) {
  if (!iid) return E_INVALIDARG;
  *iid = GUID_NULL;
  if (!text) return CO_E_IIDSTRING;
  const std::optional<GUID> parsed = com::ParseGuid(com::ToUtf8(text));
  if (!parsed) return CO_E_IIDSTRING;
  *iid = *parsed;
  return S_OK;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (!clsid) return E_INVALIDARG;
  *clsid = GUID_NULL;
  if (!text) return CO_E_CLASSSTRING;
  // The first character decides: text starting with a brace must parse as an id and is never tried
  // as a ProgID.
  if (text[0] == L'{') {
    const std::optional<GUID> parsed = com::ParseGuid(com::ToUtf8(text));
    if (!parsed) return CO_E_CLASSSTRING;
    *clsid = *parsed;
    return S_OK;
  }
  // An empty string also gets here, since its first character is the terminator.
  return CLSIDFromProgID(text, clsid);
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  *clsid = GUID_NULL;
  const std::optional<CLSID> found = com::internal::ClassOfProgId(com::ToUtf8(progId));
  if (!found) return CO_E_CLASSSTRING;
  *clsid = *found;
  return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (!progId) return E_POINTER;
  *progId = nullptr;
  const std::optional<std::string> found = com::internal::ProgIdOfClass(clsid);
  if (!found) return REGDB_E_CLASSNOTREG;
  return TaskString(com::FromUtf8(*found), progId);
}
