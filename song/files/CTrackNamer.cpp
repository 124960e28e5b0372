#include "song/files/CTrackNamer.h"

#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "shared/midi/CGmVoiceNames.h"

#include <array>
#include <optional>
#include <string>

namespace songfiles {

using namespace song;

namespace {

// The instrument name that the master track gives `channel`: an instrument-name meta event
// right after a channel-prefix meta event for that channel, in one block.
std::optional<std::string> CueName(const CTrack& master, std::int32_t channel) {
  for (Position b = master.Blocks().GetHeadPosition(); b; b = b->next) {
    const CBlock* block = master.Blocks().GetAt(b);
    const SongEventData* previous = nullptr;
    for (Position p = block->Events().GetHeadPosition(); p; p = p->next) {
      const SongEventData& e = block->Events().GetAt(p)->Data();
      if (e.type != MPMETA || e.longSize == 0) continue;
      if (e.longData[0] == 0x04 && previous && previous->longData[0] == 0x20 &&
          previous->longSize >= 2 && previous->longData[1] == channel)
        return std::string(reinterpret_cast<const char*>(e.longData) + 1, e.longSize - 1);
      previous = &e;
    }
  }
  return std::nullopt;
}

// The General MIDI program the track plays: the last program change of the first block that
// holds one; program 0 when no block does but a note-on occurs.
std::optional<std::int32_t> GmProgram(const CTrack& track) {
  bool noteSeen = false;
  for (Position b = track.Blocks().GetHeadPosition(); b; b = b->next) {
    const CBlock* block = track.Blocks().GetAt(b);
    std::optional<std::int32_t> program;
    for (Position p = block->Events().GetHeadPosition(); p; p = p->next) {
      const SongEventData& e = block->Events().GetAt(p)->Data();
      if (e.type == MPPROG_CHNG) program = e.data[0];
      noteSeen = noteSeen || e.type == MPNOTE_ON;
    }
    if (program) return program;
  }
  if (noteSeen) return 0;
  return std::nullopt;
}

// The patch the track plays: bank bytes from patch events and bank select controllers, up to
// the first event that gives the program; nothing when no event gives one.
std::optional<std::array<BYTE, 3>> TrackPatch(const CTrack& track) {
  std::array<BYTE, 3> patch{0, 0, 0};
  for (Position b = track.Blocks().GetHeadPosition(); b; b = b->next) {
    const CBlock* block = track.Blocks().GetAt(b);
    for (Position p = block->Events().GetHeadPosition(); p; p = p->next) {
      const SongEventData& e = block->Events().GetAt(p)->Data();
      if (e.type == MPPATCH) return std::array<BYTE, 3>{e.data[0], e.data[1], e.data[2]};
      if (e.type == MPCNTRL_CHNG && e.data[0] == 0x00) patch[0] = e.data[1];
      if (e.type == MPCNTRL_CHNG && e.data[0] == 0x20) patch[1] = e.data[1];
      if (e.type == MPPROG_CHNG) {
        patch[2] = e.data[0];
        return patch;
      }
    }
  }
  return std::nullopt;
}

// The General MIDI names, built once for every namer: they never change.
const midi::CGmVoiceNames& GmVoiceNames() {
  static const midi::CGmVoiceNames names;
  return names;
}

// The voice database's name of the track's patch on the default port's device.
std::optional<std::string> DatabaseName(IDeviceDatabase& database, const CTrack& track) {
  const std::optional<std::array<BYTE, 3>> patch = TrackPatch(track);
  if (!patch) return std::nullopt;
  DatabaseItem item;
  item.id = kDefaultPortDeviceId;
  item.value.flags = DBV_PATCH;
  for (int i = 0; i < 3; ++i) item.value.data.bytes[i] = (*patch)[static_cast<std::size_t>(i)];
  const HRESULT result = database.GetItemInfo(&item);
  std::optional<std::string> name;
  if (SUCCEEDED(result) && item.name && *item.name) name = com::ToUtf8(item.name);
  CoTaskMemFree(item.name);
  if (item.icon) DestroyIcon(item.icon);
  return name;
}

} // namespace

void CTrackNamer::NameTrack(CTrack& track, const CTrack* master, std::int32_t index) {
  std::optional<std::string> name;
  if (master && index <= 16) name = CueName(*master, track.Info().channel);
  if (!name && m_database) name = DatabaseName(*m_database, track);
  if (!name) {
    if (const auto program = GmProgram(track)) name = GmVoiceNames().GetName(*program);
  }
  if (!name) return;
  SongTrackInfo info = track.Info();
  info.name = *name;
  track.SetTrackInfo(info, false);
}

} // namespace songfiles
