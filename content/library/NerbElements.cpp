#include "content/library/NerbElements.h"

#include <cstring>

namespace library {

namespace {
constexpr char kNerbNamespace[] = "urn:schemas-corvane:nerb";
} // namespace

// The local name first: the pass asks of each child whether it is one of a few elements, and
// most answers are settled by the name's first byte, compared here before any call, while
// every element of a catalogue file shares the long namespace.
bool IsNerbElement(const xmlNode* node, const char* localName) {
  const auto* name = reinterpret_cast<const char*>(node->name);
  return node->type == XML_ELEMENT_NODE && node->ns != nullptr && name != nullptr &&
         node->ns->href != nullptr && name[0] == localName[0] && std::strcmp(name, localName) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(node->ns->href), kNerbNamespace) == 0;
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
