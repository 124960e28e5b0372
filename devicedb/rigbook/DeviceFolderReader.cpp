/*
 * Turns a directory tree into a list of devices, going two directory levels below a base folder.
 * ScanFolders lists the folders, ReadDeviceFolder loads each one's Patch.ini and copies its
 * header, and a folder that yields no device is skipped without an error. Nothing is kept between
 * calls, so each scan reads the disk again.
 */
#include "devicedb/rigbook/DeviceFolderReader.h"

#include "devicedb/rigbook/IniSource.h"
#include "devicedb/rigbook/PatchIniReader.h"
#include "platform/sys/ModulePath.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace devicedb {

namespace {

/// The directories inside `folder`, in name order without regard to case (the file system's
/// own order differs between file systems; a fixed order keeps the device list stable).
std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // stat follows symbolic links, so a link to a directory counts as a folder, and an entry whose
    // stat fails is left out.
    struct stat info {};
    if (::stat((folder + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      names.push_back(name);
  }
  ::closedir(dir);
  auto upper = [](std::string s) {
    for (char& c : s) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return s;
  };
  // Names that differ only in case, such as "Kit" and "KIT", fall back to a byte compare ("KIT"
  // first); without it, sort could leave them in either order.
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    const std::string ua = upper(a), ub = upper(b);
    return ua != ub ? ua < ub : a < b;
  });
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(folder + "/" + name);
  return paths;
}

} // namespace

std::optional<DeviceEntry> DeviceFolderReader::ReadDeviceFolder(const std::string& folder) {
  const std::optional<std::string> path = FindFileNoCase(folder, "Patch.ini");
  if (!path) return std::nullopt;
  const PatchIniReader patch(IniSource::Load(*path));
  if (patch.Id().empty()) return std::nullopt;
  const std::optional<GUID> id = com::ParseGuid(patch.Id());
  if (!id) return std::nullopt;  // an ID that is no GUID text makes no device
  DeviceEntry entry;
  entry.id = *id;
  entry.name = patch.Name();
  entry.source = *path;
  entry.kind = patch.IsDrum() ? DBK_DRUM_DEVICE : 0;
  entry.category = patch.CategoryName();
  return entry;
}

std::vector<DeviceEntry> DeviceFolderReader::ScanFolders(const std::string& baseFolder) {
  std::vector<DeviceEntry> devices;
  for (const std::string& folder : SubFolders(baseFolder)) {
    // A folder comes before its inner folders, which are read even when the folder itself is no
    // device. Two folders with the same ID both stay in the list.
    if (auto device = ReadDeviceFolder(folder)) devices.push_back(std::move(*device));
    for (const std::string& inner : SubFolders(folder)) {
      if (auto device = ReadDeviceFolder(inner)) devices.push_back(std::move(*device));
    }
  }
  return devices;
}

std::optional<std::string> DeviceFolderReader::FindNearFile(const std::string& patchIniPath,
                                                            const std::string& fileName) {
  if (patchIniPath.empty()) return std::nullopt;
  const std::string folder = sys::FolderOf(patchIniPath);
  if (auto path = FindFileNoCase(folder, fileName)) return path;
  return FindFileNoCase(sys::FolderOf(folder), fileName);
}

} // namespace devicedb
