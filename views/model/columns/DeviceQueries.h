#pragma once
// What the columns ask of the song's tone generators and device database: the tone generator a
// track's channel plays on and the names a device gives its controllers.
// Names come back as bytes in the legacy code page. [UI thread]

#include "platform/com/Guid.h"

#include <cstdint>
#include <map>
#include <string>

struct IDeviceDatabase;

namespace song {
class CVelmoDoc;
}

namespace views {

/// The tone generator of `channel` (0 to 15) of the song's MIDI output port `port`; false when
/// the port is not in the map with its names or the channel is outside 0 to 15.
bool ChannelToneGenerator(song::CVelmoDoc* song, std::int32_t port, std::int32_t channel, GUID& out);

/// For all channels (-1): channel 0's tone generator when every channel of the port has the
/// same one; false when they differ (or as ChannelToneGenerator).
bool CommonToneGenerator(song::CVelmoDoc* song, std::int32_t port, GUID& out);

/// The controller names the database gives tone generator `device`, by controller number;
/// empty when it lists none.
std::map<std::uint8_t, std::string> DeviceControllerNames(IDeviceDatabase& database, const GUID& device);

} // namespace views
