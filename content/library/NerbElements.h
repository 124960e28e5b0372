#pragma once
// Child elements of the content namespace found by walking a node's children, which is what
// the index pass needs per package many times over: an XPath selection would build and free
// a context with every function registered for each lookup. [caller holds the document lock]

#include <libxml/tree.h>

#include <cstddef>

namespace library {

/// Whether `node` is an element of the content namespace with the local name.
bool IsNerbElement(const xmlNode* node, const char* localName);

/// The first child element of `parent` in the content namespace with the local name, or null
/// (also for a null parent).
xmlNodePtr FirstNerbChild(const xmlNode* parent, const char* localName);

/// How many such children `parent` has, counting no further than `atMost`.
std::size_t CountNerbChildren(const xmlNode* parent, const char* localName, std::size_t atMost);

} // namespace library
