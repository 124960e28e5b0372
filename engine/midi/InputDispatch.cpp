/*
 * Carries played events as pool nodes from arrival through the plug-in stages to the due list. The
 * steps build on each other: AddPlayed fills the lists, PrepareAdded edits and filters them,
 * ForEachRecorded reads them, and EndAdded must come after that because it forgets the arrival
 * ticks. Dispatch then fills the due list that SendDue empties.
 */
#include "engine/midi/InputDispatch.h"

#include "player/EventStatus.h"
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"
#include "song/PositionHandles.h"

namespace hostmidi {
namespace {

constexpr DWORD kProcessingQueue = 1;
constexpr DWORD kPlainQueue = 0;

pluginhost::MPWINDOW Window(LONGLONG from, LONGLONG thru, DWORD stage) {
  pluginhost::MPWINDOW w;
  w.from = from;
  w.thru = thru;
  w.stageFlags = stage;
  return w;
}

bool IsChannelType(DWORD type) { return type >= MPNOTE_OFF && type <= MPPITCH_BEND; }

/// Holds the document's core section (nothing without a document).
class CoreSectionHold {
 public:
  explicit CoreSectionHold(song::CVelmoDoc* doc) : m_doc(doc) {
    if (m_doc) m_doc->CoreSection().lock();
  }
  ~CoreSectionHold() {
    if (m_doc) m_doc->CoreSection().unlock();
  }
  CoreSectionHold(const CoreSectionHold&) = delete;
  CoreSectionHold& operator=(const CoreSectionHold&) = delete;

 private:
  song::CVelmoDoc* m_doc;
};

/// Holds the song lock shared (nothing without a document).
class SharedSongHold {
 public:
  explicit SharedSongHold(song::CVelmoDoc* doc) : m_doc(doc) {
    if (m_doc) m_doc->Lock().Lock(song::CSongLock::Shared);
  }
  ~SharedSongHold() {
    if (m_doc) m_doc->Lock().Unlock();
  }
  SharedSongHold(const SharedSongHold&) = delete;
  SharedSongHold& operator=(const SharedSongHold&) = delete;

