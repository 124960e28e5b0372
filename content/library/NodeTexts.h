#pragma once
// The texts of catalogue elements and attributes as UTF-16, read in place when the parser
// left them as one text node, as it does for all but entity references: the index pass reads
// several per package, and the general reads copy each text twice on the way. [caller holds
// the document lock]

#include <libxml/tree.h>

#include <optional>
#include <string>
#include <string_view>

namespace library {

/// The text content of `element` (all the text below it, as the DOM gives it).
std::u16string ElementText(const xmlNode* element);

/// The value of the attribute `name` in no namespace of `element`, or none without one.
std::optional<std::u16string> PlainAttributeText(const xmlNode* element, const char* name);

/// Whether PlainAttributeText(element, name) is `value`, told without making the text when
/// the value is one text node of ASCII.
bool PlainAttributeIs(const xmlNode* element, const char* name, std::u16string_view value);

} // namespace library
