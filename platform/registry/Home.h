#pragma once
// Where Zolm keeps its per-user files: $ZOLM_HOME, else $XDG_CONFIG_HOME/zolm, else
// ~/.config/zolm.

#include <string>

namespace registry {

/// The folder for the store files and relative ini files, read from the environment now.
/// [any thread, but not while another thread changes the environment]
std::string ZolmHome();

}  // namespace registry
