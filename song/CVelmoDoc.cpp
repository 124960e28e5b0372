/*
 * Builds and tears down the song document, tells observers about changes and answers questions by
 * walking tracks, blocks and events. The order of the track list carries meaning: its head is the
 * master track, and a track's number is its place in the list. Items are named by list position,
 * so whatever holds positions is emptied before the tracks go. Changes reach observers through
 * Broadcast, which fills a message and passes it to BroadcastMessage.
 */
#include "song/CVelmoDoc.h"

#include "song/EventKinds.h"
#include "song/PositionHandles.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <climits>

namespace song {

// Null services are replaced by the document's own m_noServices, so later calls through m_services
// need no null test. The port maps are copied before they are indexed, and the plug-in manager is
// made after the song exists because it receives this document.
CVelmoDoc::CVelmoDoc(ISongServices* services, const CMidiPortMap* appOutput,
                     const CMidiPortMap* appInput, SongStart start)
    : m_services(services ? services : &m_noServices),
      m_midiOut(std::make_unique<CMidiPortMap>()),
      m_midiIn(std::make_unique<CMidiPortMap>()),
      m_appMidiOut(appOutput),
      m_appMidiIn(appInput) {
  if (appOutput) m_midiOut->CopyFrom(*appOutput);
  if (appInput) m_midiIn->CopyFrom(*appInput);
  IndexOutputPorts();
  IndexInputPorts();
  RebuildSongState(start);
  m_pluginManager = CreatePluginManager(this);
  OpenDatabaseManager();
}

CVelmoDoc::~CVelmoDoc() {
  // The core is detached first, while the song it may use still exists. FreeSong then runs under
  // the exclusive hold, as it does in RebuildSongState.
  AttachCore(nullptr);
  m_pluginManager.reset();  // its plug-ins disconnect while the song is still whole
  SongLockHold hold(m_lock, CSongLock::Exclusive);
  FreeSong();
  if (m_databaseManager) m_databaseManager->Terminate();
  m_databaseManager = nullptr;
}

bool CVelmoDoc::OpenDatabaseManager() {
  for (const std::string& name : registry::SubkeyNames(HKEY_LOCAL_MACHINE, kDatabaseManagerKey)) {
    const std::optional<GUID> clsid = com::ParseGuid(name.substr(0, 256));
    if (!clsid) continue;  // subkeys that are no class ids are skipped
    com::ComPtr<IDeviceDatabase> database;
    if (FAILED(com::CreateInstance(*clsid, database)) || !database) continue;
    // A class that cannot be created lets the search go on to the next subkey, but a failed
    // Initialize ends it. The member is set only after success.
    if (FAILED(database->Initialize(m_services->DatabaseSite()))) return false;
    m_databaseManager = database;
    return true;
  }
  return false;
}

void CVelmoDoc::AddObserver(ISongObserver* observer) {
  // An observer added twice is kept once, so it gets each message once and one removal is enough.
  if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void CVelmoDoc::RemoveObserver(ISongObserver* observer) {
  std::erase(m_observers, observer);
}

int CVelmoDoc::BroadcastMessage(const tagMPMSG& message) {
  m_currentMessage = message;
  // Observers may unregister while they are called.
  const std::vector<ISongObserver*> observers = m_observers;
  // An observer added during this loop is not in the copy and first hears the next message.
  for (ISongObserver* o : observers) o->OnSongMessage(m_currentMessage);
  m_currentMessage.guidType = GUID_NULL;
  return 0;
}

void CVelmoDoc::Broadcast(const GUID& type, _MPDATA_TYPE kind, std::uint32_t flags, CPosObj src,
                          CPosObj dst, std::int64_t timeFrom, std::uint32_t value) {
  // The transport keeps where each audio block's clip stands; a change it has not seen
  // (a clip's range, a block moved or its track's kind) is read again at its next window.
  // The track tests come first: they are constant time and fail for most messages.
  if ((IsAudioTrackInSong(src.track) || IsAudioTrackInSong(dst.track)) && type == MPMSG_DATA_CHANGED)
    RequestAudioRefresh();
  // This exit stands after the audio test so that the transport's refresh request is made even
  // when nobody observes the song.
  if (m_observers.empty()) return;  // handles are issued only for a message someone reads
  tagMPMSG m = InitMPMsg();
  m.guidType = type;
  m.eType = kind;
  m.dwFlags = flags;
  m.dwValue = value;
  m.rtTimeFrom = timeFrom;
  m.SrcId = {PositionHandles::HandleOf(src.track), PositionHandles::HandleOf(src.block),
             PositionHandles::HandleOf(src.event)};
  m.DstId = {PositionHandles::HandleOf(dst.track), PositionHandles::HandleOf(dst.block),
             PositionHandles::HandleOf(dst.event)};
  BroadcastMessage(m);
}

bool CVelmoDoc::IsAudioTrackInSong(Position track) const {
  // Contains must come first: the position may belong to a track that has left the list, and GetAt
  // may be used only on one still in it.
  return m_tracks.Contains(track) && m_tracks.GetAt(track)->Info().kind == kTrackKindAudio;
}

void CVelmoDoc::RequestAudioRefresh() {
  if (TransportBits() & kPlaying) m_audioRefresh.store(1);
}

bool CVelmoDoc::CheckTransportIdle(std::uint32_t mask, std::uint32_t stringId) {
  if (!(TransportBits() & mask)) return true;
  m_services->ShowMessage(stringId, kMbIconWarning | kMbOk);
  return false;
}

void CVelmoDoc::RebuildSongState(SongStart start) {
  ClearUndo();
  {
    // The inner scope releases the lock before the maps are rebuilt, since BuildTrackIndexMap
    // takes it exclusively itself.
    SongLockHold hold(m_lock, CSongLock::Exclusive);
    FreeSong();
    if (start == SongStart::Default) CreateDefaultSong();
  }
  BuildTrackIndexMap();
  RebuildMeterMap();
  ApplyTempoMode();
  RebuildKeyMap();
}

void CVelmoDoc::FreeSong() {
  // Undo records, selections and the current track refer to list positions, so they are cleared
  // before the tracks they point to are deleted.
  ClearUndo();
  m_blockSelection.clear();
  m_eventSelection.clear();
  m_currentTrack = nullptr;
  // Each track's deletion is told, so that no view keeps a row of it.
  DeleteAllTracks(true);
  // Publishing empty maps keeps later readers from getting the meter, tempo and key entries of the
  // song just freed.
  PublishMaps(std::make_unique<SongMaps>());
}

std::int32_t CVelmoDoc::GetSongEndTick() {
  SongLockHold hold(m_lock, CSongLock::Shared);
  std::int32_t end = 0;
  if (const CBlock* master = GetMasterBlock()) {
    for (Position p = master->Events().GetHeadPosition(); p; p = p->next) {
      const SongEventData& e = master->Events().GetAt(p)->Data();
      end = std::max(end, e.time);
      // The value is added to the event's time as a length. The sum is made in 64 bits and capped:
      // 2147483000 + 1000 would pass the 32-bit limit and becomes 2147483647.
      if (auto value = GetSeqSpecificValue(e))
        end = static_cast<std::int32_t>(std::min<std::int64_t>(
            INT32_MAX, std::max<std::int64_t>(end, std::int64_t{e.time} + *value)));
    }
  }
  // Starts at the second track because the master's events were counted above; with no track or
  // just the master the loop does not run.
  for (Position t = m_tracks.GetHeadPosition() ? m_tracks.GetHeadPosition()->next : nullptr; t;
       t = t->next) {
    const CTrack* track = m_tracks.GetAt(t);
    for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
      const CBlock* block = track->Blocks().GetAt(b);
      if (track->Info().kind != kTrackKindAudio) {
        end = std::max(end, block->Info().end);
        continue;
      }
      for (Position e = block->Events().GetHeadPosition(); e; e = e->next) {
        const CSongEvent* event = block->Events().GetAt(e);
        // Only a wave at the start of the block counts, so the search ends at the first event
        // later than 0.
        if (event->Data().time > 0) break;
        if (const SongWaveRecord* wave = event->Wave()) {
          // Clip bounds are in reference time, so the block start is converted, the clip length
          // added and the sum converted back. At 500000 throughout, start 960 is 5000000; a clip
          // of 10000000 ends at 15000000, tick 2880.
          const std::int64_t ref = TickToRefTime(block->Info().start) +
                                   (wave->clipEnd - wave->clipStart);
          end = std::max(end, RefTimeToTick(ref));
          break;
        }
      }
    }
  }
  return end;
}

void CVelmoDoc::CollectWaveFilePaths(std::map<std::wstring, std::wstring>& paths,
                                     bool fromIndex49) const {
  for (Position t = m_tracks.GetHeadPosition(); t; t = t->next) {
    const CTrack* track = m_tracks.GetAt(t);
    // Tests the index field stored in the track, not its place in the list, so the numbering must
    // be current.
    if (fromIndex49 && track->Info().index < 49) continue;
    for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
      const CBlock* block = track->Blocks().GetAt(b);
      // Link blocks are passed over because they play another block's events.
      if (block->IsLink()) continue;
      for (Position e = block->Events().GetHeadPosition(); e; e = e->next)
        if (const SongWaveRecord* wave = block->Events().GetAt(e)->Wave(); wave && wave->path)
          paths.emplace(wave->path, std::wstring());
    }
  }
}

