// The track and song plug-in stages of a scheduling window and the played-events queue.
#include "engine/transport/PlayerStages.h"

#include "engine/transport/PlayerEvent.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "song/CVelmoDoc.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace transport {
namespace {

using pluginhost::CMPEventNode;
using pluginhost::CMPEventQueue;
using pluginhost::CPluginTable;

// One window of a busy song seldom holds more than a few thousand events; a window that
// holds more passes its stage unprocessed rather than losing events.
constexpr std::uint32_t kStageNodes = 8192;
// The played-events queue keeps the latest events up to this many; older ones are dropped.
constexpr std::uint32_t kPlayedNodes = 4096;
constexpr std::uint32_t kSoundingNotes = 1024;

// The type bit alone is not enough: an entry whose Processing() is null is passed over, in the
// first scan of Run as well as in its processing loop.
bool Qualifies(const CPluginTable& entry, DWORD typeBit) {
  return (entry.Type() & typeBit) != 0 && entry.Processing() != nullptr;
}


} // namespace

// The pools are declared before the queues that draw on them, so they are built first and
// destroyed last; keep that member order.
PlayerStages::PlayerStages(song::CVelmoDoc& doc)
    : m_doc(doc),
      m_stagePool(kStageNodes),
      m_playedPool(kPlayedNodes),
      m_stage(&doc, 1, m_stagePool),
      m_played(&doc, 0, m_playedPool, kSoundingNotes) {}

// ---- Stages ---------------------------------------------------------------------------------

void PlayerStages::Run(pluginhost::CPluginManager* manager, DWORD typeBit,
                       std::vector<ScheduledEvent>& events, std::size_t first, std::int32_t from,
                       std::int32_t to, std::uint32_t stageFlags, std::int64_t offset,
                       std::uint16_t defaultTrack) {
  if (!manager) return;
  pluginhost::CPluginList& plugins = manager->Plugins();
  // The section stays held until the results are taken back, so the scan and the processing loop
  // below see the same list.
  sys::CriticalSectionLock hold(plugins.Section());
  bool any = false;
  for (POSITION p = plugins.GetHeadPosition(); p && !any;) any = Qualifies(*plugins.GetNext(p), typeBit);
  // Fill copies the events and leaves the vector alone, so returning here keeps the window
  // unprocessed but complete.
  if (!any || !Fill(events, first)) return;
  pluginhost::MPWINDOW window;
  window.from = from;
  window.thru = to;
  window.stageFlags = stageFlags;
  for (POSITION p = plugins.GetHeadPosition(); p;) {
    CPluginTable* entry = plugins.GetNext(p);
    if (Qualifies(*entry, typeBit)) m_stage.Prepare(entry, window, offset);
  }
  m_stage.ClearPending();
  TakeBack(events, first, defaultTrack);
}

bool PlayerStages::Fill(const std::vector<ScheduledEvent>& events, std::size_t first) {
  m_stage.RemoveAll();
  CMPEventNode* hint = nullptr;
  for (std::size_t i = first; i < events.size(); ++i) {
    const ScheduledEvent& e = events[i];
    CMPEventNode* node = m_stage.NewNode();
    const tagMPEVENT event = ToPlayerEvent(e);
    // One event without a node or a copy abandons the whole fill, because TakeBack would lose
    // whatever a partial queue lacks.
    if (!node || FAILED(node->SetEvent(event))) {
      if (node) m_stage.FreeNode(node);
      m_stage.RemoveAll();
      return false;
    }
    m_stage.InsertSorted(hint, node);
  }
  return true;
}

void PlayerStages::TakeBack(std::vector<ScheduledEvent>& events, std::size_t first,
                            std::uint16_t defaultTrack) {
  // Everything from first on is rebuilt from the queue; entries before it were not part of this
  // stage and stay.
  events.resize(first);
  for (const CMPEventNode* n = m_stage.Head(); n; n = CMPEventQueue::Next(n)) {
    if ((n->done | n->pending) & pluginhost::kNodeDeleted) continue;
    const tagMPEVENT& e = n->event;
    if (e.eStatus == MPNULL || e.eStatus == MPWAVE) continue;
    ScheduledEvent out;
    // A negative time is raised to the song's start: -10 becomes 0.
    out.tick = static_cast<std::int32_t>(std::max<LONGLONG>(0, e.rtTime));
    out.type = e.eStatus;
    out.channel = static_cast<std::uint8_t>(e.dwCh & 0x0F);
    out.port = static_cast<std::int32_t>(e.dwPortID);
    out.trackHandle = e.dwTrackID;
    std::int32_t index = defaultTrack;
    if (e.dwTrackID) m_doc.FindTrackIndex(e.dwTrackID, index);
    out.trackIndex = static_cast<std::uint16_t>(index);
    if (pluginhost::HasDataBlock(e.eStatus)) {
      if (e.pData && e.dwSize) out.longData.assign(e.pData, e.pData + e.dwSize);
    } else {
      out.length = e.lLength;
      std::memcpy(out.data, &e.byPost1, 4);
    }
    events.push_back(std::move(out));
  }
  m_stage.RemoveAll();
}

