#pragma once
// The recording and project-audio folder "atemp", inside the user's private temporary folder
// (never a folder that all users share), and the clean-ups that may delete files in it.

#include <map>
#include <string>
#include <vector>

namespace app {

/// "<user temporary folder>/atemp", created (private) when missing; empty when it cannot be
/// made. [any thread]
std::string GetTempFolder();

/// Deletes every regular file named "*.tmp" directly in `folder`; links and folders stay.
/// [UI thread]
void DeleteTempFiles(const std::string& folder);

/// Deletes the recorded path of every entry of every map (the paths a loaded project named)
/// that is a regular file inside `folder` (sys::IsRegularFileInside), and empties the list. Anything else, a path that
/// leads out through ".." or a link included, is never deleted. [UI thread]
void RemoveRegisteredTempFiles(std::vector<std::map<std::string, std::string>>& maps,
                               const std::string& folder);

} // namespace app
