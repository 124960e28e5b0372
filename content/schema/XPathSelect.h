#pragma once
// XPath selection relative to a node of a binding document, with the prefix "Nerb" bound to
// the content namespace.

#include <libxml/tree.h>

#include <string>
#include <vector>

namespace schema {

/// The nodes that `path` selects with `context` as the context node, in document order.
/// Throws DomError(E_FAIL) for a path that does not compile (an empty path included) and
/// DomError(E_OUTOFMEMORY) when no XPath context can be made.
std::vector<xmlNodePtr> SelectNodes(xmlNodePtr context, const std::string& path);

/// The first node SelectNodes gives, or null.
xmlNodePtr SelectSingleNode(xmlNodePtr context, const std::string& path);

} // namespace schema
