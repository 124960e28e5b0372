/*
 * Matches the port names stored in the profile against the present ports, then appends the ports
 * left over.
 */
#include "app/PortOrder.h"

#include "platform/registry/Profile.h"
#include "song/CMidiPortMap.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace app {

std::map<std::int32_t, std::int32_t> ReadOutputPortOrder(const registry::Profile& profile,
                                                         const song::CMidiPortMap& ports) {
  std::vector<std::pair<std::int32_t, std::string>> unplaced;  // device number, name
  for (const auto& [key, port] : ports.Ports()) unplaced.emplace_back(port->Settings().deviceIndex, port->GetName());
  // Sorting by device number lets the lowest device win when names are equal, and orders the
  // leftovers.
  std::sort(unplaced.begin(), unplaced.end());
  std::map<std::int32_t, std::int32_t> order;
  std::int32_t place = 0;
  for (;; ++place) {
    const std::string entry = "Order" + std::to_string(place);
    const std::string name = profile.GetProfileString("MIDI Setup\\Out Driver", entry.c_str());
    if (name.empty()) break;
    const auto named = std::find_if(unplaced.begin(), unplaced.end(), [&](const auto& p) { return p.second == name; });
    // An absent port still uses up its place: with B, a missing X, then A, B gets 0, A gets 2 and
    // the first leftover 3.
    if (named == unplaced.end()) continue;
    order[named->first] = place;
    unplaced.erase(named);
  }
  for (const auto& [device, name] : unplaced) order.emplace(device, place++);
  return order;
}

} // namespace app
