#pragma once
// The document object of the content schema (namespace urn:schemas-corvane:nerb).

#include "content/schema/CSchemaDocument.h"

#include <string>

namespace schema {

/// Loads, saves and validates content documents. Saved roots declare the prefix "Nerb" for
/// urn:schemas-corvane:nerb; Validate checks against the content schema built into the
/// library (the XSD that the build generates from the schema descriptor).
class CContentSchemaDocument : public CSchemaDocument {
public:
  /// The text of the content schema's XSD, as built into the library.
  static const std::string& SchemaText();

protected:
  /// Declares "xmlns:Nerb" on the root element.
  void DeclareNamespaces(CSchemaNode& root) override;
  /// The content schema, compiled once per process on first use. Throws DomError(E_FAIL) if the
  /// built-in schema does not compile.
  xmlSchemaPtr GetSchema() const override;
};

} // namespace schema
