#pragma once
// Web and help links that the dispatcher sends outside the program open in the user's own
// programs (web browser, help viewer) through the desktop. [UI thread]

#include "content/pathwarden/CNavigationDispatcher.h"

namespace pathwardenview {

class DesktopShell final : public pathwarden::ShellOpener {
 public:
  /// The one opener of the process.
  static DesktopShell& Instance();
  /// Failures are not reported: the navigation is cancelled all the same.
  void Open(const std::string& url) override;
};

} // namespace pathwardenview
