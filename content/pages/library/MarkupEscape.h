#pragma once
// Catalogue texts placed in the HTML of the library page and the package panel: as element
// text or attribute values they are HTML-escaped (shared/markup); inside the quoted string of a `javascript:`
// link they are first escaped for the script, then for the attribute that holds the link. A
// title such as "<b>Don't</b>" thus shows as those characters and never ends a string or a
// tag. [any thread]

#include <string>
#include <string_view>

namespace pages {

/// `text` as the inside of a single- or double-quoted script string: backslash, both quotes,
/// line breaks, "<" and ">" (so "</script>" cannot end a script block) written as escapes.
std::string EscapeScriptString(std::string_view text);

/// markup::EscapeHtml(EscapeScriptString(text)): a value for a quoted string of a script held in an
/// HTML attribute.
std::string EscapeScriptInAttribute(std::string_view text);

} // namespace pages
