#pragma once
// The lists the web service answers with (purchased packages, catalogue updates) are read
// through the schema binding's classes; this tells whether a document is the list asked for.

#include "content/schema/CSchemaNode.h"
#include "content/schema/XmlDocument.h"

#include <libxml/tree.h>

namespace pages {

/// Whether the document element of `document` is the schema element `rootName`.
inline bool IsServiceList(const schema::XmlDocument& document, const char* rootName) {
  const xmlNodePtr root = xmlDocGetRootElement(document.Get());
  return root && xmlStrEqual(root->name, BAD_CAST rootName) && root->ns &&
         xmlStrEqual(root->ns->href, BAD_CAST schema::kNerbNamespace);
}

} // namespace pages
