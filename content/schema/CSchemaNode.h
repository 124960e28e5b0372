#pragma once
// The node wrapper that every generated class of the content schema derives from.

#include "content/schema/XmlDocument.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

namespace schema {

/// Namespace of every element of the content schema.
inline constexpr const char* kNerbNamespace = "urn:schemas-corvane:nerb";
/// Child kinds of the child-access operations.
inline constexpr int kElementChild = 0;
inline constexpr int kAttributeChild = 1;

/// Wraps one XML element (or no node at all) and the document that owns it. Copies share the
/// node: a copy denotes the same element, not a copy of its subtree. The object holds a counted
/// reference to its document, so the element stays valid while any wrapper of it exists, even
/// after it was removed from its parent.
///
/// Children are named by kind (kElementChild or kAttributeChild), namespace URI and local name.
/// Errors of the binding throw CNodeException (code 0); a wrapper without a node and other
/// failures of the tree throw DomError. [one thread at a time: the module-wide shared document
/// is unguarded]
class CSchemaNode {
public:
  /// A new unplaced element: a child "tmp<n>" of the module's shared document fragment, where
  /// n counts up from 0 for the life of the process.
  CSchemaNode();
  /// Wraps `node` (may be null) of the owner's document.
  CSchemaNode(const CSchemaNode& owner, xmlNodePtr node);
  /// Wraps the document element of `document` (no node when it has none).
  explicit CSchemaNode(const XmlDocumentPtr& document);
  CSchemaNode(const CSchemaNode& other) = default;
  CSchemaNode& operator=(const CSchemaNode& other) = default;
  /// Releases the document (and the shared document when this was its last user).
  virtual ~CSchemaNode();

  /// Number of matching children: element children in document order, or 0/1 for an
  /// attribute. Throws DomError(E_POINTER) without a node.
  int ChildCount(int kind, const std::string& ns, const std::string& name) const;

  /// Appends an element holding `text` as the last child, or sets the attribute (replacing one
  /// of the same name). Returns the new node. On a node that cannot carry attributes it reports
  /// "No access to attributes" to the message sink and returns null.
  xmlNodePtr AppendValue(int kind, const std::string& ns, const std::string& name,
                         const std::string& text);

  /// Creates element {ns}name on this object's document, moves the children and then the
  /// attributes of `source`'s element into it, points `source` at the new element and appends
  /// it as the last child of `parent` (or of this node when `parent` is null). Returns it.
  /// Throws DomError(E_INVALIDARG) when the move would put an element inside itself.
  xmlNodePtr AppendNode(const std::string& ns, const std::string& name, CSchemaNode& source,
                        xmlNodePtr parent = nullptr);

  /// The index-th matching child. Throws CNodeException "Not found" (no match at all),
  /// "Index out of range" (too few), "Index must be zero" (attribute, index != 0), and for an
  /// absent attribute "Index out of range".
  xmlNodePtr GetChildAt(int kind, const std::string& ns, const std::string& name,
                        int index) const;

  /// Every element child named {ns}name, in document order, found in one pass over the
  /// children (walking them by index with GetChildAt costs a pass for each). Throws
  /// DomError(E_POINTER) without a node.
  std::vector<xmlNodePtr> ElementChildren(const std::string& ns, const std::string& name) const;

  /// Removes the index-th matching element (failures as GetChildAt) or the attribute whatever
  /// the index (null when absent, no error). Returns the removed node, which stays valid while
  /// the document lives.
  xmlNodePtr RemoveChildAt(int kind, const std::string& ns, const std::string& name, int index);

  /// Replaces the index-th matching element by a new one holding `text`, or sets the text of the
  /// attribute (index must be 0). Throws "Not found" when there is no such child and
  /// "Index must be zero" for an attribute index other than 0.
  xmlNodePtr ReplaceValueAt(int kind, const std::string& ns, const std::string& name, int index,
                            const std::string& text);

  /// ReplaceValueAt(…, 0, text) when a matching child exists, else AppendValue.
  xmlNodePtr SetValue(int kind, const std::string& ns, const std::string& name,
                      const std::string& text);

  /// Sets attribute {ns}name = text on `target` (an element of this document) and returns it.
  /// Throws DomError(E_POINTER) when `target` cannot carry attributes.
  xmlNodePtr AppendAttribute(xmlNodePtr target, const std::string& ns, const std::string& name,
                             const std::string& text);

  /// Declares `prefix` (the default namespace when empty) for `uri` on the document element;
  /// an empty URI does nothing. Throws DomError(E_POINTER) when there is no document element.
  void DeclareNamespace(const std::string& prefix, const std::string& uri);

  /// Transforms this node with the XSLT stylesheet in the file `stylesheetPath` and returns
  /// the output text. The stylesheet and the documents it opens are parsed with the binding's
  /// safe options; it may not write files or reach the network. Throws CNodeException with the
  /// parser's reason when the stylesheet does not load, or with libxslt's reason when it fails.
  std::string Transform(const std::string& stylesheetPath) const;

  /// The wrapped node (null when there is none).
  xmlNodePtr GetNode() const { return m_node; }
  /// The document that owns the wrapped node.
  const XmlDocumentPtr& GetDocument() const { return m_document; }

  /// The text of a node as the tree reports it: the value of an attribute, all text inside an
  /// element. Throws DomError(E_POINTER) for a null node.
  static std::string NodeText(const xmlNode* node);

protected:
  /// The wrapped element's own text (for generated classes with text content).
  /// Throws DomError(E_POINTER) without a node.
  std::string GetNodeText() const { return NodeText(m_node); }

private:
  friend class CSchemaDocument;

  xmlNodePtr RequireNode() const;
  static bool IsNamed(const xmlNode* node, const std::string& ns, const std::string& name);
  static XmlDocumentPtr GetSharedDocument();
  static xmlNodePtr CreateFragment();
  static void ReleaseSharedDocument();

  XmlDocumentPtr m_document;
  xmlNodePtr m_node = nullptr;
};

} // namespace schema
