#include "content/catalog/BstrTexts.h"

#include "platform/com/WideText.h"

#include <algorithm>
#include <new>

namespace catalog {

namespace {

bool IsBelowSurrogates(char32_t unit) { return unit < 0xD800; }

} // namespace

std::u16string TextOfBstr(BSTR text) {
  if (text == nullptr) {
    return {};
  }
  const std::wstring_view wide(text, SysStringLen(text));
  if (std::all_of(wide.begin(), wide.end(), [](wchar_t unit) { return IsBelowSurrogates(static_cast<char32_t>(unit)); })) {
    return std::u16string(wide.begin(), wide.end());
  }
  return com::ToUtf16(wide);
}

BSTR BstrOfText(std::u16string_view text) {
  BSTR made = nullptr;
  if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return IsBelowSurrogates(unit); })) {
    made = SysAllocStringLen(nullptr, static_cast<UINT>(text.size()));
    if (made != nullptr) {
      std::copy(text.begin(), text.end(), made);
    }
  } else {
    const std::wstring wide = com::FromUtf16(text);
    made = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  }
  if (made == nullptr) {
    throw std::bad_alloc();
  }
  return made;
}

} // namespace catalog
