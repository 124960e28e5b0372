#pragma once
// BSTR: a wide string with its byte length stored in the 4 bytes before the first character
// and a terminating 0 after the last; it may hold embedded zeros. The block is task memory
// (CoTaskMemAlloc), freed with SysFreeString in any module. A null BSTR is the empty string.

#include "platform/com/WinTypes.h"

using BSTR = OLECHAR*;

/// A copy of the zero-terminated `text`; nullptr for a null `text` or when out of memory.
/// [any thread]
BSTR SysAllocString(const OLECHAR* text);

/// A string of `length` characters copied from `text` (zeros when `text` is null) and
/// terminated; nullptr when out of memory or `length` is too large. [any thread]
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);

/// Frees a string from SysAllocString(Len); nullptr is ignored. [any thread]
void SysFreeString(BSTR text);

/// Characters of the string (embedded zeros included), 0 for nullptr. [any thread]
UINT SysStringLen(BSTR text);

/// Bytes of the string without the terminator (characters × sizeof(OLECHAR)), 0 for nullptr.
/// [any thread]
UINT SysStringByteLen(BSTR text);
