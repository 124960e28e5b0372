#include "content/catalog/HashGuidText.h"

#include <array>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace catalog {
namespace {

constexpr bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

/// Letters and digits of any script count, as the catalogue's first writers counted them; for
/// GUIDs only the ASCII ones ever occur.
bool IsLetterOrDigit(char16_t c) {
  if (c < 0x80) {
    return IsAsciiLetterOrDigit(c);
  }
  if (c >= 0xD800 && c <= 0xDFFF) {
    return false; // half of a surrogate pair is no character of its own
  }
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return unicode != nullptr && iswalnum_l(static_cast<wint_t>(c), unicode) != 0;
}

/// Each ASCII unit as the hash takes it: letters in upper case, digits as they are, and 0 for
/// the units it skips. A GUID is all ASCII: a look-up a unit instead of the tests.
constexpr std::array<char16_t, 0x80> kAsciiTaken = [] {
  std::array<char16_t, 0x80> taken{};
  for (char16_t unit = 0; unit < 0x80; ++unit) {
    const char16_t c = (unit >= u'a' && unit <= u'z') ? unit - (u'a' - u'A') : unit;
    taken[unit] = IsAsciiLetterOrDigit(c) ? c : 0;
  }
  return taken;
}();

/// The unit as the hash takes it, or 0 when it is skipped.
std::uint32_t Taken(char16_t unit) {
  if (unit < 0x80) {
    return kAsciiTaken[unit];
  }
  return IsLetterOrDigit(unit) ? unit : 0;
}

} // namespace

std::int32_t HashGuidText(std::u16string_view text) {
  std::uint32_t h = 0;
  for (char16_t unit : text) {
    const std::uint32_t c = Taken(unit);
    if (c == 0) {
      continue;
    }
    const std::uint32_t x = h ^ c;
    const unsigned n = c & 15;
    // An arithmetic right shift: the top bit is copied in, so this is no rotation.
    const auto spread = static_cast<std::uint32_t>(static_cast<std::int32_t>(x) >> ((32 - n) & 31));
    h = spread + (x << n);
  }
  return static_cast<std::int32_t>(h);
}

} // namespace catalog
