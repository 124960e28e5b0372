/*
 * Answers questions about the installation from one registry key under HKEY_LOCAL_MACHINE.
 * ReadMachineSetting builds the path and supplies the fallback; the installation check and the
 * sequencer switch go through it, while CreateCore lists subkeys itself and tries their class ids.
 * Nothing is cached here, so each call asks the registry again.
 */
#include "app/settings/MachineSettings.h"

#include "app/AppStrings.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/sys/MessageBox.h"

#include <filesystem>

namespace app {

namespace {

constexpr std::string_view kMachineKey = "Software\\Corvane\\Zolm";

} // namespace

std::string ReadMachineSetting(std::string_view subkey, std::string_view name,
                               std::string_view fallback) {
  // With `subkey` "Installation" the path becomes "Software\Corvane\Zolm\Installation"; an empty
  // one adds no trailing backslash.
  std::string path(kMachineKey);
  if (!subkey.empty()) path.append("\\").append(subkey);
  std::optional<std::string> value = registry::ReadString(HKEY_LOCAL_MACHINE, path, name);
  return value && !value->empty() ? *value : std::string(fallback);
}

bool CheckInstallation() {
  // Section entries begin with '/'; "FileLocations" is replaced before any value is read.
  static constexpr std::string_view kTable[] = {"/FileLocations", "/Installation", "Skin", "Menu"};
  std::string_view section;
  for (std::string_view entry : kTable) {
    if (entry.front() == '/') {
      section = entry.substr(1);
      continue;
    }
    const std::string path = ReadMachineSetting(section, entry);
    if (path.empty()) {
      sys::MessageBox(kStrRegistryValueMissing,
                      FormatString(kStrRegistryValueMissing, {section, entry}), AppTitle(),
                      sys::MB_OK | sys::MB_ICONERROR);
      return false;
    }
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined gives false and is
    // reported as missing.
    if (!std::filesystem::exists(path, error)) {
      sys::MessageBox(kStrInstalledPathMissing, FormatString(kStrInstalledPathMissing, {path}),
                      AppTitle(), sys::MB_OK | sys::MB_ICONERROR);
      return false;
    }
  }
  return true;
}

bool IsSequencerWindowShown() { return ReadMachineSetting({}, "showtarn") == "mapleton"; }

com::ComPtr<ICoreMain> CreateCore() {
  com::ComPtr<ICoreMain> core;
  for (const std::string& name :
       registry::SubkeyNames(HKEY_LOCAL_MACHINE, std::string(kMachineKey) + "\\Core")) {
    if (name.size() > 255) continue;
    const std::optional<GUID> clsid = com::ParseGuid(name);
    // A subkey whose name is not a class id is passed over and does not end the search.
    if (!clsid) continue;
    // A success code with a null pointer does not count, and the next listed class is tried.
    if (SUCCEEDED(com::CreateInstance(*clsid, core, CLSCTX_INPROC_SERVER)) && core) return core;
    core = nullptr;
  }
  return core;
}

} // namespace app
