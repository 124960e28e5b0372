#pragma once
// The help page of a page plug-in: the help file its registration names among the quick helps
// ("Software\Corvane\Zolm\QuickHelps", a value per class identifier), shown as the page of its
// base name in the help folder beside the modules. [UI thread]

#include "platform/com/Guid.h"

#include <optional>
#include <string>

namespace outside {

/// The help page of plug-in `clsid` in `helpFolder` ("<folder>/<base name>.html"); none when
/// the plug-in names no help file or the folder has no page for it.
std::optional<std::string> PluginHelpPage(const CLSID& clsid, const std::string& helpFolder);

/// Shows the help page of plug-in `clsid` from the help folder beside the modules; nothing
/// when it has none.
void OpenPluginHelp(const CLSID& clsid);

} // namespace outside
