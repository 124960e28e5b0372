#pragma once
// The message the page dialogs show when a page cannot be had or activated.

namespace pluginui {

/// Shows message 61705, "The command failed." [UI thread]
void ShowCommandFailure();

} // namespace pluginui
