// The player event queues: ordering, the audio-clocked collection with silent and transposed
// tracks, flushes, the MIDI thru and the list that plug-ins edit.
#include "platform/com/ComObject.h"
#include "pluginhost/CMPQueueList.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/MediaCommand.h"
#include "pluginhost/tests/QueueTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace pluginhost;
using namespace pluginhosttest;
using Strings = std::vector<std::string>;

TEST(CMPEventQueue, EqualTimesKeepTheirInsertionOrder) {
  QueueSong s;
  CMPEventQueue queue(&s.doc, 0, s.pool);
  CMPEventNode* hint = nullptr;
  // Notes 1, 3 and 4 share time 10 and must stay in that order, while 2 and 5 arrive later than
  // note 1 and have to move in front of it.
  for (auto [note, time] : {std::pair<BYTE, LONGLONG>{1, 10}, {2, 5}, {3, 10}, {4, 10}, {5, 7}}) {
    CMPEventNode* node = queue.NewNode();
    node->event.eStatus = MPNOTE_ON;
    node->event.byPost1 = note;
    node->event.rtTime = time;
    hint = queue.Head();
    queue.InsertSorted(hint, node);
  }
  EXPECT_EQ(Contents(queue), (Strings{"on:2@5", "on:5@7", "on:1@10", "on:3@10", "on:4@10"}));

  CMPEventQueue other(&s.doc, 0, s.pool);
  s.Add(other, MPNOTE_ON, 9, 1, 10, 0);
  // Moves the nodes instead of copying them, so `other` ends up empty. Its note at time 10 goes
  // behind the three already at 10.
  queue.AppendFrom(other);
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_EQ(Contents(queue).back(), "on:9@10") << "behind the equal times already held";
}

// Each case runs one note through one block from 1000 to 2000. The event at 1010 comes out at 10,
// because times in the block count from its start.
TEST(CMPEventQueue, CollectionEdgeCases) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> states;  ///< per track index: master, track 1, track 2
    DWORD track;                        ///< 0xDEAD: a track the map does not know
    BYTE note;
    Strings passed;                     ///< what the block hands on
    // MPNOTE_ON marks a note that is heard, MPNOTE_OFF one that is held back because its track is
    // silent. Both are remembered, so a silent track can still become audible in the middle of a
    // note.
    DWORD soundingKind;                 ///< the kind of the sounding entry (0: none)
  } cases[] = {
      {"plays", {TrackState(false), TrackState(false), TrackState(false)}, 1, 60,
       {"on:60@10"}, MPNOTE_ON},
      {"silent track holds the note back",
       {TrackState(false), TrackState(true), TrackState(false)}, 1, 60, {}, MPNOTE_OFF},
      {"unknown track counts as the silent master",
       {TrackState(true), TrackState(false), TrackState(false)}, 0xDEAD, 60, {}, MPNOTE_OFF},
      {"unknown track counts as the playing master",
       {TrackState(false), TrackState(true), TrackState(true)}, 0xDEAD, 60, {"on:60@10"},
       MPNOTE_ON},
      {"transposed", {TrackState(false), TrackState(false, 7), TrackState(false)}, 1, 60,
       {"on:67@10"}, MPNOTE_ON},
      {"above 127 folds with its pitch class",
       {TrackState(false), TrackState(false, 10), TrackState(false)}, 1, 125, {"on:123@10"},
       MPNOTE_ON},
      {"index outside the table is dropped", {TrackState(false)}, 2, 60, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QueueSong s;
    CMPEventQueue source(&s.doc, 0, s.pool);
    CMPEventQueue block(&s.doc, 0, s.pool);
    // The size is part of the test: the last case hands over a single state, so track index 2 lies
    // outside it and the event leaves neither output nor a sounding entry.
    source.SetPortMap(static_cast<std::uint32_t>(c.states.size()), c.states.data());
    const DWORD track = c.track == 0xDEAD ? 0xDEAD : s.Track(static_cast<std::int32_t>(c.track));
    s.Add(source, MPNOTE_ON, c.note, 100, 1010, track, 1, 500);
    // Transposition is applied on the way into the block: 60 + 7 gives 67. 125 + 10 is 135, above
    // the MIDI range, so an octave comes off and 123 is sent.
    source.CollectDue(1000, 2000, block);
    EXPECT_EQ(Contents(block), c.passed);
    ASSERT_EQ(source.Sounding().Count(), c.soundingKind ? 1u : 0u);
    if (c.soundingKind) {
      const tagMPEVENT& entry = source.Sounding().At(0);
      EXPECT_EQ(entry.eStatus, static_cast<_MPEVENT_TYPE>(c.soundingKind));
      // The note starts at 1010 and lasts 500, so its end is stored as 1510 on the source's own
      // clock, not relative to the block.
      EXPECT_EQ(entry.rtTime, 1510) << "ends at its time and length in samples";
      // Keeping the written note lets a later transposition start from it and not from the pitch
      // already sent.
      EXPECT_EQ(entry.byPost4, c.note) << "keeps the untransposed note";
    }
  }
}

