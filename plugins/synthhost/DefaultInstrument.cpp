#include "plugins/synthhost/DefaultInstrument.h"

#include "platform/registry/Registry.h"
#include "shared/settings/Settings.h"

namespace synthhost {

bool EnsureDefaultInstrument(const std::string& name) {
  const std::string key = settings::SectionKey(L"FileLocations");
  if (registry::ReadString(HKEY_LOCAL_MACHINE, key, "defaultvstplugin")) return true;
  return registry::WriteString(HKEY_LOCAL_MACHINE, key, "defaultvstplugin", name) == ERROR_SUCCESS;
}

} // namespace synthhost
