#pragma once
// UTF-8 text in and out of the BSTRs of the component interfaces.

#include "platform/com/Bstr.h"
#include "platform/com/WideText.h"

#include <string>

namespace navigation {

/// A BSTR owned for the length of a call.
class OwnedBstr {
 public:
  OwnedBstr() = default;
  explicit OwnedBstr(const std::string& text) : m_text(SysAllocString(com::FromUtf8(text).c_str())) {}
  ~OwnedBstr() { SysFreeString(m_text); }
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;

  BSTR Get() const { return m_text; }
  /// The out slot of a call returning a string; frees what was held.
  BSTR* Out() {
    SysFreeString(m_text);
    m_text = nullptr;
    return &m_text;
  }
  std::string Text() const {
    return m_text ? com::ToUtf8(std::wstring_view(m_text, SysStringLen(m_text))) : std::string();
  }

 private:
  BSTR m_text = nullptr;
};

/// The UTF-8 text of a BSTR (a null BSTR is empty).
inline std::string BstrText(BSTR text) {
  return text ? com::ToUtf8(std::wstring_view(text, SysStringLen(text))) : std::string();
}

/// A new BSTR of `text` for an out argument; the caller frees it.
inline BSTR NewBstr(const std::string& text) { return SysAllocString(com::FromUtf8(text).c_str()); }

} // namespace navigation
