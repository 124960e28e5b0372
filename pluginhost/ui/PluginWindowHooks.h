#pragma once
// What a plug-in window asks of the main frame: its accelerators, the notice that a plug-in
// window closed, and opening a help file. Tests install recorders; an empty hook does nothing.

#include "platform/com/PropertyPage.h"

#include <QString>

#include <functional>
#include <string>

namespace pluginhost {
class CPluginTable;
}

namespace pluginpages {
struct CPluginPageInfo;
}

namespace pluginui {

struct PluginWindowHooks {
  /// S_OK when the main frame ran `message` as one of its shortcuts; null: S_FALSE.
  std::function<HRESULT(MSG* message)> frameAccelerator;
  /// The entry's window gave up its page (it is about to close).
  std::function<void(pluginhost::CPluginTable& entry)> windowClosed;
  /// Opens `path` at topic `context`; null opens the file with the desktop's viewer.
  std::function<void(const QString& path, DWORD context)> openHelpFile;
};


/// Opens a help file through the hook, or with the desktop's viewer (the topic is not
/// passed on: the viewers take none).
void OpenHelpFile(const PluginWindowHooks& hooks, const QString& path, DWORD context);

/// A page's help: the page's own Help with `folder`; when that fails, the page's help file in
/// that folder at its help context. Nothing without a page.
void ShowPageHelp(const PluginWindowHooks& hooks, pluginpages::CPluginPageInfo* page, const std::string& folder);

} // namespace pluginui
