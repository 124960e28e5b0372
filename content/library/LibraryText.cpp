/*
 * Converts texts between UTF-8, UTF-16 and BSTR, folds their case, classifies their units and
 * builds sort keys and display titles. ASCII units are settled by plain comparisons, and the
 * others go to the locale that LibraryLocale picks once and shares. Folding and classification
 * look at one 16-bit unit at a time, so half of a surrogate pair is never a letter or digit and is
 * never changed.
 */
#include "content/library/LibraryText.h"

#include "content/catalog/BstrTexts.h"

#include "platform/com/Bstr.h"
#include "platform/com/WideText.h"

#include <algorithm>
#include <clocale>
#include <locale.h>
#include <new>
#include <wctype.h>

namespace library {

namespace {

/// The locale object of the library: the first UTF-8 locale the C library offers.
locale_t LibraryLocale() {
  // Made on the first call and kept for the life of the process, so later calls share the object
  // and no caller may free it. "C" is tried only after each UTF-8 name has failed.
  static const locale_t locale = [] {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      if (locale_t made = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr))) {
        return made;
      }
    }
    return newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return locale;
}

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Every UTF-8 locale and "C" agree on the ASCII letters and digits, which most texts are made
// of: those are told apart without asking the locale.
bool IsAscii(char16_t unit) { return unit < 0x80; }
bool IsAsciiUpper(char16_t unit) { return unit >= u'A' && unit <= u'Z'; }
bool IsAsciiLetter(char16_t unit) { return IsAsciiUpper(unit) || (unit >= u'a' && unit <= u'z'); }
bool IsAsciiDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

} // namespace

// Catalogue texts are mostly ASCII, whose units are the same in both forms: those are copied
// unit by unit instead of being converted through a wide string.
std::u16string Utf16(std::string_view utf8) {
  // The cast matters where char is signed: byte 0xC3 would be negative there and pass for ASCII
  // without it.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::u16string(utf8.begin(), utf8.end());
  }
  return com::ToUtf16(com::FromUtf8(utf8));
}

std::string Utf8(std::u16string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return IsAscii(unit); })) {
    return std::string(text.begin(), text.end());
  }
  return com::ToUtf8(com::FromUtf16(text));
}

std::u16string FromBstr(BSTR text) { return catalog::TextOfBstr(text); }

BSTR ToBstr(std::u16string_view text) { return catalog::BstrOfText(text); }

// A BSTR carries its length and may hold null characters, so "ab", null, "cd" gives "ab" here.
// Without a null, find returns npos and substr keeps the whole text.
std::u16string FromBstrUpToNull(BSTR text) {
  const std::u16string full = FromBstr(text);
  return full.substr(0, full.find(u'\0'));
}

HRESULT HandOutText(std::u16string_view text, BSTR* out) {
  const std::wstring wide = com::FromUtf16(text);
  BSTR made = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  if (made == nullptr) {
    return E_OUTOFMEMORY;
  }
  *out = made;
  return S_OK;
}

std::u16string ToLower(std::u16string_view text) {
  std::u16string lower;
  LowerInto(text, lower);
  return lower;
}

std::u16string_view LowerInto(std::u16string_view text, std::u16string& lowered) {
  lowered.assign(text);
  const locale_t locale = LibraryLocale();
  for (char16_t& unit : lowered) {
    if (IsAscii(unit)) {
      unit = IsAsciiUpper(unit) ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
    } else if (!IsSurrogate(unit)) {
      unit = static_cast<char16_t>(towlower_l(static_cast<wint_t>(unit), locale));
    }
  }
  return lowered;
}

std::uint64_t LeadingUnitsKey(std::u16string_view text, std::size_t first) {
  std::uint64_t key = 0;
  // Four units of 16 bits fill the key exactly. From 0, "ab" gives 0x0061006200000000 and "abc"
  // gives 0x0061006200630000, so the shorter text sorts first.
  for (std::size_t i = first; i < first + 4; ++i) {
    key = (key << 16) | (i < text.size() ? static_cast<std::uint64_t>(text[i]) : 0u);
  }
  return key;
}

bool IsLetterOrDigit(char16_t unit) {
  if (IsAscii(unit)) {
    return IsAsciiLetter(unit) || IsAsciiDigit(unit);
  }
  return !IsSurrogate(unit) && iswalnum_l(static_cast<wint_t>(unit), LibraryLocale()) != 0;
}

bool IsLetter(char16_t unit) {
  if (IsAscii(unit)) {
    return IsAsciiLetter(unit);
  }
  return !IsSurrogate(unit) && iswalpha_l(static_cast<wint_t>(unit), LibraryLocale()) != 0;
}

bool IsAllAlphanumeric(std::u16string_view text) {
  for (char16_t unit : text) {
    if (!IsLetterOrDigit(unit)) {
      return false;
    }
  }
  return true;
}

// With package title "Song", the page "Song, part 1" stays as it is, while "Verse" becomes "Verse
// - Song". When both are empty the result is empty.
std::u16string CombineTitles(std::u16string_view pageTitle, std::u16string_view packageTitle) {
  if (packageTitle.empty() || pageTitle.find(packageTitle) != std::u16string_view::npos) {
    return std::u16string(pageTitle);
  }
  if (pageTitle.empty() || packageTitle.find(pageTitle) != std::u16string_view::npos) {
    return std::u16string(packageTitle);
  }
  std::u16string combined(pageTitle);
  combined += u" - ";
  combined += packageTitle;
  return combined;
}

} // namespace library
