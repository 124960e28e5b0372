#pragma once
// Texts that the package objects, result lists and group lists derive from package properties.

#include "platform/com/Variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace library {

/// "First Middle Last" becomes "Last First Middle": the part after the last space and the part
/// before it, each trimmed of white space, joined by one space. An empty text or one without a
/// space stays as it is. [any thread]
std::u16string MakeSortableName(std::u16string_view name);

/// The strings of a VT_ARRAY|VT_BSTR value (elements read as variants holding strings, from
/// index 0 up to the first dimension's count); empty for any other value. [any thread]
std::vector<std::u16string> ReadStringArray(const VARIANT& value);

/// The strings of a one-dimensional array of string variants (null: none). [any thread]
std::vector<std::u16string> ReadVariantTexts(SAFEARRAY* array);

/// ReadStringArray joined with `separator` between neighbours. [any thread]
std::u16string JoinStringArray(const VARIANT& value, std::u16string_view separator);

/// The book of a chapter's package code: the text between its first and second underscore;
/// empty without both. [any thread]
std::u16string BookKeyFromPackageCode(std::u16string_view code);

/// A value tagged `tag` holding an array of `strings`, each element a variant holding the
/// string: the package properties' VT_ARRAY|VT_BSTR form by default, VT_ARRAY|VT_VARIANT for
/// readers that go by the tag. Throws std::bad_alloc when it cannot be made. [any thread]
VARIANT MakeStringArray(const std::vector<std::u16string>& strings,
                        VARTYPE tag = VT_ARRAY | VT_BSTR);

} // namespace library
