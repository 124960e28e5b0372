#pragma once
// Whether one LV2 plug-in can serve as an insert effect, read from its data (which lilv
// loads on first use: the costly part of a catalogue build).
//
// Accepted: audio ports 1 in and 1 out, 2 in and 2 out, or 1 in and 2 out (a stereo effect
// fed the mean of both channels); control ports; other ports (atom, event, CV) only when
// marked connection-optional, as they stay unconnected; required features only those the
// bridge offers (Lv2Features.h).
#include "mixengine/lv2/Lv2Catalog.h"

#include <optional>
#include <vector>

namespace lv2bridge {

/// What the bridge does with a port: connects it to an audio buffer or a control value,
/// leaves it unconnected (connection-optional ports of other kinds), or cannot host it.
enum class PortRole { AudioIn, AudioOut, ControlIn, ControlOut, Unconnected, Unusable };

/// The role of every port of `plugin`, by port index. [lilv world's lock held]
std::vector<PortRole> PortRoles(LilvWorld* world, const LilvPlugin* plugin);

/// The catalogue entry for `plugin`, or nothing when it cannot serve. [lilv world's lock held]
std::optional<Lv2PluginInfo> ProbePlugin(LilvWorld* world, const LilvPlugin* plugin);

} // namespace lv2bridge
