#pragma once
// The two accessor steps that generated classes share for simple children.

#include "content/schema/CSchemaNode.h"

#include <string>

namespace schema::family {

/// Appends (element) or sets (attribute) the child with the value's text.
template <class Value>
void AddValue(CSchemaNode& node, int kind, const char* ns, const char* name, const Value& value) {
  node.AppendValue(kind, ns, name, value.ToString());
}

/// Builds the value type from the text of the index-th child; the type's facet check runs here.
template <class Value>
Value GetValue(const CSchemaNode& node, int kind, const char* ns, const char* name, int index) {
  return Value(CSchemaNode::NodeText(node.GetChildAt(kind, ns, name, index)));
}

} // namespace schema::family
