/*
 * Wraps nodes of a libxml2 tree and reads, adds, moves, replaces and removes their children and
 * attributes. A new object starts as a temporary element in a document shared by the process;
 * AppendNode later moves its content to the real place and points the wrapper there. Each wrapper
 * holds a reference to its document, which keeps the raw node pointer valid. For the same reason
 * removed nodes are handed to their document instead of being freed. The shared state has no lock.
 */
#include "content/schema/CSchemaNode.h"

#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "content/schema/SchemaMessages.h"
#include "content/schema/internal/TreeOps.h"

#include <utility>

namespace schema {
namespace {

// Borrows the string's buffer, so the result is valid only while the string lives unchanged.
const xmlChar* X(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// Home of the nodes built before they are placed: one per process, created on first need and
// freed when the last wrapper on it goes. The counter is never reset.
struct SharedState {
  XmlDocumentPtr document;
  // Parent of the temporary elements. It belongs to `document` and must be cleared whenever that
  // is released.
  xmlNodePtr fragment = nullptr;
  int counter = 0;
};

SharedState& Shared() {
  static SharedState state;
  return state;
}

// Returns a detached element that the caller must attach or free. The text goes in as a literal
// text node, so "a & b" needs no escaping beforehand; an empty text adds no node.
xmlNodePtr NewTextElement(xmlDocPtr doc, const std::string& name, const std::string& text) {
  xmlNodePtr element = xmlNewDocNode(doc, nullptr, X(name), nullptr);
  if (element == nullptr) {
    throw DomError(E_OUTOFMEMORY, "cannot create an element");
  }
  if (!text.empty()) {
    xmlNodePtr textNode = xmlNewDocTextLen(doc, X(text), static_cast<int>(text.size()));
    if (textNode == nullptr) {
      // Nothing owns the element yet, so it has to be freed here.
      xmlFreeNode(element);
      throw DomError(E_OUTOFMEMORY, "cannot create a text node");
    }
    xmlAddChild(element, textNode);
  }
  return element;
}

// Sets the text of an attribute node; the text is stored as written (no entity parsing).
void SetAttributeText(xmlAttrPtr attr, const std::string& text) {
  xmlFreeNodeList(attr->children);
  // Cleared at once, so that the attribute does not point to freed nodes if creating the new text
  // throws.
  attr->children = nullptr;
  attr->last = nullptr;
  if (!text.empty()) {
    xmlNodePtr textNode = xmlNewDocTextLen(attr->doc, X(text), static_cast<int>(text.size()));
    if (textNode == nullptr) {
      throw DomError(E_OUTOFMEMORY, "cannot create a text node");
    }
    // Linked by hand: the single text node is both first and last child.
    textNode->parent = reinterpret_cast<xmlNodePtr>(attr);
    attr->children = textNode;
    attr->last = textNode;
  }
}

// The attribute that an access at `index` names: the index must be 0, and an absent attribute
// fails with `absentMessage`.
xmlAttrPtr AttributeAt(const xmlNode* node, const std::string& ns, const std::string& name,
                       int index, const char* absentMessage) {
  // An element can carry an attribute just once, so 0 is the sole valid index.
  if (index != 0) {
    throw CNodeException(0, "Index must be zero");
  }
  xmlAttrPtr attr = internal::FindAttribute(node, ns, name);
  if (attr == nullptr) {
    throw CNodeException(0, absentMessage);
  }
  return attr;
}

void KeepRemoved(xmlNodePtr node) {
  // Other wrappers may still point to the removed node, so its document keeps it instead of
  // freeing it.
  if (XmlDocument* owner = XmlDocument::Owning(node)) {
    owner->KeepOrphan(node);
  }
}

} // namespace

// CreateFragment dereferences the shared document, so m_document must be initialised before
// m_node. The order in which the class declares the members decides this, not the order written
// here.
CSchemaNode::CSchemaNode() : m_document(GetSharedDocument()), m_node(CreateFragment()) {}

CSchemaNode::CSchemaNode(const CSchemaNode& owner, xmlNodePtr node)
    : m_document(owner.m_document), m_node(node) {}

// A null document or one without a root element leaves the node null; RequireNode reports that on
// first use.
CSchemaNode::CSchemaNode(const XmlDocumentPtr& document)
    : m_document(document), m_node(document ? xmlDocGetRootElement(document->Get()) : nullptr) {}

CSchemaNode::~CSchemaNode() {
  // This reference must go first, or the use count tested in the next call would still include it
  // and never fall to 1.
  m_document.reset();
  ReleaseSharedDocument();
}

XmlDocumentPtr CSchemaNode::GetSharedDocument() {
  SharedState& shared = Shared();
  if (!shared.document) {
    shared.document = XmlDocument::CreateEmpty();
  }
  return shared.document;
}

xmlNodePtr CSchemaNode::CreateFragment() {
  SharedState& shared = Shared();
  xmlDocPtr doc = shared.document->Get();
  if (shared.fragment == nullptr) {
    shared.fragment = xmlNewDocFragment(doc);
    if (shared.fragment == nullptr) {
      throw DomError(E_OUTOFMEMORY, "cannot create a document fragment");
    }
    // The fragment is not linked into the document's tree, so it is registered with the document
    // to be freed along with it.
    shared.document->KeepOrphan(shared.fragment);
  }
  // Gives tmp0, tmp1 and so on; the name is dropped when AppendNode creates the final element.
  const std::string name = "tmp" + std::to_string(shared.counter++);
  xmlNodePtr element = NewTextElement(doc, name, "");
  xmlAddChild(shared.fragment, element);
  return element;
}

void CSchemaNode::ReleaseSharedDocument() {
  SharedState& shared = Shared();
  // A count of 1 means that the static state is the last holder. The fragment pointer is cleared
  // as well, since it would dangle and the next CreateFragment would use it.
  if (shared.document && shared.document.use_count() == 1) {
    shared.fragment = nullptr;
    shared.document.reset();
  }
}

xmlNodePtr CSchemaNode::RequireNode() const {
  if (m_node == nullptr || !m_document) {
    throw DomError(E_POINTER, "the object wraps no node");
  }
  return m_node;
}

bool CSchemaNode::IsNamed(const xmlNode* node, const std::string& ns, const std::string& name) {
  if (!xmlStrEqual(node->name, X(name))) {
    return false;
  }
  // A missing namespace, a null URI and an empty one all count as none. An empty `ns` matches just
  // such nodes; it is no wildcard.
  const bool noNamespace = node->ns == nullptr || node->ns->href == nullptr || *node->ns->href == 0;
  return ns.empty() ? noNamespace : (!noNamespace && xmlStrEqual(node->ns->href, X(ns)));
}

std::string CSchemaNode::NodeText(const xmlNode* node) {
  if (node == nullptr) {
    throw DomError(E_POINTER, "no node");
  }
  // Returns a new buffer with the text of all descendants joined, which must be released with
  // xmlFree.
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

int CSchemaNode::ChildCount(int kind, const std::string& ns, const std::string& name) const {
  xmlNodePtr node = RequireNode();
  if (kind == kAttributeChild) {
    return internal::FindAttribute(node, ns, name) != nullptr ? 1 : 0;
  }
  int count = 0;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && IsNamed(child, ns, name)) {
      ++count;
    }
  }
  return count;
}

xmlNodePtr CSchemaNode::AppendValue(int kind, const std::string& ns, const std::string& name,
                                    const std::string& text) {
  xmlNodePtr node = RequireNode();
  if (kind == kAttributeChild) {
    if (node->type != XML_ELEMENT_NODE) {
      // This case shows a message and returns null instead of throwing, so callers have to expect
      // a null result.
      ShowMessage("No access to attributes");
      return nullptr;
    }
    return AppendAttribute(node, ns, name, text);
  }
  xmlNodePtr element = NewTextElement(m_document->Get(), name, text);
  internal::SetElementNamespace(element, node, ns);
  xmlAddChild(node, element);
  return element;
}

xmlNodePtr CSchemaNode::AppendAttribute(xmlNodePtr target, const std::string& ns,
                                        const std::string& name, const std::string& text) {
  if (target == nullptr || target->type != XML_ELEMENT_NODE) {
    throw DomError(E_POINTER, "the node has no attributes");
  }
  xmlNsPtr attrNs = internal::AttributeNamespace(target, ns);
  // xmlNewNsProp does not look for an existing attribute and would add a second one of the same
  // name, so the old one is taken out first.
  if (xmlAttrPtr old = internal::FindAttribute(target, ns, name)) {
    xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(old));
    KeepRemoved(reinterpret_cast<xmlNodePtr>(old));
  }
  // Created without a value; SetAttributeText then stores the text literally.
  xmlAttrPtr attr = xmlNewNsProp(target, attrNs, X(name), nullptr);
  if (attr == nullptr) {
    throw DomError(E_OUTOFMEMORY, "cannot create an attribute");
  }
  SetAttributeText(attr, text);
  return reinterpret_cast<xmlNodePtr>(attr);
}