// A held-back note is not lost: when its track becomes audible while the note still runs, the next
// DispatchFrom starts it, and its own note-off ends it.
TEST(CMPEventQueue, SilentTrackMadeAudibleSoundsTheHeldNote) {
  QueueSong s;
  CMPEventQueue source(&s.doc, 0, s.pool);
  CMPEventQueue block(&s.doc, 0, s.pool);
  std::uint32_t states[] = {TrackState(false), TrackState(true)};
  source.SetPortMap(2, states);
  const DWORD track = s.Track(1);
  s.Add(source, MPNOTE_ON, 60, 100, 0, track, 1, 4000);
  s.Add(source, MPNOTE_OFF, 60, 0, 3000, track);
  source.CollectDue(0, 1000, block);
  EXPECT_TRUE(block.IsEmpty());

  states[1] = TrackState(false);
  // The changed states are handed over again before dispatching; the following test does the same
  // after each change.
  source.SetPortMap(2, states);
  source.DispatchFrom(block);
  EXPECT_EQ(Contents(block), (Strings{"on:60@0"}));
  block.RemoveAll();
  // The note-off at 3000 falls 1000 into this block. It also removes the sounding entry, so the
  // end due at 0 + 4000 does not send a second one.
  source.CollectDue(2000, 4000, block);
  EXPECT_EQ(Contents(block), (Strings{"off:60@1000"})) << "the note-off is passed on";
  EXPECT_EQ(source.Sounding().Count(), 0u);
}

// A sounding note cannot be bent to a new pitch, so the old pitch is ended and the new one
// started, both at the start of the block.
TEST(CMPEventQueue, TranspositionChangeRepitchesSoundingNotes) {
  QueueSong s;
  CMPEventQueue source(&s.doc, 0, s.pool);
  CMPEventQueue block(&s.doc, 0, s.pool);
  std::uint32_t states[] = {TrackState(false), TrackState(false)};
  source.SetPortMap(2, states);
  s.Add(source, MPNOTE_ON, 60, 100, 0, s.Track(1), 1, 0);  // no known end: MPNULL
  source.CollectDue(0, 1000, block);
  // Emptied between the steps so that each check sees just what the next call adds.
  block.RemoveAll();
  states[1] = TrackState(false, 2);
  source.SetPortMap(2, states);
  source.DispatchFrom(block);
  EXPECT_EQ(Contents(block), (Strings{"off:60@0", "on:62@0"}));
  EXPECT_EQ(source.Sounding().At(0).eStatus, MPNULL) << "still without a known end";
  block.RemoveAll();
  source.DispatchFrom(block);
  EXPECT_TRUE(block.IsEmpty()) << "nothing changed since";
  // Silencing the track must end the pitch last sent, 62, and not the written 60, or the note
  // would hang.
  states[1] = TrackState(true, 2);
  source.SetPortMap(2, states);
  source.DispatchFrom(block);
  EXPECT_EQ(Contents(block), (Strings{"off:62@0"}));
}

