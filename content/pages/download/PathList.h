#pragma once
// Several package paths passed in one string, separated by "||".

#include <string>
#include <string_view>
#include <vector>

namespace pages {

/// Appends to `list`, in order, each part of `text` before a "||" and the part after the last
/// one; empty parts are left out, and a text beginning with "||" is one path as it stands.
void SplitPathList(std::vector<std::string>& list, std::string_view text);

} // namespace pages
