#pragma once
// What the columns ask of the song's tone generators and device database: the tone generator a
// track's channel plays on, the names a device gives its controllers, and the name of a voice.
// Names come back as bytes in the legacy code page. [UI thread]

#include "platform/com/Guid.h"

#include <cstdint>
#include <map>
#include <string>

struct DatabaseItem;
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

/// A voice of the bank and program, as the database names it for tone generator `device`.
struct VoiceQuery {
  GUID device{};
  std::uint8_t bankMsb = 0;
  std::uint8_t bankLsb = 0;
  std::uint8_t program = 0;
};

/// The database's item record of the voice.
DatabaseItem VoiceItem(const VoiceQuery& voice);

/// The database's name of the voice; false when it has none.
bool DeviceVoiceName(IDeviceDatabase& database, const VoiceQuery& voice, std::string& name);

} // namespace views
