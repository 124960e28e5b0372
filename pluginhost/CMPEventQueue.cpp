/*
 * Keeps player events in a doubly linked list ordered by time and runs plug-ins over it. Nodes
 * come from a shared pool and are relinked rather than copied, so a node belongs either to one
 * queue or to whoever took it off. Prepare shifts and converts the window, hands the list to a
 * plug-in and then restores the node times; edits made meanwhile stay in each node's pending state
 * until ClearPending folds them into `done`. List changes happen under the queue's section, which
 * nested calls enter again.
 */
#include "pluginhost/CMPEventQueue.h"

#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"

namespace pluginhost {

// Without a document there is no manager, so times convert only between equal formats until
// SetManager or Prepare supplies one.
CMPEventQueue::CMPEventQueue(song::CVelmoDoc* document, DWORD queueId, EventNodePool& pool,
                             std::uint32_t soundingCapacity)
    : m_pool(pool),
      m_document(document),
      m_queueId(queueId),
      m_sounding(soundingCapacity),
      m_manager(document ? document->PluginManager() : nullptr) {}

// The pool is held by reference and must outlive the queue.
CMPEventQueue::~CMPEventQueue() { RemoveAll(); }

// ---- Node list ------------------------------------------------------------------------------

void CMPEventQueue::Link(CMPEventNode* before, CMPEventNode* node) {
  // A null `before` means the tail. The caller holds the section, and the node must be in no
  // queue, since its old links are overwritten.
  node->m_queue = this;
  node->m_next = before;
  node->m_prev = before ? before->m_prev : m_tail;
  if (node->m_prev)
    node->m_prev->m_next = node;
  else
    m_head = node;
  if (before)
    before->m_prev = node;
  else
    m_tail = node;
  ++m_count;
}

void CMPEventQueue::Unlink(CMPEventNode* node) {
  if (node->m_prev)
    node->m_prev->m_next = node->m_next;
  else
    m_head = node->m_next;
  if (node->m_next)
    node->m_next->m_prev = node->m_prev;
  else
    m_tail = node->m_prev;
  node->m_prev = node->m_next = nullptr;
  // Clearing the owner is what makes Resolve and the hint test in InsertSorted reject the node
  // from now on.
  node->m_queue = nullptr;
  --m_count;
}

void CMPEventQueue::InsertSorted(CMPEventNode*& hint, CMPEventNode* node) {
  sys::CriticalSectionLock lock(m_section);
  CMPEventNode* before = nullptr;
  if (hint && hint->m_queue == this) {
    for (CMPEventNode* n = hint; n; n = n->m_next) {
      // Strictly later, so equal times keep their order: 20 put into 10, 20, 20, 30 lands before
      // 30. The walk never looks behind the hint, so nothing before it may be later than the node:
      // with 10, 25, 30 and the hint on 30, a 20 would land after 25.
      if (n->Time() > node->Time()) {
        before = n;
        break;
      }
    }
  }
  Link(before, node);
  hint = node;
}

void CMPEventQueue::AddTail(CMPEventNode* node) {
  sys::CriticalSectionLock lock(m_section);
  Link(nullptr, node);
}

void CMPEventQueue::AddHead(CMPEventNode* node) {
  sys::CriticalSectionLock lock(m_section);
  Link(m_head, node);
}

CMPEventNode* CMPEventQueue::TakeHead() {
  sys::CriticalSectionLock lock(m_section);
  CMPEventNode* node = m_head;
  if (node) Unlink(node);
  return node;
}

void CMPEventQueue::RemoveAll() {
  sys::CriticalSectionLock lock(m_section);
  // Any pending all-notes-off request goes with the events.
  m_sounding.ClearRequest();
  while (CMPEventNode* node = m_head) {
    Unlink(node);
    m_pool.Give(node);
  }
}

// ---- Processing passes ----------------------------------------------------------------------

HRESULT CMPEventQueue::ConvertTime(LONGLONG time, DWORD from, DWORD to, LONGLONG& out) const {
  // Equal formats need no manager, so a queue without one still works in song ticks.
  if (from == to) {
    out = time;
    return S_OK;
  }
  if (!m_manager) return E_FAIL;
  return m_manager->MPConvertTime(time, static_cast<_MPTIME_FORMAT>(from), m_window.timeContext,
                                  &out, static_cast<_MPTIME_FORMAT>(to), m_window.timeContext);
}

// Moves node times and window limits together, so events keep their place in the window. The
// offset is in reference units, so each tick goes through reference time and back. Results below
// zero become 0: reference time 300 less 500 gives 0. Needs a document, which Prepare checks.
void CMPEventQueue::Shift(LONGLONG offset, bool back) {
  auto shifted = [&](LONGLONG tick) -> LONGLONG {
    LONGLONG ref = m_document->TickToRefTime(static_cast<std::int32_t>(tick));
    ref = back ? ref + offset : ref - offset;
    return m_document->RefTimeToTick(ref < 0 ? 0 : ref);
  };
  for (CMPEventNode* n = m_head; n; n = n->m_next) n->event.rtTime = shifted(n->event.rtTime);
  m_window.from = shifted(m_window.from);
  m_window.thru = shifted(m_window.thru);
}

bool CMPEventQueue::Prepare(CPluginTable* entry, const MPWINDOW& window, LONGLONG offset) {
  if (!entry || !entry->Processing() || (window.stageFlags & entry->QueueFlags()) == 0)
    return false;
  // The queue works on its own copy, so neither the conversion nor the plug-in alters the caller's
  // window.
  m_window = window;
  m_manager = entry->Owner();
  const bool shifted = offset != 0 && m_document;
  // Must come before the conversion, because Shift reads the window limits as ticks.
  if (shifted) Shift(offset, false);
  LONGLONG from = 0;
  LONGLONG thru = 0;
  if (FAILED(ConvertTime(m_window.from, m_window.timeFormat, entry->TimeFormat(), from)) ||
      FAILED(ConvertTime(m_window.thru, m_window.timeFormat, entry->TimeFormat(), thru))) {
    // The nodes were already shifted, so their times are put back before giving up.
    if (shifted) Shift(offset, true);
    return false;
  }
  m_window.from = from;
  m_window.thru = thru;
  // The list methods convert event times between this format and ticks, so it must be set before
  // the plug-in is called.
  m_window.timeFormat = entry->TimeFormat();
  const HRESULT hr = entry->Processing()->MPProcess(&m_list, &m_window);
  // The filters a plug-in set are its own (it may have handed lists it freed on return) and
  // limit only its own pass: the next plug-in walks the whole queue.
  DropFilters();
  if (shifted) Shift(offset, true);
  // Folding at once lets the next plug-in see what this one inserted or changed. Other queues keep
  // the pending states until ClearPending is called.
  if (m_queueId == 1) ClearPending();
  return SUCCEEDED(hr);
}

void CMPEventQueue::AppendFrom(CMPEventQueue& other) {
  if (other.IsEmpty()) return;
  sys::CriticalSectionLock source(other.m_section);
  sys::CriticalSectionLock lock(m_section);
  // The hint moves along with each inserted node, so two sorted queues merge in one pass over this
  // one instead of a search from the head per node.
  CMPEventNode* hint = m_head;
  while (CMPEventNode* node = other.m_head) {
    other.Unlink(node);
    InsertSorted(hint, node);
  }
}

void CMPEventQueue::ClearPending() {
  sys::CriticalSectionLock lock(m_section);
  for (CMPEventNode* n = m_head; n; n = n->m_next) {
    // States add up over passes: done 2 (inserted) with pending 9 (changed and moved) gives 11.
    // With pending at 0, walks see the node again unless it is deleted.
    n->done = static_cast<std::uint16_t>(n->done | n->pending);
    n->pending = 0;
  }
  DropFilters();
}

void CMPEventQueue::DropFilters() {
  m_portFilter = nullptr;
  m_trackFilter = nullptr;
}

bool CMPEventQueue::SetPortMap(std::uint32_t count, const std::uint32_t* states) {
  // The new table is made before the lock and the old one freed after it, so the audio thread
  // never waits on an allocation.
  std::unique_ptr<CFloatPointList::Entry[]> grown;
  if (count > m_tracks.Count()) grown = CFloatPointList::Make(count);
  std::unique_ptr<CFloatPointList::Entry[]> unused;
  {
    sys::CriticalSectionLock lock(m_section);
    unused = m_tracks.Install(count, states, std::move(grown));
  }
  // False when the larger table could not be made, as Install then sets the count to 0. A smaller
  // `count` leaves the table at its size.
  return m_tracks.Count() >= count;
}

// ---- Helpers --------------------------------------------------------------------------------

std::int32_t CMPEventQueue::TrackIndexOf(const tagMPEVENT& event) const {
  // Stays 0 when there is no document to ask.
  std::int32_t index = 0;
  if (m_document) m_document->FindTrackIndex(event.dwTrackID, index);
  return index;
}

// Copies only port, channel and track from `like`, so two nodes never share extra data. The node
// is in no queue yet: the caller must link it or give it back.
CMPEventNode* CMPEventQueue::MakeNote(const tagMPEVENT& like, _MPEVENT_TYPE kind, BYTE note,
                                      BYTE velocity, LONGLONG time) {
  CMPEventNode* node = m_pool.Take();
  if (!node) return nullptr;
  node->event.eStatus = kind;
  node->event.dwPortID = like.dwPortID;
  node->event.dwCh = like.dwCh;
  node->event.dwTrackID = like.dwTrackID;
  node->event.eTimeFormat = MPTIME_MUSIC;
  node->event.rtTime = time;
  node->event.byPost1 = note;
  node->event.byPost2 = velocity;
  return node;
}

} // namespace pluginhost
