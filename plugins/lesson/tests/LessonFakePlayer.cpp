#include "plugins/lesson/tests/LessonFakePlayer.h"

#include "platform/com/TaskMemory.h"
#include "player/tests/PlayerEvents.h"

#include <algorithm>
#include <cstring>

namespace lessontest {

tagMPEVENT Note(BYTE note, LONGLONG time, LONG length, BYTE velocity, DWORD channel) {
  tagMPEVENT e = player::testing::ShortPlayerEvent(MPNOTE_ON, 0, channel, note, velocity);
  e.rtTime = time;
  e.eTimeFormat = MPTIME_MUSIC;
  e.lLength = length;
  return e;
}

HRESULT FakeOutput::MPOutput(tagMPEVENT* event, _MPASYNC_MODE) {
  ++count;
  if (!record) return S_OK;
  SentEvent sent{event->eStatus, event->dwPortID, event->dwCh, {}};
  if (event->eStatus & MPEVENT_LONG_MASK) {
    sent.bytes.push_back(0xF0);
    sent.bytes.insert(sent.bytes.end(), event->pData, event->pData + event->dwSize);
  } else {
    sent.bytes = {event->byPost1, event->byPost2};
  }
  std::lock_guard hold(m_lock);
  m_sent.push_back(std::move(sent));
  return S_OK;
}

std::vector<SentEvent> FakeOutput::Sent() {
  std::lock_guard hold(m_lock);
  return m_sent;
}

void FakeOutput::Clear() {
  std::lock_guard hold(m_lock);
  m_sent.clear();
}

LessonFakePlayer::~LessonFakePlayer() {
  for (auto& [key, value] : projectValues) VariantClear(&value);
}

SongTrack& LessonFakePlayer::AddTrack(DWORD partNumber, DWORD channel, DWORD port,
                                      std::vector<tagMPEVENT> events, std::wstring name) {
  SongTrack track{};
  track.id = static_cast<DWORD>(tracks.size() + 1);
  track.info.dwKind = 2;
  track.info.dwPortID = port;
  track.info.dwCh = channel;
  track.info.dwTrackNumber = partNumber;
  track.name = std::move(name);
  SongBlock block{};
  block.id = 100 * track.id + 1;
  block.info.dwKind = 2;
  DWORD next = 1;
  for (tagMPEVENT& e : events) block.events.push_back({next++, e, {}});
  track.blocks.push_back(std::move(block));
  tracks.push_back(std::move(track));
  return tracks.back();
}

void LessonFakePlayer::AddMeta(SongTrack& track, std::vector<BYTE> data, std::size_t block) {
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

void LessonFakePlayer::SetProjectValue(REFGUID key, const VARIANT& value) {
  for (auto& [k, v] : projectValues)
    if (k == key) {
      VariantCopy(&v, &value);
      return;
    }
  VARIANT copy{};
  VariantCopy(&copy, &value);
  projectValues.emplace_back(key, copy);
}

const VARIANT* LessonFakePlayer::ProjectValue(REFGUID key) const {
  for (const auto& [k, v] : projectValues)
    if (k == key) return &v;
  return nullptr;
}

void LessonFakePlayer::Notify(tagMPMSG message) {
  m_notifySinks.Broadcast([&](IMPNotificationSink* sink) { sink->MPNotify(&message); });
}

HRESULT LessonFakePlayer::QueryInterface(REFIID iid, void** object) {
  if (std::find(refused.begin(), refused.end(), iid) != refused.end()) {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  return ComObject::QueryInterface(iid, object);
}

HRESULT LessonFakePlayer::MPLock(DWORD, LPCOLESTR) {
  if (lockFails) return E_FAIL;
  ++locks;
  return S_OK;
}

HRESULT LessonFakePlayer::MPUnlock(DWORD) {
  ++unlocks;
  return S_OK;
}

HRESULT LessonFakePlayer::MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                                     DWORD filter) {
  return Step(id, type, info, cursor, filter, true);
}

HRESULT LessonFakePlayer::MPGetNext(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                                    DWORD filter) {
  return Step(id, type, info, cursor, filter, false);
}

// Items are walked by index; the cursor is the next index plus one, 0 at the end.
HRESULT LessonFakePlayer::Step(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                               DWORD filter, bool first) {
  if (locks == unlocks) return E_FAIL;  // reads need the song lock
  std::size_t start = first ? 0 : *cursor - 1;
  if (!first && *cursor == 0) return MPE_NO_ITEM;
  if (type == MPDATA_TRACK) {
    for (std::size_t i = start; i < tracks.size(); ++i) {
      if ((tracks[i].info.dwKind & filter) == 0) continue;
      auto* out = static_cast<_MPTRACKINFO*>(info);
      *out = tracks[i].info;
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
  auto block = std::find_if(track->blocks.begin(), track->blocks.end(),
                            [&](auto& b) { return b.id == id->dwBlockID; });
  if (block == track->blocks.end()) return MPE_NO_ITEM;
  for (std::size_t i = start; i < block->events.size(); ++i) {
    const SongEvent& e = block->events[i];
    if ((e.event.eStatus & filter) == 0) continue;
    auto* out = static_cast<tagMPEVENT*>(info);
    *out = e.event;
    if (e.event.eStatus & MPEVENT_LONG_MASK) {
      out->dwSize = static_cast<DWORD>(e.data.size());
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

HRESULT LessonFakePlayer::MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) {
  std::lock_guard hold(m_lock);
  if (!value) return E_INVALIDARG;
  if (param == MPPARAM_TRANSPORT && size == 4) {
    *static_cast<DWORD*>(value) = transport;
  } else if (param == MPPARAM_POSITION && size == 16) {
    std::memcpy(value, &position, 8);
  } else if (param == MPPARAM_LOOP && size == 24) {
    const LONGLONG loop[2] = {loopStart, loopEnd};
    std::memcpy(value, loop, 16);
  } else if (param == MPPARAM_TRANSPOSE && size == 4) {
    *static_cast<LONG*>(value) = transpose;
  } else if (param == MPPARAM_TIME_CONTEXT_ON && size == 4) {
    *static_cast<DWORD*>(value) = thru;
  } else if (param == MPPARAM_PROJECT_VALUE && size == 32) {
    GUID key;
    std::memcpy(&key, value, sizeof key);
    const VARIANT* stored = ProjectValue(key);
    if (!stored) return E_FAIL;
    // As the player answers: the value shares the stored string or array, which stays the
    // player's.
    VARIANT* out = reinterpret_cast<VARIANT*>(static_cast<BYTE*>(value) + 16);
    *out = *stored;
    return S_OK;
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT LessonFakePlayer::MPSetParameter(REFGUID param, LONGLONG, DWORD size, const void* value) {
  if (!value) return E_INVALIDARG;
  if (param == MPPARAM_PROJECT_VALUE && size == 32) {
    GUID key;
    std::memcpy(&key, value, sizeof key);
    {
      std::lock_guard hold(m_lock);
      SetProjectValue(key, *reinterpret_cast<const VARIANT*>(static_cast<const BYTE*>(value) + 16));
    }
    tagMPMSG message = InitMPMsg();
    message.guidType = key;
    Notify(message);
    return S_OK;
  }
  std::lock_guard hold(m_lock);
  if (param == MPPARAM_TRANSPORT && size == 4) {
    transport = *static_cast<const DWORD*>(value);
    transportWrites.push_back(transport);
  } else if (param == MPPARAM_POSITION && size == 16) {
    std::memcpy(&position, value, 8);
    locates.push_back(position);
  } else if (param == MPPARAM_TIME_CONTEXT_ON && size == 4) {
    if (thruWriteFails) return E_FAIL;
    thru = *static_cast<const DWORD*>(value) ? 1 : 0;
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT LessonFakePlayer::MPGetResolution(_MPTIME_FORMAT, DWORD* ticksPerQuarter) {
  *ticksPerQuarter = 960;
  return S_OK;
}

FakeEventList::FakeEventList(std::vector<tagMPEVENT> events) { Reset(std::move(events)); }

void FakeEventList::Reset(std::vector<tagMPEVENT> events) {
  entries.clear();
  entries.reserve(events.size() + 256);  // inserts during a batch allocate nothing
  for (const tagMPEVENT& e : events) entries.push_back({e});
  m_originalCount = events.size();
  deletes = 0;
}

void FakeEventList::Rewind() {
  entries.resize(m_originalCount);
  for (Entry& e : entries) e.deleted = false;
  deletes = 0;
}

std::vector<tagMPEVENT> FakeEventList::Remaining() const {
  std::vector<tagMPEVENT> out;
  for (const Entry& e : entries)
    if (!e.deleted) out.push_back(e.event);
  return out;
}

std::vector<tagMPEVENT> FakeEventList::Inserted() const {
  std::vector<tagMPEVENT> out;
  for (const Entry& e : entries)
    if (e.inserted) out.push_back(e.event);
  return out;
}

HRESULT FakeEventList::From(std::size_t index, DWORD* position, tagMPEVENT* event, DWORD* cursor,
                            DWORD filter) {
  for (std::size_t i = index; i < m_originalCount; ++i) {
    const Entry& e = entries[i];
    if (e.deleted || (e.event.eStatus & filter) == 0) continue;
    *event = e.event;
    *position = static_cast<DWORD>(i + 1);
    *cursor = i + 1 < m_originalCount ? static_cast<DWORD>(i + 2) : 0;
    return S_OK;
  }
  *position = 0;
  *cursor = 0;
  return S_OK;
}

HRESULT FakeEventList::MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
  return From(0, position, event, cursor, filter);
}

HRESULT FakeEventList::MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) {
  if (*cursor == 0) return E_FAIL;
  return From(*cursor - 1, position, event, cursor, filter);
}

HRESULT FakeEventList::MPInsertEvent(DWORD, const tagMPEVENT* event) {
  if (entries.size() == entries.capacity()) return E_OUTOFMEMORY;
  Entry e{*event};
  e.inserted = true;
  entries.push_back(e);
  // Long data is the caller's: keep a copy, as a player's batch does.
  Entry& kept = entries.back();
  if (event->eStatus == MPSYS_EX1 && event->pData) {
    if (event->dwSize > kept.data.size()) return E_INVALIDARG;
    std::memcpy(kept.data.data(), event->pData, event->dwSize);
    kept.event.pData = kept.data.data();
  }
  return S_OK;
}

HRESULT FakeEventList::MPDeleteEvent(DWORD position) {
  if (position == 0 || position > m_originalCount || entries[position - 1].deleted) return MPE_NO_ITEM;
  entries[position - 1].deleted = true;
  ++deletes;
  return S_OK;
}

} // namespace lessontest
