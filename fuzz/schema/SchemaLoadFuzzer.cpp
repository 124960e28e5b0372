// Loads arbitrary bytes as every kind of content document: parse, read the whole tree through
// each root class's accessors, validate against the built-in schema and save to text.
#include "content/schema/CContentSchemaDocument.h"
#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "content/schema/SchemaMessages.h"
#include "content/schema/SchemaTreeWalk.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    schema::SetMessageSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  schema::CContentSchemaDocument document;
  schema::XmlDocumentPtr loaded;
  try {
    loaded = document.LoadFromMemory(bytes, "fuzz.xml");
  } catch (const schema::CNodeException&) {
    return 0;
  }
  for (const schema::RootType& root : schema::RootTypes()) {
    std::string out;
    try {
      schema::WalkDocument(root.className, loaded, out);
    } catch (const schema::DomError&) {
      // A tree the walk cannot read (no node) is reported, never a crash.
    }
  }
  schema::CSchemaNode root(loaded);
  try {
    document.Validate(root);
  } catch (const schema::CNodeException&) {
  }
  try {
    (void)document.SaveToString(root);
  } catch (const schema::CNodeException&) {
  } catch (const schema::DomError&) {
  }
  return 0;
}
