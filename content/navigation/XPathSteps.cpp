/*
 * Builds XPath predicates from attribute values and reads names and texts out of libxml trees.
 * Strings that libxml allocates pass through TakeXmlString, which copies and frees them, so
 * callers hold plain std::string values.
 */
#include "content/navigation/XPathSteps.h"

#include "content/schema/XPathSelect.h"

namespace navigation {

// Each quote character becomes an argument of its own, wrapped in the other kind: a"b gives
// concat("a",'"',"b",""). The closing "" guarantees the two arguments concat needs, even for empty
// text.
std::string QuoteXPathLiteral(const std::string& text) {
  std::string quoted = "concat(\"";
  for (char c : text) {
    if (c == '"') quoted += "\",'\"',\"";
    else if (c == '\'') quoted += "\",\"'\",\"";
    else quoted += c;
  }
  return quoted + "\",\"\")";
}

std::string MakeAttributeStep(const xmlNode* entry, const std::string& name) {
  if (entry == nullptr || entry->type != XML_ELEMENT_NODE) return {};
  xmlChar* value = xmlGetNoNsProp(entry, BAD_CAST name.c_str());
  // Only a missing attribute yields no step; an empty value still gives one that compares with the
  // empty string.
  if (value == nullptr) return {};
  return "*[@" + name + "=" + QuoteXPathLiteral(TakeXmlString(value)) + "]";
}

std::string QualifiedName(const xmlNode* element) {
  std::string name = reinterpret_cast<const char*>(element->name);
  if (element->ns != nullptr && element->ns->prefix != nullptr) {
    name = reinterpret_cast<const char*>(element->ns->prefix) + (":" + name);
  }
  return name;
}

std::string ChildText(xmlNodePtr parent, const std::string& qualifiedName) {
  for (xmlNodePtr child = parent ? parent->children : nullptr; child; child = child->next) {
    // Only direct children are compared, by prefix as written, not by namespace URI.
    if (child->type == XML_ELEMENT_NODE && QualifiedName(child) == qualifiedName) {
      return TakeXmlString(xmlNodeGetContent(child));
    }
  }
  return {};
}

std::optional<std::string> AttributeOf(const xmlNode* element, const char* name) {
  xmlChar* value = xmlGetNoNsProp(element, BAD_CAST name);
  if (value == nullptr) return std::nullopt;
  return TakeXmlString(value);
}

std::string TakeXmlString(xmlChar* owned) {
  std::string text = owned ? reinterpret_cast<const char*>(owned) : "";
  xmlFree(owned);
  return text;
}

std::string NodeText(const xmlNode* node) {
  return node ? TakeXmlString(xmlNodeGetContent(node)) : std::string();
}


} // namespace navigation
