#pragma once
// The file-name rule shared by recording, export and mixdown: a path in a folder that names no
// existing file, numbered when the plain name is taken.

#include <cstdint>
#include <filesystem>
#include <string>

namespace audiofiles {

/// `folder` + "/" + `name` ("Untitled.tmp" for an empty name) when no such file exists; else
/// base + "_" + counter + extension, then base + counter + extension while taken, the counter
/// (kept by the caller, from 0) counting up. False for an empty folder or when the counter
/// would wrap from -1 to 0. [any thread]
bool MakeUniqueFilePath(const std::filesystem::path& folder, const std::string& name, std::filesystem::path& path,
                        std::int32_t& counter);

} // namespace audiofiles