TEST(CMPEventQueue, FlushEndsEveryNoteAndSilencesEveryPortThatSounded) {
  QueueSong s;
  CMPEventQueue source(&s.doc, 0, s.pool);
  CMPEventQueue block(&s.doc, 0, s.pool);
  const std::uint32_t states[] = {TrackState(false), TrackState(false)};
  source.SetPortMap(2, states);
  // This note's own end at 90000 lies far past the blocks used here and the next note has no known
  // end, so both note-offs can come just from the flush.
  s.Add(source, MPNOTE_ON, 60, 100, 0, s.Track(1), 1, 90000);
  s.Add(source, MPNOTE_ON, 64, 100, 0, s.Track(1), 2, 0);
  source.CollectDue(0, 1000, block);
  block.RemoveAll();

  // Marks the flush at sample 5000. The block from 1000 to 4096 does not reach it and stays empty;
  // the next one starts at 4096, which puts the flush at 5000 - 4096 = 904.
  source.Sounding().StampAll(5000);
  source.Sounding().ScheduleInto(1000, 4096, &block);
  EXPECT_TRUE(block.IsEmpty()) << "the block before the flush";
  source.Sounding().ScheduleInto(4096, 8192, &block);
  const Strings contents = Contents(block);
  // Two note-offs come first, then one controller for each of the 16 channels on the two ports
  // that had sounded.
  ASSERT_EQ(contents.size(), 2u + 32u);
  EXPECT_EQ(contents[0], "off:60@904");
  EXPECT_EQ(contents[1], "off:64@904");
  // A set drops repeats, so 32 distinct pairs among exactly 32 further events mean that each
  // channel of each port is silenced once. Controller 123 with value 0 is MIDI's All Notes Off.
  std::set<std::pair<DWORD, DWORD>> silenced;
  for (const CMPEventNode* n = block.Head(); n; n = CMPEventQueue::Next(n))
    if (n->event.eStatus == MPCNTRL_CHNG && n->event.byPost1 == 123 && n->event.byPost2 == 0 &&
        n->Time() == 904)
      silenced.insert({n->event.dwPortID, n->event.dwCh});
  EXPECT_EQ(silenced.size(), 32u) << "16 channels of ports 1 and 2";
  EXPECT_EQ(source.Sounding().Count(), 0u);
  block.RemoveAll();
  source.Sounding().ScheduleInto(8192, 12288, &block);
  EXPECT_TRUE(block.IsEmpty()) << "the request is done";
}

