/*
 * Wraps voice queries to a device database, with bank MSB, bank LSB and program held in bytes 0 to
 * 2 of the item's value. Both query functions pass the returned name through TakeLegacyName, which
 * converts and frees it.
 */
#include "devicedb/VoiceItems.h"

#include "platform/com/TaskMemory.h"
#include "platform/sys/CodePage.h"

namespace devicedb {

void VoicePatch::CopyTo(tagMPEVENT& voice) const {
  voice.byPost1 = bankMsb;
  voice.byPost2 = bankLsb;
  voice.byPost3 = program;
}

DatabaseItem VoiceItem(const GUID& device, const VoicePatch& patch) {
  DatabaseItem item;
  item.id = device;
  item.kind = DBK_VOICES;
  item.value.flags = DBV_PATCH;
  item.value.data.bytes[0] = patch.bankMsb;
  item.value.data.bytes[1] = patch.bankLsb;
  item.value.data.bytes[2] = patch.program;
  return item;
}

std::string TakeLegacyName(OLECHAR*& name) {
  std::string text = name ? sys::LegacyFromWide(name) : std::string();
  CoTaskMemFree(name);
  name = nullptr;
  return text;
}

bool DatabaseVoiceName(IDeviceDatabase& database, const GUID& device, const VoicePatch& patch, std::string& name) {
  DatabaseItem query = VoiceItem(device, patch);
  const HRESULT result = database.GetItemInfo(&query);
  // Taken before the result is checked, so a name is freed on the failure path too.
  std::string text = TakeLegacyName(query.name);
  if (FAILED(result) || text.empty()) return false;
  name = std::move(text);
  return true;
}

std::optional<SelectedVoice> SelectedDatabaseVoice(IDeviceDatabase& database, const GUID& device) {
  DatabaseItem item;
  item.id = device;
  item.kind = DBK_VOICES;
  const HRESULT result = database.GetItemText(&item);
  std::string name = TakeLegacyName(item.name);
  if (FAILED(result)) return std::nullopt;
  // Read back in the order VoiceItem writes them. Unlike DatabaseVoiceName, an empty name still
  // counts as an answer here.
  const ItemData& bytes = item.value.data;
  return SelectedVoice{std::move(name), {bytes.bytes[0], bytes.bytes[1], bytes.bytes[2]}};
}

} // namespace devicedb
