// CVersepaneDocument: reading the song's events and following its changes.
#include "plugins/lyrics/CVersepaneDocument.h"

#include "player/TaskMemory.h"
#include "pluginsdk/CMPLockScope.h"

#include <algorithm>

namespace lyrics {

namespace {

// Filters of the song reads: MIDI and audio tracks, every block kind, every event type.
constexpr DWORD kVersepaneDocumentSongTrackFilter = 14;
constexpr DWORD kVersepaneDocumentSongBlockFilter = 31;
constexpr DWORD kEventFilter = MPEVENT_ALL_MASK;

// A copy of what the lyric search needs, so that the tracks can be searched backwards and more
// than once after a single enumeration.
struct TrackEntry {
  DWORD id = 0;
  DWORD part = 0;
  DWORD channel = 0;
};

// Frees what a read record owns.
struct EventHold {
  tagMPEVENT event{};
  ~EventHold() { ClearMPEvent(event); }
};

// The destructor also covers the early returns, such as a block that was read but whose event was
// not.
struct BlockHold {
  _MPBLOCKINFO info{};
  ~BlockHold() { player::TaskFree(info.pszName); }
};

} // namespace

// True only when the list took the event. This is where m_lyricFound is set, and the track search
// relies on it to decide when to stop.
bool CVersepaneDocument::AddIfCollected(DWORD track, DWORD block, DWORD eventId,
                                        const tagMPEVENT& event, LONGLONG start) {
  const EventKind kind = ClassifyEvent(event);
  if (kind == EventKind::Ignored) return false;
  if (!m_events.AddEvent(track, block, eventId, event, start)) return false;
  if (kind == EventKind::Lyric) m_lyricFound = true;
  return true;
}

bool CVersepaneDocument::ReadBlockEvents(DWORD track, DWORD block, LONGLONG start) {
  bool added = false;
  DWORD cursor = 0;
  DWORD eventId = 0;
  EventHold hold;
  bool more = GetFirstEvnt(track, block, eventId, hold.event, &cursor, kEventFilter);
  while (more && eventId != 0) {
    added |= AddIfCollected(track, block, eventId, hold.event, start);
    // The record is used again for the next event, so its data is released first; the destructor
    // takes care of whatever the last read left.
    ClearMPEvent(hold.event);
    if (cursor == 0) break;
    more = GetNextEvnt(track, block, eventId, hold.event, &cursor, kEventFilter);
  }
  return added;
}

bool CVersepaneDocument::ReadTrack(DWORD track) {
  bool added = false;
  DWORD cursor = 0;
  DWORD block = 0;
  BlockHold hold;
  bool more = GetFirstBlk(track, block, hold.info, &cursor, kVersepaneDocumentSongBlockFilter);
  while (more && block != 0) {
    // The |= evaluates the call each time, so the remaining blocks are still read after one has
    // added something.
    added |= ReadBlockEvents(track, block, hold.info.rtStart);
    if (cursor == 0) break;
    more = GetNextBlk(track, block, hold.info, &cursor, kVersepaneDocumentSongBlockFilter);
  }
  return added;
}

// Fetches the block anew, because its events are added with the block's present start. A block
// that no longer exists adds nothing and gives false.
bool CVersepaneDocument::ReadBlock(DWORD track, DWORD block) {
  BlockHold hold;
  if (!GetBlk(track, block, hold.info, 0)) return false;
  return ReadBlockEvents(track, block, hold.info.rtStart);
}

// The block is read as well as the event, since the block's start goes into the list with it.
bool CVersepaneDocument::ReadEvent(DWORD track, DWORD block, DWORD eventId) {
  BlockHold blockHold;
  if (!GetBlk(track, block, blockHold.info, 0)) return false;
  EventHold hold;
  if (!GetEvnt(track, block, eventId, hold.event, 0)) return false;
  return AddIfCollected(track, block, eventId, hold.event, blockHold.info.rtStart);
}

// Opens the song before taking the document lock, the order that ProcessPendingChanges also
// follows. The old events are dropped even when the song cannot be opened, which leaves an empty
// list and no lyric channel.
void CVersepaneDocument::ReadSongEvents() {
  pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
  sys::CriticalSectionLock hold(DocumentLock());
  m_events.RemoveAll();
  m_lyricFound = false;
  m_tracksRead.clear();
  m_lyricChannel = -1;
  if (!scope.IsOpen()) return;

  // The first (master) track holds the cue that names the lyric channel.
  DWORD cursor = 0;
  DWORD first = 0;
  _MPTRACKINFO info{};
  if (GetFirstTrk(first, info, &cursor, kVersepaneDocumentSongTrackFilter) && first != 0) {
    ReadTrack(first);
    m_tracksRead.push_back(first);
  }
  // The first cue wins. Without one m_lyricChannel stays -1, and the search below uses channel 0.
  for (std::size_t i = 0; i < m_events.GetCount(); ++i) {
    const SONGEVENTITEM& item = *m_events.GetAt(i);
    if (ClassifyItem(item) != EventKind::LyricCue) continue;
    m_lyricChannel = LyricChannelOfCue(item.Text());
    break;
  }
  ChooseAndReadLyricTrack();
}

// Expects the song to be open and the document lock held. With a cue for channel 3 it tries
// channel 3 in parts 17 to 32, then 1 to 16, and then channel 0 in the same two ranges. At most
// one track is read per range, and the search ends once a lyric has been found.
void CVersepaneDocument::ChooseAndReadLyricTrack() {
  std::vector<TrackEntry> tracks;
  DWORD cursor = 0;
  TrackEntry entry;
  _MPTRACKINFO info{};
  bool more = GetFirstTrk(entry.id, info, &cursor, kVersepaneDocumentSongTrackFilter);
  while (more && entry.id != 0) {
    entry.part = info.dwTrackNumber;
    entry.channel = info.dwCh;
    tracks.push_back(entry);
    if (cursor == 0) break;
    more = GetNextTrk(entry.id, info, &cursor, kVersepaneDocumentSongTrackFilter);
  }
  const DWORD channel = m_lyricChannel < 0 ? 0 : static_cast<DWORD>(m_lyricChannel);
  // Tries the last track on `onChannel` whose part lies in first..last; true to stop looking.
  auto tryParts = [&](DWORD onChannel, DWORD firstPart, DWORD lastPart) {
    // Walking backwards makes the last matching track the candidate; earlier matches in the same
    // range are not tried.
    for (auto it = tracks.rbegin(); it != tracks.rend(); ++it) {
      if (it->channel != onChannel || it->part < firstPart || it->part > lastPart) continue;
      // A track already read (the first track may qualify) is not read twice.
      if (std::find(m_tracksRead.begin(), m_tracksRead.end(), it->id) != m_tracksRead.end())
        return m_lyricFound;
      ReadTrack(it->id);
      m_tracksRead.push_back(it->id);
      return m_lyricFound;
    }
    return false;
  };
  auto tryChannel = [&](DWORD onChannel) {
    return tryParts(onChannel, 17, 32) || tryParts(onChannel, 1, 16);
  };
  // The test of m_lyricFound matters when no track matched but the first track already held a
  // lyric: channel 0 is then not searched.
  if (!tryChannel(channel) && !m_lyricFound && channel != 0) tryChannel(0);
}

// Turns a player message into a source and a destination. Ids below the level of the message stay
// at their defaults, so a track change names no block or event. Kinds other than track, block and
// event are ignored.
void CVersepaneDocument::HandleChange(const tagMPMSG& message) {
  const DWORD f = message.dwFlags;
  auto item = [&](const tagMPID& id) {
    PendingChange change;
    change.kind = message.eType;
    change.trackId = id.dwTrackID;
    if (message.eType != MPDATA_TRACK) change.blockId = id.dwBlockID;
    if (message.eType == MPDATA_EVENT) change.eventId = id.dwEventID;
    return change;
  };
  const PendingChange source = item(message.SrcId);
  const PendingChange destination = item(message.DstId);
  DWORD changedBits = MPFLAG_CHANGED | MPFLAG_EVENTS_CHANGED;
  switch (message.eType) {
    case MPDATA_TRACK:
      if (f & 0x80) return;
      break;
    case MPDATA_BLOCK: changedBits |= MPFLAG_MOVED | 0x10; break;
    case MPDATA_EVENT: changedBits |= MPFLAG_MOVED; break;
    default: return;
  }
  // Tested before the insert and delete bits, so a message that carries both is treated as a
  // change and its item is read again.
  if (f & changedBits) {
    QueueChange(source, destination, false);
    return;
  }
  const DWORD what = f & (MPFLAG_INSERTED | MPFLAG_DELETED | MPFLAG_COPIED);
  if (what & (MPFLAG_INSERTED | MPFLAG_COPIED)) QueueChange(source, destination, false);
  else if (what & MPFLAG_DELETED) QueueChange(source, source, true);
}

// Removes the outdated events at once but leaves reading the new ones to ProcessPendingChanges.
// For a block moved from track 2 to track 3, the events under track 2 go and the block in track 3
// is queued.
void CVersepaneDocument::QueueChange(const PendingChange& source, const PendingChange& destination,
                                     bool deleted) {
  // An insertion may name no source: its destination then stands for it.
  const PendingChange& removed = source.trackId != 0 ? source : destination;
  const DWORD any = CSongEventList::kAny;
  // kAny widens the removal to the level of the change: a track change drops the events of all its
  // blocks, a block change those of the whole block.
  m_events.RemoveEvents(removed.trackId, removed.kind == MPDATA_TRACK ? any : removed.blockId,
                        removed.kind == MPDATA_EVENT ? removed.eventId : any);
  // Earlier entries for this item or anything inside it are dropped, as they are overtaken by this
  // change.
  if (removed.trackId != 0) m_pending.DropAtOrBelow(removed);
  if (!deleted) {
    const PendingChange& queued = destination.trackId != 0 ? destination : source;
    if (queued.trackId != 0) m_pending.Queue(queued);
  }
  // One notice serves a whole batch: while a change is pending, further ones only join the queue.
  // A pending reset needs no notice, because it reads the song's events anew.
  if (m_changePending || m_resetPending) return;
  m_changePending = true;
  // The value marks a deletion, which queues nothing to read and so cannot by itself make `found`
  // true later.
  PostNotice(kNoticeSongChanged, deleted ? 1 : 0);
}

// Returns true at once, with `relevant` untouched, when a reset is pending or there is no change.
// Otherwise it empties the queue under both locks, releases them at the end of the inner block and
// rebuilds only if something was collected or the caller asks for it.
bool CVersepaneDocument::ProcessPendingChanges(int wholeRebuild, int* relevant) {
  bool found = false;
  {
    pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
    sys::CriticalSectionLock hold(DocumentLock());
    if (m_resetPending || !m_changePending) return true;
    PendingChange change;
    while (m_pending.TakeFirst(change)) {
      switch (change.kind) {
        case MPDATA_TRACK: found |= ReadTrack(change.trackId); break;
        case MPDATA_BLOCK: found |= ReadBlock(change.trackId, change.blockId); break;
        case MPDATA_EVENT: found |= ReadEvent(change.trackId, change.blockId, change.eventId); break;
      }
    }
  }
  if (relevant) *relevant = found ? 1 : 0;
  // The rebuild reads the song under a hold of its own and writes to the player.
  const bool result = wholeRebuild == 1 || found ? Rebuild() : true;
  sys::CriticalSectionLock hold(DocumentLock());
  // Cleared only after the rebuild, because ReadSettings tests it in order to keep the view and
  // text size.
  m_changePending = false;
  return result;
}

// The song lock is never taken while the document lock is held: a thread that holds the song
// (recording, say) may be waiting for the document lock to deliver the song time.
bool CVersepaneDocument::ResetForSong() {
  ReadSongEvents();
  const bool result = Rebuild();
  sys::CriticalSectionLock hold(DocumentLock());
  // Must stay set during Rebuild: InterpretSong tests it to bring back the default capo.
  m_resetPending = false;
  return result;
}

} // namespace lyrics
