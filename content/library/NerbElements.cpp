#include "content/library/NerbElements.h"

namespace library {

namespace {
constexpr char kNerbNamespace[] = "urn:schemas-corvane:nerb";
} // namespace

bool IsNerbElement(const xmlNode* node, const char* localName) {
  return node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
         xmlStrEqual(node->ns->href, BAD_CAST kNerbNamespace) &&
         xmlStrEqual(node->name, BAD_CAST localName);
}

xmlNodePtr FirstNerbChild(const xmlNode* parent, const char* localName) {
  for (xmlNodePtr child = parent ? parent->children : nullptr; child != nullptr; child = child->next) {
    if (IsNerbElement(child, localName)) {
      return child;
    }
  }
  return nullptr;
}

std::size_t CountNerbChildren(const xmlNode* parent, const char* localName, std::size_t atMost) {
  std::size_t count = 0;
  for (xmlNodePtr child = parent ? parent->children : nullptr; child != nullptr && count < atMost;
       child = child->next) {
    if (IsNerbElement(child, localName)) {
      ++count;
    }
  }
  return count;
}

} // namespace library
