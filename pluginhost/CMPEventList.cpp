// CMPEventQueue: the IMPEventList a plug-in reads and edits the queue through during Prepare.
// Positions are node handles; a handle of a node that left the queue names nothing.
#include "pluginhost/CMPEventQueue.h"

#include <algorithm>

namespace pluginhost {

namespace {

// A list without items matches nothing, so setting one as a filter hides every event.
bool InList(const MPFILTERLIST* list, DWORD value) {
  return list->pItems && std::find(list->pItems, list->pItems + list->cItems, value) !=
                             list->pItems + list->cItems;
}

/// Stage flags of passes in which clients may not edit.
constexpr DWORD kReadOnlyStages = 0x2 | 0x4 | 0x40;

} // namespace

// A track filter takes precedence: while one is set, the port filter is not looked at.
bool CMPEventQueue::Passes(const tagMPEVENT& event) const {
  if (m_trackFilter) return InList(m_trackFilter, event.dwTrackID);
  return !m_portFilter || InList(m_portFilter, event.dwPortID);
}

// Besides the read-only stages, queue 1 refuses events on port 0. MPDeleteEvent passes null, so
// only the stage test applies to it.
bool CMPEventQueue::EditsRefused(const tagMPEVENT* event) const {
  return (m_window.stageFlags & kReadOnlyStages) != 0 ||
         (m_queueId == 1 && event && event->dwPortID == 0);
}

// The pool is shared between queues, so a handle can name a live node of another queue; the owner
// test keeps a plug-in from reaching it.
CMPEventNode* CMPEventQueue::Resolve(DWORD position) const {
  CMPEventNode* node = m_pool.Resolve(position);
  return node && node->m_queue == this ? node : nullptr;
}

HRESULT CMPEventQueue::EventListPort::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  // No reference is added, because the port is a member of the queue and lives exactly as long as
  // it does.
  if (iid == IID_IUnknown || iid == IMPEventList::kIid) {
    *object = static_cast<IMPEventList*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT CMPEventQueue::EventListPort::MPSetWindow(MPFILTERLIST* portFilter,
                                                  MPFILTERLIST* trackFilter) {
  // Queue 0 ignores filters but still reports success. Elsewhere only the pointers are kept, so
  // the lists must stay valid until the plug-in's call returns, when Prepare drops them.
  if (m_queue.m_queueId != 0) {
    m_queue.m_portFilter = portFilter;
    m_queue.m_trackFilter = trackFilter;
  }
  return S_OK;
}

// Shared by the three stepping calls. The cursor names the node to look at next, not the one just
// returned, and 0 means the end. Running out of events is not an error: the result is S_OK with
// position and cursor 0.
HRESULT CMPEventQueue::EventListPort::Walk(DWORD* position, tagMPEVENT* event, DWORD* cursor,
                                           DWORD filter, bool forward) {
  if (!position || !event || !cursor) return E_POINTER;
  CMPEventQueue& q = m_queue;
  CMPEventNode* node = nullptr;
  if (*cursor != 0) {
    node = q.Resolve(*cursor);
    if (!node) return E_FAIL;  // the cursor's node left the queue
  }
  for (; node; node = forward ? node->m_next : node->m_prev) {
    // Nodes edited in this pass are passed over, so a plug-in does not meet its own inserted or
    // changed events while it walks. Deleted nodes stay hidden in later passes through `done`.
    if (node->pending != 0 || (node->done & kNodeDeleted) != 0 ||
        (node->event.eStatus & filter) == 0 || !q.Passes(node->event))
      continue;
    // The neighbour is stored unfiltered; the next call tests it. With A, B, C in the queue, a
    // forward step that returns B leaves the cursor on C.
    CMPEventNode* after = forward ? node->m_next : node->m_prev;
    LONGLONG time = 0;
    // Converting before GetEvent means a failure here has no copied data to free.
    if (FAILED(q.ConvertTime(node->Time(), MPTIME_MUSIC, q.m_window.timeFormat, time)))
      return E_FAIL;
    // The caller's event is written only after the copy succeeded. Its extra data then belongs to
    // the caller.
    tagMPEVENT copy{};
    const HRESULT hr = node->GetEvent(copy);
    if (FAILED(hr)) return hr;
    copy.rtTime = time;
    copy.eTimeFormat = static_cast<_MPTIME_FORMAT>(q.m_window.timeFormat);
    *event = copy;
    *position = q.m_pool.HandleOf(*node);
    *cursor = after ? q.m_pool.HandleOf(*after) : 0;
    return S_OK;
  }
  *position = 0;
  *cursor = 0;
  return S_OK;
}

HRESULT CMPEventQueue::EventListPort::MPGetFirst(DWORD* position, tagMPEVENT* event,
                                                 DWORD* cursor, DWORD filter) {
  if (!position || !cursor) return E_POINTER;
  if (m_queue.IsEmpty()) {
    *position = 0;
    *cursor = 0;
    return S_OK;
  }
  *cursor = m_queue.m_pool.HandleOf(*m_queue.m_head);
  return Walk(position, event, cursor, filter, true);
}

HRESULT CMPEventQueue::EventListPort::MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor,
                                                DWORD filter) {
  return Walk(position, event, cursor, filter, true);
}

HRESULT CMPEventQueue::EventListPort::MPGetPrev(DWORD* position, tagMPEVENT* event, DWORD* cursor,
                                                DWORD filter) {
  return Walk(position, event, cursor, filter, false);
}

// Reads one event by its handle, with the window's time format applied as in Walk but without the
// port and track filters.
HRESULT CMPEventQueue::EventListPort::MPGetEvent(DWORD position, tagMPEVENT* event, DWORD) {
  if (!event) return E_POINTER;
  CMPEventNode* node = m_queue.Resolve(position);
  if (!node || node->pending != 0 || (node->done & kNodeDeleted) != 0) return E_INVALIDARG;
  LONGLONG time = 0;
  if (FAILED(m_queue.ConvertTime(node->Time(), MPTIME_MUSIC, m_queue.m_window.timeFormat, time)))
    return E_FAIL;
  tagMPEVENT copy{};
  const HRESULT hr = node->GetEvent(copy);
  if (FAILED(hr)) return hr;
  copy.rtTime = time;
  copy.eTimeFormat = static_cast<_MPTIME_FORMAT>(m_queue.m_window.timeFormat);
  *event = copy;
  return S_OK;
}

HRESULT CMPEventQueue::EventListPort::MPSetEvent(DWORD position, const tagMPEVENT* event) {
  CMPEventQueue& q = m_queue;
  if (q.EditsRefused(event)) return E_FAIL;
  if (!position || !event) return E_INVALIDARG;
  CMPEventNode* node = q.Resolve(position);
  if (!node || node->pending != 0 || (node->done & kNodeDeleted) != 0) return MPE_NO_ITEM;
  // This copy still shares the caller's data pointers; SetEvent below gives the node its own data.
  tagMPEVENT changed = *event;
  if (FAILED(q.ConvertTime(event->rtTime, q.m_window.timeFormat, MPTIME_MUSIC, changed.rtTime)))
    return E_FAIL;
  changed.eTimeFormat = MPTIME_MUSIC;
  if (q.m_queueId == 0) {
    changed.dwPortID = q.m_editPort;
    changed.dwTrackID = q.m_editTrack;
  }
  // Read first, since SetEvent overwrites the time that decides whether the node must move.
  const LONGLONG oldTime = node->Time();
  const HRESULT hr = node->SetEvent(changed);
  if (FAILED(hr)) return hr;
  // From here on the node counts as edited: another MPSetEvent or MPDeleteEvent on it in the same
  // pass returns MPE_NO_ITEM.
  node->pending |= kNodeChanged;
  if (node->Time() != oldTime) {
    // Held across both steps so that no other holder of the section sees the queue without the
    // node. InsertSorted enters the same section again.
    sys::CriticalSectionLock lock(q.m_section);
    q.Unlink(node);
    // Taken after Unlink because the node may have been the head. A hint that is no longer in the
    // queue would send it to the tail regardless of time.
    CMPEventNode* hint = q.m_head;
    q.InsertSorted(hint, node);
    node->pending |= kNodeMoved;
  }
  return S_OK;
}

HRESULT CMPEventQueue::EventListPort::MPInsertEvent(DWORD, const tagMPEVENT* event) {
  CMPEventQueue& q = m_queue;
  if (q.EditsRefused(event)) return E_FAIL;
  if (!event) return E_INVALIDARG;
  tagMPEVENT inserted = *event;
  if (FAILED(q.ConvertTime(event->rtTime, q.m_window.timeFormat, MPTIME_MUSIC, inserted.rtTime)))
    return E_FAIL;
  inserted.eTimeFormat = MPTIME_MUSIC;
  if (q.m_queueId == 0) {
    inserted.dwPortID = q.m_editPort;
    inserted.dwTrackID = q.m_editTrack;
  }
  CMPEventNode* node = q.NewNode();
  if (!node) return E_OUTOFMEMORY;
  if (FAILED(node->SetEvent(inserted))) {
    // The node was not linked yet, so it can go straight back to the pool.
    q.FreeNode(node);
    return E_OUTOFMEMORY;
  }
  // Marked before linking, so a walk that reaches the new node skips it.
  node->pending = kNodeInserted;
  CMPEventNode* hint = q.m_head;
  q.InsertSorted(hint, node);
  return S_OK;
}

// A node made from a song event is only marked; others leave the queue at once and their handles
// stop resolving. Deleting the event just returned does not disturb the walk, as the cursor
// already names its neighbour.
HRESULT CMPEventQueue::EventListPort::MPDeleteEvent(DWORD position) {
  CMPEventQueue& q = m_queue;
  if (q.EditsRefused(nullptr)) return E_FAIL;
  CMPEventNode* node = position ? q.Resolve(position) : nullptr;
  if (!node || node->pending != 0 || (node->done & kNodeDeleted) != 0) return MPE_NO_ITEM;
  if (node->source) {
    node->pending = kNodeDeleted;  // a song event stays, marked, for the pass's owner
    return S_OK;
  }
  {
    sys::CriticalSectionLock lock(q.m_section);
    q.Unlink(node);
  }
  // The pool takes only nodes that are in no queue, hence the Unlink before.
  q.FreeNode(node);
  return S_OK;
}

} // namespace pluginhost