TEST(CMPEventQueue, MergeFlushAndThru) {
  QueueSong s;
  CMPEventQueue received(&s.doc, 0, s.pool);
  CMPEventQueue output(&s.doc, 0, s.pool);
  s.Add(received, MPNOTE_ON, 60, 100, 5, s.Track(1));
  s.Add(received, MPNOTE_ON, 62, 100, 6, s.Track(1));
  s.Add(received, MPNOTE_OFF, 62, 0, 7, s.Track(1));
  // All three events pass through, and the queue notes what they leave sounding: 62 is closed by
  // its own note-off, 60 stays open for the flush below.
  received.MergeInto(output);
  EXPECT_EQ(output.GetCount(), 3u);
  ASSERT_EQ(received.Sounding().Count(), 1u);
  output.RemoveAll();
  received.FlushNoteOffs(output);
  EXPECT_EQ(Contents(output), (Strings{"off:60@0"}));
  EXPECT_EQ(received.Sounding().Count(), 0u);

  struct RecordingMedia final : IMediaCommand {
    void Run(std::string_view verb, std::string_view path) override {
      // Copies both views into a string, since the text they point to need not last beyond the
      // call.
      runs.push_back(std::string(verb) + "|" + std::string(path));
    }
    Strings runs;
  } media;
  // The recorder is a local object, so the previous handler has to be put back before the test
  // returns.
  IMediaCommand* previous = SetMediaCommand(&media);
  CMPQueueList thru(&s.doc, 0, s.pool);
  // Master and track 2 are silent, track 1 is audible.
  const std::uint32_t states[] = {TrackState(true), TrackState(false), TrackState(true)};
  thru.SetPortMap(3, states);
  CMPEventQueue input(&s.doc, 0, s.pool);
  CMPEventNode* note = s.Add(input, MPNOTE_ON, 60, 90, 0, s.Track(1));
  note->event.lLength = 480;
  s.Add(input, MPNOTE_ON, 61, 90, 0, s.Track(2));  // silent track: dropped
  s.Add(input, MPNOTE_ON, 62, 70, 0, s.Track(1));  // no length: neither sounds nor lowers
  CMPEventNode* sysEx = s.Add(input, MPSYS_EX1, 0, 0, 0, s.Track(0));
  sysEx->event.eStatus = MPSYS_EX1;
  CMPEventNode* mci = input.NewNode();
  const char command[] = "play /media/take one.wav";
  tagMPEVENT mciEvent{};
  mciEvent.eStatus = MPMCI;
  mciEvent.dwTrackID = s.Track(1);
  // The length leaves out the terminating zero, so the command has to be read by its size.
  mciEvent.dwSize = sizeof command - 1;
  mciEvent.pData = reinterpret_cast<BYTE*>(const_cast<char*>(command));
  ASSERT_EQ(mci->SetEvent(mciEvent), S_OK);
  input.AddTail(mci);
  // Four of the five events pass; only the note on silent track 2 is dropped. The media command is
  // run and also stays in the queue. Its text is split at the first space alone, as the path keeps
  // the one in "take one.wav".
  thru.DispatchThru(input);
  SetMediaCommand(previous);
  EXPECT_EQ(thru.GetCount(), 4u) << "the master's system exclusive passes its silence";
  EXPECT_EQ(thru.Sounding().Count(), 1u);
  EXPECT_EQ(media.runs, (Strings{"play|/media/take one.wav"}));
  float level = 0;
  ASSERT_TRUE(thru.Tracks().GetAt(1, level));
  // The level is the velocity of the note with a length, 90; the later note with velocity 70 does
  // not replace it.
  EXPECT_EQ(level, 90.0f);
  // The map has three tracks, so index 3 has no level.
  EXPECT_FALSE(thru.Tracks().GetAt(3, level));

  // Takes off the time that has passed: 480 - 400 leaves 80, so nothing is due until the next call
  // uses up the rest.
  thru.TakeDueNoteOffs(400);
  EXPECT_EQ(thru.GetCount(), 4u);
  thru.TakeDueNoteOffs(80);
  EXPECT_EQ(thru.GetCount(), 5u);
  EXPECT_EQ(Contents(thru).back(), "off:60@0");
  // Reading changes the level once the note has ended: 90 is above 64 and falls to 58, then 58 is
  // not above 64 and the next read gives 0. An extra GetAt here would upset the checks.
  ASSERT_TRUE(thru.Tracks().GetAt(1, level));
  EXPECT_EQ(level, 58.0f) << "lowered by 32 from above 64";
  ASSERT_TRUE(thru.Tracks().GetAt(1, level));
  EXPECT_EQ(level, 0.0f) << "read once more with no note sounding";
}

TEST(CMPEventQueue, FullPoolsDropAndCount) {
  QueueSong s;
  // A pool of its own with two nodes, and a last argument of 1 that limits the sounding list to
  // one entry, so both limits are reached at once.
  EventNodePool small(2);
  CMPEventQueue queue(&s.doc, 0, small, 1);
  CMPEventNode* a = queue.NewNode();
  CMPEventNode* b = queue.NewNode();
  EXPECT_EQ(queue.NewNode(), nullptr);
  EXPECT_EQ(queue.Drops(), 1u);
  // Taken while the node is in use; after FreeNode the same handle must resolve to null even
  // though the pool still has the memory.
  const DWORD handle = small.HandleOf(*a);
  EXPECT_EQ(small.Resolve(handle), a);
  queue.FreeNode(a);
  EXPECT_EQ(small.Resolve(handle), nullptr) << "a handle of a freed node goes stale";
  queue.FreeNode(b);
  tagMPEVENT entry{};
  EXPECT_TRUE(queue.Sounding().Add(entry));
  EXPECT_FALSE(queue.Sounding().Add(entry));
  // Lost nodes and lost sounding entries share one counter.
  EXPECT_EQ(queue.Drops(), 2u);
}

