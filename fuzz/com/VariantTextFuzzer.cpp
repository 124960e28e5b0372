// Text read from streams converted to every VARIANT type: no crash, and a success gives a
// value whose own text converts back to the same type.
#include "platform/com/Variant.h"
#include "platform/com/WideText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text =
      com::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  static constexpr VARTYPE kTargets[] = {VT_I1,  VT_UI1, VT_I2,  VT_UI2, VT_I4,   VT_UI4,
                                         VT_INT, VT_UINT, VT_I8, VT_UI8, VT_R4,   VT_R8,
                                         VT_CY,  VT_DATE, VT_BOOL, VT_ERROR, VT_NULL};
  for (VARTYPE vt : kTargets) {
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(VariantChangeType(&value, &source, 0, vt))) {
      VARIANT again;
      VariantInit(&again);
      if (SUCCEEDED(VariantChangeType(&again, &value, 0, VT_BSTR))) {
        VARIANT back;
        VariantInit(&back);
        const HRESULT hr = VariantChangeType(&back, &again, 0, vt);
        if (FAILED(hr) && hr != DISP_E_OVERFLOW) __builtin_trap();
        VariantClear(&back);
      }
      VariantClear(&again);
    }
    VariantClear(&value);
  }
  VariantClear(&source);
  return 0;
}
