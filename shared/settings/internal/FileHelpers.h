#pragma once
// Small file-system questions that the location functions ask.

#include <string>

namespace settings::internal {

/// Whether `path` is an existing folder.
bool FolderExists(const std::string& path);

/// Creates `path` with every missing parent (mode 0700 for new folders); a failure is silent.
void CreateFolderPath(const std::string& path);

/// Whether `path` is a regular file that can be opened for reading (folders do not count).
bool CanOpenFile(const std::string& path);

/// The folder, `folder` itself or one below it searched depth first, that holds a file named
/// `fileName` (compared without regard to ASCII case); folders whose names begin with a dot
/// are skipped and links to folders are not followed. Empty when there is none.
std::string FindFolderOfFile(const std::string& folder, const std::string& fileName);

} // namespace settings::internal