 private:
  song::CVelmoDoc* m_doc;
};

/// The current track's plug-in manager and handle. [song lock held]
pluginhost::CPluginManager* CurrentTrackPlugins(song::CVelmoDoc* doc, DWORD& trackId) {
  // The handle is set even when null is returned for want of a track or manager, since
  // PrepareAdded uses just the handle.
  trackId = 0;
  if (!doc) return nullptr;
  const song::Position track = doc->CurrentTrack();
  trackId = song::PositionHandles::HandleOf(track);
  const song::CTrack* t = doc->GetTrack(track);
  return t ? t->PluginManager() : nullptr;
}

} // namespace

// m_pool is declared before the lists that use it, so it is built before them and destroyed after
// them.
InputDispatch::InputDispatch(song::CVelmoDoc* document, std::uint32_t nodes)
    : m_document(document),
      m_pool(nodes),
      m_listA(document, kProcessingQueue, m_pool),
      m_listB(document, kProcessingQueue, m_pool),
      m_unechoed(document, kPlainQueue, m_pool),
      // Edits in the track's pass are stamped with the current track (and port 1), so a
      // plug-in may add to input that came from no song port.
      m_trackInput(document, kPlainQueue, m_pool),
      m_due(document, kPlainQueue, m_pool),
      m_done(document, kPlainQueue, m_pool),
      m_noteOffs(document, kProcessingQueue, m_pool),
      m_thruSource(document, kPlainQueue, m_pool) {}

bool InputDispatch::AddPlayed(const tagMPEVENT& event, LONGLONG now, std::int32_t songTick) {
  pluginhost::CMPEventNode* a = m_pool.Take();
  pluginhost::CMPEventNode* b = m_pool.Take();
  // Both copies succeed or neither is added; a node already taken goes back to the pool.
  if (!a || !b || FAILED(a->SetEvent(event)) || FAILED(b->SetEvent(event))) {
    if (a) m_pool.Give(a);
    if (b) m_pool.Give(b);
    return false;
  }
  a->event.rtTime = b->event.rtTime = now;
  m_listA.AddTail(a);
  m_listB.AddTail(b);
  m_lastDistance = now - songTick;
  // The handle of b is noted because the recorder reads list B, not list A.
  if (m_arrivalCount < kArrivals)
    m_arrivals[m_arrivalCount++] = {m_pool.HandleOf(*b), songTick};
  return true;
}

std::int32_t InputDispatch::SongTickOf(const pluginhost::CMPEventNode& node) const {
  const DWORD handle = m_pool.HandleOf(node);
  for (std::uint32_t i = 0; i < m_arrivalCount; ++i)
    if (m_arrivals[i].node == handle) return m_arrivals[i].songTick;
  // Events without a noted arrival use the last distance: an arrival at 5000 for song tick 1200
  // gives 3800, so a node at 5010 maps to 1210.
  return static_cast<std::int32_t>(node.Time() - m_lastDistance);
}

void InputDispatch::PrepareEach(pluginhost::CPluginManager* manager,
                                pluginhost::CMPEventQueue& queue,
                                const pluginhost::MPWINDOW& window) {
  if (!manager) return;
  // The list's copy for real-time walks: the transport's pass holds the list itself.
  for (pluginhost::CPluginTable* entry : pluginhost::RealtimeEntries(manager->Plugins()))
    queue.Prepare(entry, window, 0);
}

void InputDispatch::PrepareAdded(LONGLONG from, LONGLONG now, std::uint32_t excludedChannel,
                                 std::uint32_t thruFilter, std::uint32_t echoChannel) {
  DWORD trackId = 0;
  {
    // Plug-in managers and the current track are read under the song lock, which is released
    // before the core section is taken.
    SharedSongHold hold(m_document);
    pluginhost::CPluginManager* plugins = m_document ? m_document->PluginManager() : nullptr;
    PrepareEach(plugins, m_listA, Window(from, now, kStageInput | kStageWatch));
    PrepareEach(plugins, m_listB, Window(from, now, kStageInput | kStageEdit));
    CurrentTrackPlugins(m_document, trackId);
  }
  CoreSectionHold core(m_document);
  sys::CriticalSectionLock lock(m_listB.Section());
  // One turn through the list: kept events go back to its tail in their order.
  for (std::uint32_t i = m_listB.GetCount(); i > 0; --i) {
    pluginhost::CMPEventNode* n = m_listB.TakeHead();
    tagMPEVENT& e = n->event;
    const bool channelEvent = IsChannelType(e.eStatus);
    if (song::CVelmoDoc::IsEventFiltered(player::EventTypeToStatus(e.eStatus), thruFilter)) {
      // Out of list B here, a filtered event is neither echoed nor recorded.
      m_pool.Give(n);
      continue;
    }
    // The excluded channel keeps a keyboard's own sound from being echoed back to it; what
    // is played on it is still recorded.
    const bool echoed = !(channelEvent && e.dwCh == excludedChannel);
    e.dwTrackID = trackId;
    if (channelEvent && echoChannel < 16) e.dwCh = echoChannel;
    (echoed ? m_listB : m_unechoed).AddTail(n);
  }
}

void InputDispatch::EndAdded(bool keepEchoes) {
  if (!keepEchoes) m_listB.RemoveAll();
  m_listA.RemoveAll();
  m_unechoed.RemoveAll();
  // Nodes are reused, so a stale handle could give a later event the wrong song tick.
  m_arrivalCount = 0;
}

void InputDispatch::Dispatch(ICoreMain* core, LONGLONG from, LONGLONG now) {
  {
    CoreSectionHold hold(m_document);
    m_noteOffs.TakeDueNoteOffs(static_cast<LONG>(now - from));
    core::CorePosition position;
    DWORD state = 0;
    // If there is no core, a call fails or the clock stands, m_thruSource is left as it is for a
    // later dispatch.
    if (core && SUCCEEDED(core->GetInputPosition(&position)) &&
        SUCCEEDED(core->GetSyncState(&state)) && SyncClockRuns(state))
      m_noteOffs.DispatchThru(m_thruSource);
    m_noteOffs.Detach(m_done);
  }
  SharedSongHold hold(m_document);
  DWORD trackId = 0;
  pluginhost::CPluginManager* trackPlugins = CurrentTrackPlugins(m_document, trackId);
  // The current track can change between dispatches, so the target is set anew before the plug-ins
  // may add events.
  m_trackInput.SetEditTarget(1, trackId);
  m_trackInput.AppendFrom(m_listB);
  PrepareEach(trackPlugins, m_trackInput, Window(from, now, kStageInput | kStageThru));
  m_trackInput.ClearPending();
  m_due.AppendFrom(m_trackInput);
  m_listB.ClearPending();
  if (pluginhost::CPluginManager* plugins = m_document ? m_document->PluginManager() : nullptr) {
    for (pluginhost::CPluginTable* entry : pluginhost::RealtimeEntries(plugins->Plugins())) {
      // This pass comes after the current track's, so what the document's plug-ins add here does
      // not go through the track's plug-ins.
      m_listB.Prepare(entry, Window(from, now, kStageInput | kStageThru), 0);
      m_noteOffs.Prepare(entry, Window(from, now, kStageEchoed), 0);
    }
  }
  m_due.AppendFrom(m_listB);
  // Emptied only after the walk above has shown it to the document's plug-ins, so the next
  // dispatch does not show the same echoes again.
  m_noteOffs.RemoveAll();
}

} // namespace hostmidi
