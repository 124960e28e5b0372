/*
 * Escapes in a single pass over the input, so the ampersands it writes itself are not escaped
 * again; reserve covers the unescaped length only.
 */
#include "shared/markup/HtmlEscape.h"

namespace markup {

std::string EscapeHtml(std::string_view text) {
  std::string html;
  html.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      case '\'': html += "&#39;"; break;
      default: html += c; break;
    }
  }
  return html;
}

} // namespace markup
