/*
 * Fills in the two points that the base class leaves open: the prefix a new root element declares,
 * and the compiled schema that validation uses, which is built from the embedded XSD text and
 * shared by the process.
 */
#include "content/schema/CContentSchemaDocument.h"

#include "content/schema/DomError.h"
#include "content/schema/NerbSchemaText.h"

#include <memory>

namespace schema {
namespace {

struct SchemaDeleter {
  void operator()(xmlSchemaPtr schema) const { xmlSchemaFree(schema); }
};

std::unique_ptr<xmlSchema, SchemaDeleter> CompileSchema(const std::string& text) {
  xmlSchemaParserCtxtPtr parser =
      xmlSchemaNewMemParserCtxt(text.data(), static_cast<int>(text.size()));
  if (parser == nullptr) {
    return nullptr;
  }
  std::unique_ptr<xmlSchema, SchemaDeleter> schema(xmlSchemaParse(parser));
  // The parser context is no longer needed whether or not parsing succeeded; a failed parse leaves
  // `schema` null.
  xmlSchemaFreeParserCtxt(parser);
  return schema;
}

} // namespace

const std::string& CContentSchemaDocument::SchemaText() {
  static const std::string text = NerbSchemaXsdText();
  return text;
}

void CContentSchemaDocument::DeclareNamespaces(CSchemaNode& root) {
  root.DeclareNamespace("Nerb", kNerbNamespace);
}

xmlSchemaPtr CContentSchemaDocument::GetSchema() const {
  // A failed compilation is kept as null too, so later calls throw again without another attempt.
  static const std::unique_ptr<xmlSchema, SchemaDeleter> schema = CompileSchema(SchemaText());
  if (!schema) {
    throw DomError(E_FAIL, "the built-in content schema does not compile");
  }
  return schema.get();
}

} // namespace schema
