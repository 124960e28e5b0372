#pragma once
// The program's version as the build stamps it: four numbers (major, minor, patch, tweak).

#include <string>

namespace shared {

/// "major.minor.patch.tweak" of the build, missing parts 0, e.g. "0.1.0.0". [any thread]
std::string GetModuleVersionString();

} // namespace shared
