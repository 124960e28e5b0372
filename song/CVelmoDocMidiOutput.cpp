// The document's live MIDI output: events sent at once on a track's port (editors, plug-ins,
// the echo of MIDI input), the chase of the song's controller and program state at a position,
// and silencing the notes held on a track's port.
#include "song/CVelmoDoc.h"

#include "song/MPEventArchive.h"
#include "song/PositionHandles.h"
#include "song/SysExTrack.h"

#include <algorithm>
#include <new>

namespace song {
namespace {

bool IsChaseType(std::uint32_t type) {
  switch (type) {
    case MPNRPN:
    case MPRPN:
    case MPPATCH:
    case MPPOLY_AFTER:
    case MPCNTRL_CHNG:
    case MPPROG_CHNG:
    case MPAFTER_TOUCH:
    case MPPITCH_BEND:
      return true;
    default:
      return false;
  }
}

/// The universal real-time master volume message (without its leading 0xF0), any device.
bool IsMasterVolume(const SongEventData& e) {
  return e.longData && e.longSize > 6 && e.longData[0] == 0x7F && e.longData[2] == 0x04 &&
         e.longData[3] == 0x01;
}

/// The chase keys a track without a device port by a port of its own below 0, so its state
/// folds apart from every other track's.
LONG SoftSynthChasePort(std::size_t ordinal) { return -1 - static_cast<LONG>(ordinal); }

/// A player event of `track` (its handle) on song port `portId` that points at the song
/// event's data (nothing is copied).
tagMPEVENT LiveEvent(const SongEventData& e, DWORD track, std::int32_t portId,
                     std::uint32_t channel) {
  tagMPEVENT m{};
  m.eStatus = static_cast<_MPEVENT_TYPE>(e.type);
  m.dwTrackID = track;
  m.dwPortID = static_cast<DWORD>(portId);
  m.dwCh = channel & 0x0F;
  m.eTimeFormat = MPTIME_MUSIC;
  if (e.type & MPEVENT_LONG_MASK) {
    m.dwSize = e.longData ? e.longSize : 0;
    m.pData = e.longData;
  } else {
    m.byPost1 = e.data[0];
    m.byPost2 = e.data[1];
    m.byPost3 = e.data[2];
    m.byPost4 = e.data[3];
  }
  return m;
}

} // namespace

bool CVelmoDoc::SetRuntime(ISongRuntime* runtime) {
  // The input thread and the transport read the runtime while a core is attached.
  if (m_core) return false;
  m_runtime = runtime ? runtime : &NoSongRuntime();
  PublishInputSettings();
  m_runtime->Output().SetSysExChunkSize(m_player.sysEx.words[1]);
  return true;
}

void CVelmoDoc::SetLiveAudioEngine(IAudioEngineLink* engine) {
  std::lock_guard<std::mutex> lock(m_liveEngineLock);
  m_liveEngine = engine;
}

bool CVelmoDoc::SendToSoftSynth(const tagMPEVENT& event, std::uint32_t flags) {
  std::lock_guard<std::mutex> lock(m_liveEngineLock);
  return m_liveEngine && m_liveEngine->SendMidiEvent(event, flags) != 0;
}

bool CVelmoDoc::FlushSoftSynth(std::uint32_t flags) {
  std::lock_guard<std::mutex> lock(m_liveEngineLock);
  return m_liveEngine && m_liveEngine->FlushMidi(flags) != 0;
}

bool CVelmoDoc::FindOutputPortIndex(std::int32_t portId, LONG& index) const {
  if (portId <= 0 || portId > 0xFFFF) return false;
  std::lock_guard<std::mutex> lock(m_portIndexLock);
  auto it = m_outputIndex.find(static_cast<std::uint16_t>(portId));
  if (it == m_outputIndex.end()) return false;
  index = it->second;
  return true;
}

bool CVelmoDoc::CurrentTrackOutput(LONG& port, std::uint32_t& channel) const {
  channel = static_cast<std::uint32_t>(m_currentChannel.load()) & 0x0F;
  return FindOutputPortIndex(m_currentPort.load(), port);
}

HRESULT CVelmoDoc::SendEventToPort(Position track, const SongEventData& event, bool echo) {
  if (!m_core) return E_FAIL;
  std::int32_t portId = 0;
  std::uint32_t channel = event.channel;
  std::uint32_t filter = 0;
  DWORD trackId = 0;
  if (echo) {
    portId = m_currentPort.load();
    channel = static_cast<std::uint32_t>(m_currentChannel.load());
    filter = ReadInputSettings()->thruFilter;
  } else {
    SongLockHold hold(m_lock, CSongLock::Shared);
    SongTrackInfo info;
    if (!GetTrackInfo(track, info)) return S_OK;
    portId = info.port;
    channel = static_cast<std::uint32_t>(info.channel);
    filter = ReadInputSettings()->outputFilter;
    trackId = PositionHandles::HandleOf(track);
  }
  QueueLiveEvent(event, portId, channel, filter, trackId, !echo);
  return S_OK;
}

HRESULT CVelmoDoc::SendPlayerEventToPort(const tagMPEVENT& event) {
  if (!m_core) return E_FAIL;
  SongWaveRecord wave{};
  const SongEventData data = SongEventView(event, 0, wave);
  QueueLiveEvent(data, static_cast<std::int32_t>(event.dwPortID), event.dwCh,
                 ReadInputSettings()->outputFilter, event.dwTrackID, true);
  // A plug-in's event goes out now, not at the input thread's next poll.
  FlushMidiOutput();
  return S_OK;
}

void CVelmoDoc::QueueLiveEvent(const SongEventData& event, std::int32_t portId,
                               std::uint32_t channel, std::uint32_t filter, DWORD trackId,
                               bool softSynth) {
  LONG port = 0;
  if (FindOutputPortIndex(portId, port))
    m_runtime->Output().SendEvent(event, port, channel, filter);
  else if (softSynth)
    // A port without a device is the audio engine's soft synthesizer.
    SendToSoftSynth(LiveEvent(event, trackId, portId, channel), kSoftSynthSend);
}

bool CVelmoDoc::FlushMidiOutput() { return m_core && m_runtime->Output().Flush(m_core); }

bool CVelmoDoc::ChaseCollect(std::int32_t position, std::vector<ChaseEvent>& list,
                             bool masterVolumeOnly, Position excluded, bool honourMute,
                             bool allowSysEx) {
  list.clear();
  if (!m_midiOut) return false;
  SongLockHold hold(m_lock, CSongLock::Shared);
  const bool mergedMaster = MergedMaster();
  try {
    std::size_t ordinal = 0;
    for (Position t = m_tracks.GetHeadPosition(); t; t = t->next, ++ordinal) {
      const CTrack* track = m_tracks.GetAt(t);
      const SongTrackInfo& info = track->Info();
      LONG port = 0;
      if (t == excluded || info.kind != kTrackKindMidi || (honourMute && info.mute)) continue;
      // A usable port without a device is a soft-synthesizer track's.
      if (!FindOutputPortIndex(info.port, port)) {
        if (info.port <= 0 || info.port > 0xFFFF ||
            !m_midiOut->IsPortUsable(static_cast<std::uint16_t>(info.port), kPortTypeVirtual))
          continue;
        port = SoftSynthChasePort(ordinal);
      }
      const bool sysExTrackHere = allowSysEx && IsSysExTrack(info, mergedMaster);
      for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
        const std::int32_t start = track->Blocks().GetAt(b)->Info().start;
        if (start >= position) continue;
        const CBlock* events = ResolveEventBlock(t, b);
        if (!events) continue;
        for (Position e = events->Events().GetHeadPosition(); e; e = e->next) {
          const SongEventData& data = events->Events().GetAt(e)->Data();
          if (start + data.time >= position) break;
          const bool sysEx = data.type == MPSYS_EX1 && sysExTrackHere && data.longData &&
                             (!masterVolumeOnly || IsMasterVolume(data));
          if (!sysEx && !IsChaseType(data.type)) continue;
          ChaseEvent& c = list.emplace_back();
          c.time = start + data.time;
          c.port = port;
          c.channel = static_cast<std::uint32_t>(info.channel) & 0x0F;
          c.trackId = PositionHandles::HandleOf(t);
          c.portId = info.port;
          c.event = data;
          c.event.longData = nullptr;
          c.event.longSize = 0;
          if (sysEx) c.longData.assign(data.longData, data.longData + data.longSize);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    list.clear();
    return false;
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const ChaseEvent& a, const ChaseEvent& b) {
                     return a.time < b.time;
                   });
  return !list.empty();
}

bool CVelmoDoc::ChaseEvents(std::int32_t position, bool sendSysEx, bool skipVolume,
                            Position excluded, bool honourMute) {
  if (!m_core) return false;
  std::vector<ChaseEvent> list;
  if (!ChaseCollect(position, list, !sendSysEx, excluded, honourMute, true)) return false;
  const std::uint32_t filter = ReadInputSettings()->outputFilter;
  // The soft-synthesizer tracks' chase ports name their tracks.
  std::vector<const ChaseEvent*> softSynthTracks;
  for (const ChaseEvent& c : list) {
    if (c.port >= 0) continue;
    const auto ordinal = static_cast<std::size_t>(-1 - c.port);
    if (ordinal >= softSynthTracks.size()) softSynthTracks.resize(ordinal + 1, nullptr);
    softSynthTracks[ordinal] = &c;
  }
  const ChaseSend send = [&](const SongEventData& e, LONG port, std::uint32_t channel) {
    if (port >= 0) {
      m_runtime->Output().SendEvent(e, port, channel, filter);
      return;
    }
    // As SendEventToPort does for such a track: the engine takes the event unfiltered.
    const ChaseEvent* track = softSynthTracks[static_cast<std::size_t>(-1 - port)];
    SendToSoftSynth(LiveEvent(e, track->trackId, track->portId, channel), kSoftSynthSend);
  };
  try {
    m_runtime->Chase(list, skipVolume, send);
  } catch (const std::bad_alloc&) {
    // What was folded so far went out; the rest of the state is lost with the memory.
  }
  FlushMidiOutput();
  return true;
}

void CVelmoDoc::SilenceTrack(Position track) {
  FlushSoftSynth(kSoftSynthEcho);
  std::int32_t portId = 0;
  {
    SongLockHold hold(m_lock, CSongLock::Shared);
    SongTrackInfo info;
    if (!GetTrackInfo(track, info)) return;
    portId = info.port;
  }
  SilenceOutputPort(portId);
}

void CVelmoDoc::SilenceOutputPort(std::int32_t portId) {
  LONG port = 0;
  if (!FindOutputPortIndex(portId, port)) return;
  m_runtime->Output().SilenceHeldNotes(port, m_core);
}

} // namespace song