// Moves the content of `source` into a new element under `parent`, or under this node if `parent`
// is null, and makes `source` wrap that element. The emptied original element stays where it was.
xmlNodePtr CSchemaNode::AppendNode(const std::string& ns, const std::string& name,
                                   CSchemaNode& source, xmlNodePtr parent) {
  xmlNodePtr target = parent != nullptr ? parent : RequireNode();
  xmlNodePtr from = source.RequireNode();
  // Moving an element below its own descendant would cut the tree loose in a cycle. Source and
  // target may be the same node: its content then sinks one level into the new element.
  if (from != target && internal::IsSelfOrAncestor(from, target)) {
    throw DomError(E_INVALIDARG, "an element cannot be moved into itself");
  }
  // Keeps the old document alive to the end of the function: `source` lets go of it below, yet
  // `from` is still read after that.
  XmlDocumentPtr fromDocument = source.m_document;
  xmlNodePtr element = NewTextElement(m_document->Get(), name, "");
  internal::SetElementNamespace(element, target, ns);
  // Each pass unlinks the current first child, so the loop ends when none is left; following
  // `next` would fail, because unlinking clears it.
  while (xmlNodePtr child = from->children) {
    xmlUnlinkNode(child);
    internal::MoveInto(child, element);
  }
  while (from->properties != nullptr) {
    xmlNodePtr attr = reinterpret_cast<xmlNodePtr>(from->properties);
    xmlUnlinkNode(attr);
    internal::MoveInto(attr, element);
  }
  source.m_document = m_document;
  source.m_node = element;
  xmlAddChild(target, element);
  internal::TidyNamespaces(element);
  // Wrappers taken inside the source before the move still hold its old document.
  if (XmlDocument* old = XmlDocument::Owning(from)) {
    // Those wrappers point to nodes that now live in the new document, so the old one holds a
    // reference to it.
    old->KeepAlive(m_document);
  }
  return element;
}

