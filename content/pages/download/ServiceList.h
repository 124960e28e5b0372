#pragma once
// The lists the web service answers with (purchased packages, catalogue updates) are read
// through the schema binding's classes; this tells whether a document is the list asked for.

#include "content/schema/XmlDocument.h"

namespace pages {

/// Whether the document element of `document` is the schema element `rootName`.
bool IsServiceList(const schema::XmlDocument& document, const char* rootName);

} // namespace pages
