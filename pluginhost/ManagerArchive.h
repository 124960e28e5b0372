#pragma once
// The manager's archive in a stream of a project ("MasterPlugin", "FilterPlugin-t"), written
// and read as the project code does it: an archive over the stream with a 4096-byte buffer.

#include "platform/archive/ArchiveGuard.h"
#include "platform/com/Stream.h"

namespace pluginhost {

class CPluginManager;

/// Writes the manager's plug-in list at the stream's position. [UI thread]
archive::Result StoreManager(CPluginManager& manager, IStream* stream);

/// Reads a plug-in list from the stream's position and appends it to the manager's; on a
/// broken or hostile archive the manager is unchanged and the result says why. [UI thread]
archive::Result LoadManager(CPluginManager& manager, IStream* stream);

} // namespace pluginhost
