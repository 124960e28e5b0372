/*
 * Keeps two machine-wide settings under one section key of HKEY_LOCAL_MACHINE: the default
 * instrument is written once and then kept, the folder is overwritten on each call.
 */
#include "plugins/synthhost/DefaultInstrument.h"

#include "platform/registry/Registry.h"
#include "shared/settings/Settings.h"

namespace synthhost {

namespace {

std::string FileLocationsKey() { return settings::SectionKey(L"FileLocations"); }

} // namespace

bool EnsureDefaultInstrument(const std::string& name) {
  const std::string key = FileLocationsKey();
  // True here means that nothing was written: the stored name may differ from `name`.
  if (registry::ReadString(HKEY_LOCAL_MACHINE, key, "defaultvstplugin")) return true;
  return registry::WriteString(HKEY_LOCAL_MACHINE, key, "defaultvstplugin", name) == ERROR_SUCCESS;
}

bool SetInstrumentFolder(const std::string& folder) {
  return registry::WriteString(HKEY_LOCAL_MACHINE, FileLocationsKey(), "vstpluginsfolder", folder) == ERROR_SUCCESS;
}

} // namespace synthhost
