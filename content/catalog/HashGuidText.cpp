#include "content/catalog/HashGuidText.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace catalog {
namespace {

/// Letters and digits of any script count, as the catalogue's first writers counted them; for
/// GUIDs only the ASCII ones ever occur.
bool IsLetterOrDigit(char16_t c) {
  if (c < 0x80) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  }
  if (c >= 0xD800 && c <= 0xDFFF) {
    return false; // half of a surrogate pair is no character of its own
  }
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return unicode != nullptr && iswalnum_l(static_cast<wint_t>(c), unicode) != 0;
}

} // namespace

std::int32_t HashGuidText(std::u16string_view text) {
  std::uint32_t h = 0;
  for (char16_t unit : text) {
    const std::uint32_t c = (unit >= u'a' && unit <= u'z') ? unit - (u'a' - u'A') : unit;
    if (!IsLetterOrDigit(static_cast<char16_t>(c))) {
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