// ---- Played events --------------------------------------------------------------------------

void PlayerStages::AppendNoteOff(const tagMPEVENT& sounding, LONGLONG time) {
  CMPEventNode* node = m_played.NewNode();
  if (!node) return;
  node->event = sounding;
  node->event.eStatus = MPNOTE_OFF;
  node->event.lLength = 0;
  node->event.byPost3 = sounding.byPost4;  // the release velocity
  node->event.rtTime = time;
  m_played.AddTail(node);
  std::int32_t index = 0;
  m_doc.FindTrackIndex(sounding.dwTrackID, index);
  if (m_played.Tracks().Has(index)) m_played.Tracks().Lower(index, true);
}

void PlayerStages::EndSoundingBefore(std::int32_t tick) {
  // m_nextEnd is no later than the earliest timed end, so this early return misses no note. The
  // walk below recomputes it from the notes that stay: with ends at 480 and 960, a call at tick
  // 480 appends the first note-off and leaves 960.
  if (tick < m_nextEnd) return;  // no sounding note ends yet
  m_nextEnd = kNoEnd;
  m_played.Sounding().RemoveIf([&](const tagMPEVENT& s) {
    // Notes without a length sit in the list as MPNULL and wait for RemoveNote or a drain.
    if (s.eStatus != MPNOTE_ON) return false;
    if (s.rtTime > tick) {
      m_nextEnd = std::min(m_nextEnd, s.rtTime);
      return false;
    }
    AppendNoteOff(s, s.rtTime);
    return true;
  });
}

void PlayerStages::Played(const ScheduledEvent& event, std::int32_t tick) {
  sys::CriticalSectionLock hold(m_played.Section());
  // Ended notes go first, so their note-offs stand in the queue ahead of the new event.
  EndSoundingBefore(tick);
  // A full queue gives up its oldest event for the new one.
  CMPEventNode* node = m_played.NewNode();
  if (!node) {
    if (CMPEventNode* oldest = m_played.TakeHead()) m_played.FreeNode(oldest);
    node = m_played.NewNode();
  }
  tagMPEVENT e = ToPlayerEvent(event);
  e.rtTime = tick;
  if (!node) return;
  if (FAILED(node->SetEvent(e))) {
    m_played.FreeNode(node);
    return;
  }
  m_played.AddTail(node);
  std::int32_t index = event.trackIndex;
  if (IsNoteOn(e)) {
    tagMPEVENT sounding = e;
    sounding.eStatus = event.length > 0 ? MPNOTE_ON : MPNULL;  // MPNULL: ends by its note-off
    // A note of length 240 played at 960 ends at 1200; one of length 0 gets kNoEnd, so it does not
    // pull m_nextEnd forward.
    sounding.rtTime = event.length > 0 ? LONGLONG{tick} + event.length : kNoEnd;
    // AppendNoteOff takes byPost4 as the release velocity, so a note ended by its length gets 64.
    sounding.byPost4 = 64;
    if (m_played.Sounding().Add(sounding)) {
      m_nextEnd = std::min(m_nextEnd, sounding.rtTime);
      if (m_played.Tracks().Has(index)) m_played.Tracks().Raise(index, e.byPost2);
    }
  } else if (IsNoteOff(e)) {
    // m_nextEnd is left as it was. If it is now too early, the next EndSoundingBefore that reaches
    // it merely scans once more and corrects it.
    m_played.Sounding().RemoveNote(e.dwPortID, e.dwCh, e.byPost1);
    if (m_played.Tracks().Has(index)) m_played.Tracks().Lower(index, true);
  }
}

std::uint32_t PlayerStages::DrainEventQueue(std::int32_t tick) {
  sys::CriticalSectionLock hold(m_played.Section());
  pluginhost::CNoteOffList& sounding = m_played.Sounding();
  const std::uint32_t count = sounding.Count();
  for (std::uint32_t i = 0; i < count; ++i) {
    const tagMPEVENT& s = sounding.At(i);
    // AppendNoteOff adds to the main list and not to the sounding list, so the count taken above
    // stays valid. In a drain at tick 1000, a note due at 1200 ends at 1000 and one due at 900
    // keeps 900.
    if (s.eStatus != MPNOTE_OFF) AppendNoteOff(s, std::min<LONGLONG>(s.rtTime, tick));
  }
  sounding.Clear();
  m_nextEnd = kNoEnd;
  return count;
}

void PlayerStages::ClearPlayed() {
  sys::CriticalSectionLock hold(m_played.Section());
  m_played.RemoveAll();
  // The sounding notes are dropped without note-offs here, unlike in DrainEventQueue.
  m_played.Sounding().Clear();
  m_nextEnd = kNoEnd;
}

void PlayerStages::SetTrackStates(std::uint32_t count, const std::uint32_t* words) {
  m_played.SetPortMap(count, words);
}

} // namespace transport
