#pragma once
// Class and interface ids as text, and the translation between class ids and ProgIDs that the
// registry store holds (HKEY_CLASSES_ROOT "<ProgID>\CLSID" and "CLSID\{...}\ProgID").

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

/// Writes "{8-4-4-4-12}" and its terminator to `text` (at least 39 characters); returns the
/// characters written with the terminator, 0 when `text` is null or too small. [any thread]
int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity);

/// The registry form of `clsid` in task memory (free with CoTaskMemFree). E_POINTER for a null
/// `text`, E_OUTOFMEMORY. [any thread]
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);

/// Reads "{8-4-4-4-12}" (either case) into *iid; CO_E_IIDSTRING for other text (*iid is then
/// GUID_NULL). [any thread]
HRESULT IIDFromString(LPCOLESTR text, IID* iid);

/// The class id of "{8-4-4-4-12}", or of a ProgID as CLSIDFromProgID; CO_E_CLASSSTRING when
/// the text is neither. [any thread]
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);

/// The class id registered for `progId`. CO_E_CLASSSTRING when the ProgID is not registered,
/// is empty or contains a backslash, or its CLSID value is not a class id; E_INVALIDARG for
/// null arguments. [any thread]
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);

/// The ProgID registered for `clsid`, in task memory (free with CoTaskMemFree).
/// REGDB_E_CLASSNOTREG when the class has none; E_POINTER for a null `progId`. [any thread]
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
