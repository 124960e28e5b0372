#pragma once
// Namespace and move helpers under CSchemaNode: libxml2 keeps namespaces as declarations on
// elements, so every node that is created or moved must find one in scope.

#include <libxml/tree.h>

#include <string>

namespace schema::internal {

/// The attribute {ns}name of `element` (no namespace when `ns` is empty), or null. Only real
/// attributes count: defaults that a document's DTD declares are never returned.
xmlAttrPtr FindAttribute(const xmlNode* element, const std::string& ns, const std::string& name);

/// Gives `element`, which will become a child of `scope` (an element, a fragment or the document
/// node), the namespace `href`: a declaration in scope when there is one, else a default
/// namespace declared on the element. An empty `href` puts the element in no namespace.
void SetElementNamespace(xmlNodePtr element, xmlNodePtr scope, const std::string& href);

/// A prefixed declaration of `href` usable for attributes of `element` (declared there when none
/// is in scope); null for the empty namespace.
xmlNsPtr AttributeNamespace(xmlNodePtr element, const std::string& href);

/// Moves `child` (already unlinked) to the end of `target`'s children or attributes, adopting
/// it into `target`'s document when it comes from another one.
void MoveInto(xmlNodePtr child, xmlNodePtr target);

/// After a move: fixes references to declarations left behind and drops declarations on the
/// element children of `element` that repeat one in scope.
void TidyNamespaces(xmlNodePtr element);

/// Whether `ancestor` is `node` or one of its ancestors.
bool IsSelfOrAncestor(const xmlNode* ancestor, const xmlNode* node);

} // namespace schema::internal
