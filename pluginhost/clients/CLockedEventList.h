#pragma once
// CLockedEventList: the time-ordered list of event copies that a plug-in wrapper hands to a
// plug-in to process (IMPEventList). Each node records what the plug-in did to it in the
// current pass (pending state) and in earlier passes (committed state): 1 modified, 2
// inserted, 4 deleted, 8 moved. Nodes made from song events remember the event's handle, so
// the wrapper can write the changes back.
//
// Node times are music time (ticks); the plug-in sees them in the list's window format,
// converted through the owner document. Positions and cursors handed to the plug-in are
// node numbers that the list checks, so a stale or made-up one names nothing.
//
// The list's critical section is held during each IMPEventList call; the wrapper holds it
// around the plug-in's processing call too (it is recursive). The list's reference count does
// not count: the wrapper owns the list.

#include "platform/sys/CriticalSection.h"
#include "player/PlayerContract.h"
#include "pluginhost/CMPEventNode.h"
#include "pluginhost/CMPEventQueue.h"

#include <list>
#include <unordered_map>

namespace pluginclients {

class COMPSDoc;

using pluginhost::MPWINDOW;

class CLockedEventList {
 public:
  /// One event copy. `copy` owns the event's data and carries the pending and committed
  /// states (its `pending` and `done`).
  struct Node {
    pluginhost::CMPEventNode copy;
    DWORD songHandle = 0;   ///< the song event it came from, 0 for one the plug-in inserted
    bool songBacked = false;
    DWORD number = 0;       ///< the position the plug-in sees
    std::uint16_t Pending() const { return copy.pending; }
    std::uint16_t Committed() const { return copy.done; }
    const tagMPEVENT& Event() const { return copy.event; }
  };

  /// A list whose times convert through `owner` (may be null: then only the music format
  /// works); `mode` 0 stamps port 1 and track 0 on events the plug-in sets or inserts and
  /// ignores window filters.
  explicit CLockedEventList(COMPSDoc* owner, DWORD mode = 0);
  ~CLockedEventList();
  CLockedEventList(const CLockedEventList&) = delete;
  CLockedEventList& operator=(const CLockedEventList&) = delete;

  /// The list as the plug-in sees it (not reference counted).
  IMPEventList* EventList() { return &m_port; }
  sys::CriticalSection& Section() { return m_section; }
  MPWINDOW& Window() { return m_window; }
  const MPWINDOW& Window() const { return m_window; }

  /// Appends a deep copy of the song event `handle` in time order; false when out of memory.
  bool AddSongEvent(DWORD handle, const tagMPEVENT& event);
  /// Folds every pending state into the committed state and drops the window filters.
  void FoldPending();
  /// Moves every node of `other` into this list in time order (behind equal times here).
  void TakeNodesFrom(CLockedEventList& other);
  /// Frees every node.
  void Clear();
  const std::list<Node>& Nodes() const { return m_nodes; }
  bool IsEmpty() const { return m_nodes.empty(); }

 private:
  class Port final : public IMPEventList {
   public:
    explicit Port(CLockedEventList& list) : m_list(list) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT MPSetWindow(MPFILTERLIST* portFilter, MPFILTERLIST* trackFilter) override;
    HRESULT MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override;
    HRESULT MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override;
    HRESULT MPGetPrev(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override;
    HRESULT MPGetEvent(DWORD position, tagMPEVENT* event, DWORD ignored) override;
    HRESULT MPSetEvent(DWORD position, const tagMPEVENT* event) override;
    HRESULT MPInsertEvent(DWORD ignored, const tagMPEVENT* event) override;
    HRESULT MPDeleteEvent(DWORD position) override;

   private:
    CLockedEventList& m_list;
  };
  using Iterator = std::list<Node>::iterator;

  HRESULT Walk(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter, bool forward);
  HRESULT CopyOut(const Node& node, tagMPEVENT& out) const;
  /// A plug-in's event made ready to keep: time in music time, port and track stamped.
  HRESULT TakeIn(const tagMPEVENT& from, tagMPEVENT& to) const;
  HRESULT Convert(LONGLONG time, DWORD from, DWORD to, LONGLONG& out) const;
  bool Passes(const tagMPEVENT& event) const;
  bool EditsRefused() const;
  /// The live node numbered `number`, or end.
  Iterator Find(DWORD number);
  /// The first place from the head before which a node at `time` belongs.
  Iterator PlaceFor(LONGLONG time);
  Iterator NewNode(LONGLONG time);
  void Erase(Iterator node);

  COMPSDoc* m_owner;
  DWORD m_mode;
  DWORD m_portWord = 1;
  DWORD m_trackWord = 0;
  MPWINDOW m_window;
  const MPFILTERLIST* m_portFilter = nullptr;
  const MPFILTERLIST* m_trackFilter = nullptr;
  std::list<Node> m_nodes;
  std::unordered_map<DWORD, Iterator> m_byNumber;
  DWORD m_nextNumber = 1;
  mutable sys::CriticalSection m_section;
  Port m_port{*this};
};

} // namespace pluginclients
