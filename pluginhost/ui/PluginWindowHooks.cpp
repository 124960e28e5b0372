#include "pluginhost/ui/PluginWindowHooks.h"

#include "platform/com/WideText.h"
#include "pluginsdk/pages/CPluginPageInfo.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace pluginui {

void OpenHelpFile(const PluginWindowHooks& hooks, const QString& path, DWORD context) {
  if (hooks.openHelpFile) {
    hooks.openHelpFile(path, context);
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ShowPageHelp(const PluginWindowHooks& hooks, pluginpages::CPluginPageInfo* page, const std::string& folder) {
  if (!page) return;
  const std::wstring wideFolder = com::FromUtf8(folder);
  if (SUCCEEDED(page->page->Help(wideFolder.c_str()))) return;
  const QString path =
      QDir(QString::fromStdString(folder)).filePath(QString::fromStdWString(page->helpFile));
  OpenHelpFile(hooks, path, page->helpContext);
}

} // namespace pluginui