TEST(IMPEventList, EditsRefusalsAndStaleItems) {
  QueueSong s;
  CMPEventQueue queue(&s.doc, 1, s.pool);
  s.Add(queue, MPNOTE_ON, 60, 100, 0, s.Track(1), 1);
  CMPEventNode* second = s.Add(queue, MPNOTE_ON, 64, 100, 10, s.Track(1), 2);
  // A node with a source belongs to a song event, and that decides below whether deleting removes
  // it or just marks it.
  second->source = &s;  // made from a song event
  IMPEventList* list = queue.EventList();
  EXPECT_EQ(list->AddRef(), 1u);

  DWORD ports[] = {2};
  MPFILTERLIST portFilter{1, ports};
  list->MPSetWindow(&portFilter, nullptr);
  DWORD position = 0, cursor = 0;
  tagMPEVENT event{};
  ASSERT_EQ(list->MPGetFirst(&position, &event, &cursor, MPEVENT_ALL_MASK), S_OK);
  EXPECT_EQ(event.byPost1, 64) << "port 1 is filtered out";
  // Reaching the end is not an error: the call still returns S_OK, and position 0 is what tells
  // the caller to stop.
  EXPECT_EQ(list->MPGetNext(&position, &event, &cursor, MPEVENT_ALL_MASK), S_OK);
  EXPECT_EQ(position, 0u);
  // Also ends the port filter, so the next MPGetFirst finds the port 1 note again, the one without
  // a song event behind it.
  queue.ClearPending();

  ASSERT_EQ(list->MPGetFirst(&position, &event, &cursor, MPEVENT_ALL_MASK), S_OK);
  tagMPEVENT noPort = event;
  noPort.dwPortID = 0;
  EXPECT_EQ(list->MPSetEvent(position, &noPort), E_FAIL) << "queue 1 refuses port 0";
  EXPECT_EQ(list->MPInsertEvent(0, &noPort), E_FAIL);
  EXPECT_EQ(list->MPSetEvent(0, &event), E_INVALIDARG);
  EXPECT_EQ(list->MPDeleteEvent(position), S_OK);
  EXPECT_EQ(queue.GetCount(), 1u) << "a queue-only node goes";
  // The position now names a freed node. Reading through it gives E_INVALIDARG while writing gives
  // MPE_NO_ITEM, so callers have to expect both codes.
  EXPECT_EQ(list->MPGetEvent(position, &event, 0), E_INVALIDARG);
  EXPECT_EQ(list->MPSetEvent(position, &event), MPE_NO_ITEM);
  // The list's positions are the pool's handles, so a test can name a node without walking to it.
  const DWORD songNode = s.pool.HandleOf(*second);
  EXPECT_EQ(list->MPDeleteEvent(songNode), S_OK);
  EXPECT_EQ(queue.GetCount(), 1u) << "a song event is only marked";
  EXPECT_EQ(list->MPDeleteEvent(songNode), MPE_NO_ITEM);
  queue.ClearPending();
  ASSERT_EQ(list->MPGetFirst(&position, &event, &cursor, MPEVENT_ALL_MASK), S_OK);
  EXPECT_EQ(position, 0u) << "deleted nodes are not listed";
}