xmlNodePtr CSchemaNode::GetChildAt(int kind, const std::string& ns, const std::string& name,
                                   int index) const {
  xmlNodePtr node = RequireNode();
  if (kind == kAttributeChild) {
    return reinterpret_cast<xmlNodePtr>(AttributeAt(node, ns, name, index, "Index out of range"));
  }
  // Counts matching elements only: among children a, b, a, index 1 of "a" is the third child. A
  // negative index matches nothing and ends in the exception.
  int matched = 0;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && IsNamed(child, ns, name)) {
      if (matched == index) {
        return child;
      }
      ++matched;
    }
  }
  throw CNodeException(0, matched > 0 ? "Index out of range" : "Not found");
}

// Returns a snapshot in document order, so a caller can add or remove children while walking it.
std::vector<xmlNodePtr> CSchemaNode::ElementChildren(const std::string& ns, const std::string& name) const {
  std::vector<xmlNodePtr> children;
  for (xmlNodePtr child = RequireNode()->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && IsNamed(child, ns, name)) children.push_back(child);
  }
  return children;
}

xmlNodePtr CSchemaNode::RemoveChildAt(int kind, const std::string& ns, const std::string& name,
                                      int index) {
  xmlNodePtr node = RequireNode();
  xmlNodePtr removed = nullptr;
  if (kind == kAttributeChild) {
    // For attributes the index is ignored and absence returns null, whereas a missing element
    // throws from GetChildAt.
    removed = reinterpret_cast<xmlNodePtr>(internal::FindAttribute(node, ns, name));
    if (removed == nullptr) {
      return nullptr;
    }
  } else {
    removed = GetChildAt(kind, ns, name, index);
  }
  xmlUnlinkNode(removed);
  KeepRemoved(removed);
  return removed;
}

