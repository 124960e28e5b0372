#include "content/catalog/BstrTexts.h"

#include "platform/com/WideText.h"

#include <new>

namespace catalog {

namespace {

bool IsBelowSurrogates(char32_t unit) { return unit < 0xD800; }

} // namespace

// Both directions copy unit by unit and check each unit as they copy it, in one pass; the
// first unit that does not stand for itself sends the whole text the way through conversion.

std::u16string TextOfBstr(BSTR text) {
  if (text == nullptr) {
    return {};
  }
  const std::wstring_view wide(text, SysStringLen(text));
  std::u16string copied(wide.size(), u'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (!IsBelowSurrogates(static_cast<char32_t>(wide[i]))) {
      return com::ToUtf16(wide);
    }
    copied[i] = static_cast<char16_t>(wide[i]);
  }
  return copied;
}

BSTR BstrOfText(std::u16string_view text) {
  BSTR made = SysAllocStringLen(nullptr, static_cast<UINT>(text.size()));
  if (made == nullptr) {
    throw std::bad_alloc();
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsBelowSurrogates(text[i])) {
      SysFreeString(made);
      const std::wstring wide = com::FromUtf16(text);
      made = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      if (made == nullptr) {
        throw std::bad_alloc();
      }
      return made;
    }
    made[i] = static_cast<wchar_t>(text[i]);
  }
  return made;
}

} // namespace catalog
