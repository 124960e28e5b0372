/*
 * Turns a tree of nodes into a complete document and then serializes, writes or validates it.
 * Saving and validating both go through Complete, which moves a root still sitting in the shared
 * fragment into a document of its own and adds the schema location if it is absent. The root name
 * must be set before that first move; later calls find the root placed and leave it there. Derived
 * classes supply the prefixes and the compiled schema.
 */
#include "content/schema/CSchemaDocument.h"

#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "content/schema/internal/SafeParse.h"
#include "content/schema/internal/TreeOps.h"

#include <memory>

namespace schema {
namespace {

constexpr const char* kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// `data` is the FirstError object that Validate registers together with this callback.
void CollectValidationError(void* data, xmlErrorPtr error) {
  static_cast<internal::FirstError*>(data)->Take(error);
}

struct ValidCtxtDeleter {
  void operator()(xmlSchemaValidCtxtPtr ctxt) const { xmlSchemaFreeValidCtxt(ctxt); }
};

// A default-constructed node lives under the shared document fragment, so a fragment as parent
// means that the root has no document yet.
bool IsUnplaced(const CSchemaNode& root) {
  xmlNodePtr node = root.GetNode();
  if (node == nullptr || node->parent == nullptr) {
    throw DomError(E_POINTER, "the root node has no parent");
  }
  return node->parent->type == XML_DOCUMENT_FRAG_NODE;
}

// xsi:schemaLocation holds a pair, namespace then location: "urn:a" and "a.xsd" give "urn:a
// a.xsd". Without a namespace the location stands alone.
std::string LocationValue(const std::string& ns, const std::string& location) {
  return ns.empty() ? location : ns + " " + location;
}

} // namespace

XmlDocumentPtr CSchemaDocument::Load(const std::string& path) {
  return XmlDocument::Parse(internal::ReadFileBytes(path), path);
}

XmlDocumentPtr CSchemaDocument::LoadFromMemory(const std::string& bytes, const std::string& name) {
  return XmlDocument::Parse(bytes, name);
}

void CSchemaDocument::SetRootElementName(const std::string& name, const std::string& ns) {
  m_rootName = name;
  m_rootNamespace = ns;
}

void CSchemaDocument::SetSchemaLocation(const std::string& location) {
  m_schemaLocation = location;
}

void CSchemaDocument::CreateRootElement(CSchemaNode& root) {
  // Checked before anything is changed, so the root keeps its tree when this throws.
  if (m_rootName.empty()) {
    throw CNodeException(0, "Call SetRootElementName first");
  }
  // The new document goes in first because AppendNode creates the element in the node's current
  // document. The old tree survives the assignment, as the shared state still holds its document.
  root.m_document = XmlDocument::CreateEmpty();
  xmlDocPtr doc = root.m_document->Get();
  // The root is both target and source: its content moves into a new element directly under the
  // document, and the wrapper then points to that element. GetNode must therefore be read
  // afterwards.
  root.AppendNode(m_rootNamespace, m_rootName, root, reinterpret_cast<xmlNodePtr>(doc));
  xmlNodePtr element = root.GetNode();
  xmlNsPtr xsi = xmlNewNs(element, BAD_CAST kSchemaInstance, BAD_CAST "xsi");
  if (xsi == nullptr) {
    throw DomError(E_OUTOFMEMORY, "cannot declare a namespace");
  }
  if (!m_schemaLocation.empty()) {
    const char* attribute = m_rootNamespace.empty() ? "noNamespaceSchemaLocation" : "schemaLocation";
    root.AppendAttribute(element, kSchemaInstance, attribute,
                         LocationValue(m_rootNamespace, m_schemaLocation));
  }
  // Comes last because declaring a prefix needs a document element.
  DeclareNamespaces(root);
}

void CSchemaDocument::WriteSchemaLocation(CSchemaNode& root) {
  if (m_schemaLocation.empty()) {
    return;
  }
  xmlNodePtr element = root.GetNode();
  if (element == nullptr || element->type != XML_ELEMENT_NODE) {
    throw DomError(E_POINTER, "the root node is not an element");
  }
  const char* attribute = m_rootNamespace.empty() ? "noNamespaceSchemaLocation" : "schemaLocation";
  // A location already on the root is kept, even if it differs from the stored one.
  if (internal::FindAttribute(element, kSchemaInstance, attribute) == nullptr) {
    root.AppendAttribute(element, kSchemaInstance, attribute,
                         LocationValue(m_rootNamespace, m_schemaLocation));
  }
}

void CSchemaDocument::Complete(CSchemaNode& root) {
  if (IsUnplaced(root)) {
    CreateRootElement(root);
  }
  WriteSchemaLocation(root);
}

std::string CSchemaDocument::SaveToString(CSchemaNode& root) {
  Complete(root);
  return root.GetDocument()->Serialize();
}

void CSchemaDocument::Save(const std::string& path, CSchemaNode& root) {
  // The text is complete before the file is touched, so a failure while completing the root leaves
  // an existing file as it was.
  internal::WriteFileAtomically(path, SaveToString(root));
}

void CSchemaDocument::Validate(CSchemaNode& root) {
  // Validation changes the tree as saving does: an unplaced root is moved into its new document
  // here.
  Complete(root);
  xmlSchemaPtr schema = GetSchema();
  if (schema == nullptr) {
    throw DomError(E_FAIL, "no schema to validate against");
  }
  std::unique_ptr<xmlSchemaValidCtxt, ValidCtxtDeleter> ctxt(xmlSchemaNewValidCtxt(schema));
  if (!ctxt) {
    throw DomError(E_OUTOFMEMORY, "cannot create a validation context");
  }
  internal::FirstError errors;
  xmlSchemaSetValidStructuredErrors(ctxt.get(), CollectValidationError, &errors);
  const int result = xmlSchemaValidateDoc(ctxt.get(), root.GetDocument()->Get());
  // Positive results mean an invalid document and -1 an internal failure; both throw, with a
  // general text if no message was collected.
  if (result != 0) {
    throw CNodeException(0, errors.message.empty() ? "The document is not valid" : errors.message);
  }
}

} // namespace schema
