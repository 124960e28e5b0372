/*
 * Finds a plug-in's help page by reducing the registered help file name to its base name and
 * looking for that page in the help folder, then hands it to the desktop to open. A missing value,
 * an unusable name or an absent page ends quietly with nothing shown.
 */
#include "outside/catalog/PluginHelp.h"

#include "platform/registry/Registry.h"
#include "platform/sys/ModulePath.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <filesystem>

namespace outside {

namespace {

constexpr char kQuickHelpsKey[] = "Software\\Corvane\\Zolm\\QuickHelps";

} // namespace

std::optional<std::string> PluginHelpPage(const CLSID& clsid, const std::string& helpFolder) {
  const std::optional<std::string> file = registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelpsKey, com::GuidToString(clsid));
  if (!file) return std::nullopt;
  // Help files are named as on the original system ("\ZolmLyric.chm").
  std::string name = *file;
  // Cutting at the last slash of either kind keeps the page inside the help folder:
  // "\ZolmLyric.chm" becomes "ZolmLyric.chm", its stem "ZolmLyric", and the page "ZolmLyric.html".
  if (const std::size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
  const std::string base = std::filesystem::path(name).stem().string();
  if (base.empty() || base.starts_with('.')) return std::nullopt;
  const std::filesystem::path page = std::filesystem::path(helpFolder) / (base + ".html");
  std::error_code error;
  if (!std::filesystem::is_regular_file(page, error)) return std::nullopt;
  return page.string();
}

void OpenPluginHelp(const CLSID& clsid) {
  // The function's own address identifies the module it lives in, whichever program loaded it.
  const std::filesystem::path module = sys::ModulePathOf(reinterpret_cast<const void*>(&OpenPluginHelp));
  if (const std::optional<std::string> page = PluginHelpPage(clsid, (module.parent_path() / "help").string()))
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(*page)));
}

} // namespace outside
