#pragma once
// Reading the web service's answers (a Nerb:ServerSearchResult document) for the page
// sections: the document, the texts of an item's children and its dates. [any thread]

#include <libxml/tree.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pathwarden {

struct XmlDocFree {
  void operator()(xmlDocPtr document) const { xmlFreeDoc(document); }
};
using ServerAnswerDocument = std::unique_ptr<xmlDoc, XmlDocFree>;

/// The answer text as a document; null when it is not well-formed. The text is taken as it
/// stands (an encoding declaration is ignored); no DTD or external entity is loaded.
ServerAnswerDocument ParseServerAnswer(std::u16string_view text);

/// The text of the first child of `item` that `path` (relative, prefix Nerb) selects; none
/// when there is no such child.
std::optional<std::u16string> FindChildText(xmlNodePtr item, const std::string& path);

/// A date of the answers, "%d-%d-%dT%d:%d:%d-%d" (year, month, day, hour, minute, second and
/// an ignored zone), as local time; fields the text lacks keep 1970-01-01T00:00:00.
std::time_t ParseServerDate(std::u16string_view text);

} // namespace pathwarden