namespace {

/// A plug-in pass that limits the list to `port` through a filter of its own, which is gone
/// when the pass returns, and notes the ports of the events it walks.
class WalkingPlugin final : public com::ComObject<IMPFormatSelect> {
 public:
  // Port 0 stands for no filter at all.
  explicit WalkingPlugin(DWORD port) : m_port(port) {}
  HRESULT MPProcess(IMPEventList* list, void*) override {
    // The port array and the filter live in this call's stack frame, so the list may not look at
    // them after MPProcess returns.
    DWORD ports[] = {m_port};
    MPFILTERLIST filter{1, ports};
    if (m_port) list->MPSetWindow(&filter, nullptr);
    walked.clear();
    DWORD position = 0, cursor = 0;
    tagMPEVENT event{};
    // Needs both conditions: a failure ends the walk, and so does S_OK with position 0 at the end
    // of the list.
    for (HRESULT hr = list->MPGetFirst(&position, &event, &cursor, MPEVENT_ALL_MASK);
         SUCCEEDED(hr) && position; hr = list->MPGetNext(&position, &event, &cursor, MPEVENT_ALL_MASK))
      walked.push_back(event.dwPortID);
    return S_OK;
  }
  HRESULT MPGetFormats(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPSetFormat(DWORD) override { return S_OK; }
  std::vector<DWORD> walked;

 private:
  DWORD m_port;
};

/// Overwrites the stack below the caller, where a returned pass kept its locals.
[[gnu::noinline]] void ScribbleOnTheStack() {
  // Large enough to cover the frames of a finished pass. A filter read from there would now hold
  // 0xA5 in its bytes, and the second walk would no longer match.
  volatile BYTE bytes[4096];
  for (BYTE& b : const_cast<BYTE(&)[4096]>(bytes)) b = 0xA5;
}

} // namespace

TEST(CMPEventQueue, APassesFiltersEndWithItsCallSoTheNextPassWalksTheWholeQueue) {
  QueueSong s;
  CMPEventQueue queue(&s.doc, 2, s.pool);
  s.Add(queue, MPNOTE_ON, 60, 100, 0, s.Track(1), 1);
  s.Add(queue, MPNOTE_ON, 64, 100, 10, s.Track(1), 2);
  // Builds a table entry by hand, without the registry. Its queueFlags of 1 is the same bit as the
  // window's stageFlags below.
  auto entryFor = [](IMPFormatSelect* plugin) {
    auto entry = std::make_unique<CPluginTable>();
    PluginTableInfo info;
    info.processing = com::ComPtr<IMPFormatSelect>(plugin);
    info.queueFlags = 1;
    entry->SetInfo(info);
    return entry;
  };
  const auto filtering = com::MakeObject<WalkingPlugin>(2);
  const auto plain = com::MakeObject<WalkingPlugin>(0);
  const auto first = entryFor(filtering.Get());
  const auto second = entryFor(plain.Get());
  MPWINDOW window;
  window.from = 0;
  window.thru = 960;
  window.stageFlags = 1;
  // Only the port 2 event is walked here, though the queue holds one for each port; the second
  // pass then has to see both.
  ASSERT_TRUE(queue.Prepare(first.get(), window, 0));
  EXPECT_EQ(filtering->walked, std::vector<DWORD>{2}) << "the filter holds during its own pass";
  ScribbleOnTheStack();
  ASSERT_TRUE(queue.Prepare(second.get(), window, 0));
  EXPECT_EQ(plain->walked, (std::vector<DWORD>{1, 2})) << "the first pass's filter is not read again";
}

TEST(CMPEventNode, CopiesTheDataOfKnownLongKindsAndKeepsNoneOfAnUnknownOne) {
  // A stack buffer, so a node or event that kept this pointer and later freed it would corrupt
  // memory.
  BYTE bytes[3] = {0x43, 0x10, 0xF7};
  struct Case {
    DWORD kind;
    bool keepsData;
  } cases[] = {{MPSYS_EX1, true}, {MPMETA, true}, {0x12345678u, false},
               {0x00400000u | MPSYS_EX2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    tagMPEVENT event{};
    event.eStatus = static_cast<_MPEVENT_TYPE>(c.kind);
    event.dwSize = sizeof bytes;
    event.pData = bytes;
    CMPEventNode node;
    ASSERT_EQ(node.SetEvent(event), S_OK);
    EXPECT_NE(node.event.pData, bytes) << "the caller's buffer is never kept";
    EXPECT_EQ(node.event.pData != nullptr, c.keepsData);
    tagMPEVENT out{};
    ASSERT_EQ(node.GetEvent(out), S_OK);
    if (c.keepsData) {
      ASSERT_EQ(out.dwSize, sizeof bytes);
      EXPECT_EQ(std::memcmp(out.pData, bytes, sizeof bytes), 0);
    } else {
      EXPECT_EQ(out.pData, nullptr);
    }
    ClearMPEvent(out);  // frees what a long kind carries: must not reach the caller's buffer
  }
}
