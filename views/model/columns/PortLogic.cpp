/*
 * Turns a track's port field into text and a menu, and a menu choice back into the field. The
 * field's meaning depends on the track kind: for MIDI it is a key of the song's output port map,
 * with 0 written for no port; for audio it is a device index, with -1 for none. BuildMenu and
 * Choose must therefore keep to the same id encoding for each kind.
 */
#include "views/model/columns/PortLogic.h"

#include "song/CVelmoDoc.h"
#include "views/model/columns/ColumnServices.h"
#include "views/model/columns/SongPorts.h"

#include <vector>

namespace views {
namespace {

constexpr const char* kNoPortText = "----";

struct OrderedPort {
  std::int32_t order;
  std::uint16_t id;
  std::string name;
};

// Inserts before the first entry of a larger order, after equal ones.
void AddPortOrderEntry(std::vector<OrderedPort>& list, OrderedPort entry) {
  // Stepping past equal orders keeps ports of one order in the sequence they were added: a new 2
  // goes to the end of 1, 2, 2.
  auto at = list.begin();
  while (at != list.end() && at->order <= entry.order) ++at;
  list.insert(at, std::move(entry));
}

} // namespace

std::string PortLogic::GetText(const song::SongTrackInfo& info) const {
  if (info.kind == song::kTrackKindMidi) {
    const song::CMidiPort* port = FindNamedMidiPort(Song(), info.port);
    return port ? port->GetName() : kNoPortText;
  }
  SongAudioSetup setup;
  if (info.kind == song::kTrackKindAudio && Song() && Services().GetAudioSetup(*Song(), setup) &&
      info.port == setup.deviceIndex)
    return setup.deviceName;
  return kNoPortText;
}

bool PortLogic::BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) {
  if (info.kind == song::kTrackKindMidi) {
    const song::CMidiPortMap* map = Song() ? Song()->MidiOutputPorts() : nullptr;
    if (!map) return false;
    std::vector<OrderedPort> devices;
    std::vector<OrderedPort> others;
    for (const auto& [id, port] : map->Ports()) {
      // Ports that are not both present and open are left out, so a track set to such a port sees
      // no item checked.
      if (!FindNamedMidiPort(Song(), id)) continue;
      const song::MidiPortSettings& settings = port->Settings();
      if (settings.type == song::kPortTypeDevice)
        AddPortOrderEntry(devices, {Services().LookupPortOrder(settings.deviceIndex), id, port->GetName()});
      else
        others.push_back({0, id, port->GetName()});
    }
    devices.insert(devices.end(), others.begin(), others.end());
    for (const OrderedPort& port : devices) menu.Add(port.id, port.name, port.id == info.port);
    menu.Add(kNoPortItem, "---");
    return true;
  }
  SongAudioSetup setup;
  if (info.kind != song::kTrackKindAudio || !Song() || !Services().GetAudioSetup(*Song(), setup)) return false;
  // Ids are the device index plus one, so device 0 is item 1, and Choose takes the one off again.
  menu.Add(static_cast<std::uint32_t>(setup.deviceIndex + 1), setup.deviceName, info.port == setup.deviceIndex);
  menu.Add(kNoPortItem, "---");
  return true;
}

bool PortLogic::Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick&) {
  if (info.kind == song::kTrackKindMidi)
    info.port = id == kNoPortItem ? 0 : static_cast<std::int32_t>(id);
  else
    info.port = id == kNoPortItem ? -1 : static_cast<std::int32_t>(id) - 1;
  return true;
}

void PortLogic::CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const {
  // A port id and a device index share this field, so a copy across kinds would be read as the
  // wrong one.
  if (from.kind == to.kind) to.port = from.port;
}

} // namespace views
