/*
 * Cuts a text at each separator from left to right, unless it begins with one.
 */
#include "content/pages/download/PathList.h"

namespace pages {

void SplitPathList(std::vector<std::string>& list, std::string_view text) {
  constexpr std::string_view kSeparator = "||";
  if (text.starts_with(kSeparator)) {
    list.emplace_back(text);
    return;
  }
  while (!text.empty()) {
    const std::size_t at = text.find(kSeparator);
    // For "a||||b" the second search finds position 0 and adds nothing.
    if (at != 0) list.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + kSeparator.size());
  }
}

} // namespace pages
