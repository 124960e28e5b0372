#pragma once
// What the page controls share when they read the parameters a page gives them and hand their
// texts to page script: typed reads from the property bag, the object's extent, and BSTR
// texts.

#include "controls/host/PropertyBag.h"
#include "platform/com/Bstr.h"

#include <QSize>

#include <string>

namespace pagehost {

/// Reads `name` from `bag` as `type` into *value; false (value empty) when it is missing or
/// does not convert.
bool ReadBagValue(IPropertyBag* bag, const wchar_t* name, VARTYPE type, VARIANT* value);

/// The object's extent the page gives ("_cx", "_cy" in 0.01 mm) in pixels at 96 per inch,
/// into `extent`; a side that is missing or not positive is kept.
void ReadBagExtent(IPropertyBag* bag, QSize& extent);

/// The text of `text`; a null BSTR is empty.
std::wstring BstrToText(BSTR text);

/// A new BSTR holding `text`, into *out. E_POINTER for a null out; E_OUTOFMEMORY.
HRESULT TextToBstr(const std::wstring& text, BSTR* out);

} // namespace pagehost
