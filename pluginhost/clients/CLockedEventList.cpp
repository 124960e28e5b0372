/*
 * Keeps a time-sorted list of event copies beside a number-to-node map, and lets a plug-in walk
 * and edit them through the inner Port. Setting or inserting an event marks its node pending,
 * which hides it from further reads and edits until FoldPending merges the mark into the committed
 * state; nodes committed as deleted stay hidden. Reads convert times to the window's format,
 * writes convert them back to music time. List and map must change together, and the private
 * helpers rely on their caller holding the section.
 */
#include "pluginhost/clients/CLockedEventList.h"

#include "platform/com/Border.h"
#include "player/client/COMPSDoc.h"

#include <algorithm>
#include <new>

namespace pluginclients {

namespace {

using pluginhost::kNodeChanged;
using pluginhost::kNodeDeleted;
using pluginhost::kNodeInserted;
using pluginhost::kNodeMoved;

/// Phase flags of passes in which the plug-in may not edit.
constexpr DWORD kReadOnlyPhases = 0x46;

// A list without items matches nothing, so a filter whose pItems is null blocks every event
// instead of letting all through.
bool InList(const MPFILTERLIST* list, DWORD value) {
  return list->pItems &&
         std::find(list->pItems, list->pItems + list->cItems, value) != list->pItems + list->cItems;
}

} // namespace

CLockedEventList::CLockedEventList(COMPSDoc* owner, DWORD mode) : m_owner(owner), m_mode(mode) {}

CLockedEventList::~CLockedEventList() { Clear(); }

void CLockedEventList::Clear() {
  sys::CriticalSectionLock lock(m_section);
  m_nodes.clear();  // each node's copy frees its data
  // The number counter is not reset, so positions handed out earlier do not name new nodes until
  // it wraps.
  m_byNumber.clear();
}

// With nodes at 10, 20, 20 and 30, a new 20 lands just before the 30. The scan starts at the head,
// so its cost grows with the list.
CLockedEventList::Iterator CLockedEventList::PlaceFor(LONGLONG time) {
  // Times compare as signed 64-bit values; equal times go behind the nodes already there.
  return std::find_if(m_nodes.begin(), m_nodes.end(),
                      [&](const Node& node) { return node.copy.Time() > time; });
}

CLockedEventList::Iterator CLockedEventList::NewNode(LONGLONG time) {
  // The node is placed by the given time before its copy holds an event. Callers must then store
  // an event of that same time or erase the node, or the order breaks.
  Iterator node = m_nodes.emplace(PlaceFor(time));
  try {
    node->number = m_nextNumber++;
    if (m_nextNumber == 0) m_nextNumber = 1;  // 0 names no node
    m_byNumber.emplace(node->number, node);
  } catch (...) {
    // If the map insert throws, the node is taken out again so that list and map stay in step.
    m_nodes.erase(node);
    throw;
  }
  return node;
}

void CLockedEventList::Erase(Iterator node) {
  // The map entry goes first because its key is read from the node.
  m_byNumber.erase(node->number);
  m_nodes.erase(node);
}

CLockedEventList::Iterator CLockedEventList::Find(DWORD number) {
  if (number == 0) return m_nodes.end();
  auto it = m_byNumber.find(number);
  return it == m_byNumber.end() ? m_nodes.end() : it->second;
}

bool CLockedEventList::AddSongEvent(DWORD handle, const tagMPEVENT& event) {
  sys::CriticalSectionLock lock(m_section);
  try {
    Iterator node = NewNode(event.rtTime);
    if (FAILED(node->copy.SetEvent(event))) {
      // A node without its event would otherwise stay in the list and be offered to the plug-in.
      Erase(node);
      return false;
    }
    node->songHandle = handle;
    node->songBacked = true;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void CLockedEventList::FoldPending() {
  sys::CriticalSectionLock lock(m_section);
  for (Node& node : m_nodes) {
    // States add up: a node changed in one pass (1) and moved in a later one (8) ends with 9
    // committed. Clearing the pending state makes it visible again unless a deletion was
    // committed.
    node.copy.done |= node.copy.pending;
    node.copy.pending = 0;
  }
  // The filters are the plug-in's own structures, stored as pointers without a copy; dropping them
  // ends their use with the pass.
  m_portFilter = nullptr;
  m_trackFilter = nullptr;
}

void CLockedEventList::TakeNodesFrom(CLockedEventList& other) {
  // Taking from itself would never finish, since each node would go back into the list being
  // emptied.
  if (&other == this) return;
  sys::CriticalSectionLock source(other.m_section);
  sys::CriticalSectionLock target(m_section);
  // Nodes keep their objects (spliced); they get numbers of this list.
  while (!other.m_nodes.empty()) {
    Iterator node = other.m_nodes.begin();
    // Must come before the renumbering below, as the old number is the key in the other list's
    // map.
    other.m_byNumber.erase(node->number);
    m_nodes.splice(PlaceFor(node->copy.Time()), other.m_nodes, node);
    // Both lists count from 1, so the old number may already belong to another node here. The
    // iterator survives the splice and can go straight into this map.
    node->number = m_nextNumber++;
    if (m_nextNumber == 0) m_nextNumber = 1;
    try {
      m_byNumber.emplace(node->number, node);
    } catch (const std::bad_alloc&) {
      m_nodes.erase(node);  // a node the plug-in can no longer name is dropped
    }
  }
}

HRESULT CLockedEventList::Convert(LONGLONG time, DWORD from, DWORD to, LONGLONG& out) const {
  if (from == to) {
    out = time;
    return S_OK;
  }
  if (!m_owner) return E_FAIL;
  return m_owner->ConvertTime(time, static_cast<_MPTIME_FORMAT>(from), m_window.timeContext, out,
                              static_cast<_MPTIME_FORMAT>(to), m_window.timeContext)
             ? S_OK
             : E_FAIL;
}

bool CLockedEventList::Passes(const tagMPEVENT& event) const {
  // A track filter takes over entirely: while one is set, the port filter is not consulted. With
  // neither set, every event passes.
  if (m_trackFilter) return InList(m_trackFilter, event.dwTrackID);
  return !m_portFilter || InList(m_portFilter, event.dwPortID);
}

// One common bit is enough: 0x46 is 0x40 | 0x04 | 0x02, so stage flags of 0x05 refuse edits while
// 0x09 allows them.
bool CLockedEventList::EditsRefused() const { return (m_window.stageFlags & kReadOnlyPhases) != 0; }

HRESULT CLockedEventList::CopyOut(const Node& node, tagMPEVENT& out) const {
  LONGLONG time = 0;
  // Converted first, so a failure returns before the event is copied; `out` is written only once
  // both steps have succeeded.
  if (FAILED(Convert(node.copy.Time(), MPTIME_MUSIC, m_window.timeFormat, time))) return E_FAIL;
  tagMPEVENT copy{};
  const HRESULT hr = node.copy.GetEvent(copy);
  if (FAILED(hr)) return hr;
  copy.rtTime = time;
  copy.eTimeFormat = static_cast<_MPTIME_FORMAT>(m_window.timeFormat);
  out = copy;
  return S_OK;
}

HRESULT CLockedEventList::TakeIn(const tagMPEVENT& from, tagMPEVENT& to) const {
  to = from;  // shallow: the node's SetEvent makes the deep copy
  // The time is read in the window's format; the event's own eTimeFormat is not consulted and is
  // overwritten below.
  if (FAILED(Convert(from.rtTime, m_window.timeFormat, MPTIME_MUSIC, to.rtTime))) return E_FAIL;
  to.eTimeFormat = MPTIME_MUSIC;
  if (m_mode == 0) {
    to.dwPortID = m_portWord;
    to.dwTrackID = m_trackWord;
  }
  return S_OK;
}

// The cursor names the node to look at next, not the one last returned. With nodes 1, 2 and 3,
// where 2 is marked deleted, a forward walk from 1 returns 1 and leaves the cursor at 2; the next
// call skips to 3 and leaves the cursor at 0.
HRESULT CLockedEventList::Walk(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter,
                               bool forward) {
  if (!position || !event || !cursor) return E_POINTER;
  Iterator node = m_nodes.end();
  if (*cursor != 0) {
    node = Find(*cursor);
    if (node == m_nodes.end()) return E_FAIL;  // the cursor's node has gone
  }
  while (node != m_nodes.end()) {
    const Node& n = *node;
    // Stays at the end when there is no neighbour; stepping back from the first node would be
    // undefined.
    Iterator after = m_nodes.end();
    if (forward)
      after = std::next(node);
    else if (node != m_nodes.begin())
      after = std::prev(node);
    if (n.Pending() == 0 && (n.Committed() & kNodeDeleted) == 0 && (n.Event().eStatus & filter) != 0 &&
        Passes(n.Event())) {
      const HRESULT hr = CopyOut(n, *event);
      // Position and cursor are still unchanged here, so a repeated call tries the same node
      // again.
      if (FAILED(hr)) return hr;
      *position = n.number;
      *cursor = after == m_nodes.end() ? 0 : after->number;
      return S_OK;
    }
    node = after;
  }
  *position = 0;
  *cursor = 0;
  // Running out of nodes is a success with position 0, not an error.
  return S_OK;
}

// ---- IMPEventList ---------------------------------------------------------------------------

HRESULT CLockedEventList::Port::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IMPEventList::kIid) {
    *object = static_cast<IMPEventList*>(this);
    // No reference is added: the count is fixed at 1 and the port lives exactly as long as the
    // list.
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT CLockedEventList::Port::MPSetWindow(MPFILTERLIST* portFilter, MPFILTERLIST* trackFilter) {
  sys::CriticalSectionLock lock(m_list.m_section);
  if (m_list.m_mode != 0) {
    m_list.m_portFilter = portFilter;
    m_list.m_trackFilter = trackFilter;
  }
  return S_OK;
}

HRESULT CLockedEventList::Port::MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor,
                                           DWORD filter) {
  if (!position || !cursor) return E_POINTER;
  sys::CriticalSectionLock lock(m_list.m_section);
  // front() below needs a node, so an empty list is answered here, with success even when `event`
  // is null.
  if (m_list.m_nodes.empty()) {
    *position = 0;
    *cursor = 0;
    return S_OK;
  }
  *cursor = m_list.m_nodes.front().number;
  return m_list.Walk(position, event, cursor, filter, true);
}

HRESULT CLockedEventList::Port::MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor,
                                          DWORD filter) {
  sys::CriticalSectionLock lock(m_list.m_section);
  return m_list.Walk(position, event, cursor, filter, true);
}

HRESULT CLockedEventList::Port::MPGetPrev(DWORD* position, tagMPEVENT* event, DWORD* cursor,
                                          DWORD filter) {
  sys::CriticalSectionLock lock(m_list.m_section);
  return m_list.Walk(position, event, cursor, filter, false);
}

HRESULT CLockedEventList::Port::MPGetEvent(DWORD position, tagMPEVENT* event, DWORD) {
  if (!event) return E_POINTER;
  sys::CriticalSectionLock lock(m_list.m_section);
  Iterator node = m_list.Find(position);
  if (node == m_list.m_nodes.end() || node->Pending() != 0 || (node->Committed() & kNodeDeleted))
    return E_INVALIDARG;
  return m_list.CopyOut(*node, *event);
}

HRESULT CLockedEventList::Port::MPSetEvent(DWORD position, const tagMPEVENT* event) {
  sys::CriticalSectionLock lock(m_list.m_section);
  if (m_list.EditsRefused()) return E_FAIL;
  if (!position || !event) return E_INVALIDARG;
  Iterator node = m_list.Find(position);
  // A second set of the same position within one pass finds the node pending and gets MPE_NO_ITEM
  // until the state is folded.
  if (node == m_list.m_nodes.end() || node->Pending() != 0 || (node->Committed() & kNodeDeleted))
    return MPE_NO_ITEM;
  tagMPEVENT changed{};
  if (FAILED(m_list.TakeIn(*event, changed))) return E_FAIL;
  // Noted before SetEvent overwrites it, to tell a move from a plain change.
  const LONGLONG oldTime = node->copy.Time();
  const HRESULT hr = node->copy.SetEvent(changed);
  if (FAILED(hr)) return hr;
  node->copy.pending |= kNodeChanged;
  // PlaceFor looks for a strictly later time, so the node, which already holds its new time, is
  // not picked as its own successor: moved from 10 to 25 among 20 and 30, it goes before the 30.
  if (node->copy.Time() != oldTime) {
    // Re-sorted in place: the node keeps its number, so the plug-in's position stays valid.
    m_list.m_nodes.splice(m_list.PlaceFor(node->copy.Time()), m_list.m_nodes, node);
    node->copy.pending |= kNodeMoved;
  }
  return S_OK;
}

HRESULT CLockedEventList::Port::MPInsertEvent(DWORD, const tagMPEVENT* event) {
  sys::CriticalSectionLock lock(m_list.m_section);
  if (m_list.EditsRefused()) return E_FAIL;
  if (!event) return E_INVALIDARG;
  tagMPEVENT inserted{};
  if (FAILED(m_list.TakeIn(*event, inserted))) return E_FAIL;
  // NewNode can throw when memory runs out, so it runs inside CallAtBorder and not directly in the
  // interface method.
  return com::CallAtBorder([&]() -> HRESULT {
    Iterator node = m_list.NewNode(inserted.rtTime);
    if (FAILED(node->copy.SetEvent(inserted))) {
      m_list.Erase(node);
      return E_OUTOFMEMORY;
    }
    // Being pending, the new event stays out of the walk, so a plug-in that inserts while
    // iterating does not meet its own insertions in the same pass.
    node->copy.pending = kNodeInserted;
    return S_OK;
  });
}

HRESULT CLockedEventList::Port::MPDeleteEvent(DWORD position) {
  sys::CriticalSectionLock lock(m_list.m_section);
  if (m_list.EditsRefused()) return E_FAIL;
  Iterator node = m_list.Find(position);
  if (node == m_list.m_nodes.end() || node->Pending() != 0 || (node->Committed() & kNodeDeleted))
    return MPE_NO_ITEM;
  // A node with no song event behind it needs no write-back and is removed at once, which also
  // frees its number.
  if (node->songBacked)
    node->copy.pending = kNodeDeleted;  // stays, marked, for the write-back
  else
    m_list.Erase(node);
  return S_OK;
}

} // namespace pluginclients
