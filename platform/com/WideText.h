#pragma once
// Conversions between the wide text of the component interfaces (OLECHAR, one UTF-32 code
// point per wchar_t on Linux), UTF-8 (registry store, file names) and UTF-16 (stored streams
// whose text was written as 16-bit units).

#include "platform/com/WinTypes.h"

#include <string>
#include <string_view>

namespace com {

/// UTF-8 of wide text. Code points that are not valid (surrogates, above U+10FFFF) become
/// U+FFFD. [any thread]
std::string ToUtf8(std::wstring_view text);

/// Wide text of UTF-8; malformed sequences become U+FFFD, one per bad byte. [any thread]
std::wstring FromUtf8(std::string_view text);

/// UTF-16 units of wide text (code points above U+FFFF as surrogate pairs). [any thread]
std::u16string ToUtf16(std::wstring_view text);

/// Wide text of UTF-16 units; a lone surrogate becomes U+FFFD. [any thread]
std::wstring FromUtf16(std::u16string_view text);

} // namespace com
