#pragma once
// Filling the placeholders of page and message templates by plain substitution: no template
// text is ever read as a format, so a value holding "%s" or "%d" stays text. [any thread]

#include <string>
#include <string_view>

namespace pages {

/// Replaces every `key` in `text` by `value`, from left to right, never looking into what was
/// inserted; the number of replacements. An empty key replaces nothing.
int ReplaceAll(std::string& text, std::string_view key, std::string_view value);

} // namespace pages
