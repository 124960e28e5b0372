#pragma once
// CMPEventQueue: a time-ordered queue of player events between the song, the transport, the
// MIDI engine, the audio-clocked sequencer and the plug-ins. A plug-in reads and edits a
// window of it through IMPEventList while it processes it (Prepare); the queue keeps the notes
// it let through (CNoteOffList) so that note-offs can be issued and notes re-pitched, and a
// table of per-track play states and activity (CFloatPointList).
//
// Node times are song ticks in every queue (block-relative after CollectDue). Nodes come from
// the EventNodePool the queue is given, shared by the queues that pass nodes to each other;
// the operations the audio thread calls take nodes and sounding entries only from those pools
// (a full pool drops the event and counts it) and move nodes instead of copying them.
//
// Each queue has a critical section. Every operation that moves nodes or sends notes from one
// queue into another enters the source's section first, then the target's.

#include "platform/sys/CriticalSection.h"
#include "pluginhost/CFloatPointList.h"
#include "pluginhost/CNoteOffList.h"
#include "pluginhost/EventNodePool.h"

#include <atomic>

namespace song {
class CVelmoDoc;
}

namespace pluginhost {

class CPluginManager;
class CPluginTable;

/// The window record handed to a plug-in with the queue: its time range, the time format and
/// context of those times, the stage flags of the pass and one word the callers define.
struct MPWINDOW {
  LONGLONG from = 0;
  LONGLONG thru = 0;
  DWORD timeFormat = MPTIME_MUSIC;
  DWORD timeContext = 0;
  DWORD stageFlags = 0;
  DWORD extra = 0;
};
static_assert(sizeof(MPWINDOW) == 32 && offsetof(MPWINDOW, stageFlags) == 24);

class CMPEventQueue {
 public:
  /// A queue of `document` (may be null) with `queueId` (1: a processing pass that folds its
  /// pending states at once) over `pool`, with room for `soundingCapacity` sounding notes.
  CMPEventQueue(song::CVelmoDoc* document, DWORD queueId, EventNodePool& pool,
                std::uint32_t soundingCapacity = 256);
  /// Gives every node back to the pool.
  virtual ~CMPEventQueue();
  CMPEventQueue(const CMPEventQueue&) = delete;
  CMPEventQueue& operator=(const CMPEventQueue&) = delete;

  // ---- Nodes --------------------------------------------------------------------------------
  /// A free node of the queue's pool, or null (counted) when none is left. [real-time safe]
  CMPEventNode* NewNode() { return m_pool.Take(); }
  /// Gives a node that is in no queue back to the pool.
  void FreeNode(CMPEventNode* node) { m_pool.Give(node); }
  /// Inserts `node` before the first node after `hint` (walking towards the tail) whose time
  /// is later, or at the tail; with a null hint at the tail. Equal times keep their insertion
  /// order. `hint` becomes the node. [real-time safe]
  void InsertSorted(CMPEventNode*& hint, CMPEventNode* node);
  /// Appends `node` at the tail / puts it at the head. [real-time safe]
  void AddTail(CMPEventNode* node);
  void AddHead(CMPEventNode* node);
  /// Clears the all-notes-off request and gives every node back to the pool.
  void RemoveAll();
  CMPEventNode* Head() const { return m_head; }
  /// Unlinks and returns the first node, or null. [real-time safe]
  CMPEventNode* TakeHead();
  static CMPEventNode* Next(const CMPEventNode* node) { return node->m_next; }
  bool IsEmpty() const { return m_head == nullptr; }
  std::uint32_t GetCount() const { return m_count; }

  // ---- Processing passes --------------------------------------------------------------------
  /// Runs one plug-in over the queue: when the entry has a processing interface and the stage
  /// flags share a bit with its queue flags, hands it the queue's IMPEventList and the window
  /// (times shifted by `offset` reference units and converted to the plug-in's format).
  /// True when the plug-in's call succeeded. [the pass's thread]
  bool Prepare(CPluginTable* entry, const MPWINDOW& window, LONGLONG offset);
  /// Moves every node of `other` into this queue in time order, behind equal times here.
  void AppendFrom(CMPEventQueue& other);
  /// Folds each node's pending state into its done state and drops the filters.
  void ClearPending();

