#pragma once
// A voice as the device database names it: the item record of a device's voice, and the
// database's name of its current choice. [UI thread]

#include "devicedb/DeviceDatabase.h"

#include <string>

namespace mixerui {

/// The voices item of `device` carrying the patch of `voice` (bank MSB, LSB, program).
DatabaseItem VoiceItem(const GUID& device, const tagMPEVENT& voice);
/// The database's name of its current voice of `device`, whose bank and program also replace
/// `voice`'s; empty when the database cannot say (`voice` then stays).
std::string DatabaseVoiceName(IDeviceDatabase& database, const GUID& device, tagMPEVENT& voice);

} // namespace mixerui
