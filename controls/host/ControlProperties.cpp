/*
 * Converts between what a page supplies or script expects and the controls' own types: property
 * bag values, pixel sizes and BSTR texts.
 */
#include "controls/host/ControlProperties.h"

namespace pagehost {

namespace {

/// 0.01 mm per pixel at 96 pixels per inch.
constexpr double kHimetricPerPixel = 2540.0 / 96.0;

// Adding 0.5 rounds to nearest for the positive values ReadBagExtent passes.
int PixelsOf(LONG himetric) { return static_cast<int>(himetric / kHimetricPerPixel + 0.5); }

} // namespace

bool ReadBagValue(IPropertyBag* bag, const wchar_t* name, VARTYPE type, VARIANT* value) {
  VariantInit(value);
  // The preset type tells the bag what to convert the value to.
  value->vt = type;
  if (SUCCEEDED(bag->Read(name, value, nullptr))) return true;
  VariantInit(value);
  return false;
}

void ReadBagExtent(IPropertyBag* bag, QSize& extent) {
  VARIANT value;
  if (ReadBagValue(bag, L"_cx", VT_I4, &value) && value.lVal > 0) extent.setWidth(PixelsOf(value.lVal));
  if (ReadBagValue(bag, L"_cy", VT_I4, &value) && value.lVal > 0) extent.setHeight(PixelsOf(value.lVal));
}

// Takes the stored length, so embedded null characters survive.
std::wstring BstrToText(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

HRESULT TextToBstr(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

} // namespace pagehost
