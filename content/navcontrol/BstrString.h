#pragma once
// Qt text in and out of the BSTRs of the component interfaces. [any thread]

#include "platform/com/Bstr.h"

#include <QString>

namespace navcontrol {

/// The text of a BSTR (a null BSTR is empty).
inline QString FromBstr(BSTR text) {
  return text ? QString::fromWCharArray(text, static_cast<qsizetype>(SysStringLen(text))) : QString();
}

/// A new BSTR of `text` for an out argument or a call; the receiver frees it.
inline BSTR NewBstr(const QString& text) {
  const std::wstring wide = text.toStdWString();
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

/// A BSTR owned for the length of a call.
class ScopedBstr {
 public:
  ScopedBstr() = default;
  explicit ScopedBstr(const QString& text) : m_text(NewBstr(text)) {}
  ~ScopedBstr() { SysFreeString(m_text); }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;

  BSTR Get() const { return m_text; }
  /// The out slot of a call that returns a string; frees what was held.
  BSTR* Out() {
    SysFreeString(m_text);
    m_text = nullptr;
    return &m_text;
  }
  QString Text() const { return FromBstr(m_text); }

 private:
  BSTR m_text = nullptr;
};

} // namespace navcontrol