Position CVelmoDoc::FindTrackPosition(std::int32_t index) const {
  // A negative index is caught before the cast, which would turn -1 into a huge unsigned number.
  return index < 0 ? nullptr : m_tracks.FindIndex(static_cast<std::size_t>(index));
}

bool CVelmoDoc::GetTrackIndex(Position track, std::int32_t& index) const {
  const std::ptrdiff_t i = m_tracks.IndexOf(track);
  // For a track not in the list, index becomes the track count, one past the last valid index, and
  // the result is false.
  index = static_cast<std::int32_t>(i < 0 ? m_tracks.GetCount() : i);
  return i >= 0;
}

bool CVelmoDoc::GetTrackInfo(Position track, SongTrackInfo& info) const {
  if (!track) return false;
  info = m_tracks.GetAt(track)->Info();
  return true;
}

CTrack* CVelmoDoc::GetMasterTrack() const {
  return m_tracks.IsEmpty() ? nullptr : m_tracks.GetAt(m_tracks.GetHeadPosition());
}

CBlock* CVelmoDoc::GetMasterBlock() const {
  const CTrack* master = GetMasterTrack();
  if (!master || master->Blocks().IsEmpty()) return nullptr;
  return master->Blocks().GetAt(master->Blocks().GetHeadPosition());
}

// Needed after the list's order changes, because code such as CollectWaveFilePaths reads the
// stored index.
void CVelmoDoc::RenumberTracks() {
  std::int32_t i = 0;
  for (Position p = m_tracks.GetHeadPosition(); p; p = p->next) m_tracks.GetAt(p)->SetIndex(i++);
}

} // namespace song

namespace song {

int CVelmoDoc::RefreshPortMaps(const CMidiPortMap* appOutput, const CMidiPortMap* appInput) {
  if (appOutput && m_midiOut) m_midiOut->MergeFrom(*appOutput);
  if (appInput && m_midiIn) m_midiIn->MergeFrom(*appInput);
  // Both indexes are rebuilt after the merge and before the broadcast, so observers that look up a
  // port already see the merged maps. A null application map just skips the merge for its
  // direction.
  IndexOutputPorts();
  IndexInputPorts();
  Broadcast(MPMSG_PORTS_CHANGED, static_cast<_MPDATA_TYPE>(0), 0, {});
  return 0;
}

} // namespace song
