#pragma once
// Whether a path names a file that really lies inside a folder: the test a clean-up passes
// before it deletes a file some other party named, so that ".." or a link never leads it out.

#include <string>

namespace sys {

/// True when `path` names a regular file (not through a final link) whose real path lies
/// inside the real path of `folder`. [any thread]
bool IsRegularFileInside(const std::string& path, const std::string& folder);

} // namespace sys
