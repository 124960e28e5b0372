#pragma once
// What the navigation manager object needs of the Qt side: its view, a CNerbBrowserView made
// inside the host's window (window arguments are QWidget pointers), the content protocol's set-up at each CreateView, the desktop that
// opens links outside the program, and the prompt for a missing package medium. [UI thread]

#include "content/pathwarden/CPathwardenOb.h"

namespace pathwardenview {

/// Gives `services` the view maker, the scheme registration and the posting of tasks to the Qt
/// event loop's thread, and the desktop opener and medium prompt where they have none.
void AddBrowserView(pathwarden::PathwardenServices& services);

} // namespace pathwardenview
