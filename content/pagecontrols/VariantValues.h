#pragma once
// Values between page script (QVariant, as the web channel hands them) and a control's
// scripting members (VARIANT). [UI thread]

#include "platform/com/Variant.h"

#include <QVariant>

namespace pagehost {

/// `value` as a VARIANT of type `type` in *out (cleared first): text, numbers and booleans
/// convert as VariantChangeType converts them. The conversion's failure, *out empty.
HRESULT ToVariant(const QVariant& value, VARTYPE type, VARIANT* out);

/// `value` for page script: text, a number or a boolean; null for other types.
QVariant FromVariant(const VARIANT& value);

} // namespace pagehost
