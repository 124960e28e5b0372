/*
 * Builds error objects and passes them through a per-thread slot that holds at most one.
 * SetErrorInfo replaces the slot's content and GetErrorInfo moves it out, so an error is read
 * once. The UTF-8 helpers in com wrap this pair for callers that don't handle BSTRs.
 */
#include "platform/com/ErrorInfo.h"

#include "platform/com/ComObject.h"
#include "platform/com/WideText.h"
#include "platform/com/internal/ErrorInfoSlot.h"

#include <string>

namespace com {

namespace {

HRESULT CopyText(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

class ErrorInfo final : public ComObject<IErrorInfo> {
 public:
  // The texts are converted to wide strings once, here; the getters then only allocate a BSTR copy
  // that the caller frees.
  ErrorInfo(std::string_view source, std::string_view description, const GUID& interfaceId)
      : m_source(FromUtf8(source)), m_description(FromUtf8(description)), m_iid(interfaceId) {}

  HRESULT GetGUID(GUID* guid) override {
    if (!guid) return E_POINTER;
    *guid = m_iid;
    return S_OK;
  }
  HRESULT GetSource(BSTR* source) override { return CopyText(m_source, source); }
  HRESULT GetDescription(BSTR* description) override {
    return CopyText(m_description, description);
  }
  HRESULT GetHelpFile(BSTR* helpFile) override { return CopyText(std::wstring(), helpFile); }
  HRESULT GetHelpContext(DWORD* helpContext) override {
    if (!helpContext) return E_POINTER;
    *helpContext = 0;
    return S_OK;
  }

 private:
  std::wstring m_source;
  std::wstring m_description;
  GUID m_iid;
};

} // namespace

ComPtr<IErrorInfo> MakeErrorInfo(std::string_view source, std::string_view description,
                                 const GUID& interfaceId) {
  return ComPtr<IErrorInfo>(MakeObject<ErrorInfo>(source, description, interfaceId).Get());
}

void SetThreadError(std::string_view source, std::string_view description,
                    const GUID& interfaceId) noexcept {
  // Building the object can throw, which must not leave a noexcept function. The slot is then
  // cleared, so the caller doesn't read an older, unrelated error.
  try {
    SetErrorInfo(0, MakeErrorInfo(source, description, interfaceId).Get());
  } catch (...) {
    SetErrorInfo(0, nullptr);
  }
}

std::string TakeThreadErrorDescription() {
  ComPtr<IErrorInfo> info;
  // Compared with S_OK because an empty slot gives S_FALSE, which FAILED would let through with a
  // null `info`.
  if (GetErrorInfo(0, info.Put()) != S_OK) return {};
  BSTR text = nullptr;
  if (FAILED(info->GetDescription(&text))) return {};
  std::string result = ToUtf8(std::wstring_view(text, SysStringLen(text)));
  SysFreeString(text);
  return result;
}

} // namespace com

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* errorInfo) {
  ZolmComErrorInfoSlot()->current = com::ComPtr<IErrorInfo>(errorInfo);
  return S_OK;
}

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** errorInfo) {
  if (!errorInfo) return E_POINTER;
  *errorInfo = ZolmComErrorInfoSlot()->current.Detach();
  // Detach passed the slot's reference to the caller and left the slot empty, so a second call in
  // a row returns S_FALSE.
  return *errorInfo ? S_OK : S_FALSE;
}
