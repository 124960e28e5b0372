#pragma once
// What the navigation manager object needs of the Qt side: its view, a CNerbBrowserView made
// inside the host's window, and the registration of the content schemes with the browser
// engine's default profile. [UI thread]

#include "content/navigation/CPathwardenOb.h"

namespace navigation {

/// Gives `services` the CNerbBrowserView maker and the scheme registration.
void AddBrowserView(PathwardenServices& services);

} // namespace navigation
