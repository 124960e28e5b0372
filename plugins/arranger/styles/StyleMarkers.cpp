/*
 * Keeps the style block list and the song's master block in step through marker events. In one
 * direction a block is turned into a marker that is inserted, rewritten or deleted through the
 * editor; in the other, a change message leads to Resync, which reads the markers back and hides,
 * shows or moves blocks. The map from event id to style id is the memory between two passes: a
 * block is hidden only when its id stood in the map and no marker carries it now. Walks over the
 * events run under the shared song lock, edits outside it.
 */
#include "plugins/arranger/styles/StyleMarkers.h"

#include "player/client/CMPmsg.h"
#include "plugins/arranger/editor/CEditor.h"
#include "plugins/arranger/styles/StyleBlockList.h"

#include <cstring>

#include <vector>

namespace arranger {

namespace {

constexpr BYTE kMarkerTag[4] = {0x7F, 0x43, 0x00, 0x03};

// Writes the most significant byte first whatever the machine's byte order: 1920 (0x780) becomes
// 00 00 07 80.
void PutBig(BYTE* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(value >> (24 - 8 * i));
}

// The shifted bytes are widened to unsigned 32 bits first; as a plain int, a first byte of 0x80 or
// more would be shifted into the sign bit.
std::uint32_t GetBig(const BYTE* in) {
  return std::uint32_t{in[0]} << 24 | std::uint32_t{in[1]} << 16 | std::uint32_t{in[2]} << 8 | in[3];
}

// The event points into `data`, which belongs to the caller, needs room for kStyleMarkerBytes and
// must outlive every use of the event.
tagMPEVENT MarkerEvent(const CStyleBlk& block, BYTE* data) {
  const auto bytes = StyleMarkerData(block.GetBlockId(), static_cast<std::uint32_t>(block.GetTimeEnd() - block.GetTimeTop()));
  std::memcpy(data, bytes.data(), bytes.size());
  tagMPEVENT event{};
  event.eStatus = MPMETA;
  event.rtTime = static_cast<LONGLONG>(block.GetTimeTop());
  event.eTimeFormat = MPTIME_MUSIC;
  event.dwSize = kStyleMarkerBytes;
  event.pData = data;
  return event;
}

} // namespace

std::array<BYTE, kStyleMarkerBytes> StyleMarkerData(std::uint32_t id, std::uint32_t length) {
  std::array<BYTE, kStyleMarkerBytes> data{};
  std::memcpy(data.data(), kMarkerTag, 4);
  PutBig(data.data() + 4, id);
  PutBig(data.data() + 8, length);
  return data;
}

bool ReadStyleMarker(const tagMPEVENT& event, std::uint32_t* id, std::uint32_t* length) {
  if (event.eStatus != MPMETA || event.dwSize != kStyleMarkerBytes || !event.pData ||
      std::memcmp(event.pData, kMarkerTag, 4) != 0)
    return false;
  *id = GetBig(event.pData + 4);
  *length = GetBig(event.pData + 8);
  return true;
}

bool IsMelodyMarker(const tagMPEVENT& event) {
  static constexpr BYTE kCueText[7] = {0x07, '$', 'L', 'y', 'r', 'c', ':'};
  // Nine bytes are the least a usable marker needs: the type byte 07, the six characters "$Lyrc:",
  // one digit and the closing colon.
  return event.eStatus == MPMETA && event.pData && event.dwSize >= 9 &&
         std::memcmp(event.pData, kCueText, sizeof kCueText) == 0;
}

bool ParseMelodyMarker(const tagMPEVENT& event, int* channel) {
  if (!IsMelodyMarker(event)) return false;
  int number = 0, digits = 0;
  // For "$Lyrc:12:" the digits build 1, then 12, and the colon gives channel 11. A third digit or
  // any other character fails at once, and what follows the closing colon is not read. `channel`
  // is written only on success.
  for (DWORD at = 7; at < event.dwSize; ++at) {
    const BYTE c = event.pData[at];
    if (c == ':') {
      if (digits == 0 || number < 1 || number > 16) return false;
      *channel = number - 1;
      return true;
    }
    if (c < '0' || c > '9' || ++digits > 2) return false;
    number = number * 10 + (c - '0');
  }
  return false;
}

bool StyleMarkers::MasterBlock(DWORD* track, DWORD* block) { return m_editor.GetMasterBlock(track, block); }

bool StyleMarkers::InsertMarker(const CStyleBlk& block) {
  DWORD track = 0, master = 0, eventId = 0;
  if (!MasterBlock(&track, &master)) return false;
  BYTE data[kStyleMarkerBytes];
  if (!m_editor.InsertEvnt(track, master, &eventId, MarkerEvent(block, data))) return false;
  // Entered only after the insert succeeded, under the event id the editor gave back.
  m_markers[eventId] = block.GetBlockId();
  return true;
}

bool StyleMarkers::FindMarker(std::uint32_t id, tagMPEVENT* found, DWORD* foundId) {
  DWORD track = 0, master = 0;
  if (!m_editor.GetSongData() || !MasterBlock(&track, &master)) return false;
  SharedSongLock lock(m_editor.GetSongData());
  bool hit = false;
  m_editor.ForEachEvent(track, master, MPEVENT_LONG_MASK, [&](DWORD eventId, const tagMPEVENT& event) {
    std::uint32_t markerId = 0, length = 0;
    // Returning true goes on to the next event and false ends the walk, so the first match wins
    // when several markers carry the id.
    if (!ReadStyleMarker(event, &markerId, &length) || markerId != id) return true;
    *found = event;
    // The copy outlives the lock, so it must not keep a pointer to the visited event's data.
    found->pData = nullptr;
    found->dwSize = 0;
    *foundId = eventId;
    hit = true;
    return false;
  });
  return hit;
}

// The map entry stays: the next Resync finds the id in the map but not in the song, and that is
// what hides the block.
void StyleMarkers::DeleteMarker(const CStyleBlk& block) {
  tagMPEVENT marker{};
  DWORD eventId = 0, track = 0, master = 0;
  if (!FindMarker(block.GetBlockId(), &marker, &eventId) || !MasterBlock(&track, &master)) return;
  m_editor.DeleteEvnt(track, master, eventId);
}

void StyleMarkers::DeleteOrphanMarkers() {
  DWORD track = 0, master = 0;
  if (!m_editor.GetSongData() || !MasterBlock(&track, &master)) return;
  // Ids are collected during the walk and deleted after it, so the events do not change while they
  // are being walked.
  std::vector<DWORD> orphans;
  {
    SharedSongLock lock(m_editor.GetSongData());
    m_editor.ForEachEvent(track, master, MPEVENT_LONG_MASK, [&](DWORD eventId, const tagMPEVENT& event) {
      std::uint32_t id = 0, length = 0;
      if (ReadStyleMarker(event, &id, &length) && !m_blocks.FindById(id)) orphans.push_back(eventId);
      return true;
    });
  }
  for (DWORD eventId : orphans) m_editor.DeleteEvnt(track, master, eventId);
}

void StyleMarkers::UpdateMarker(const CStyleBlk& block) {
  tagMPEVENT marker{};
  DWORD eventId = 0, track = 0, master = 0;
  if (!FindMarker(block.GetBlockId(), &marker, &eventId) || !MasterBlock(&track, &master)) return;
  LONGLONG time = 0;
  std::uint32_t id = 0, length = 0;
  // A marker that already matches is left alone, which avoids a needless edit; one that cannot be
  // read back is rewritten.
  if (ReadMarker(eventId, &time, &id, &length) && time == static_cast<LONGLONG>(block.GetTimeTop()) &&
      length == block.GetTimeEnd() - block.GetTimeTop())
    return;
  BYTE data[kStyleMarkerBytes];
  tagMPEVENT event = MarkerEvent(block, data);
  // MarkerEvent leaves port, channel and track at 0, so they are carried over from the old marker.
  event.dwPortID = marker.dwPortID;
  event.dwCh = marker.dwCh;
  event.dwTrackID = marker.dwTrackID;
  event.eTimeFormat = static_cast<_MPTIME_FORMAT>(0);
  // SetEvnt can put a new id in `eventId`; the old one is kept to find the map entry and move it
  // to the new key.
  const DWORD oldId = eventId;
  if (!m_editor.SetEvnt(track, master, &eventId, event)) return;
  if (const auto it = m_markers.find(oldId); it != m_markers.end()) {
    const std::uint32_t styleId = it->second;
    m_markers.erase(it);
    m_markers[eventId] = styleId;
  }
}

// Adds to the map without emptying it, so entries of vanished events stay unless Clear ran first.
void StyleMarkers::RebuildMarkerMap() {
  DWORD track = 0, master = 0;
  if (!m_editor.GetSongData() || !MasterBlock(&track, &master)) return;
  SharedSongLock lock(m_editor.GetSongData());
  m_editor.ForEachEvent(track, master, MPEVENT_LONG_MASK, [&](DWORD eventId, const tagMPEVENT& event) {
    std::uint32_t id = 0, length = 0;
    if (ReadStyleMarker(event, &id, &length)) m_markers[eventId] = id;
    return true;
  });
}

// Answers from the map, not from the song itself. The map is keyed by event id, so a search by
// style id has to walk the entries.
bool StyleMarkers::IsIdInSong(std::uint32_t id) const {
  for (const auto& [eventId, styleId] : m_markers)
    if (styleId == id) return true;
  return false;
}

bool StyleMarkers::ReadMarker(DWORD eventId, LONGLONG* time, std::uint32_t* id, std::uint32_t* length) {
  DWORD track = 0, master = 0;
  if (!MasterBlock(&track, &master)) return false;
  tagMPEVENT event{};
  if (!m_editor.GetEvnt(track, master, eventId, &event)) return false;
  // Id and length are copied out before the event's data is freed. `time` is set even when the
  // event is no style marker.
  const bool marker = ReadStyleMarker(event, id, length);
  *time = event.rtTime;
  FreeEventData(event);
  return marker;
}

void StyleMarkers::OnSongChange(const CObject* message) {
  const auto* wrapped = dynamic_cast<const pluginclients::CMPmsg*>(message);
  if (!wrapped) return;
  const tagMPMSG& msg = wrapped->Msg();
  if (msg.guidType != MPMSG_DATA_CHANGED || msg.eType != MPDATA_EVENT) return;
  DWORD track = 0, master = 0;
  if (!MasterBlock(&track, &master)) return;
  const auto inMaster = [&](const tagMPID& id) { return id.dwTrackID == track && id.dwBlockID == master; };
  // Either end is enough, so an event moved out of the master block counts as much as one moved
  // into it.
  if (inMaster(msg.SrcId) || inMaster(msg.DstId)) Resync();
}

// Example: the map holds event 41 with style 7 and the song has no marker for 7 any more, so block
// 7 is hidden. If undo brings the marker back as event 88, style 7 is seen again and the block is
// shown.
void StyleMarkers::Resync() {
  DWORD track = 0, master = 0;
  if (!m_editor.GetSongData() || !MasterBlock(&track, &master)) return;
  struct Seen {
    LONGLONG time;
    std::uint32_t length;
  };
  std::unordered_map<std::uint32_t, Seen> seen; // style id -> the marker's place
  std::unordered_map<DWORD, std::uint32_t> markers;
  tagMPID melodyMarker{};
  {
    SharedSongLock lock(m_editor.GetSongData());
    m_editor.ForEachEvent(track, master, MPEVENT_LONG_MASK, [&](DWORD eventId, const tagMPEVENT& event) {
      std::uint32_t id = 0, length = 0;
      if (IsMelodyMarker(event)) {
        melodyMarker = {track, master, eventId};
      } else if (ReadStyleMarker(event, &id, &length)) {
        markers[eventId] = id;
        // When two markers carry the same id, the first one walked sets the place; both events
        // enter the map.
        seen.try_emplace(id, Seen{event.rtTime, length});
      }
      return true;
    });
  }
  // Blocks whose marker went away are hidden; blocks whose marker is back are shown and take
  // the marker's time and length.
  for (const auto& [eventId, id] : m_markers)
    if (!seen.contains(id)) m_blocks.SetShownById(id, false);
  for (const auto& [id, place] : seen) {
    CStyleBlk* block = m_blocks.FindById(id);
    if (!block) continue;
    m_blocks.SetShownById(id, true);
    // StyleMove needs a start below the end, so a marker of length 0 or at a negative time shows
    // its block but does not move it.
    if (place.time >= 0 && place.length > 0 &&
        (place.time != static_cast<LONGLONG>(block->GetTimeTop()) || place.length != block->GetTimeEnd() - block->GetTimeTop()))
      m_blocks.StyleMove(block, static_cast<DWORD>(place.time), static_cast<DWORD>(place.time + place.length));
  }
  // Replaced only here, because the hiding loop above compares against the old entries.
  m_markers = std::move(markers);
  m_melodyMarker = melodyMarker;
}

} // namespace arranger
