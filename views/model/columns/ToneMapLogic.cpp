/*
 * Shows and changes the tone map that a MIDI track's channel plays with. Display reads the tone
 * generator id through the song's port and matches it against the application's tone maps. A
 * choice is written to the application's port of the same name, then to the saved tone maps, and
 * the songs' port maps are refreshed last. Menu ids are list positions plus one, so the list must
 * keep its order between BuildMenu and Choose.
 */
#include "views/model/columns/ToneMapLogic.h"

#include "engine/midi/CToneMapEntry.h"
#include "views/model/columns/ColumnServices.h"
#include "views/model/columns/DeviceQueries.h"
#include "views/model/columns/SongPorts.h"

#include <algorithm>
#include <cstring>

#include <strings.h>

namespace views {
namespace {

// Song and application ports are matched by name without regard to case; the first match in map
// order wins.
song::CMidiPort* AppPortNamed(song::CMidiPortMap* ports, const std::string& name) {
  if (!ports) return nullptr;
  for (const auto& [id, port] : ports->Ports())
    if (strcasecmp(port->GetName().c_str(), name.c_str()) == 0) return port.get();
  return nullptr;
}

} // namespace

bool ToneMapLogic::CurrentId(const song::SongTrackInfo& info, GUID& id) const {
  if (info.kind != song::kTrackKindMidi) return false;
  if (info.channel == -1) return CommonToneGenerator(Song(), info.port, id);
  return ChannelToneGenerator(Song(), info.port, info.channel, id);
}

std::string ToneMapLogic::GetText(const song::SongTrackInfo& info) const {
  GUID current{};
  if (!CurrentId(info, current)) return {};
  for (const ToneMapChoice& map : Services().ToneMaps())
    if (map.id == current) return map.name;
  return {};
}

bool ToneMapLogic::BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) {
  const song::CMidiPort* port = info.kind == song::kTrackKindMidi ? FindNamedMidiPort(Song(), info.port) : nullptr;
  if (!port || !AppPortNamed(Services().AppMidiOutputPorts(), port->GetName())) return false;
  GUID current{};
  // When the lookup fails, current holds no id to compare, so no map gets a check.
  const bool known = CurrentId(info, current);
  const std::vector<ToneMapChoice> maps = Services().ToneMaps();
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const std::string group = maps[i].group.empty() ? "Others" : maps[i].group;
    auto sub = std::find_if(menu.items.begin(), menu.items.end(),
                            [&](const ColumnMenuItem& item) { return item.IsSubmenu() && item.text == group; });
    // A submenu appears where the first map of its group comes in the list, and later maps of that
    // group join it.
    ColumnMenuItem& target = sub != menu.items.end() ? *sub : menu.AddSubmenu(group);
    ColumnMenuItem item;
    item.id = static_cast<std::uint32_t>(i + 1);
    item.text = maps[i].name;
    item.checked = known && maps[i].id == current;
    target.checked = target.checked || item.checked;
    target.submenu.push_back(std::move(item));
  }
  menu.Add(kNoToneMapItem, "---");
  return true;
}

bool ToneMapLogic::Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick&) {
  const song::CMidiPort* port = FindNamedMidiPort(Song(), info.port);
  song::CMidiPort* appPort = port ? AppPortNamed(Services().AppMidiOutputPorts(), port->GetName()) : nullptr;
  if (!appPort) return false;
  const std::vector<ToneMapChoice> maps = Services().ToneMaps();
  // For "---" this keeps its initial value, which is then written to the channels just like a
  // chosen id.
  GUID chosen{};
  if (id != kNoToneMapItem) {
    if (id == 0 || id > maps.size()) return false;
    chosen = maps[id - 1].id;
  }
  std::uint32_t words[4];
  // SetChannelEntry takes the 16 bytes of the id as four 32-bit words; memcpy avoids reading a
  // GUID through a pointer of another type.
  std::memcpy(words, &chosen, sizeof words);
  // Channel -1 gives the range 0 to 15, and channel 9 gives 9 to 9.
  const std::uint32_t first = info.channel == -1 ? 0 : static_cast<std::uint32_t>(info.channel);
  const std::uint32_t last = info.channel == -1 ? 15 : first;
  for (std::uint32_t channel = first; channel <= last; ++channel) appPort->Settings().SetChannelEntry(channel, words);
  // Stored after the loop, so the settings passed on hold the new entry of each channel touched.
  if (hostmidi::CToneMapList* saved = Services().SavedToneMaps()) hostmidi::StoreToneMap(*saved, appPort->Settings(), true);
  Services().RefreshSongPortMaps();
  return false;
}

} // namespace views
