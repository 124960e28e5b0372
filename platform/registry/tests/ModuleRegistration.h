#pragma once
// Registering one of the build's component modules in the current settings home, in process.

#include <string>

namespace registry::testing {

/// Loads `fileName` from the build's module folder, runs its DllRegisterServer and unloads it:
/// "" when it registered, else what failed.
std::string RegisterBuiltModule(const std::string& fileName);

} // namespace registry::testing
