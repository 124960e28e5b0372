#pragma once
// What the registry store says about classes: the module that serves a class, and the
// translation between class ids and ProgIDs (all read through HKEY_CLASSES_ROOT, where the
// user's registrations win over the machine's).

#include "platform/com/Guid.h"

#include <optional>
#include <string>
#include <string_view>

namespace com::internal {

/// The default value of "CLSID\{...}\InprocServer32": the path of the module serving `clsid`;
/// nothing when the class or the value is missing or empty.
std::optional<std::string> InprocServerPath(REFCLSID clsid);

/// The class id in "<progId>\CLSID"; nothing when it is missing or not a class id, and for a
/// ProgID that is empty or contains a backslash (it would name another key).
std::optional<CLSID> ClassOfProgId(std::string_view progId);

/// The default value of "CLSID\{...}\ProgID"; nothing when missing or empty.
std::optional<std::string> ProgIdOfClass(REFCLSID clsid);

} // namespace com::internal
