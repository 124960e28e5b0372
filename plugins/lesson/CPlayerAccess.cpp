// CPlayerAccess: the song queries and the expected notes.
#include "plugins/lesson/CPlayerAccess.h"

#include "platform/com/TaskMemory.h"
#include "pluginsdk/CMPLockScope.h"

#include <cstring>

namespace lesson {

namespace {

constexpr DWORD kTrackFilter = 31;
constexpr DWORD kPartTrackFilter = 2;
constexpr DWORD kBlockFilter = 2;
constexpr DWORD kNoteFilter = MPEVENT_SHORT_MASK;
constexpr DWORD kMetaFilter = MPMETA;

/// Walks the items of one kind in order; `visit(id, record)` answers true to stop. The walk
/// ends at a failing call or when the player reports no further item. False when a call
/// failed.
template <class Record, class Visit>
bool Walk(IMPSongData* song, tagMPID id, _MPDATA_TYPE type, DWORD filter, Visit&& visit) {
  // Points into the by-value id at the member the walk advances. The other members name the
  // parent, so an event walk keeps its track and block and the caller's id is untouched.
  DWORD* field = type == MPDATA_TRACK   ? &id.dwTrackID
                 : type == MPDATA_BLOCK ? &id.dwBlockID
                                        : &id.dwEventID;
  DWORD cursor = 0;
  Record record{};
  HRESULT hr = song->MPGetFirst(&id, type, &record, &cursor, filter);
  while (hr == S_OK && *field != 0) {
    if (visit(id, record)) return true;
    // A cursor of 0 means that the item just visited was the last, so the walk ends as a success
    // without another call.
    if (cursor == 0) return true;
    // Keeps fields of the last record out of the next. Memory that the old record points to is not
    // freed here; that is left to the visitor.
    record = Record{};
    hr = song->MPGetNext(&id, type, &record, &cursor, filter);
  }
  return hr == S_OK;
}

void FreeName(_MPTRACKINFO& info) {
  if (info.pszName) CoTaskMemFree(info.pszName);
  info.pszName = nullptr;
}

} // namespace

CPlayerAccess::~CPlayerAccess() = default;

// A null leaves the stored interface as it was; the three setters below keep the same rule.
BOOL CPlayerAccess::SetParameters(IMPParameters* parameters) {
  if (!parameters) return FALSE;
  m_parameters = parameters;
  return TRUE;
}

BOOL CPlayerAccess::SetTimeConvert(IMPTimeConvert* timeConvert) {
  if (!timeConvert) return FALSE;
  m_timeConvert = timeConvert;
  return TRUE;
}

BOOL CPlayerAccess::SetSong(IMPSongData* song) {
  if (!song) return FALSE;
  m_song = song;
  return TRUE;
}

BOOL CPlayerAccess::SetOutput(IMPAsyncOutput* output) {
  if (!output) return FALSE;
  m_output = output;
  return TRUE;
}

BOOL CPlayerAccess::FindTrackByChannel(int channel, _MPTRACKINFO* info) {
  if (!info) return FALSE;
  *info = _MPTRACKINFO{};
  // The record is zeroed before this test, so a miss hands back an empty one. The two finders
  // below leave the caller's record untouched on a miss.
  if (channel == -1 || !m_song) return FALSE;
  pluginsdk::CMPLockScope lock(m_song, 0, nullptr);
  if (!lock.IsOpen()) return FALSE;
  bool found = false;
  Walk<_MPTRACKINFO>(m_song, {}, MPDATA_TRACK, kTrackFilter, [&](const tagMPID&, const _MPTRACKINFO& t) {
    // Only tracks 1 to 16 can answer; the master track and tracks 17 to 32 are passed over even
    // when they use the channel.
    if (t.dwTrackNumber >= 1 && t.dwTrackNumber <= 16 && t.dwCh == static_cast<DWORD>(channel)) {
      *info = t;
      found = true;
    }
    return found;
  });
  return found;
}

BOOL CPlayerAccess::FindTrackById(DWORD trackId, _MPTRACKINFO* info) {
  if (!info || trackId == 0 || !m_song) return FALSE;
  pluginsdk::CMPLockScope lock(m_song, 0, nullptr);
  if (!lock.IsOpen()) return FALSE;
  bool found = false;
  Walk<_MPTRACKINFO>(m_song, {}, MPDATA_TRACK, kTrackFilter, [&](const tagMPID& id, const _MPTRACKINFO& t) {
    if (id.dwTrackID == trackId) {
      *info = t;
      found = true;
    }
    return found;
  });
  return found;
}

BOOL CPlayerAccess::FindMasterTrack(_MPTRACKINFO* info) {
  if (!info || !m_song) return FALSE;
  pluginsdk::CMPLockScope lock(m_song, 0, nullptr);
  if (!lock.IsOpen()) return FALSE;
  bool found = false;
  Walk<_MPTRACKINFO>(m_song, {}, MPDATA_TRACK, kTrackFilter, [&](const tagMPID&, const _MPTRACKINFO& t) {
    if (t.dwTrackNumber == 0) {
      *info = t;
      found = true;
    }
    return found;
  });
  return found;
}

DWORD CPlayerAccess::TrackIdOfPart(DWORD partNumber) {
  if (!m_song) return 0;
  pluginsdk::CMPLockScope lock(m_song, 0, nullptr);
  if (!lock.IsOpen()) return 0;
  DWORD found = 0;
  Walk<_MPTRACKINFO>(m_song, {}, MPDATA_TRACK, kTrackFilter, [&](const tagMPID& id, const _MPTRACKINFO& t) {
    if (t.dwTrackNumber == partNumber) found = id.dwTrackID;
    return found != 0;
  });
  return found;
}

BOOL CPlayerAccess::IsChannelUnused(int channel) {
  if (channel == -1 || !m_song) return TRUE;
  pluginsdk::CMPLockScope lock(m_song, 0, nullptr);
  if (!lock.IsOpen()) return TRUE;
  bool used = false;
  Walk<_MPTRACKINFO>(m_song, {}, MPDATA_TRACK, kTrackFilter, [&](const tagMPID&, const _MPTRACKINFO& t) {
    // Each track overwrites the answer, which works because the walk stops at the first true. A
    // track with flag bit 0x2 does not count as using its channel: if two tracks share channel 9
    // and only the first has the bit, the channel is used.
    used = t.dwCh == static_cast<DWORD>(channel) && (t.dwFlags & 0x2) == 0;
    return used;
  });
  return used ? FALSE : TRUE;
}

int CPlayerAccess::CountNoteOns(DWORD partNumber) {
  // The results differ: -1 means no song or no such track, 0 means no notes or a lock that did not
  // open. ChooseGuideChannel takes only 0 for an empty track.
  if (!m_song) return -1;
  pluginsdk::CMPLockScope lock(m_song, 0, nullptr);
  if (!lock.IsOpen()) return 0;
  DWORD track = 0;
  Walk<_MPTRACKINFO>(m_song, {}, MPDATA_TRACK, kPartTrackFilter, [&](const tagMPID& id, const _MPTRACKINFO& t) {
    if (t.dwTrackNumber == partNumber) track = id.dwTrackID;
    return track != 0;
  });
  if (track == 0) return -1;
  int count = 0;
  Walk<_MPBLOCKINFO>(m_song, {track, 0, 0}, MPDATA_BLOCK, kBlockFilter, [&](const tagMPID& block, const _MPBLOCKINFO&) {
    Walk<tagMPEVENT>(m_song, block, MPDATA_EVENT, kNoteFilter, [&](const tagMPID&, const tagMPEVENT& e) {
      if (e.eStatus == MPNOTE_ON) ++count;
      return false;
    });
    return false;
  });
  return count;
}

BOOL CPlayerAccess::ReadPartTracks(_MPTRACKINFO records[16], DWORD firstPartNumber) {
  if (!records || !m_song) return FALSE;
  pluginsdk::CMPLockScope lock(m_song, 0, nullptr);
  if (!lock.IsOpen()) return FALSE;
  int found = 0;
  Walk<_MPTRACKINFO>(m_song, {}, MPDATA_TRACK, MPINFO_NAME | kPartTrackFilter,
                     [&](const tagMPID&, const _MPTRACKINFO& t) {
    _MPTRACKINFO copy = t;
    const bool named = copy.pszName && copy.pszName[0] != 0;
    // The name is task memory that this method must release, so it is freed before the range test,
    // for tracks outside the range too.
    FreeName(copy);
    // With firstPartNumber 17, track 20 goes to index 3 and track 5 is passed over.
    if (copy.dwTrackNumber >= firstPartNumber && copy.dwTrackNumber < firstPartNumber + 16) {
      // The name's place holds a flag: the record is only compared, never shown.
      copy.pszName = reinterpret_cast<OLECHAR*>(static_cast<std::uintptr_t>(named ? 1 : 0));
      records[copy.dwTrackNumber - firstPartNumber] = copy;
      ++found;
    }
    return false;
  });
  // Success needs the whole set. With fewer tracks the array is partly filled, and the other
  // entries keep what the caller put there.
  return found == 16;
}

int CPlayerAccess::FirstFlaggedTrackChannel() {
  if (!m_song) return -1;
  pluginsdk::CMPLockScope lock(m_song, 0, nullptr);
  if (!lock.IsOpen()) return -1;
  int channel = -1;
  Walk<_MPTRACKINFO>(m_song, {}, MPDATA_TRACK, kTrackFilter, [&](const tagMPID&, const _MPTRACKINFO& t) {
    if (t.dwFlags & 0x1) channel = static_cast<int>(t.dwCh);
    return channel != -1;
  });
  return channel;
}

DWORD CPlayerAccess::GetResolution() {
  DWORD ticks = 0;
  if (!m_timeConvert || m_timeConvert->MPGetResolution(MPTIME_MUSIC, &ticks) != S_OK) return 0;
  return ticks;
}

// Hands the long data of the master track's events to the visitor until it returns true. The
// result says only that a master track was found, not that the visitor accepted anything, so the
// readers below keep their own found flag.
template <class Visit>
BOOL CPlayerAccess::WalkMasterMeta(Visit&& visit) {
  if (!m_song) return FALSE;
  pluginsdk::CMPLockScope lock(m_song, 0, nullptr);
  if (!lock.IsOpen()) return FALSE;
  DWORD master = 0;
  Walk<_MPTRACKINFO>(m_song, {}, MPDATA_TRACK, kTrackFilter, [&](const tagMPID& id, const _MPTRACKINFO& t) {
    if (t.dwTrackNumber == 0) master = id.dwTrackID;
    return master != 0;
  });
  if (master == 0) return FALSE;
  // Shared by both walks: stopping the inner one ends only its block, and the outer one needs the
  // same flag to stop as well.
  bool done = false;
  Walk<_MPBLOCKINFO>(m_song, {master, 0, 0}, MPDATA_BLOCK, kBlockFilter, [&](const tagMPID& block, const _MPBLOCKINFO&) {
    Walk<tagMPEVENT>(m_song, block, MPDATA_EVENT, kMetaFilter, [&](const tagMPID&, const tagMPEVENT& e) {
      tagMPEVENT owned = e;  // the long data is ours to free
      if ((owned.eStatus & MPEVENT_LONG_MASK) && owned.pData)
        done = visit(owned.pData, owned.dwSize);
      // The data is freed right after the visit, so a visitor must copy out the values it wants
      // and keep no pointer.
      ClearMPEvent(owned);
      return done;
    });
    return done;
  });
  return TRUE;
}

BOOL CPlayerAccess::ReadGuideTrackChannels(int* right, int* left) {
  if (!right || !left) return FALSE;
  bool found = false;
  WalkMasterMeta([&](const BYTE* data, DWORD size) {
    static constexpr BYTE kMark[] = {0x7F, 0x43, 0x7B, 0x0C};
    // Returning false goes on to the next event, so the first complete mark decides. The bytes 7F
    // 43 7B 0C 01 02 give right 1 and left 2, which DetectParts turns into channels 0 and 1.
    if (size < sizeof kMark || std::memcmp(data, kMark, sizeof kMark) != 0) return false;
    // A mark without its two channel bytes is no mark.
    if (size < sizeof kMark + 2) return false;
    *right = data[4];
    *left = data[5];
    found = true;
    return true;
  });
  return found;
}

BOOL CPlayerAccess::ReadLyricChannel(int* channel) {
  if (!channel) return FALSE;
  bool found = false;
  WalkMasterMeta([&](const BYTE* data, DWORD size) {
    static constexpr char kMark[] = "\x07$Lyrc:";
    // Leaves out the literal's closing zero, which is not part of the mark.
    constexpr DWORD kMarkSize = sizeof kMark - 1;
    if (size < kMarkSize || std::memcmp(data, kMark, kMarkSize) != 0) return false;
    unsigned value = 0;
    DWORD taken = 0;
    // Digits are read up to the first other byte or the end of the data: 12 followed by a colon
    // gives 12, and 300 gives 44, its low byte. Cutting the value to 16 bits at each step prevents
    // overflow on a long number without changing that low byte.
    for (DWORD i = kMarkSize; i < size && data[i] != ':' && data[i] != ','; ++i, ++taken) {
      if (data[i] < '0' || data[i] > '9') break;
      value = value * 10 + (data[i] - '0');
      if (value > 0xFFFF) value &= 0xFFFF;  // only the low byte is kept
    }
    if (taken > 0) {
      *channel = static_cast<int>(value & 0xFF);
      found = true;
    }
    return true;  // the first cue point decides, with or without a number
  });
  return found;
}

BOOL CPlayerAccess::LoadNotes(DWORD partNumber, NoteBuffer** buffer) {
  if (!buffer || !m_song) return FALSE;
  NoteBuffer* free = nullptr;
  for (NoteBuffer& b : m_buffers) {
    // An empty event list marks a buffer as free, so a loaded one stays taken until ReleaseNotes,
    // and loading fails while all of them hold notes.
    if (b.events.empty()) {
      free = &b;
      break;
    }
  }
  if (!free) return FALSE;
  pluginsdk::CMPLockScope lock(m_song, 0, nullptr);
  if (!lock.IsOpen()) return FALSE;
  DWORD track = 0;
  Walk<_MPTRACKINFO>(m_song, {}, MPDATA_TRACK, kPartTrackFilter, [&](const tagMPID& id, const _MPTRACKINFO& t) {
    if (t.dwTrackNumber == partNumber) track = id.dwTrackID;
    return track != 0;
  });
  if (track == 0) return FALSE;
  Walk<_MPBLOCKINFO>(m_song, {track, 0, 0}, MPDATA_BLOCK, kBlockFilter, [&](const tagMPID& block, const _MPBLOCKINFO&) {
    Walk<tagMPEVENT>(m_song, block, MPDATA_EVENT, kNoteFilter, [&](const tagMPID&, const tagMPEVENT& e) {
      // A note-on with velocity 0 means a note-off in MIDI, so it is not an expected note.
      // CountNoteOns does count it, so a part can have a count above 0 and still load nothing.
      if (e.eStatus != MPNOTE_ON || e.byPost2 == 0) return false;
      free->events.push_back(e);
      tagMPEVENT off{};
      off.eStatus = MPNOTE_OFF;
      // Each off is stored right behind its on, whatever its time, so the list is not in time
      // order: notes at 0 and 240, both of length 480, give the times 0, 480, 240, 720.
      off.rtTime = e.rtTime + e.lLength;
      off.byPost1 = e.byPost1;
      free->events.push_back(off);
      return false;
    });
    return false;
  });
  if (free->events.empty()) return FALSE;
  *buffer = free;
  return TRUE;
}

BOOL CPlayerAccess::ReleaseNotes(NoteBuffer* buffer) {
  if (!buffer) return FALSE;
  // Swapping with an empty vector gives the memory back, which clear() would not promise, and
  // makes the buffer free for LoadNotes again. Pointers into its events are invalid afterwards.
  std::vector<tagMPEVENT>().swap(buffer->events);
  return TRUE;
}

} // namespace lesson
