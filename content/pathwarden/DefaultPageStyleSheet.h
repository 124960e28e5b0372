#pragma once
// The page style sheet the content protocol serves for "Stylesheet.xsl" while the content
// folder holds none of its own (none was fetched from the server yet), so that a package's
// page documents still show: the page's title, its paragraphs with their text, links,
// pictures and breaks, its pictures and its topics, nested, with their headings. Controls are
// left out: which control a component code stands for comes with the server's component
// definitions.

#include <string_view>

namespace pathwarden {

/// The sheet's text (UTF-8, as it declares).
std::string_view DefaultPageStyleSheet();

} // namespace pathwarden
