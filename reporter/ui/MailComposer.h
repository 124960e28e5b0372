#pragma once
// Hands a mail to the desktop's composer: xdg-email with an argument list (no shell), which
// opens the user's own mail program with the message filled in. [UI thread]

#include <string>
#include <vector>

namespace courier {

/// Runs xdg-email with `arguments` and waits for it: its exit code (0 when the composer
/// opened), 127 when it could not be started.
int SendMail(const std::vector<std::string>& arguments);

} // namespace courier
