#pragma once
// The catalogue the program ships (bin/Catalog/ProgramComponents.xml): the program's own
// plug-ins declared as components of the content side, so that the page manager lists them as
// tools. At every start the catalogue plug-in adds to the user's catalogue the ones it lacks.

#include "platform/com/HResult.h"

#include <string>

namespace outside {

/// The shipped catalogue beside the catalogue plug-in's module.
std::string ProgramComponentsPath();

/// Adds each component of the catalogue at `path` that the catalogue store's component list
/// lacks (by GUID, letter case aside) to that list, at its end, and gives each component of the
/// file an empty configuration in the PML folder when it has none. Components the store lists
/// already stay as they are. S_OK (also when nothing was missing); E_FAIL when the file cannot
/// be read or holds no component list, or there is no catalogue store; the store's failure when
/// it refuses the list. [UI thread, before the page manager starts]
HRESULT DeclareProgramComponents(const std::string& path);

} // namespace outside
