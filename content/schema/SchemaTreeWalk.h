#pragma once
// Reading a whole content document through the generated classes, for tests and fuzzing.

#include "content/schema/XmlDocument.h"

#include <string>
#include <vector>

namespace schema {

/// A class that is the type of a document root, and the root element's name.
struct RootType {
  const char* className;
  const char* elementName;
};

/// The reported bounds of one child of one generated class.
struct ChildBounds {
  const char* className;
  const char* childName;
  int (*minCount)();
  int (*maxCount)();
};

/// Every root type of the schema, in descriptor order.
const std::vector<RootType>& RootTypes();

/// Wraps the document element of `document` in `rootClass` and reads every child of the tree
/// through the generated accessors, appending one line per value ("path=value", or
/// "path ! message" where a read throws CNodeException). Returns false for an unknown class.
bool WalkDocument(const std::string& rootClass, const XmlDocumentPtr& document, std::string& out);

/// The bounds of every child of every generated class, as the classes report them.
const std::vector<ChildBounds>& AllChildBounds();

} // namespace schema
