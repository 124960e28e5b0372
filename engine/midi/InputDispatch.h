#pragma once
// The hand-over of played input to the plug-ins' input stages. Each event the input thread
// takes becomes a node in two lists: list A, which the document's plug-ins only watch (stage
// 0x40), and list B, which they may edit (stage 0x20) before it is filtered by the thru
// settings, retargeted to the current track, recorded and dispatched. The dispatch runs list B
// through the current track's plug-ins (stage 0x10) into the due list, then lets the
// document's plug-ins add to list B (stage 0x10) and watch what was echoed since the last
// dispatch (the note-off list, stage 0x4); what lands in the due list is echoed once its time
// comes and moves on to the done list.
//
// Every node comes from one preallocated pool that all the lists share, so the thread allocates
// nothing for channel messages (a system-exclusive node copies its bytes). The plug-in lists
// are walked through their real-time copies, so no thread that holds a list (the transport's
// pass, a plug-in connecting) keeps the poll from a stage.

#include "core/ICoreMain.h"
#include "pluginhost/CMPQueueList.h"

#include <cstdint>
#include <initializer_list>

namespace song {
class CVelmoDoc;
}

namespace pluginhost {
class CPluginManager;
}

namespace hostmidi {

/// Stage flags of the input passes.
inline constexpr DWORD kStageInput = 0x80000;
inline constexpr DWORD kStageThru = 0x10;
inline constexpr DWORD kStageEdit = 0x20;
inline constexpr DWORD kStageWatch = 0x40;
inline constexpr DWORD kStageEchoed = 0x4;

class InputDispatch {
 public:
  /// Lists of `document` (null: no plug-ins, no locks, track 0) with room for `nodes` events
  /// in flight. [UI thread]
  explicit InputDispatch(song::CVelmoDoc* document, std::uint32_t nodes = 2048);
  InputDispatch(const InputDispatch&) = delete;
  InputDispatch& operator=(const InputDispatch&) = delete;

  /// Adds a played event at `now` (free-running ticks) to lists A and B, remembering the song
  /// tick it arrived at for the recorder; false when the pool is empty or its data cannot be
  /// copied (the event is dropped). [input thread]
  bool AddPlayed(const tagMPEVENT& event, LONGLONG now, std::int32_t songTick);

  /// The document's plug-ins watch list A and edit list B over `from`..`now`; then list B is
  /// filtered (the thru filter) and retargeted to the current track and, for 0-15,
  /// `echoChannel`; channel events on the excluded input channel move to a list of their own
  /// that is recorded but not echoed. [input thread]
  void PrepareAdded(LONGLONG from, LONGLONG now, std::uint32_t excludedChannel,
                    std::uint32_t thruFilter, std::uint32_t echoChannel);

  /// Calls `record(event)` for each event of list B and of the unechoed list with its song
  /// tick as its time. [input thread]
  template <class Record>
  void ForEachRecorded(Record record);

  /// Drops list B (thru modes 0 and 2) and empties list A and the unechoed list.
  /// [input thread]
  void EndAdded(bool keepEchoes);

  /// The plug-in stages for `from`..`now` (see the header comment). `core` (may be null)
  /// tells whether the clock runs for the thru source list. [input thread]
  void Dispatch(ICoreMain* core, LONGLONG from, LONGLONG now);

  /// Hands every due event not later than `now` to `send(event)` in time order and moves it
  /// to the done list. [input thread]
  template <class Send>
  void SendDue(LONGLONG now, Send send);

  /// Events that the transport hands to the thru dispatch while the clock runs.
  pluginhost::CMPEventQueue& ThruSource() { return m_thruSource; }
  /// Events dropped because the pool was empty.
  std::uint64_t Drops() const { return m_pool.Drops(); }

 private:
  struct Arrival {
    DWORD node = 0;
    std::int32_t songTick = 0;
  };
  static constexpr std::uint32_t kArrivals = 256;

  void PrepareEach(pluginhost::CPluginManager* manager, pluginhost::CMPEventQueue& queue,
                   const pluginhost::MPWINDOW& window);
  std::int32_t SongTickOf(const pluginhost::CMPEventNode& node) const;

  song::CVelmoDoc* m_document;
  pluginhost::EventNodePool m_pool;
  pluginhost::CMPEventQueue m_listA;
  pluginhost::CMPEventQueue m_listB;
  /// Played events on the excluded input channel: recorded, never echoed.
  pluginhost::CMPEventQueue m_unechoed;
  pluginhost::CMPEventQueue m_trackInput;
  pluginhost::CMPEventQueue m_due;
  pluginhost::CMPEventQueue m_done;
  pluginhost::CMPQueueList m_noteOffs;
  pluginhost::CMPEventQueue m_thruSource;
  /// The song tick each event of list B arrived at (the first kArrivals of a poll); later
  /// ones, and events a plug-in added, take the last arrival's distance from `now`.
  Arrival m_arrivals[kArrivals];
  std::uint32_t m_arrivalCount = 0;
  LONGLONG m_lastDistance = 0;
};

template <class Record>
void InputDispatch::ForEachRecorded(Record record) {
  for (pluginhost::CMPEventQueue* list : {&m_listB, &m_unechoed}) {
    sys::CriticalSectionLock lock(list->Section());
    for (pluginhost::CMPEventNode* n = list->Head(); n; n = pluginhost::CMPEventQueue::Next(n)) {
      tagMPEVENT e = n->event;
      e.rtTime = SongTickOf(*n);
      record(e);
    }
  }
}

template <class Send>
void InputDispatch::SendDue(LONGLONG now, Send send) {
  for (;;) {
    pluginhost::CMPEventNode* node = nullptr;
    {
      sys::CriticalSectionLock lock(m_due.Section());
      if (!m_due.Head() || m_due.Head()->Time() > now) return;
      node = m_due.TakeHead();
    }
    send(static_cast<const tagMPEVENT&>(node->event));
    m_done.AddTail(node);
  }
}

} // namespace hostmidi
