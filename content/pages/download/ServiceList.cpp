/*
 * Compares local name and namespace, so the prefix a document uses does not matter; a missing root
 * or namespace gives false.
 */
#include "content/pages/download/ServiceList.h"

#include "content/schema/CSchemaNode.h"

#include <libxml/tree.h>

namespace pages {

bool IsServiceList(const schema::XmlDocument& document, const char* rootName) {
  const xmlNodePtr root = xmlDocGetRootElement(document.Get());
  return root && xmlStrEqual(root->name, BAD_CAST rootName) && root->ns &&
         xmlStrEqual(root->ns->href, BAD_CAST schema::kNerbNamespace);
}

} // namespace pages
