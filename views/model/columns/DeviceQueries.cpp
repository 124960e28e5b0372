/*
 * Answers which tone generator a port's channel plays on and reads a device's controller names
 * from the database. Failures come back as false or as an empty or partial map, so callers need no
 * error codes.
 */
#include "views/model/columns/DeviceQueries.h"

#include "devicedb/DeviceDatabase.h"
#include "engine/midi/CToneMapEntry.h"
#include "platform/sys/CodePage.h"
#include "views/model/columns/SongPorts.h"

namespace views {

bool ChannelToneGenerator(song::CVelmoDoc* song, std::int32_t port, std::int32_t channel, GUID& out) {
  const song::CMidiPort* found = FindNamedMidiPort(song, port);
  if (!found || channel < 0 || channel > 15) return false;
  out = hostmidi::ChannelToneGenerator(found->Settings(), static_cast<std::uint32_t>(channel));
  return true;
}

// `out` is already written by the channel 0 lookup when a later channel differs, so its content
// means something only when the result is true.
bool CommonToneGenerator(song::CVelmoDoc* song, std::int32_t port, GUID& out) {
  if (!ChannelToneGenerator(song, port, 0, out)) return false;
  for (std::int32_t channel = 1; channel < 16; ++channel) {
    GUID other{};
    if (!ChannelToneGenerator(song, port, channel, other) || other != out) return false;
  }
  return true;
}

std::map<std::uint8_t, std::string> DeviceControllerNames(IDeviceDatabase& database, const GUID& device) {
  std::map<std::uint8_t, std::string> names;
  DatabaseItem query;
  query.id = device;
  query.kind = DBK_CONTROLLERS;
  IDatabaseItemList* list = nullptr;
  if (FAILED(database.EnumChildren(&query, &list)) || !list) return names;
  IDatabaseItemList::POSITION at = nullptr;
  list->GetHeadPosition(&at);
  while (at) {
    DatabaseItem child;
    // A failing read ends the loop instead of returning, so the list is still released and the
    // names read so far are kept.
    if (FAILED(list->GetNext(&at, &child))) break;
    // The list owns its records' names: copy, never free.
    if (child.value.flags == DBV_CONTROL_CHANGE && child.name)
      names[child.value.data.bytes[0]] = sys::LegacyFromWide(child.name);
  }
  list->Release();
  return names;
}

} // namespace views
