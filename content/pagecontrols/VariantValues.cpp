/*
 * Converts in two steps towards a control: the page's value first becomes a boolean, double or
 * text VARIANT, then VariantChangeType brings it to the member's type. The way back maps each
 * supported type directly.
 */
#include "content/pagecontrols/VariantValues.h"

#include "platform/com/Bstr.h"
#include "platform/com/WideText.h"

namespace pagehost {

HRESULT ToVariant(const QVariant& value, VARTYPE type, VARIANT* out) {
  // Clearing reads the old type, so *out must have been initialised by the caller.
  VariantClear(out);
  VARIANT given;
  VariantInit(&given);
  switch (value.typeId()) {
    case QMetaType::Bool:
      given.vt = VT_BOOL;
      given.boolVal = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
      // All numbers pass through a double, as in JavaScript; whole numbers are exact up to 2^53.
      given.vt = VT_R8;
      given.dblVal = value.toDouble();
      break;
    case QMetaType::QString: {
      const std::wstring text = com::FromUtf8(value.toString().toStdString());
      given.vt = VT_BSTR;
      // The length is given, so a zero character inside the text does not end it; SysStringLen
      // keeps it on the way back.
      given.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      if (!given.bstrVal) return E_OUTOFMEMORY;
      break;
    }
    default:
      // Null, lists and objects end here.
      return DISP_E_TYPEMISMATCH;
  }
  const HRESULT hr = VariantChangeType(out, &given, 0, type);
  VariantClear(&given);
  return hr;
}

QVariant FromVariant(const VARIANT& value) {
  switch (value.vt) {
    // A null BSTR counts as empty text.
    case VT_BSTR:
      return QString::fromStdString(com::ToUtf8(value.bstrVal ? std::wstring_view(value.bstrVal, SysStringLen(value.bstrVal))
                                                             : std::wstring_view()));
    case VT_BOOL:
      return value.boolVal != VARIANT_FALSE;
    case VT_I1: return static_cast<int>(value.cVal);
    case VT_UI1: return static_cast<int>(value.bVal);
    case VT_I2: return static_cast<int>(value.iVal);
    case VT_UI2: return static_cast<int>(value.uiVal);
    case VT_I4:
    case VT_INT: return static_cast<int>(value.lVal);
    case VT_UI4:
    // Up to 4294967295, which an int cannot hold.
    case VT_UINT: return static_cast<qlonglong>(value.ulVal);
    case VT_R4: return static_cast<double>(value.fltVal);
    case VT_R8: return value.dblVal;
    default: return {};
  }
}

} // namespace pagehost
