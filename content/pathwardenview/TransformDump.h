#pragma once
// For developers: the HTML that the view made of a package page, appended to "zolm_html.txt"
// in the user's Zolm folder while the developer option DumpTransformedOutput is enabled.

#include "content/pathwarden/ContentUrl.h"

#include <string>

namespace pathwardenview {

/// The dump file's path.
std::string TransformDumpPath();

/// Appends a record of the page (its folder, member path and package GUID, then `html`) when
/// the option is enabled and the member path ends in ".xml". Failures are silent. [any thread]
void DumpTransformedPage(const pathwarden::ContentUrlParts& page, const std::string& html);

} // namespace pathwardenview
