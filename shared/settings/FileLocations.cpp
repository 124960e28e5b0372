/*
 * Builds paths below one data folder, creating folders on the way. The fixed-path getters hand
 * their names to Location, mostly through CleanedLocation, which first deletes an old registry
 * value. Location asks GetDataPath for the root on every call, so a changed "datapath" takes
 * effect at the next call. FindFileLocation serves files without a fixed place: it tries a stored
 * path, then a search, then a fallback folder.
 */
#include "shared/settings/FileLocations.h"

#include "platform/com/WideText.h"
#include "platform/registry/WinReg.h"
#include "platform/sys/CommonAppData.h"
#include "shared/settings/Settings.h"
#include "shared/settings/internal/FileHelpers.h"

namespace settings {

namespace {

constexpr wchar_t kFileLocations[] = L"FileLocations";

/// Values of earlier versions that held these locations; the paths now follow from D alone,
/// so each getter removes its stale value.
void DeleteObsoleteValue(const char* valueName) {
  // The key is opened, not created, so a missing section stays missing. The result of the delete
  // is ignored, because the value is usually gone after the first call.
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, SectionKey(kFileLocations).c_str(), 0, KEY_ALL_ACCESS,
                   &key) == ERROR_SUCCESS) {
    RegDeleteValue(key, valueName);
    RegCloseKey(key);
  }
}

/// D + "/" + `folder` + "/", created when missing, followed by `fileName`.
std::string Location(const std::string& folder, const std::string& fileName) {
  const std::string path = GetDataPath() + "/" + folder + "/";
  if (!internal::FolderExists(path)) {
    internal::CreateFolderPath(path);
  }
  return path + fileName;
}

std::string CleanedLocation(const char* obsoleteValue, const std::string& folder,
                            const std::string& fileName = {}) {
  DeleteObsoleteValue(obsoleteValue);
  return Location(folder, fileName);
}

} // namespace

std::string GetDataPath() {
  // A missing value and an empty one both read as empty text here, so either leads to the common
  // folder, which is then stored for later calls.
  std::string path = ReadSettingText(kFileLocations, L"datapath", {});
  if (path.empty()) {
    if (const sys::PathResult common = sys::CommonAppDataFolder()) {
      path = common.path;
      WriteSetting(kFileLocations, L"datapath", com::FromUtf8(path).c_str());
    }
  }
  if (!path.empty() && !internal::FolderExists(path)) {
    internal::CreateFolderPath(path);
  }
  return path;
}

std::string GetPMLFolder() { return CleanedLocation("PMLFolder", "CMLFolder"); }
std::string GetCMLFolder() { return CleanedLocation("CMLFolder", "CMLFolder"); }
std::string GetPackagesFolder() { return Location("Packages", {}); }
std::string GetPackageCatalogFolder() { return CleanedLocation("PackageCatalog", "PackageConfig"); }
std::string GetPackageListPath() {
  return CleanedLocation("PackageList", "PackageConfig", "PackageList.xml");
}
std::string GetServerConfigurationPath() {
  return CleanedLocation("ServerConfiguration", "PackageConfig", "ServerConfiguration.xml");
}
std::string GetCSSStyleSheetPath() { return CleanedLocation("CSSStyleSheet", "Content", "Page.css"); }
std::string GetXSLStyleSheetPath() { return CleanedLocation("XSLStyleSheet", "Content", "Page.xsl"); }

std::string FindFileLocation(const std::string& fileName, const wchar_t* valueName,
                             const char* fallbackFolder) {
  const std::string stored = ReadSettingText(kFileLocations, valueName, {});
  // CanOpenFile refuses an empty path and a folder, so an unset or outdated value falls through to
  // the search.
  if (internal::CanOpenFile(stored)) {
    return stored;
  }
  const std::string found = internal::FindFolderOfFile(GetDataPath(), fileName);
  // A search without a match gives an empty string, which FolderExists rejects.
  if (internal::FolderExists(found)) {
    return found + "/" + fileName;
  }
  if (fallbackFolder) {
    return std::string(fallbackFolder) + "/" + fileName;
  }
  return found;
}

} // namespace settings
