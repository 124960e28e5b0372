#pragma once
// Helpers shared by the schema tests: documents from text, a scratch folder and its files.

#include "content/schema/CContentSchemaDocument.h"
#include "content/schema/XmlDocument.h"
#include "platform/sys/tests/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace schema::testing {

/// The content namespace, short for the many lookups of the tests.
inline constexpr const char* kNs = kNerbNamespace;

/// Parses `text` as a content document (throws CNodeException when it is not well-formed).
inline XmlDocumentPtr Parse(const std::string& text) {
  CContentSchemaDocument document;
  return document.LoadFromMemory(text, "test.xml");
}

/// Wraps the document element of `document` in the generated class `T` (any class, not only
/// the types of document roots).
template <class T>
T RootAs(const XmlDocumentPtr& document) {
  const CSchemaNode root(document);
  return T(root, root.GetNode());
}

/// Wraps `body` in a root element that declares the content namespace as the default one.
inline std::string InNerb(const std::string& root, const std::string& body,
                          const std::string& attributes = "") {
  return "<" + root + " xmlns=\"urn:schemas-corvane:nerb\"" + attributes + ">" + body + "</" +
         root + ">";
}

/// A fresh folder under the system's temporary folder, removed when the object goes.
class ScratchFolder {
public:
  /// The path of `name` inside the folder.
  std::string File(const std::string& name) const { return (Path() / name).string(); }
  std::filesystem::path Path() const { return m_folder.Path(); }

private:
  sys::test::TestFolder m_folder;
};

/// The bytes of the file at `path` ("" when it cannot be read).
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace schema::testing