xmlNodePtr CSchemaNode::ReplaceValueAt(int kind, const std::string& ns, const std::string& name,
                                       int index, const std::string& text) {
  xmlNodePtr node = RequireNode();
  if (kind == kAttributeChild) {
    // An attribute is changed in place, so pointers to it stay valid; an element is replaced by a
    // new node, and wrappers on the old one keep seeing the removed element.
    xmlAttrPtr attr = AttributeAt(node, ns, name, index, "Not found");
    SetAttributeText(attr, text);
    return reinterpret_cast<xmlNodePtr>(attr);
  }
  xmlNodePtr old = nullptr;
  try {
    old = GetChildAt(kind, ns, name, index);
  } catch (const CNodeException&) {
    // Turns "Index out of range" into "Not found", so replacing reports a single message for both
    // cases.
    throw CNodeException(0, "Not found");
  }
  xmlNodePtr element = NewTextElement(m_document->Get(), name, text);
  internal::SetElementNamespace(element, node, ns);
  // The new element takes the old one's position among its siblings.
  xmlReplaceNode(old, element);
  KeepRemoved(old);
  return element;
}

xmlNodePtr CSchemaNode::SetValue(int kind, const std::string& ns, const std::string& name,
                                 const std::string& text) {
  // With several matching elements just the first is replaced; the others stay.
  if (ChildCount(kind, ns, name) > 0) {
    return ReplaceValueAt(kind, ns, name, 0, text);
  }
  return AppendValue(kind, ns, name, text);
}

void CSchemaNode::DeclareNamespace(const std::string& prefix, const std::string& uri) {
  if (uri.empty()) {
    return;
  }
  // The declaration goes on the document element, which need not be the node this object wraps.
  xmlNodePtr root = m_document ? xmlDocGetRootElement(m_document->Get()) : nullptr;
  if (root == nullptr) {
    throw DomError(E_POINTER, "the document has no document element");
  }
  // An empty prefix becomes null, which libxml2 uses for the default namespace.
  const xmlChar* wanted = prefix.empty() ? nullptr : X(prefix);
  for (xmlNsPtr ns = root->nsDef; ns != nullptr; ns = ns->next) {
    if (xmlStrEqual(ns->prefix, wanted)) {
      // Nodes refer to this declaration by pointer, so changing its URI in place moves every node
      // that uses the prefix to the new namespace.
      xmlFree(const_cast<xmlChar*>(ns->href));
      ns->href = xmlStrdup(X(uri));
      return;
    }
  }
  if (xmlNewNs(root, X(uri), wanted) == nullptr) {
    throw DomError(E_OUTOFMEMORY, "cannot declare a namespace");
  }
}

} // namespace schema
