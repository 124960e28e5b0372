/*
 * Translates between a voice event and the device database's item record, where bytes 0, 1 and 2
 * stand for bank MSB, LSB and program in both directions.
 */
#include "plugins/mixer/ui/voice/DatabaseVoice.h"

#include "platform/sys/CodePage.h"
#include "player/TaskMemory.h"

namespace mixerui {

DatabaseItem VoiceItem(const GUID& device, const tagMPEVENT& voice) {
  DatabaseItem item;
  item.id = device;
  item.kind = DBK_VOICES;
  item.value.flags = DBV_PATCH;
  item.value.data.bytes[0] = voice.byPost1;
  item.value.data.bytes[1] = voice.byPost2;
  item.value.data.bytes[2] = voice.byPost3;
  return item;
}

std::string DatabaseVoiceName(IDeviceDatabase& database, const GUID& device, tagMPEVENT& voice) {
  DatabaseItem item;
  item.id = device;
  item.kind = DBK_VOICES;
  // Past this check the voice is overwritten even if the item has no name, so an empty result
  // alone does not prove a failure.
  if (FAILED(database.GetItemText(&item))) return {};
  std::string name = item.name ? sys::LegacyFromWide(item.name) : std::string();
  // The wide text must be converted before this frees it.
  player::TaskFree(item.name);
  voice.byPost1 = item.value.data.bytes[0];
  voice.byPost2 = item.value.data.bytes[1];
  voice.byPost3 = item.value.data.bytes[2];
  return name;
}

} // namespace mixerui
