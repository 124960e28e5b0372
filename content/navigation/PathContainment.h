#pragma once
// Whether a name or a file stays inside the place it is served from: names asked for by pages
// must not lead out of their package or folder, and files on disk must not lead out through
// links.

#include <optional>
#include <string>
#include <string_view>

namespace navigation {

/// Whether a relative name stays inside its folder: not empty, no leading separator, no NUL
/// and no ".." segment with either separator. [any thread]
bool IsContainedMemberPath(std::string_view path);

/// True when `path` exists and its resolved path is below the resolved `folder`. [any thread]
bool RealPathLiesInside(const std::string& path, const std::string& folder);

/// The one way a name taken from a package or a server (a package code, say) becomes a file
/// path: `folder` + `name` + `suffix`, for a name of 1 to 200 ASCII letters, digits, '_' or '-'
/// whose path, with its links resolved, lies inside `folder`. None for any other name, so no
/// such name can reach outside the folder. [any thread]
std::optional<std::string> NamedFilePath(const std::string& folder, std::string_view name, std::string_view suffix);

} // namespace navigation
