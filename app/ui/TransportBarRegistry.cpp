/*
 * Builds the bar map by listing the transport subkeys first and then reading a value under each
 * name, so with no names the map is empty.
 */
#include "app/ui/TransportBarRegistry.h"

#include "pluginhost/RegistryReaders.h"

#include <vector>

namespace app {

std::map<std::uint8_t, std::string> ReadTransportBars() {
  std::map<std::uint8_t, std::string> bars;
  std::vector<std::string> names;
  pluginhost::ReadRegistrySubkeys(kTransportControlsKey, names, HKEY_LOCAL_MACHINE);
  for (const std::string& name : names) {
    DWORD type = 0;
    const std::string key = std::string(kTransportControlsKey) + "\\" + name + "\\";
    // A failed read is treated like 0 or 4: the type becomes 1, hence key 0.
    if (!pluginhost::ReadRegistryDword(HKEY_LOCAL_MACHINE, key, "Bar Type", type) || type == 0 ||
        type > 3)
      type = 1;
    bars[static_cast<std::uint8_t>(type - 1)] = name;
  }
  return bars;
}

} // namespace app
