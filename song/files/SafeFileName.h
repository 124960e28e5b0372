#pragma once
// File names that a song file stores, made safe to create inside one folder: only the last
// component of the stored path is kept, so that no stored name chooses a path outside it.

#include <filesystem>
#include <optional>
#include <string_view>

namespace songfiles {

/// The base name of a stored path (after the last '/' or '\'), with control characters and
/// ':' replaced by '_'; nothing for an empty name, "." and "..". [any thread]
std::optional<std::string> SafeBaseName(std::string_view stored);

/// `folder`/`name`, or when that exists `folder`/<stem>_<n><extension> for the first free n.
/// [any thread]
std::filesystem::path MakeUniqueFilePath(const std::filesystem::path& folder, const std::string& name);

} // namespace songfiles
