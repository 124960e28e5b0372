/*
 * Plays the host for client tests: a song table that can be walked, two sink points to send
 * through, and interfaces that can be refused. Tests fill the table with AddTrack and AddMeta, and
 * clients read it through MPGetFirst and MPGetNext, which share Step. Step answers only while the
 * counts of MPLock and MPUnlock differ, so a client that forgets the lock gets E_FAIL.
 */
#include "player/tests/FakePlayer.h"

#include "platform/com/TaskMemory.h"

#include <algorithm>
#include <cstring>

namespace player::testing {

namespace {

// Counts by walking the point's enumerator. Next hands out each sink with a reference added, so it
// must be released here or the count itself would keep the sinks alive.
std::size_t CountConnections(IConnectionPoint& point) {
  com::ComPtr<IEnumConnections> connections;
  if (FAILED(point.EnumConnections(connections.Put()))) return 0;
  std::size_t count = 0;
  CONNECTDATA data;
  while (connections->Next(1, &data, nullptr) == S_OK) {
    data.pUnk->Release();
    ++count;
  }
  return count;
}

} // namespace

// Measures and beats count from 1, ticks from 0. Tick 5000 is measure 5000 / 3840 + 1 = 2, beat
// 1160 / 960 + 1 = 2 and tick 5000 % 960 = 200; FourFourTime adds 3840 + 960 + 200 to get back to
// 5000.
void FourFourMeasure(LONGLONG time, DWORD* measure, DWORD* beat, DWORD* tick) {
  *measure = static_cast<DWORD>(time / kTicksPerMeasure + 1);
  *beat = static_cast<DWORD>(time % kTicksPerMeasure / kTicksPerQuarter + 1);
  *tick = static_cast<DWORD>(time % kTicksPerQuarter);
}

LONGLONG FourFourTime(DWORD measure, DWORD beat, DWORD tick) {
  // Widening before the subtraction matters: a DWORD measure of 0 would wrap to a huge value
  // instead of giving -1.
  return (LONGLONG{measure} - 1) * kTicksPerMeasure + (LONGLONG{beat} - 1) * kTicksPerQuarter + tick;
}

SongTrack& FakePlayer::AddTrack(DWORD partNumber, DWORD channel, DWORD port, std::vector<tagMPEVENT> events,
                                std::wstring name) {
  SongTrack track{};
  track.id = static_cast<DWORD>(tracks.size() + 1);
  track.info.dwKind = 2;
  track.info.dwPortID = port;
  track.info.dwCh = channel;
  track.info.dwTrackNumber = partNumber;
  track.name = std::move(name);
  SongBlock block{};
  // Block ids derive from the track's id, so track 2 starts with block 201 and AddMeta goes on
  // with 202.
  block.id = 100 * track.id + 1;
  block.info.dwKind = 2;
  DWORD next = 1;
  for (tagMPEVENT& e : events) block.events.push_back({next++, e, {}});
  track.blocks.push_back(std::move(block));
  tracks.push_back(std::move(track));
  // The reference points into `tracks`, so the next AddTrack may leave it dangling when the vector
  // grows.
  return tracks.back();
}

void FakePlayer::AddMeta(SongTrack& track, std::vector<BYTE> data, std::size_t block) {
  // Fills up to the wanted index: block 2 of a track 1 that has one block adds blocks 102 and 103,
  // and the event goes into 103.
  while (track.blocks.size() <= block) {
    SongBlock extra{};
    extra.id = 100 * track.id + static_cast<DWORD>(track.blocks.size()) + 1;
    extra.info.dwKind = 2;
    track.blocks.push_back(std::move(extra));
  }
  tagMPEVENT meta{};
  meta.eStatus = MPMETA;
  SongBlock& b = track.blocks[block];
  b.events.push_back({static_cast<DWORD>(b.events.size() + 1), meta, std::move(data)});
}

void FakePlayer::SendTime(LONGLONG time) {
  m_timeSinks.Broadcast([&](IMPTimeSink* sink) { sink->MPOnTime(time); });
}

void FakePlayer::Notify(tagMPMSG message) {
  // Every sink gets a pointer to this call's one copy, so the pointer is good only during the call
  // and a sink's changes show up in the sinks after it.
  m_notifySinks.Broadcast([&](IMPNotificationSink* sink) { sink->MPNotify(&message); });
}

void FakePlayer::Announce(const GUID& type, DWORD value, DWORD flags) {
  tagMPMSG message{};
  message.guidType = type;
  message.dwValue = value;
  message.dwFlags = flags;
  Notify(message);
}

std::size_t FakePlayer::NotifySinks() { return CountConnections(m_notifySinks); }
std::size_t FakePlayer::TimeSinks() { return CountConnections(m_timeSinks); }

bool FakePlayer::Refuses(REFIID iid) const {
  return std::find(refused.begin(), refused.end(), iid) != refused.end();
}

HRESULT FakePlayer::QueryInterface(REFIID iid, void** object) {
  // The refusal comes before the base is asked, and clears the out pointer as COM requires of a
  // failed query.
  if (Refuses(iid)) {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  return Base::QueryInterface(iid, object);
}

HRESULT FakePlayer::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (Refuses(iid)) {
    if (point) *point = nullptr;
    return CONNECT_E_NOCONNECTION;
  }
  return ConnectionPointContainerImpl::FindConnectionPoint(iid, point);
}

HRESULT FakePlayer::MPLock(DWORD, LPCOLESTR) {
  // A failed lock is not counted, so reads after it still find the counts equal and fail.
  if (lockFails) return E_FAIL;
  ++locks;
  return S_OK;
}

HRESULT FakePlayer::MPUnlock(DWORD) {
  ++unlocks;
  return S_OK;
}

HRESULT FakePlayer::GetDeviceDatabase(void** database) {
  if (database) *database = nullptr;
  return E_FAIL;
}

HRESULT FakePlayer::MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor, DWORD filter) {
  return Step(id, type, info, cursor, filter, true);
}

