/*
 * Looks up a track's port id in the song's MIDI output map, either as any entry or only as one
 * that is both present and open. Both questions share one search.
 */
#include "views/model/columns/SongPorts.h"

#include "song/CVelmoDoc.h"

namespace views {
namespace {

const song::CMidiPort* FindMidiPort(song::CVelmoDoc* song, std::int32_t port) {
  const song::CMidiPortMap* map = song ? song->MidiOutputPorts() : nullptr;
  // The range is checked before the cast to 16 bits, which would otherwise turn 65536 into port 0
  // and -1 into port 65535.
  if (!map || port < 0 || port > 0xFFFF) return nullptr;
  const auto found = map->Ports().find(static_cast<std::uint16_t>(port));
  return found == map->Ports().end() ? nullptr : found->second.get();
}

} // namespace

const song::CMidiPort* FindNamedMidiPort(song::CVelmoDoc* song, std::int32_t port) {
  const song::CMidiPort* found = FindMidiPort(song, port);
  const song::MidiPortSettings* settings = found ? &found->Settings() : nullptr;
  return settings && settings->present && settings->open ? found : nullptr;
}

bool HasMidiPort(song::CVelmoDoc* song, std::int32_t port) { return FindMidiPort(song, port) != nullptr; }

} // namespace views