  // ---- Audio-clocked sequencer, MIDI engine, transport --------------------------------------
  /// Converts a note's length to samples at `sampleRate`, then appends the node at `time`.
  void QueueTimed(CMPEventNode* node, LONGLONG time, DWORD sampleRate);
  /// Takes every node due before `blockEnd` off the queue: notes are transposed by their
  /// track and recorded as sounding, notes of silent tracks are held back, the rest moves into
  /// `target` in time order relative to `blockStart`. [audio thread]
  void CollectDue(LONGLONG blockStart, LONGLONG blockEnd, CMPEventQueue& target);
  /// Moves every node into `target` in time order, recording the notes as sounding here.
  void MergeInto(CMPEventQueue& target);
  /// After the track table changed: ends the notes of tracks made silent, re-pitches notes
  /// whose transposition changed and starts held-back notes of tracks made audible, all at
  /// time 0 in `target`. [audio thread]
  void DispatchFrom(CMPEventQueue& target);
  /// MIDI thru: counts the sounding notes' remaining ticks down by `elapsed` and appends a
  /// note-off for each that ran out.
  void TakeDueNoteOffs(LONG elapsed);
  /// Empties the sounding list, putting a note-off at time 0 for each sounding note at the
  /// head of `target`.
  void FlushNoteOffs(CMPEventQueue& target);
  /// Sets the first `count` track state words (the table grows when it must; if it cannot,
  /// the queue has no table and false is returned). [UI thread]
  bool SetPortMap(std::uint32_t count, const std::uint32_t* states);

  CNoteOffList& Sounding() { return m_sounding; }
  CFloatPointList& Tracks() { return m_tracks; }
  sys::CriticalSection& Section() { return m_section; }
  song::CVelmoDoc* Document() const { return m_document; }
  DWORD QueueId() const { return m_queueId; }
  /// The manager whose time conversion the queue uses (the document's at construction).
  void SetManager(CPluginManager* manager) { m_manager = manager; }
  /// The port and track stamped on events that clients insert or change (queue 0 only).
  void SetEditTarget(DWORD port, DWORD track) {
    m_editPort = port;
    m_editTrack = track;
  }
  const MPWINDOW& Window() const { return m_window; }
  /// The list handed to plug-ins (not reference counted).
  IMPEventList* EventList() { return &m_list; }
  /// Events dropped because the node pool or the sounding list was full.
  std::uint64_t Drops() const { return m_pool.Drops() + m_sounding.Drops(); }

 protected:
  /// Unlinks `node` (which is in this queue). [lock held]
  void Unlink(CMPEventNode* node);
  /// The index of the event's track in the song's map (0, the master track, when unknown).
  std::int32_t TrackIndexOf(const tagMPEVENT& event) const;
  /// A new short node for a note event at `time`; null when the pool is empty.
  CMPEventNode* MakeNote(const tagMPEVENT& like, _MPEVENT_TYPE kind, BYTE note, BYTE velocity,
                         LONGLONG time);

  EventNodePool& m_pool;

 private:
  friend class CNoteOffList;
  class EventListPort final : public IMPEventList {
   public:
    explicit EventListPort(CMPEventQueue& queue) : m_queue(queue) {}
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
    HRESULT Walk(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter, bool forward);
    CMPEventQueue& m_queue;
  };

  bool Passes(const tagMPEVENT& event) const;
  void DropFilters();
  bool EditsRefused(const tagMPEVENT* event) const;
  HRESULT ConvertTime(LONGLONG time, DWORD from, DWORD to, LONGLONG& out) const;
  CMPEventNode* Resolve(DWORD position) const;
  void Shift(LONGLONG offset, bool back);
  void Link(CMPEventNode* before, CMPEventNode* node);

  song::CVelmoDoc* m_document;
  DWORD m_queueId;
  CMPEventNode* m_head = nullptr;
  CMPEventNode* m_tail = nullptr;
  std::uint32_t m_count = 0;
  CNoteOffList m_sounding;
  CFloatPointList m_tracks;
  MPWINDOW m_window;
  const MPFILTERLIST* m_portFilter = nullptr;
  const MPFILTERLIST* m_trackFilter = nullptr;
  CPluginManager* m_manager = nullptr;
  DWORD m_editPort = 1;
  DWORD m_editTrack = 0;
  mutable sys::CriticalSection m_section;
  EventListPort m_list{*this};
};

} // namespace pluginhost
