#pragma once
// The string id of the message a client shows when a command on the player failed.

#include "platform/com/WinTypes.h"

namespace pluginclients {

/// "The command failed.": a command on the player or a plug-in's pages could not run.
inline constexpr UINT kIdpCommandFailure = 61705;

} // namespace pluginclients
