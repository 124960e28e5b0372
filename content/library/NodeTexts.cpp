#include "content/library/NodeTexts.h"

#include "content/library/LibraryText.h"
#include "content/schema/CSchemaNode.h"

#include <algorithm>
#include <cstring>

namespace library {

namespace {

/// The content of `child` when it is text and the only child of its parent, else null.
const xmlChar* OnlyText(const xmlNode* child) {
  if (child == nullptr || child->next != nullptr || child->content == nullptr ||
      (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE)) {
    return nullptr;
  }
  return child->content;
}

std::u16string Utf16Of(const xmlChar* text) { return Utf16(reinterpret_cast<const char*>(text)); }

/// The attribute `name` in no namespace of `element`, or null.
const xmlAttr* FindPlainAttribute(const xmlNode* element, const char* name) {
  const xmlAttr* found = element->properties;
  while (found != nullptr &&
         (found->ns != nullptr || std::strcmp(reinterpret_cast<const char*>(found->name), name) != 0)) {
    found = found->next;
  }
  return found;
}

} // namespace

std::u16string ElementText(const xmlNode* element) {
  if (element->type == XML_ELEMENT_NODE) {
    if (element->children == nullptr) {
      return {};
    }
    if (const xmlChar* text = OnlyText(element->children)) {
      return Utf16Of(text);
    }
  }
  return Utf16(schema::CSchemaNode::NodeText(element));
}

std::optional<std::u16string> PlainAttributeText(const xmlNode* element, const char* name) {
  if (element->type == XML_ELEMENT_NODE) {
    const xmlAttr* found = FindPlainAttribute(element, name);
    if (found != nullptr) {
      if (const xmlChar* text = OnlyText(found->children)) {
        return Utf16Of(text);
      }
      // An empty value or one of several nodes: the DOM's own read below.
    } else if (element->doc == nullptr ||
               (element->doc->intSubset == nullptr && element->doc->extSubset == nullptr)) {
      // Without a DTD no default value stands in for a missing attribute.
      return std::nullopt;
    }
  }
  xmlChar* value = xmlGetNoNsProp(element, BAD_CAST name);
  if (value == nullptr) {
    return std::nullopt;
  }
  std::u16string text = Utf16Of(value);
  xmlFree(value);
  return text;
}

bool PlainAttributeIs(const xmlNode* element, const char* name, std::u16string_view value) {
  if (element->type == XML_ELEMENT_NODE) {
    if (const xmlAttr* found = FindPlainAttribute(element, name)) {
      if (const xmlChar* text = OnlyText(found->children)) {
        // ASCII bytes stand for the units of the same values; any other byte means conversion.
        const std::string_view bytes(reinterpret_cast<const char*>(text));
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
          return std::equal(bytes.begin(), bytes.end(), value.begin(), value.end(),
                            [](char byte, char16_t unit) { return static_cast<char16_t>(byte) == unit; });
        }
      }
    }
  }
  return PlainAttributeText(element, name) == value;
}

} // namespace library
