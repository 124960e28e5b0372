#pragma once
// What the registry store says about classes: the module that serves a class, and the
// translation between class ids and ProgIDs (all read through HKEY_CLASSES_ROOT).

#include "platform/com/Guid.h"

#include <optional>
#include <string>

namespace com::internal {

/// The default value of "CLSID\{...}\InprocServer32": the path of the module serving `clsid`;
/// nothing when the class or the value is missing.
std::optional<std::string> InprocServerPath(REFCLSID clsid);

} // namespace com::internal