HRESULT FakePlayer::MPGetNext(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor, DWORD filter) {
  return Step(id, type, info, cursor, filter, false);
}

// Items are walked by index; the cursor is the next index plus one, 0 at the end.
HRESULT FakePlayer::Step(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor, DWORD filter, bool first) {
  if (locks == unlocks) return E_FAIL;  // reads need the song lock
  // With three tracks, handing out index 0 leaves cursor 2, and the next call starts at index 1.
  // For a cursor of 0 the subtraction wraps, but the next line returns before `start` is used.
  std::size_t start = first ? 0 : *cursor - 1;
  if (!first && *cursor == 0) return MPE_NO_ITEM;
  if (type == MPDATA_TRACK) {
    for (std::size_t i = start; i < tracks.size(); ++i) {
      // Skipped tracks are not foreseen in the cursor: a nonzero cursor only says that more
      // entries exist. If none of them matches, the next call returns S_OK with id 0.
      if ((tracks[i].info.dwKind & filter) == 0) continue;
      auto* out = static_cast<_MPTRACKINFO*>(info);
      *out = tracks[i].info;
      // The name is allocated only when the filter asks for it, and the caller then owns it. The
      // extra character is the terminator.
      if (filter & MPINFO_NAME) {
        out->pszName = static_cast<OLECHAR*>(CoTaskMemAlloc((tracks[i].name.size() + 1) * sizeof(OLECHAR)));
        std::wmemcpy(out->pszName, tracks[i].name.c_str(), tracks[i].name.size() + 1);
      }
      id->dwTrackID = tracks[i].id;
      *cursor = i + 1 < tracks.size() ? static_cast<DWORD>(i + 2) : 0;
      return S_OK;
    }
    id->dwTrackID = 0;
    *cursor = 0;
    return S_OK;
  }
  // Below track level, `id` is input as well as output: dwTrackID picks the track, and for events
  // dwBlockID picks the block. An unknown id gives MPE_NO_ITEM, while an empty list gives S_OK
  // with id 0.
  auto track = std::find_if(tracks.begin(), tracks.end(), [&](auto& t) { return t.id == id->dwTrackID; });
  if (track == tracks.end()) return MPE_NO_ITEM;
  if (type == MPDATA_BLOCK) {
    for (std::size_t i = start; i < track->blocks.size(); ++i) {
      *static_cast<_MPBLOCKINFO*>(info) = track->blocks[i].info;
      id->dwBlockID = track->blocks[i].id;
      *cursor = i + 1 < track->blocks.size() ? static_cast<DWORD>(i + 2) : 0;
      return S_OK;
    }
    id->dwBlockID = 0;
    *cursor = 0;
    return S_OK;
  }
  auto block =
      std::find_if(track->blocks.begin(), track->blocks.end(), [&](auto& b) { return b.id == id->dwBlockID; });
  if (block == track->blocks.end()) return MPE_NO_ITEM;
  for (std::size_t i = start; i < block->events.size(); ++i) {
    const SongEvent& e = block->events[i];
    if ((e.event.eStatus & filter) == 0) continue;
    auto* out = static_cast<tagMPEVENT*>(info);
    *out = e.event;
    if (e.event.eStatus & MPEVENT_LONG_MASK) {
      out->dwSize = static_cast<DWORD>(e.data.size());
      // At least one byte is requested, so a long event with no data still carries a pointer the
      // caller can free.
      out->pData = static_cast<BYTE*>(CoTaskMemAlloc(e.data.size() ? e.data.size() : 1));
      if (!e.data.empty()) std::memcpy(out->pData, e.data.data(), e.data.size());
    }
    id->dwEventID = e.id;
    *cursor = i + 1 < block->events.size() ? static_cast<DWORD>(i + 2) : 0;
    return S_OK;
  }
  id->dwEventID = 0;
  *cursor = 0;
  return S_OK;
}

} // namespace player::testing
