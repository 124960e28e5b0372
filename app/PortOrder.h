#pragma once
// The user's display order of the MIDI output ports, as the profile keeps it: the values
// "Order0", "Order1", ... of "MIDI Setup\Out Driver" name the ports place by place. [UI thread]

#include <cstdint>
#include <map>

namespace registry {
class Profile;
}
namespace song {
class CMidiPortMap;
}

namespace app {

/// Device number -> place for every port of `ports`: the ports the profile names take their
/// places, the others follow in order of device number.
std::map<std::int32_t, std::int32_t> ReadOutputPortOrder(const registry::Profile& profile,
                                                         const song::CMidiPortMap& ports);

} // namespace app
