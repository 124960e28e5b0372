#pragma once
// Package pages are XML that name their style sheet in an xml-stylesheet instruction; the
// view shows them as the HTML that style sheet makes of them. The style sheet, and everything
// it imports, includes or opens, comes through the content schemes only: no file, no network.

#include <optional>
#include <string>

namespace pathwardenview {

/// The HTML of the XML page `page` served as `pageUrl`; nothing when the page is not XML, names
/// no XSL style sheet, or the style sheet does not load or transform. [any thread]
std::optional<std::string> TransformPackagePage(const std::string& page, const std::string& pageUrl);

} // namespace pathwardenview
