/*
 * Answers a control's read by a linear search over the page's UTF-8 parameters, widening each name
 * to compare it. The result is built in local VARIANTs and replaces the caller's only once nothing
 * can fail any more.
 */
#include "controls/host/ParameterBag.h"

#include "platform/com/Bstr.h"
#include "platform/com/WideText.h"

#include <algorithm>
#include <string_view>

namespace pagehost {

namespace {

wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool SameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return FoldAscii(x) == FoldAscii(y); });
}

} // namespace

HRESULT ParameterBag::Read(LPCOLESTR name, VARIANT* value, IUnknown*) {
  if (!name || !value) return E_POINTER;
  const std::wstring_view wanted(name);
  const auto found = std::find_if(m_parameters.begin(), m_parameters.end(), [&](const PageParameter& p) {
    return SameName(com::FromUtf8(p.name), wanted);
  });
  if (found == m_parameters.end()) return E_INVALIDARG;
  const std::wstring text = com::FromUtf8(found->value);
  VARIANT stored;
  VariantInit(&stored);
  stored.vt = VT_BSTR;
  stored.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!stored.bstrVal) return E_OUTOFMEMORY;
  HRESULT hr = S_OK;
  // The new BSTR passes to the caller as it is, so `stored` must not be cleared on this path.
  if (value->vt == VT_EMPTY || value->vt == VT_BSTR) {
    VariantClear(value);
    *value = stored;
    return S_OK;
  }
  VARIANT converted;
  VariantInit(&converted);
  // Converting into a second VARIANT keeps the caller's intact on failure: "70000" asked for as
  // VT_I2 overflows.
  hr = VariantChangeType(&converted, &stored, 0, value->vt);
  VariantClear(&stored);
  if (FAILED(hr)) return hr;
  VariantClear(value);
  *value = converted;
  return S_OK;
}

} // namespace pagehost
