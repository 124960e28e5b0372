#pragma once
// A BSTR owned by the library's code for the length of a call, made from and read as UTF-16.

#include "content/library/LibraryText.h"

namespace library {

class OwnedBstr {
 public:
  OwnedBstr() = default;
  /// A copy of `text`; throws std::bad_alloc when none can be made.
  explicit OwnedBstr(std::u16string_view text) : m_text(ToBstr(text)) {}
  ~OwnedBstr() { SysFreeString(m_text); }
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;

  BSTR Get() const { return m_text; }
  /// The out slot of a call that returns a string; frees what was held.
  BSTR* Put() {
    SysFreeString(m_text);
    m_text = nullptr;
    return &m_text;
  }
  /// Hands the string to the caller, who frees it.
  BSTR Detach() {
    BSTR text = m_text;
    m_text = nullptr;
    return text;
  }
  std::u16string Text() const { return FromBstr(m_text); }

 private:
  BSTR m_text = nullptr;
};

} // namespace library
