/*
 * Shows, replaces and closes the plug-in that one slot of the current track holds. A slot is no
 * container of its own: an entry of the track's plug-in manager belongs to it when the entry's
 * reserved field equals the slot number. Lookup, display and closing all go by that tag, and
 * choosing a plug-in writes it. The manager is fetched from the song in each call, so the cell
 * follows a change of current track.
 */
#include "views/model/columns/PluginSlotLogic.h"

#include "pluginhost/CPluginManager.h"
#include "pluginhost/PluginApplication.h"
#include "song/CVelmoDoc.h"

namespace views {
namespace {

constexpr std::uint32_t kOffItem = 1;
constexpr std::uint32_t kFirstPluginItem = 2;

// The three required bits must all be set, so the masked value is compared with the whole mask:
// type 0x141 fits, 0x41 does not, and 0x151 is kept out by bit 0x10.
bool FitsSlot(const pluginhost::CPluginTable& entry) {
  return (entry.Type() & kSlotPluginTypes) == kSlotPluginTypes && !(entry.Type() & kSlotPluginRefused);
}

// The application's plug-ins that fit a slot, in list order.
std::vector<pluginhost::CPluginTable*> SlotPlugins() {
  std::vector<pluginhost::CPluginTable*> plugins;
  const pluginhost::CPluginList* registered = pluginhost::GetPluginApplication().Enumerator();
  if (!registered) return plugins;
  for (POSITION at = registered->GetHeadPosition(); at;) {
    pluginhost::CPluginTable* entry = registered->GetNext(at);
    if (entry && FitsSlot(*entry)) plugins.push_back(entry);
  }
  return plugins;
}

} // namespace

pluginhost::CPluginManager* PluginSlotLogic::CurrentManager() const {
  song::CVelmoDoc* song = Song();
  const song::CTrack* track = song ? song->GetTrack(song->CurrentTrack()) : nullptr;
  return track ? track->PluginManager() : nullptr;
}

pluginhost::CPluginTable* PluginSlotLogic::SlotEntry() const {
  pluginhost::CPluginManager* manager = CurrentManager();
  if (!manager) return nullptr;
  const pluginhost::CPluginList& plugins = manager->Plugins();
  for (POSITION at = plugins.GetHeadPosition(); at;) {
    pluginhost::CPluginTable* entry = plugins.GetNext(at);
    if (entry && entry->Info().reserved == m_slot) return entry;
  }
  return nullptr;
}

std::string PluginSlotLogic::GetText(const song::SongTrackInfo& info) const {
  const pluginhost::CPluginTable* entry = info.kind == song::kTrackKindMidi ? SlotEntry() : nullptr;
  return entry ? entry->Info().displayName : std::string();
}

bool PluginSlotLogic::BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) {
  if (info.kind != song::kTrackKindMidi || !CurrentManager()) return false;
  menu.Add(kOffItem, "Off");
  std::uint32_t id = kFirstPluginItem;
  for (const pluginhost::CPluginTable* plugin : SlotPlugins()) menu.Add(id++, plugin->Info().displayName);
  return true;
}

void PluginSlotLogic::CloseSlot() {
  pluginhost::CPluginManager* manager = CurrentManager();
  if (pluginhost::CPluginTable* entry = manager ? SlotEntry() : nullptr) manager->ClosePlugin(entry);
}

bool PluginSlotLogic::Choose(song::SongTrackInfo&, std::uint32_t id, const ColumnClick&) {
  pluginhost::CPluginManager* manager = CurrentManager();
  if (!manager || id == 0) return false;
  const std::vector<pluginhost::CPluginTable*> plugins = SlotPlugins();
  // Item 2 is index 0 of the list, which is built again here. An id past its end is refused before
  // anything is closed, so the slot keeps its plug-in.
  if (id != kOffItem && id - kFirstPluginItem >= plugins.size()) return false;
  // SlotEntry returns the first entry with this slot number, so the old plug-in goes before a new
  // one gets the tag. When the open then gives no position, nothing is tagged.
  CloseSlot();
  if (id == kOffItem) return false;
  const POSITION opened = manager->OpenPlugin(plugins[id - kFirstPluginItem]->ListIndex(), true);
  if (pluginhost::CPluginTable* entry = opened ? manager->Plugins().GetAt(opened) : nullptr) {
    pluginhost::PluginTableInfo info = entry->Info();
    // Without this tag SlotEntry would not find the new entry, and the slot would show as empty.
    info.reserved = m_slot;
    entry->SetInfo(info);
  }
  return false;
}

bool PluginSlotLogic::StartEdit(const song::SongTrackInfo&, EditStart&) {
  CloseSlot();
  return false;
}

} // namespace views
