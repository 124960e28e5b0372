#pragma once
// The folder where the content side keeps its data (catalogue files, downloads, settings
// files): the user's own data folder, never shared with other users.

#include "platform/sys/PrivateFolder.h"

namespace sys {

/// "<data home>/zolm", made private (EnsurePrivateFolder); <data home> is $XDG_DATA_HOME when
/// it is an absolute path, "$HOME/.local/share" otherwise. Missing parents of the data home are
/// created (mode 0700). No trailing slash. Fails when there is no absolute data home (no
/// usable $HOME either) or the folder cannot be made ours. [any thread]
PathResult CommonAppDataFolder();

} // namespace sys
