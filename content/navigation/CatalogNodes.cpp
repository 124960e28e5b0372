/*
 * Moves libxml2 nodes between documents by copying. Each copy is made for the target document,
 * linked into the tree and then has its namespaces reconciled, while removal hands the node to its
 * owning document instead of destroying it.
 */
#include "content/navigation/CatalogNodes.h"

#include "content/schema/DomError.h"
#include "content/schema/XmlDocument.h"

namespace navigation {

namespace {

xmlNodePtr CopyFor(xmlDocPtr doc, const xmlNode* source) {
  // The 1 asks for a deep copy. It belongs to `doc` but has no parent yet, so the caller must link
  // or free it.
  xmlNodePtr copy = xmlDocCopyNode(const_cast<xmlNodePtr>(source), doc, 1);
  if (copy == nullptr) throw schema::DomError(E_OUTOFMEMORY, "cannot copy a catalogue entry");
  return copy;
}

xmlNodePtr Linked(xmlNodePtr copy, xmlNodePtr linked) {
  if (linked == nullptr) {
    xmlFreeNode(copy);
    throw schema::DomError(E_OUTOFMEMORY, "cannot link a catalogue entry");
  }
  // The copy may use namespaces declared above the source only: declare them where needed.
  xmlReconciliateNs(linked->doc, linked);
  // This can differ from `copy`: libxml2 may merge an added text node into its neighbour and free
  // it.
  return linked;
}

} // namespace

xmlNodePtr AppendCopy(xmlNodePtr parent, const xmlNode* source) {
  xmlNodePtr copy = CopyFor(parent->doc, source);
  return Linked(copy, xmlAddChild(parent, copy));
}

xmlNodePtr InsertCopyBefore(xmlNodePtr sibling, const xmlNode* source) {
  xmlNodePtr copy = CopyFor(sibling->doc, source);
  return Linked(copy, xmlAddPrevSibling(sibling, copy));
}

schema::XmlDocumentPtr CopyIntoNewDocument(const xmlNode* source) {
  schema::XmlDocumentPtr document = schema::XmlDocument::CreateEmpty();
  xmlNodePtr root = CopyFor(document->Get(), source);
  xmlDocSetRootElement(document->Get(), root);
  xmlReconciliateNs(document->Get(), root);
  return document;
}

void RemoveNode(xmlNodePtr node) {
  xmlUnlinkNode(node);
  // Without an owning XmlDocument the node is freed here, so pointers to it become invalid.
  if (schema::XmlDocument* owner = schema::XmlDocument::Owning(node)) owner->KeepOrphan(node);
  else xmlFreeNode(node);
}

} // namespace navigation
