#pragma once
// Whether a name or a file stays inside the place it is served from: names asked for by pages
// must not lead out of their package or folder, and files on disk must not lead out through
// links.

#include <string>
#include <string_view>

namespace navigation {

/// Whether a relative name stays inside its folder: not empty, no leading separator, no NUL
/// and no ".." segment with either separator. [any thread]
bool IsContainedMemberPath(std::string_view path);

/// True when `path` exists and its resolved path is below the resolved `folder`. [any thread]
bool RealPathLiesInside(const std::string& path, const std::string& folder);

} // namespace navigation
