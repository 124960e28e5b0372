#pragma once
// One XML document of the binding and everything that must live as long as it does.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

namespace schema {

class XmlDocument;
/// Counted reference to a document; wrappers of its nodes hold one each.
using XmlDocumentPtr = std::shared_ptr<XmlDocument>;

/// Owns one libxml2 document, the subtrees removed from it (which stay valid while the
/// document lives, so a wrapper of a removed element never dangles) and the documents into
/// which some of its nodes were moved (so wrappers taken before a move stay valid too).
/// Not thread-safe: one thread at a time, like the rest of the binding.
class XmlDocument {
public:
  /// A new, empty document (version 1.0, UTF-8) that the binding builds itself.
  /// Throws DomError(E_OUTOFMEMORY) when libxml2 cannot allocate it.
  static XmlDocumentPtr CreateEmpty();

  /// How a parsed document holds the names and short texts of its nodes.
  enum class NodeStrings {
    /// Every node its own copies, so that a node can be linked into any other document.
    Owned,
    /// Names and short texts interned in a dictionary of the document's own, the shortest
    /// texts held inside their nodes: parsing and freeing allocate far less. A node may
    /// leave such a document only by copy or by MoveInto (which adopts it and carries the
    /// strings over), never by a plain link into another document.
    Interned,
  };

  /// Parses `bytes` as a well-formed XML document (namespaces included). `url` is the base
  /// for relative references and the name in messages. Parsing never loads a DTD, never
  /// substitutes or fetches external entities and never touches the network.
  /// Throws CNodeException(0, reason) with the parser's first error when the bytes are not
  /// a well-formed document, and refuses a document with a document type declaration.
  static XmlDocumentPtr Parse(const std::string& bytes, const std::string& url,
                              NodeStrings strings = NodeStrings::Owned);

  /// The document that holds `node` (through the back pointer every binding document keeps).
  /// Null for a node of a document the binding did not make.
  static XmlDocument* Owning(const xmlNode* node);

  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  /// The libxml2 document (owned by this object).
  xmlDocPtr Get() const { return m_doc; }

  /// Takes over an unlinked subtree (element or attribute): it is freed with the document.
  void KeepOrphan(xmlNodePtr node);

  /// Keeps `other` alive as long as this document: nodes of this document moved into it.
  /// Skips the link when it would close a cycle of documents.
  void KeepAlive(const XmlDocumentPtr& other);

  /// The document as text: with its declaration when it was built here or loaded with one,
  /// in its own encoding (UTF-8 when it names none); built documents are indented.
  /// Throws DomError(E_OUTOFMEMORY) when libxml2 cannot serialise it.
  std::string Serialize() const;

private:
  XmlDocument(xmlDocPtr doc, bool hasDeclaration, bool builtHere);
  bool Reaches(const XmlDocument* target) const;

  xmlDocPtr m_doc;
  bool m_hasDeclaration;
  bool m_builtHere;
  std::vector<xmlNodePtr> m_orphans;
  std::vector<XmlDocumentPtr> m_kept;
};

} // namespace schema
