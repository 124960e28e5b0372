#pragma once
// Text helpers of the package library. Texts are UTF-16 so that ordered maps, hash buckets and
// stored bytes follow the 16-bit code units. Case folding and the letter-or-digit test use a
// UTF-8 locale object of the library's own, never the process locale. [any thread]

#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace library {

/// UTF-16 of UTF-8 text and back (malformed input becomes U+FFFD).
std::u16string Utf16(std::string_view utf8);
std::string Utf8(std::u16string_view text);

/// The text of a BSTR (a null BSTR is empty) and a new BSTR of a text (the caller frees it;
/// throws std::bad_alloc when none can be made).
std::u16string FromBstr(BSTR text);
BSTR ToBstr(std::u16string_view text);

/// The text of a BSTR up to its first null character.
std::u16string FromBstrUpToNull(BSTR text);
/// A new BSTR of the text in *out: S_OK, or E_OUTOFMEMORY with *out untouched.
HRESULT HandOutText(std::u16string_view text, BSTR* out);
/// The text with every unit lower-cased by the library's locale (surrogates unchanged).
std::u16string ToLower(std::u16string_view text);
/// ToLower of `text` into `lowered` (its content replaced, its storage kept for the next
/// text), viewed; for a loop over many words that makes no string per word.
std::u16string_view LowerInto(std::u16string_view text, std::u16string& lowered);

/// The four units of `text` from `first` on, the first in the highest bits, missing ones as
/// zero: of two texts whose units before `first` agree, the one with the smaller key sorts
/// first, and equal keys leave the order to the units after them.
std::uint64_t LeadingUnitsKey(std::u16string_view text, std::size_t first = 0);

/// Whether the unit is a letter or a digit by the library's locale.
bool IsLetterOrDigit(char16_t unit);

/// Whether the unit is a letter by the library's locale.
bool IsLetter(char16_t unit);
/// True when every unit is a letter or a digit; true for the empty text.
bool IsAllAlphanumeric(std::u16string_view text);

/// The title to show for a place: the page title when the package title is empty or inside
/// it; else the package title when the page title is empty or inside the package title; else
/// "page title - package title". Containment is case-sensitive.
std::u16string CombineTitles(std::u16string_view pageTitle, std::u16string_view packageTitle);

} // namespace library
