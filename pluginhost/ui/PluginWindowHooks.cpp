#include "pluginhost/ui/PluginWindowHooks.h"

#include <QDesktopServices>
#include <QUrl>

namespace pluginui {

void OpenHelpFile(const PluginWindowHooks& hooks, const QString& path, DWORD context) {
  if (hooks.openHelpFile) {
    hooks.openHelpFile(path, context);
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace pluginui
