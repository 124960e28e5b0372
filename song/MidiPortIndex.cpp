/*
 * Turns port maps into lookup tables between port ids and device indexes, and matches an
 * application port to a song port by type and name. Both tables take only open, present device
 * ports; the name match ignores those states.
 */
#include "song/MidiPortIndex.h"

#include <algorithm>
#include <cctype>

namespace song {
namespace {

bool IsOpenDevicePort(const MidiPortSettings& s) {
  return s.type == kPortTypeDevice && s.present && s.open;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           // The characters arrive as unsigned char because tolower is undefined for negative
           // values other than EOF.
           return std::tolower(x) == std::tolower(y);
         });
}

} // namespace

std::map<std::uint16_t, std::int32_t> IndexOutputPorts(const CMidiPortMap& ports) {
  std::map<std::uint16_t, std::int32_t> index;
  for (const auto& [id, port] : ports.Ports())
    if (IsOpenDevicePort(port->Settings())) index.emplace(id, port->Settings().deviceIndex);
  return index;
}

std::map<std::int32_t, std::uint16_t> IndexInputPorts(const CMidiPortMap& ports) {
  std::map<std::int32_t, std::uint16_t> index;
  // emplace keeps an existing entry, so when two ports name device 3, the one visited first gets
  // its input.
  for (const auto& [id, port] : ports.Ports())
    if (IsOpenDevicePort(port->Settings())) index.emplace(port->Settings().deviceIndex, id);
  return index;
}

std::uint16_t FindSongPortForAppPort(const CMidiPortMap& appPorts,
                                     const CMidiPortMap& songPorts, std::uint16_t appId) {
  MidiPortSettings app;
  if (!appPorts.GetPortInfo(appId, app)) return 0;
  for (const auto& [id, port] : songPorts.Ports()) {
    const auto& s = port->Settings();
    if (s.type == app.type && SameNameIgnoringCase(s.name, app.name)) return id;
  }
  return 0;
}

} // namespace song
