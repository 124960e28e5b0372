/*
 * Rewrites a text byte by byte into script escapes and, for a script inside an attribute, runs the
 * HTML escaping over that result.
 */
#include "content/pages/library/MarkupEscape.h"

#include "shared/markup/HtmlEscape.h"

#include <cstdio>

namespace pages {

std::string EscapeScriptString(std::string_view text) {
  std::string script;
  script.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\': script += "\\\\"; break;
      case '\'': script += "\\'"; break;
      case '"': script += "\\\""; break;
      case '\n': script += "\\n"; break;
      case '\r': script += "\\r"; break;
      case '<': script += "\\x3c"; break;
      case '>': script += "\\x3e"; break;
      default:
        // The cast matters where char is signed: UTF-8 bytes above 0x7f would otherwise be
        // negative and count as control characters. A tab becomes \x09.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
          script += escape;
        } else {
          script += c;
        }
        break;
    }
  }
  return script;
}

std::string EscapeScriptInAttribute(std::string_view text) { return markup::EscapeHtml(EscapeScriptString(text)); }

} // namespace pages
