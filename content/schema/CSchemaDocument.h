#pragma once
// Loading, saving and validating whole documents of a schema.

#include "content/schema/CSchemaNode.h"
#include "content/schema/XmlDocument.h"

#include <libxml/xmlschemas.h>

#include <string>

namespace schema {

/// Reads a document from a file and turns a tree built in memory into a complete document that
/// it saves or validates. Holds the root element's name and namespace and the schema location
/// (all empty at construction). A derived class declares the schema's namespace prefixes and
/// names the schema that validation uses. [one thread at a time]
class CSchemaDocument {
public:
  CSchemaDocument() = default;
  virtual ~CSchemaDocument() = default;

  /// Parses the file at `path` (well-formedness only; no DTD, no external entities, no
  /// network) and returns the document. Throws CNodeException(0, reason) when the file is
  /// missing or not well-formed.
  XmlDocumentPtr Load(const std::string& path);
  /// Parses a document held in memory; `name` stands for the file in messages. As Load.
  XmlDocumentPtr LoadFromMemory(const std::string& bytes, const std::string& name = "memory");

  /// Stores the local name and namespace of the root element that Save and Validate create.
  void SetRootElementName(const std::string& name, const std::string& ns);
  /// Stores the schema location written into the root element.
  void SetSchemaLocation(const std::string& location);

  /// Makes an unplaced `root` the document element of a new document (declaration version 1.0,
  /// UTF-8, "xmlns:xsi", the schema location, the schema's prefixes), writes the schema location
  /// when the root carries none, and writes the document to `path` through a temporary file
  /// that is renamed over it. Throws CNodeException "Call SetRootElementName first" for an
  /// unplaced root without a root name (nothing written); DomError when the file cannot be
  /// written or the root has no parent.
  void Save(const std::string& path, CSchemaNode& root);
  /// As Save, but returns the document's text instead of writing a file.
  std::string SaveToString(CSchemaNode& root);

  /// Completes `root` as Save does, then validates its document against the schema that
  /// GetSchema names (never a schema the document itself points to). Throws CNodeException
  /// with the first validation error's reason when the document is not valid.
  void Validate(CSchemaNode& root);

protected:
  /// Declares the schema's namespace prefixes on a newly created root element.
  virtual void DeclareNamespaces(CSchemaNode& root) = 0;
  /// The compiled schema that Validate checks documents against (owned by the derived class).
  virtual xmlSchemaPtr GetSchema() const = 0;

private:
  void CreateRootElement(CSchemaNode& root);
  void WriteSchemaLocation(CSchemaNode& root);
  void Complete(CSchemaNode& root);

  std::string m_rootName;
  std::string m_rootNamespace;
  std::string m_schemaLocation;
};

} // namespace schema
