/*
 * Parses a service answer with libxml2 and reads child texts and dates from it; what cannot be
 * read comes back as null, no value or default fields.
 */
#include "content/pathwarden/templates/ServerAnswer.h"

#include "content/library/LibraryText.h"
#include "content/schema/CSchemaNode.h"
#include "content/schema/XPathSelect.h"

#include <libxml/parser.h>

#include <cstdio>
#include <limits>

namespace pathwarden {

ServerAnswerDocument ParseServerAnswer(std::u16string_view text) {
  const std::string bytes = library::Utf8(text);
  // xmlReadMemory takes its length as an int, so a longer text is refused, not cut.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
  // The text is UTF-8 by now, so a declaration naming another encoding would mislead the parser.
  constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  ServerAnswerDocument document(
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "server-answer.xml", "UTF-8", kOptions));
  if (document && !xmlDocGetRootElement(document.get())) document.reset();
  return document;
}

std::optional<std::u16string> FindChildText(xmlNodePtr item, const std::string& path) {
  // A selection that throws counts as a missing child.
  try {
    if (xmlNodePtr child = schema::SelectSingleNode(item, path)) {
      return library::Utf16(schema::CSchemaNode::NodeText(child));
    }
  } catch (...) {
  }
  return std::nullopt;
}

std::time_t ParseServerDate(std::u16string_view text) {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, zone = 0;
  // Scanning stops at the first mismatch: "2005-03" sets year and month and leaves day 1 at
  // midnight.
  std::sscanf(library::Utf8(text).c_str(), "%d-%d-%dT%d:%d:%d-%d", &year, &month, &day, &hour, &minute, &second,
              &zone);
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving applies.
  fields.tm_isdst = -1;
  return std::mktime(&fields);
}

} // namespace pathwarden
