#pragma once
// The XPath steps by which an entry of a catalogue update finds its counterpart among the
// children of a catalogue node.

#include <libxml/tree.h>

#include <optional>
#include <string>

namespace navigation {

/// An XPath expression whose value is `text`, whatever quote characters it holds:
/// concat("…",'"',"…","'",…,"").
std::string QuoteXPathLiteral(const std::string& text);

/// `*[@name=<literal>]` for the value of `entry`'s attribute `name`; empty without one.
std::string MakeAttributeStep(const xmlNode* entry, const std::string& name);

/// The element's name as written in the document ("Nerb:PackageNode").
std::string QualifiedName(const xmlNode* element);

/// The text content of the first child element of `parent` named `qualifiedName`; empty
/// when there is none.
std::string ChildText(xmlNodePtr parent, const std::string& qualifiedName);

/// The value of `element`'s attribute `name` (no namespace); none when it is missing.
std::optional<std::string> AttributeOf(const xmlNode* element, const char* name);

/// The text of a selected node (an attribute's value, an element's text content).
std::string NodeText(const xmlNode* node);

/// A copy of a string that libxml allocated, which it frees; empty for null.
std::string TakeXmlString(xmlChar* owned);

} // namespace navigation
