#pragma once
// Moving entries between a catalogue update and the catalogue's documents.

#include "content/schema/XmlDocument.h"

#include <libxml/tree.h>

namespace navigation {

/// Appends a deep copy of `source` (any document) to `parent`; returns the copy.
/// Throws schema::DomError(E_OUTOFMEMORY) when it cannot be made.
xmlNodePtr AppendCopy(xmlNodePtr parent, const xmlNode* source);

/// Inserts a deep copy of `source` before `sibling`; returns the copy. Throws like AppendCopy.
xmlNodePtr InsertCopyBefore(xmlNodePtr sibling, const xmlNode* source);

/// A new document whose root element is a deep copy of `source`. Throws like AppendCopy.
schema::XmlDocumentPtr CopyIntoNewDocument(const xmlNode* source);

/// Unlinks `node`; its document keeps it, so wrappers that hold it stay valid.
void RemoveNode(xmlNodePtr node);

} // namespace navigation
