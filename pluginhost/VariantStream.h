#pragma once
// The stream form of one VARIANT, as project parameters are stored:
//   uint16 vt, then by type:
//   - VT_I1, VT_UI1: 1 byte; VT_I2, VT_UI2, VT_BOOL: 2; VT_I4, VT_UI4, VT_INT, VT_UINT, VT_R4,
//     VT_ERROR: 4; VT_R8, VT_CY, VT_DATE: 8 (little-endian);
//   - VT_UNKNOWN, VT_DISPATCH: the object's class id and its own IPersistStream data (a null
//     object: a null class id);
//   - VT_ARRAY | base: uint32 n, then n bytes of packed elements (base of 1, 2, 4 or 8 bytes);
//   - every other type (VT_I8 and VT_UI8 included): uint32 n, then n bytes of UTF-16 text with its 2-byte terminator
//     (n = 0 for a null string); a value that is not text is converted to text on writing and
//     back to its type on reading.
//
// Reading checks every count and length against the stream. Objects are created again only
// for the classes on the recreatable list (empty unless the program adds some); any other class
// loads as a null object, and nothing of its data is read.

#include "platform/com/Stream.h"
#include "platform/com/Variant.h"

#include <span>

namespace pluginhost {

/// Writes `value` at the stream's position. A failure (a type without a stream form, an
/// object without IPersistStream, an empty array) may leave vt written. [UI thread]
HRESULT WriteVariantToStream(IStream* stream, const VARIANT& value);

/// Reads one value from the start of `stream` into `value` (cleared first). On failure `value`
/// is VT_EMPTY. [UI thread]
HRESULT ReadVariantFromStream(IStream* stream, VARIANT& value);

/// Replaces the classes whose objects are created again when read (the list is copied).
/// [UI thread, start-up]
void SetRecreatableClasses(std::span<const CLSID> classes);

} // namespace pluginhost
