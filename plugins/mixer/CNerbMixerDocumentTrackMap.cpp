// The document's side of the track map: the song calls the map makes through the player
// connection, the record-arm retry queue, and the part operations, each in an undo step of
// its own name (the song lock first, then the document lock).
#include "plugins/mixer/CNerbMixerDocument.h"

#include "platform/sys/CodePage.h"
#include "player/TaskMemory.h"

namespace mixer {

namespace {

constexpr DWORD kTrackReadMask = 0x1000001F;
constexpr DWORD kFlagsReadMask = 0x1F;
constexpr DWORD kSoloMask = 0x1000;
constexpr DWORD kMuteMask = 0x2000;
// MIDI controller 7 is channel volume.
constexpr BYTE kVolumeController = 7;
constexpr DWORD kNameMask = 0x200;
constexpr DWORD kBlockReadMask = 0x1F;
// Serves for blocks and events alike: it limits a write to the start time.
constexpr DWORD kStartMask = 0x10;

// Frees what a block read handed out, then zeroes the record so that no released pointer is
// carried into the next read.
void ReleaseBlockRead(_MPBLOCKINFO& info) {
  if (info.pUnkExtData) info.pUnkExtData->Release();
  player::TaskFree(info.pszName);
  info = _MPBLOCKINFO{};
}

/// The record-arm parameter's record: the value and the track's number.
struct TrackValueRecord {
  // The record crosses to the host as raw bytes with its size, so the order and width of the two
  // fields must not change.
  std::int32_t value = 0;
  DWORD trackNumber = 0;
};

}  // namespace

// ---- TrackMapHost -------------------------------------------------------------------------

bool CNerbMixerDocument::FirstTrack(DWORD& track, _MPTRACKINFO& info, DWORD* cursor) {
  return GetFirstTrk(track, info, cursor, kTrackReadMask);
}

bool CNerbMixerDocument::NextTrack(DWORD& track, _MPTRACKINFO& info, DWORD* cursor) {
  return GetNextTrk(track, info, cursor, kTrackReadMask);
}

bool CNerbMixerDocument::ReadTrack(DWORD track, _MPTRACKINFO& info) { return GetTrk(track, info, kTrackReadMask); }

// Reads the flags, changes one bit and writes back only if it differs. With flags 0x5, switching
// bit 1 on gives 0x7 and writes under the mute mask; any other bit goes out under the solo mask.
bool CNerbMixerDocument::SetTrackFlag(DWORD track, int bit, bool on) {
  _MPTRACKINFO info{};
  if (!GetTrk(track, info, kFlagsReadMask)) return false;
  if (info.pUnkExtData) info.pUnkExtData->Release();
  info.pUnkExtData = nullptr;
  const DWORD flag = 1u << bit;
  if (((info.dwFlags & flag) != 0) == on) return true;
  info.dwFlags = on ? (info.dwFlags | flag) : (info.dwFlags & ~flag);
  return SetTrk(track, info, bit == 1 ? kMuteMask : kSoloMask);
}

bool CNerbMixerDocument::TrackNumber(DWORD track, DWORD& number) {
  // The parameter is keyed by the track's number as the map last read it.
  const TrackMapEntry* entry = m_trackMap.FindEntry(track);
  // A track the map does not hold has no number here, so reading or writing its record-arm value
  // fails.
  if (!entry) return false;
  number = entry->Number();
  return true;
}

bool CNerbMixerDocument::GetRecordArm(DWORD track, DWORD& value) {
  TrackValueRecord record;
  LONGLONG changed = 0;
  if (!GetParameters() || !TrackNumber(track, record.trackNumber) ||
      FAILED(GetParameters()->MPGetParameter(MPPARAM_TRACK_VALUE, 0, &changed, sizeof record, &record)))
    return false;
  value = static_cast<DWORD>(record.value);
  return true;
}

bool CNerbMixerDocument::WriteRecordArm(DWORD track, DWORD value) {
  TrackValueRecord record;
  record.value = static_cast<std::int32_t>(value);
  return GetParameters() && TrackNumber(track, record.trackNumber) &&
         SUCCEEDED(GetParameters()->MPSetParameter(MPPARAM_TRACK_VALUE, 0, sizeof record, &record));
}

// True means set, already at that value, or queued; a caller cannot tell these apart. A failed
// read of the current value is queued too.
bool CNerbMixerDocument::SetRecordArm(DWORD track, DWORD value) {
  DWORD current = 0;
  if (GetRecordArm(track, current) && (current == value || WriteRecordArm(track, value))) return true;
  // The host refuses the change while the song plays: it is kept and tried again.
  if (!m_notifyWindow) return false;
  // RetryQueuedTrackParams empties this queue, prompted by the message posted next.
  m_armRetries.push_back({track, value});
  PostToNotifyWindow(kNotifyRetryTrackParams);
  return true;
}

// Returns 1 while entries wait and 0 once the queue is empty. Bit 0 of the transport flags means
// playing; if the flags cannot be read, the song counts as stopped.
int CNerbMixerDocument::RetryQueuedTrackParams() {
  sys::CriticalSectionLock lock(DocumentLock());
  DWORD transport = 0;
  const bool playing = GetTransportFlags(transport) && (transport & 1);
  for (auto it = m_armRetries.begin(); it != m_armRetries.end();) {
    if (playing) {
      ++it;
      continue;
    }
    DWORD current = 0;
    if (GetRecordArm(it->track, current) && current != it->value) WriteRecordArm(it->track, it->value);
    // Each entry gets one attempt after the song stops and is then dropped, whatever the write
    // answered.
    it = m_armRetries.erase(it);
  }
  return m_armRetries.empty() ? 0 : 1;
}

void CNerbMixerDocument::SendChannelVolume(DWORD port, DWORD channel, BYTE value) {
  CMPEventBox box;
  box.SetControl(channel, kVolumeController, value, 0, 0);
  box.Event().dwPortID = port;
  SendEvents(box.Event(), MPSENDTOPORT);
}

// The return value tells whether the track now has the name, `changed` whether a write was needed:
// an equal name gives true with `changed` false.
bool CNerbMixerDocument::RenameTrack(DWORD track, const std::string& name, bool& changed) {
  changed = false;
  _MPTRACKINFO info{};
  if (!GetTrk(track, info, kTrackReadMask)) return false;
  CMPTrackInfoBox box;
  // The box must take its copy before the read's own name and extension data are released below.
  box.Assign(info);
  if (info.pUnkExtData) info.pUnkExtData->Release();
  player::TaskFree(info.pszName);
  // Compared byte for byte in the song's code page.
  const OLECHAR* old = box.Info().pszName;
  // A track without a name compares as an empty string.
  if ((old ? sys::LegacyFromWide(old) : std::string()) == name) return true;
  box.SetName(sys::WideFromLegacy(name).c_str());
  if (!SetTrk(track, box.Info(), kNameMask)) return false;
  changed = true;
  return true;
}

bool CNerbMixerDocument::InsertAudioTrack(DWORD port, DWORD channelWord) {
  _MPTRACKINFO info{};
  info.dwKind = 4;
  info.dwPortID = port;
  info.dwCh = channelWord;
  info.dwTrackNumber = 0x7FFFFFFF;  // placed by the host
  DWORD track = 0;
  return InsertTrk(track, info);
}

// Calls visit with each block's identifier and start. A visitor returning false ends the walk and
// makes the result false; a track without blocks gives true.
template <class Visit>
bool CNerbMixerDocument::ForEachBlock(DWORD track, Visit&& visit) {
  DWORD block = 0, cursor = 0;
  _MPBLOCKINFO info{};
  // An identifier of 0 ends a walk.
  for (bool b = GetFirstBlk(track, block, info, &cursor, kBlockReadMask) && block; b;
       b = GetNextBlk(track, block, info, &cursor, kBlockReadMask) && block) {
    // Saved before the release, which zeroes the record.
    const LONGLONG start = info.rtStart;
    ReleaseBlockRead(info);
    if (!visit(block, start)) return false;
  }
  return true;
}

// The event passed to visit is cleared right after the call, so a visitor that needs it longer
// must copy it, as WriteTrackEvents does with CMPEventBox.
template <class Visit>
void CNerbMixerDocument::ForEachBlockEvent(DWORD track, DWORD block, Visit&& visit) {
  DWORD event = 0, cursor = 0;
  tagMPEVENT e{};
  for (bool ok = GetFirstEvnt(track, block, event, e, &cursor, MPEVENT_ALL_MASK) && event; ok;
       ok = GetNextEvnt(track, block, event, e, &cursor, MPEVENT_ALL_MASK) && event) {
    visit(event, e);
    ClearMPEvent(e);
  }
  // Covers whatever the read that ended the walk left in the record.
  ClearMPEvent(e);
}

// Event times count from their block's start, so visit receives that start and must add it to get
// the song time.
void CNerbMixerDocument::ForEachTrackEvent(DWORD track,
                                           const std::function<void(LONGLONG, const tagMPEVENT&)>& visit) {
  ForEachBlock(track, [&](DWORD block, LONGLONG start) {
    ForEachBlockEvent(track, block, [&](DWORD, const tagMPEVENT& e) { visit(start, e); });
    return true;
  });
}

// The length is the distance between the starts of measures 1 and 2: starts of 0 and 1920 give
// 1920.
bool CNerbMixerDocument::FirstMeasure(LONGLONG& start, LONGLONG& length) {
  LONGLONG second = 0;
  if (!MeasureToTime(1, 1, 0, start) || !MeasureToTime(2, 1, 0, second)) return false;
  length = second - start;
  return true;
}

// Puts the events into the track's first block, which is made to start at 0 so that block times
// equal song times. Events already there are not inserted again. Without a block, the call fails
// unless `create` is set.
bool CNerbMixerDocument::WriteTrackEvents(DWORD track, const std::vector<const tagMPEVENT*>& events, bool create) {
  // The first block: the smallest start, the first one on equal starts.
  DWORD first = 0;
  LONGLONG firstStart = 0;
  ForEachBlock(track, [&](DWORD block, LONGLONG start) {
    // Identifier 0 means none found yet; the strict comparison keeps the earlier of two blocks
    // with equal starts.
    if (!first || start < firstStart) first = block, firstStart = start;
    return true;
  });
  if (!first) {
    if (!create) return false;
    _MPBLOCKINFO info{};
    info.dwKind = 2;
    info.rtLength = 1;
    info.eTimeFormat = MPTIME_MUSIC;
    if (!InsertBlk(track, first, info)) return false;
  } else if (firstStart != 0) {
    // Moved to 0 with every event moved later by the old start: nothing moves in the song.
    _MPBLOCKINFO info{};
    info.eTimeFormat = MPTIME_MUSIC;
    if (!SetBlk(track, first, info, kStartMask)) return false;
    // Each event is handed back whole with its new time: the song takes the whole record.
    std::vector<std::pair<DWORD, std::unique_ptr<CMPEventBox>>> moves;
    // All events are copied before any is rewritten, so the walk does not run over events whose
    // times are changing under it.
    ForEachBlockEvent(track, first, [&](DWORD id, const tagMPEVENT& e) {
      moves.emplace_back(id, std::make_unique<CMPEventBox>());
      moves.back().second->Assign(e);
    });
    for (auto& [id, box] : moves) {
      tagMPEVENT& e = box->Event();
      // With an old block start of 1920, an event at 480 becomes 2400 in the block now starting at
      // 0, the same song time as before.
      e.rtTime += firstStart;
      e.eTimeFormat = MPTIME_MUSIC;
      if (!SetEvnt(track, first, id, e, kStartMask)) return false;
    }
  }
  bool ok = true;
  for (const tagMPEVENT* event : events) {
    bool present = false;
    // The block is walked afresh for every event, so events inserted earlier in this loop are
    // compared as well.
    ForEachBlockEvent(track, first, [&](DWORD, const tagMPEVENT& e) {
      CMPEventBox box;
      box.Assign(e);
      present = present || (e.rtTime == event->rtTime && e.dwCh == event->dwCh && box.Compare(*event) == 0);
    });
    // A failed insert is remembered, but the remaining events are still tried.
    if (!present && !InsertEvnt(track, first, *event, nullptr)) ok = false;
  }
  return ok;
}

// Copies every block with its events to the other track and then deletes the originals.
// Identifiers are collected first, so the walk is over before anything is inserted or deleted.
bool CNerbMixerDocument::MoveTrackBlocks(DWORD from, DWORD to) {
  std::vector<DWORD> blocks;
  ForEachBlock(from, [&](DWORD block, LONGLONG) {
    blocks.push_back(block);
    return true;
  });
  for (DWORD block : blocks) {
    _MPBLOCKINFO info{};
    if (!GetBlk(from, block, info, kBlockReadMask)) return false;
    if (info.pUnkExtData) info.pUnkExtData->Release();
    info.pUnkExtData = nullptr;
    // The copy carries neither extension data nor name: both pointers are cleared before the
    // record is inserted.
    info.pszName = nullptr;
    DWORD copy = 0;
    if (!InsertBlk(to, copy, info)) return false;
    bool ok = true;
    ForEachBlockEvent(from, block, [&](DWORD, const tagMPEVENT& e) { ok = InsertEvnt(to, copy, e, nullptr) && ok; });
    if (!ok) return false;
  }
  // Deleting starts only after every block was copied, so a failed copy leaves the source track
  // complete.
  for (DWORD block : blocks)
    if (!DeleteBlk(from, block)) return false;
  return true;
}

// Removes patch and program changes and controllers 0 and 32, the two halves of MIDI bank select.
// Other controllers, such as volume, stay.
bool CNerbMixerDocument::DeleteVoiceEvents(DWORD track) {
  bool ok = true;
  ForEachBlock(track, [&](DWORD block, LONGLONG) {
    std::vector<DWORD> voice;
    ForEachBlockEvent(track, block, [&](DWORD id, const tagMPEVENT& e) {
      if (e.eStatus == MPPATCH || e.eStatus == MPPROG_CHNG ||
          (e.eStatus == MPCNTRL_CHNG && (e.byPost1 == 0 || e.byPost1 == 32)))
        voice.push_back(id);
    });
    // Deleted after the event walk has ended. The call stands before `&& ok`, so one failure does
    // not keep the others from being deleted.
    for (DWORD id : voice) ok = DeleteEvnt(track, block, id) && ok;
    return true;
  });
  return ok;
}

// Gives -1 for a port the tracker does not know. Only the low four bits of the channel count: 0x12
// is looked up as 2.
int CNerbMixerDocument::SongChannelVolume(DWORD port, DWORD channel) {
  const int index = m_volumes.FindPort(port);
  return index < 0 ? -1 : m_volumes.SongChannelVolume(index, static_cast<int>(channel & 0xF));
}

bool CNerbMixerDocument::ChaseChannelVolume(DWORD channel, DWORD port, DWORD track, LONGLONG position) {
  // The song shared, then the document, as every song walk of the mixer.
  pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
  sys::CriticalSectionLock lock(DocumentLock());
  if (!m_volumes.HasPorts()) return false;
  return ForEachBlock(track, [&](DWORD block, LONGLONG start) {
    // A block starting after the position cannot hold an event before it and is skipped, but the
    // walk goes on, so blocks need not come in time order.
    if (start <= position)
      ForEachBlockEvent(track, block, [&](DWORD, const tagMPEVENT& e) {
        // Block start plus event time gives the song time: 1920 and 480 are chased as 2400.
        m_volumes.ChaseEvent(e, start + e.rtTime, channel, port, position);
      });
    return true;
  });
}

// The same record carries the question and the reply: the port goes in, the host fills in the
// answer. A failed query or any answer other than 1 means no.
bool CNerbMixerDocument::IsSoftSynthPort(DWORD port) {
  struct {
    DWORD port;
    DWORD answer;
  } query{port, 0};
  LONGLONG changed = 0;
  return GetParameters() &&
         SUCCEEDED(GetParameters()->MPGetParameter(MPPARAM_SOFTSYNTH_QUERY, 0, &changed, sizeof query, &query)) &&
         query.answer == 1;
}

// Reads the ports and asks the host about each before taking the document lock, which covers only
// the handover. If the read fails, the tracker is given an empty list and the result is false.
bool CNerbMixerDocument::LoadMidiPorts() {
  MPPORTLIST list{};
  std::vector<MidiVolumeTracker::Port> ports;
  const bool read = GetSongPorts(list);
  for (DWORD i = 0; read && i < list.cPorts; ++i) {
    ports.push_back({list.pPorts[i].dwPortID, IsSoftSynthPort(list.pPorts[i].dwPortID), {}});
    player::TaskFree(list.pPorts[i].pszName);
  }
  // The array goes last, since the loop still reads the port names through it.
  if (read) player::TaskFree(list.pPorts);
  sys::CriticalSectionLock lock(DocumentLock());
  m_volumes.Load(std::move(ports));
  return read;
}

// ---- Operations ---------------------------------------------------------------------------

int CNerbMixerDocument::LoadTrackMap() {
  return InSongStep("NerbMixer Loading TrackMap", [&] { return m_trackMap.LoadFromSong() && m_trackMap.ApplyAllParts(); });
}

// Both update flags are cleared before the read, so they are down even if it fails. Unlike
// LoadTrackMap, the parts are not applied from here.
int CNerbMixerDocument::ReloadTrackMap() {
  return InSongStep("NerbMixer Loading TrackMap", [&] {
    m_reloadPending = m_updateSuppressed = false;
    return m_trackMap.ReloadFromSong();
  });
}

int CNerbMixerDocument::OnTrackMuteChanged(DWORD track) {
  return InSongStep("NerbMixer Loading TrackMap", [&] {
    m_trackMap.OnTrackSwitch2Changed(track);
    return 1;
  });
}

int CNerbMixerDocument::OnTrackSoloChanged(DWORD track) {
  return InSongStep("NerbMixer Loading TrackMap", [&] {
    m_trackMap.OnTrackSwitch1Changed(track);
    return 1;
  });
}

// Pending work is dropped together with the map, because the queued tracks refer to entries that
// no longer exist.
int CNerbMixerDocument::UnloadTrackMap() {
  return InSongStep("NerbMixer Unloading TrackMap", [&] {
    m_trackMap.Reset();
    m_reloadPending = m_updateSuppressed = false;
    m_pendingTracks.clear();
    return 1;
  });
}

// Needs a complete priority list of three entries with source 3 in front: 3, 1, 2 gives 1, while
// 1, 3, 2 or a shorter list gives 0.
int CNerbMixerDocument::IsRecordingFirst() const {
  sys::CriticalSectionLock lock(DocumentLock());
  const auto& priority = m_trackMap.SourcePriority();
  return priority.size() == 3 && priority[0] == 3 ? 1 : 0;
}

}  // namespace mixer
