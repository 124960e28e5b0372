#pragma once
// The texts the catalogue's interface hands in and out as BSTRs (GUIDs, package codes, node
// names), in UTF-16. Their units below the surrogates stand for themselves in wide text and
// UTF-16 alike, which GUIDs and codes are made of: those are copied unit by unit instead of
// being converted through a wide string, which a walk over the catalogue does per package.

#include "platform/com/Bstr.h"

#include <string>
#include <string_view>

namespace catalog {

/// The UTF-16 text of a BSTR; null is the empty text.
std::u16string TextOfBstr(BSTR text);

/// A new BSTR of the text; throws std::bad_alloc.
BSTR BstrOfText(std::u16string_view text);

} // namespace catalog
