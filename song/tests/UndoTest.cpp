/*
 * Checks that undo and redo restore a song exactly, mostly by comparing the archive bytes of the
 * whole document taken before and after an edit. RandomEditor sends one document through a long
 * run of mixed edits, each in a named step of its own, and the first test walks that history back
 * and forth. The tests after it pin down single rules: how steps nest, cancel and drop redo, when
 * the song counts as modified, how tempo and meter events behave, and what an undo does when
 * memory runs out. The last ones cover block ends that change as a side effect of another edit.
 */
#include "song/CVelmoDoc.h"
#include "song/EventKinds.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>

using namespace song;
using namespace song::test;

namespace {

// Names a block together with its track, since the document's calls take both. Items are collected
// afresh for each edit and not kept between steps, because an edit can delete a block or give it a
// new position.
struct Item {
  Position track;
  Position block;
};

/// Random edits in named steps on tracks 1-6, keeping event times and block starts distinct.
/// Some edits grow a block's end (and its links') on the way: events inserted or lengthened
/// past the end, and blocks glued or merged with notes that run past their source's end.
class RandomEditor {
 public:
  // The document is held by reference and must outlive the editor. The seed decides every random
  // choice, so the seed in a failure trace is enough to repeat the run with the same library.
  RandomEditor(CVelmoDoc& doc, unsigned seed) : m_doc(doc), m_rng(seed) {}

  void Populate() {
    // Map events go up to measure 40: the master block ends after them, so inserting them
    // grows nothing.
    const Position master = m_doc.GetFirstTrackPosition();
    m_doc.SetBlockEndDirect(master, m_doc.FindBlockPosition(master, 0), 3840 * 40);
    ASSERT_TRUE(m_doc.BeginUndo("Setup"));
    // Tracks 5 and 6 get no normal blocks here, so later edits also meet tracks that are empty or
    // hold nothing but links.
    for (int t = 1; t <= 4; ++t)
      for (int b = 0; b < 2; ++b) NewBlock(m_doc.FindTrackPosition(t), 4);
    for (int i = 0; i < 3; ++i) Link();
    m_doc.EndUndo(true);
    // Without its setup step in the history, the populated song is where the test's undo loop
    // comes to a stop. The direct end changes below belong to no step either, so the caller must
    // take its reference bytes after Populate returns.
    m_doc.ClearUndo();
    // The first track's blocks end before their last note does, as after recording: gluing
    // them grows the destination past what the source's end asks for.
    const Position first = m_doc.FindTrackPosition(1);
    for (Position b = m_doc.GetTrack(first)->Blocks().GetHeadPosition(); b; b = b->next) {
      const CBlock* block = m_doc.GetBlock(first, b);
      // The end time counts from the block's start: if the last note ends at 3000, the block now
      // ends 1500 ticks after its start.
      m_doc.SetBlockEndDirect(first, b, block->Info().start + block->GetEndTime() / 2);
    }
  }

  /// One named step with a random edit (an edit that does not apply leaves the step empty).
  void Step() {
    static const char* kNames[] = {"Insert Event", "Delete Event", "Move Event", "Change Event",
                                   "Insert Block", "Delete Block", "Move Block", "Divide Block",
                                   "Connect Block", "Link Block", "Convert to Normal Block",
                                   "Meter", "Tempo", "Key", "Arrange Tracks",
                                   "Insert Past The End", "Lengthen Event", "Glue Blocks",
                                   "Merge Blocks"};
    // The bound, the names and the cases have to agree, as op both indexes kNames and selects the
    // edit. A new edit needs all three changed.
    const int op = Pick(19);
    ASSERT_TRUE(m_doc.BeginUndo(kNames[op]));
    switch (op) {
      case 0: InsertEvent(); break;
      case 1: WithEvent([&](Item i, Position e) { m_doc.DeleteEvent(i.track, i.block, e, false); }); break;
      case 2: MoveEvent(); break;
      case 3: ChangeEvent(); break;
      case 4: NewBlock(m_doc.FindTrackPosition(1 + Pick(6)), 2); break;
      // Unlike Connect, this does not spare blocks that links point at, so undo must also cope
      // with a deleted link target.
      case 5: WithBlock(false, [&](Item i) { m_doc.DeleteBlock(i.track, i.block); }); break;
      case 6: MoveBlock(); break;
      case 7: Divide(); break;
      case 8: Connect([](const CBlock& d) { return d.Info().start; }); break;
      case 9: Link(); break;
      case 10: WithBlock(true, [&](Item i) { m_doc.ConvertLinkToNormal(i.track, i.block); }); break;
      case 11: MasterEvent(EventBuilder::Meter(UniqueTime(3840 * 40), std::uint8_t(2 + Pick(5)), 2)); break;
      // Tempos run from 300000 to 699000, inside the limits of ClampTempo, so the stored value is
      // the one picked here.
      case 12: MasterEvent(EventBuilder::Tempo(UniqueTime(3840 * 40), 300000 + 1000 * Pick(400))); break;
      case 13: MasterEvent(EventBuilder::Key(UniqueTime(3840 * 40), std::uint8_t(Pick(7)), 0)); break;
      case 14: {
        const Position from = m_doc.FindTrackPosition(1 + Pick(6));
        m_doc.MoveTrack(from, m_doc.FindTrackPosition(1 + Pick(6)));
        break;
      }
      case 15: InsertPastTheEnd(); break;
      case 16: LengthenEvent(); break;
      case 17: Connect([](const CBlock& d) { return d.Info().end; }); break;
      case 18:
        // Picks a tick strictly inside a block of two ticks or more: for a length of 960 the
        // offset is 1 to 959. The max keeps Pick's argument at 1 or above when the block is
        // shorter than that.
        Connect([&](const CBlock& d) {
          return d.Info().start + 1 + Pick(std::max(1, d.Info().end - d.Info().start - 1));
        });
        break;
    }
    m_doc.EndUndo(true);
  }

 private:
  // Gives 0 to n - 1. n must be at least 1, because the distribution needs a lower bound that does
  // not exceed the upper one; callers check their lengths and counts first.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

  /// A time never used before anywhere in the song (block starts are multiples of 960).
  std::int32_t UniqueTime(std::int32_t below) {
    for (;;) {
      // t runs from 1 to below - 1, so below must be at least 2. The loop ends when it meets an
      // unused tick, so the range has to contain one. Multiples of 960 are passed over.
      const std::int32_t t = 1 + Pick(below - 1);
      if (t % 960 != 0 && m_times.insert(t).second) return t;
    }
  }
  std::int32_t UniqueStart() {
    for (;;) {
      // There are 400 possible starts, 960 to 384000. A test run uses far fewer: eleven in
      // Populate and at most one in each of its 80 steps, so a free one can be found.
      const std::int32_t s = 960 * (1 + Pick(400));
      if (m_starts.insert(s).second) return s;
    }
  }

  std::vector<Item> Blocks(bool links) {
    std::vector<Item> items;
    // The master track is left out: its events are edited through MasterEvent, and its block is
    // not moved, divided or deleted.
    for (int t = 1; t <= 6; ++t) {
      const Position track = m_doc.FindTrackPosition(t);
      for (Position b = m_doc.GetTrack(track)->Blocks().GetHeadPosition(); b; b = b->next)
        if (m_doc.GetBlock(track, b)->IsLink() == links) items.push_back({track, b});
    }
    return items;
  }
  template <class F>
  void WithBlock(bool links, F&& f) {
    std::vector<Item> items = Blocks(links);
    if (!items.empty()) f(items[Pick(static_cast<int>(items.size()))]);
  }
  template <class F>
  void WithEvent(F&& f) {
    WithBlock(false, [&](Item i) {
      const CBlock* b = m_doc.GetBlock(i.track, i.block);
      // An empty block ends the edit here, since Pick needs a count of at least 1.
      if (b->Events().IsEmpty()) return;
      f(i, b->Events().FindIndex(Pick(static_cast<int>(b->Events().GetCount()))));
    });
  }

  void NewBlock(Position track, int events) {
    SongBlockInfo info;
    info.start = UniqueStart();
    info.end = info.start + 3840;
    const Position block = m_doc.InsertBlock(track, info, true, 0);
    if (!block) return;
    for (int i = 0; i < events; ++i) {
      EventBuilder e = EventBuilder::Note(0, std::uint8_t(40 + Pick(40)), 0);
      e.data.time = UniqueTime(3840) - 0;
      // The time is at most 3839, so Pick gets at least 1 and the note ends inside the block: at
      // time 3000 the length is 0 to 839.
      e.data.length = Pick(3840 - e.data.time);
      m_doc.InsertEvent(track, block, e.Record(), true, 0);
    }
  }

  void InsertEvent() {
    WithBlock(false, [&](Item i) {
      const CBlock* b = m_doc.GetBlock(i.track, i.block);
      const std::int32_t length = b->Info().end - b->Info().start;
      // UniqueTime needs two ticks or more to choose from, and earlier divides can leave very
      // short blocks.
      if (length < 2) return;
      EventBuilder e = EventBuilder::Note(0, 64, 0);
      e.data.type = Pick(2) ? MPNOTE_ON : MPCNTRL_CHNG;
      e.data.time = UniqueTime(length);
      // A controller keeps length 0; a note gets a length that ends before the block does, so this
      // edit does not grow it.
      if (e.data.type == MPNOTE_ON) e.data.length = Pick(length - e.data.time);
      m_doc.InsertEvent(i.track, i.block, e.Record(), true, 0);
    });
  }

  /// A note that starts inside the block and ends after it.
  void InsertPastTheEnd() {
    WithBlock(false, [&](Item i) {
      const CBlock* b = m_doc.GetBlock(i.track, i.block);
      const std::int32_t length = b->Info().end - b->Info().start;
      if (length < 2) return;
      EventBuilder e = EventBuilder::Note(0, 64, 0);
      e.data.time = UniqueTime(length);
      // The note ends 1 to 1920 ticks after the block. In a block of 3840, a note at 3000 gets a
      // length of 841 to 2760 and ends between 3841 and 5760, so the insert has to grow the block
      // and undo has to shrink it again.
      e.data.length = length - e.data.time + 1 + Pick(1920);
      m_doc.InsertEvent(i.track, i.block, e.Record(), true, 0);
    });
  }

  /// A note made longer than its block.
  void LengthenEvent() {
    WithEvent([&](Item i, Position e) {
      const CBlock* b = m_doc.GetBlock(i.track, i.block);
      // This is a copy of the record; the event in the block stays as it is until SetEvent is
      // called with the changed copy.
      SongEventData data = b->Events().GetAt(e)->Data();
      if (data.type != MPNOTE_ON) return;
      data.length = b->Info().end - b->Info().start - data.time + 1 + Pick(1920);
      m_doc.SetEvent(i.track, i.block, e, data, true);
    });
  }

  void MoveEvent() {
    WithEvent([&](Item i, Position e) {
      const CBlock* b = m_doc.GetBlock(i.track, i.block);
      SongEventData data = b->Events().GetAt(e)->Data();
      const std::int32_t length = b->Info().end - b->Info().start;
      // The new time stays below the room left by the event's length, so the event still ends
      // inside the block: length 500 in a block of 3840 leaves times up to 3339.
      const std::int32_t room = length - data.length;
      if (room < 2) return;
      data.time = UniqueTime(room);
      if (Pick(2)) data.data[1] = std::uint8_t(1 + Pick(126));  // and more than the time
      m_doc.SetEvent(i.track, i.block, e, data, true);
    });
  }

  void ChangeEvent() {
    WithEvent([&](Item i, Position e) {
      SongEventData data = m_doc.GetBlock(i.track, i.block)->Events().GetAt(e)->Data();
      data.data[1] = std::uint8_t(1 + Pick(126));
      // The time is left alone, so this exercises a change in place, and it covers the extension
      // fields along with the data bytes.
      data.ext.word12 = static_cast<std::uint32_t>(Pick(1000));
      m_doc.SetEvent(i.track, i.block, e, data, true);
    });
  }

  void MoveBlock() {
    // About one move in four takes a link, the others a normal block. The destination may be the
    // track the block is already on.
    WithBlock(Pick(4) == 0, [&](Item i) {
      m_doc.MoveBlock(i.track, i.block, m_doc.FindTrackPosition(1 + Pick(6)), UniqueStart());
    });
  }

  void Divide() {
    WithBlock(false, [&](Item i) {
      const CBlock* b = m_doc.GetBlock(i.track, i.block);
      if (b->Info().end - b->Info().start < 4) return;
      // A cut at a fresh tick keeps the new block's start distinct too.
      const std::int32_t cut = b->Info().start + 1 + Pick(b->Info().end - b->Info().start - 2);
      if (!m_starts.insert(cut).second) return;
      m_doc.DivideBlock(i.track, i.block, cut);
    });
  }

  /// Connects one block's events into another at the tick `at(destination)` says (its start,
  /// its end: glue, or inside it: merge) and deletes the source.
  template <class At>
  void Connect(At&& at) {
    std::vector<Item> items = Blocks(false);
    if (items.size() < 2) return;
    const Item src = items[Pick(static_cast<int>(items.size()))];
    const Item dst = items[Pick(static_cast<int>(items.size()))];
    // The source is deleted after connecting, so a block that links point at is passed over, as is
    // joining a block to itself.
    if (src.block == dst.block || m_doc.IsLinkTarget(src.track, src.block)) return;
    const CBlock* s = m_doc.GetBlock(src.track, src.block);
    const CBlock* d = m_doc.GetBlock(dst.track, dst.block);
    const std::int32_t tick = at(*d);
    // Event times count from their block's start, so this is what moves a source time into the
    // destination's count. Gluing to a block from 7680 to 11520 gives 3840, and an event at 100
    // lands at 3940.
    const std::int32_t shift = tick - d->Info().start;
    std::set<std::int32_t> times;
    for (Position e = d->Events().GetHeadPosition(); e; e = e->next)
      times.insert(d->Events().GetAt(e)->Data().time);
    std::vector<std::int32_t> shifted;
    for (Position e = s->Events().GetHeadPosition(); e; e = e->next) {
      const std::int32_t time = s->Events().GetAt(e)->Data().time + shift;
      // A time must be free in the destination and, once shifted, in the whole song. With no shift
      // the second check is left out, because the source's times from UniqueTime are already in
      // m_times and would refuse themselves.
      if (!times.insert(time).second || (shift != 0 && m_times.count(time))) return;
      shifted.push_back(time);
    }
    // Recorded after the loop, so an attempt given up halfway leaves the set of used times
    // unchanged.
    m_times.insert(shifted.begin(), shifted.end());
    if (m_doc.ConnectBlocks(src.track, src.block, dst.track, dst.block, tick))
      m_doc.DeleteBlock(src.track, src.block);
  }

  void Link() {
    WithBlock(false, [&](Item target) {
      SongBlockInfo info;
      info.kind = kBlockKindLink;
      info.start = UniqueStart();
      const CBlock* t = m_doc.GetBlock(target.track, target.block);
      // The link takes its target's length, and as the target comes from the normal blocks, a link
      // never points at another link here.
      info.end = info.start + (t->Info().end - t->Info().start);
      info.linkTrack = target.track;
      info.linkBlock = target.block;
      m_doc.InsertBlock(m_doc.FindTrackPosition(1 + Pick(6)), info, true, 0);
    });
  }

  // The builder is taken by value, so its bytes live until the insert is done. Record sets the
  // pointer when it is called, which keeps it right for this copy.
  void MasterEvent(EventBuilder e) {
    const Position master = m_doc.GetFirstTrackPosition();
    m_doc.InsertEvent(master, m_doc.FindBlockPosition(master, 0), e.Record(), true, 0);
  }

  CVelmoDoc& m_doc;
  std::mt19937 m_rng;
  // Ticks are never given back, not even when the edit fails or its event is deleted. Tick 0
  // counts as used from the start, as the song's first tempo event stands there.
  std::set<std::int32_t> m_times{0};
  std::set<std::int32_t> m_starts{0};
};

} // namespace

TEST(UndoHistory, RandomEditsUndoToTheOriginalAndRedoToTheEdit) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    FakeSongServices services;
    CVelmoDoc doc(&services);
    RandomEditor editor(doc, seed);
    editor.Populate();
    const std::vector<std::uint8_t> original = SongBytes(doc);
    for (int i = 0; i < 80; ++i) editor.Step();
    const std::vector<std::uint8_t> edited = SongBytes(doc);
    // Guards the test itself: if no edit had applied, undo and redo would have nothing to prove.
    ASSERT_NE(edited, original);
    while (doc.Undo()) {
    }
    EXPECT_EQ(FirstDifference(SongBytes(doc), original), -1);
    while (doc.Redo()) {
    }
    EXPECT_EQ(FirstDifference(SongBytes(doc), edited), -1);
    // Undo and Redo also end their loops by returning false on failure, so the two failure
    // messages are counted to tell that from reaching the end of the history.
    EXPECT_EQ(std::count(services.messages.begin(), services.messages.end(), kStrFailedToUndo) +
                  std::count(services.messages.begin(), services.messages.end(), kStrFailedToRedo),
              0);
  }
}

TEST(UndoHistory, NestedStepsMakeOneNamedStep) {
  CVelmoDoc doc;
  ASSERT_TRUE(doc.BeginUndo("A"));
  ASSERT_TRUE(doc.BeginUndo("B"));
  SongTrackInfo info;
  info.index = 3;
  ASSERT_NE(doc.InsertTrack(info, true, 0), nullptr);
  // Closing the inner step only lowers the depth to 1. The outer step stays open, and its name is
  // the one the recorded step carries.
  doc.EndUndo(true);
  EXPECT_EQ(doc.UndoDepth(), 1);
  doc.EndUndo(true);
  std::string name;
  ASSERT_TRUE(doc.GetUndoName(name));
  EXPECT_EQ(name, "A");
  EXPECT_EQ(doc.UndoStepCount(), 1u);
}

TEST(UndoHistory, EmptyStepKeepsRedoAndRecordedStepDropsIt) {
  CVelmoDoc doc;
  SongTrackInfo info;
  info.index = 2;
  ASSERT_TRUE(doc.BeginUndo("Insert Track"));
  doc.InsertTrack(info, true, 0);
  doc.EndUndo(true);
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.BeginUndo("Nothing"));
  // The step is closed with true but has recorded nothing, so the undone insert can still be
  // redone. The step named Other does record an insert, and after that Redo finds nothing.
  doc.EndUndo(true);
  std::string name;
  ASSERT_TRUE(doc.GetRedoName(name));
  EXPECT_EQ(name, "Insert Track");
  ASSERT_TRUE(doc.BeginUndo("Other"));
  doc.InsertTrack(info, true, 0);
  doc.EndUndo(true);
  EXPECT_FALSE(doc.Redo());
}

TEST(UndoHistory, CancelledStepIsUndoneAndGone) {
  CVelmoDoc doc;
  const std::vector<std::uint8_t> before = SongBytes(doc);
  ASSERT_TRUE(doc.BeginUndo("Insert Track"));
  SongTrackInfo info;
  info.index = 5;
  doc.InsertTrack(info, true, 0);
  // Passing false takes back what the open step did and files it nowhere, so neither Undo nor Redo
  // has a step afterwards.
  doc.EndUndo(false);
  EXPECT_EQ(SongBytes(doc), before);
  EXPECT_FALSE(doc.Undo());
  EXPECT_FALSE(doc.Redo());
}

TEST(UndoHistory, EditsNeedAnOpenStep) {
  CVelmoDoc doc;
  const std::vector<std::uint8_t> before = SongBytes(doc);
  SongTrackInfo info;
  // The refusal shows in the return value, a null position from the inserts and false from the
  // delete, and the song's bytes must not change.
  EXPECT_EQ(doc.InsertTrack(info, true, 0), nullptr);
  SongBlockInfo block;
  EXPECT_EQ(doc.InsertBlock(doc.FindTrackPosition(1), block, true, 0), nullptr);
  EXPECT_FALSE(doc.DeleteTrack(doc.FindTrackPosition(1)));
  EXPECT_EQ(SongBytes(doc), before);
}

TEST(UndoHistory, UndoBackToTheStartClearsModifiedUnlessTruncated) {
  CVelmoDoc doc;
  SongTrackInfo info;
  for (bool truncate : {false, true}) {
    SCOPED_TRACE(truncate);
    if (truncate) {
      ASSERT_TRUE(doc.BeginUndo("One"));
      doc.InsertTrack(info, true, 0);
      doc.EndUndo(true);
      // Step One can no longer be undone, so undoing Two reaches the start of the history but not
      // the unmodified song, and the document has to stay modified. In the first pass nothing was
      // dropped and the flag clears.
      doc.ClearUndoHistory();
    }
    ASSERT_TRUE(doc.BeginUndo("Two"));
    doc.InsertTrack(info, true, 0);
    doc.EndUndo(true);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.IsModified(), truncate);
  }
}

TEST(UndoHistory, TrackMoveAlternatesBetweenIndices) {
  CVelmoDoc doc;
  const Position track = doc.FindTrackPosition(2);
  // Kept to show that a move, its undo and its redo reorder the same CTrack object and update its
  // index rather than make a new track.
  CTrack* object = doc.GetTrack(track);
  ASSERT_TRUE(doc.BeginUndo("Arrange Tracks"));
  ASSERT_NE(doc.MoveTrack(track, doc.FindTrackPosition(5)), nullptr);
  doc.EndUndo(true);
  EXPECT_EQ(object->Info().index, 5);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(object->Info().index, 2);
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(object->Info().index, 5);
  EXPECT_EQ(doc.GetTrack(doc.FindTrackPosition(5)), object);
}

TEST(UndoHistory, TempoEventChangeRebuildsTheMapAndTellsObservers) {
  CVelmoDoc doc;
  MessageLog log;
  doc.AddObserver(&log);
  const Position master = doc.GetFirstTrackPosition();
  const Position block = doc.FindBlockPosition(master, 0);
  ASSERT_TRUE(doc.BeginUndo("Tempo"));
  EventBuilder tempo = EventBuilder::Tempo(1920, 1000000);
  ASSERT_NE(doc.InsertEvent(master, block, tempo.Record(), true, 0), nullptr);
  doc.EndUndo(true);
  // At 960 ticks to a quarter note, the first 1920 ticks at the default 500000 take one second and
  // the next 960 at 1000000 take another: 20000000 units of 100 ns. Without the event it is three
  // quarters of half a second each, 15000000.
  EXPECT_EQ(doc.TickToRefTime(2880), 20000000);
  // Messages from the insert are dropped, so the tempo message found below must come from the
  // undo.
  log.messages.clear();
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.TickToRefTime(2880), 15000000);
  // The master block's end, grown for the event, goes back too.
  EXPECT_TRUE(std::any_of(log.messages.begin(), log.messages.end(), [](const tagMPMSG& m) {
    return m.guidType == MPMSG_TEMPO_CHANGED;
  }));
  // The log is declared after the document and so destroyed before it; the document must not keep
  // a pointer to it.
  doc.RemoveObserver(&log);
}

TEST(UndoHistory, MapEventsAtTickZeroStay) {
  FakeSongServices services;
  CVelmoDoc doc(&services);
  const Position master = doc.GetFirstTrackPosition();
  const Position block = doc.FindBlockPosition(master, 0);
  ASSERT_TRUE(doc.BeginUndo("Tempo"));
  Position tempo = nullptr;
  for (Position e = doc.GetBlock(master, block)->Events().GetHeadPosition(); e; e = e->next)
    if (IsTempoEvent(doc.GetBlock(master, block)->Events().GetAt(e)->Data())) tempo = e;
  ASSERT_NE(tempo, nullptr);
  SongEventData moved = doc.GetBlock(master, block)->Events().GetAt(tempo)->Data();
  moved.time = 960;
  EXPECT_EQ(doc.SetEvent(master, block, tempo, moved, true), nullptr);
  // The call returns true although the event stays, so the result does not tell a caller whether
  // it is gone. The count of 2 on the next line does.
  EXPECT_TRUE(doc.DeleteEvent(master, block, tempo, false));
  EXPECT_EQ(doc.GetBlock(master, block)->Events().GetCount(), 2u);
  // 100000 lies below the lowest tempo, so the inserted event is expected to hold 200000. The
  // caller's value is not what gets stored.
  EventBuilder fast = EventBuilder::Tempo(3840, 100000);
  const Position inserted = doc.InsertEvent(master, block, fast.Record(), true, 0);
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(GetTempoFromEvent(doc.GetBlock(master, block)->Events().GetAt(inserted)->Data()),
            200000u);
  doc.EndUndo(true);
  EXPECT_EQ(services.messages, std::vector<std::uint32_t>{kStrUnableToEditEvents});
}

TEST(UndoHistory, MeterChangeInsideAMeasureMovesToItsStart) {
  CVelmoDoc doc;
  const Position master = doc.GetFirstTrackPosition();
  const Position block = doc.FindBlockPosition(master, 0);
  // Measures are 3840 ticks long in the default song. A meter at 8000 goes back to 7680, while one
  // at 3000 goes forward to 3840 and not to the song's first tick.
  struct Case {
    std::int32_t at;
    std::int32_t expected;
  } cases[] = {{8000, 7680}, {3000, 3840}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    ASSERT_TRUE(doc.BeginUndo("Meter"));
    EventBuilder meter = EventBuilder::Meter(c.at, 3, 2);
    ASSERT_NE(doc.InsertEvent(master, block, meter.Record(), true, 0), nullptr);
    doc.EndUndo(true);
    CMeter used;
    doc.TickToMeasure(c.expected, &used);
    // The meter in force at the expected tick must also begin there; a numerator of 3 alone would
    // not show where the change stands.
    EXPECT_EQ(used.tick, c.expected);
    EXPECT_EQ(used.numerator, 3);
    // Brings back the default meter, so the second case is measured against the same 3840-tick
    // grid.
    ASSERT_TRUE(doc.Undo());
  }
}


namespace {

// Counts event allocations and refuses the one numbered g_failAt (1-based; 0 refuses none).
int g_allocations = 0;
int g_failAt = 0;
// Returning false refuses the allocation. The count goes on past g_failAt, so one allocation fails
// and later ones succeed.
bool CountedAllocation() { return ++g_allocations != g_failAt; }

} // namespace

TEST(UndoHistory, AnEventUndoThatRunsOutOfMemoryLeavesTheEventInPlace) {
  struct Case {
    const char* what;
    bool moveInTime;
    bool changeData;
  } cases[] = {
      {"moved in time only", true, false},
      {"moved in time and changed", true, true},
      {"changed in place", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fail each allocation the undo makes in turn, until one undo needs no more.
    bool undone = false;
    for (int failAt = 1; !undone; ++failAt) {
      // Each round starts from a new document, so a failed undo cannot affect the next. The limit
      // ends the test if the undo keeps failing.
      ASSERT_LT(failAt, 20) << "the undo never succeeded";
      FakeSongServices services;
      CVelmoDoc doc(&services);
      const Position track = doc.FindTrackPosition(1);
      ASSERT_TRUE(doc.BeginUndo("Setup"));
      SongBlockInfo info;
      info.start = 1920;
      info.end = 1920 + 3840;
      const Position block = doc.InsertBlock(track, info, true, 0);
      EventBuilder sysex = EventBuilder::Meta(100, {0x7F, 1, 2, 3, 4, 5});
      const Position event = doc.InsertEvent(track, block, sysex.Record(), true, 0);
      ASSERT_TRUE(event);
      // A second event in the block lets the count of 2 below reveal an event lost or doubled by a
      // failed undo.
      doc.InsertEvent(track, block, EventBuilder::Note(50, 60, 10).Record(), true, 0);
      doc.EndUndo(true);
      const std::vector<std::uint8_t> original = SongBytes(doc);

      ASSERT_TRUE(doc.BeginUndo("Edit"));
      SongEventData data = doc.GetBlock(track, block)->Events().GetAt(event)->Data();
      if (c.moveInTime) data.time = 900;
      EventBuilder changed = EventBuilder::Meta(data.time, {0x7F, 9, 9});
      // The record borrows the bytes of the builder, which is declared outside the if so that they
      // last until SetEvent. It was built with data.time, so a move in time is kept.
      if (c.changeData) data = changed.Record();
      ASSERT_TRUE(doc.SetEvent(track, block, event, data, true));
      doc.EndUndo(true);
      const std::vector<std::uint8_t> edited = SongBytes(doc);
      ASSERT_NE(edited, original);

      // The counter is reset and the hook set just before the undo, so allocation 1 is the undo's
      // first. The hook comes off before the song is stored for the checks.
      g_allocations = 0;
      g_failAt = failAt;
      SetEventAllocationHook(&CountedAllocation);
      undone = doc.Undo();
      SetEventAllocationHook(nullptr);
      if (undone) {
        EXPECT_EQ(FirstDifference(SongBytes(doc), original), -1);
      } else {
        // A failed undo has to leave the edited state byte for byte, keep both events and report
        // the failure once.
        EXPECT_EQ(FirstDifference(SongBytes(doc), edited), -1)
            << "allocation " << failAt << " failed and the event changed";
        EXPECT_EQ(doc.GetBlock(track, block)->Events().GetCount(), 2u);
        EXPECT_EQ(std::count(services.messages.begin(), services.messages.end(),
                             kStrFailedToUndo),
                  1);
      }
    }
  }
}

TEST(UndoHistory, AWaveBlockEndRecomputedByAMoveIsUndoneAndRedone) {
  FakeSongServices services;
  CVelmoDoc doc(&services);
  const Position track = doc.FindTrackPosition(1);
  SongTrackInfo audio;
  ASSERT_TRUE(doc.GetTrackInfo(track, audio));
  audio.kind = kTrackKindAudio;
  ASSERT_TRUE(doc.SetTrackInfo(track, audio, false));
  ASSERT_TRUE(doc.BeginUndo("Record"));
  SongBlockInfo info;
  info.start = 1920;
  // At the default tempo two seconds are 3840 ticks, four times the 960 given here, which lets a
  // recomputed end be told from one that merely moved along.
  info.end = 1920 + 960;  // shorter than its two seconds of audio
  const Position block = doc.InsertBlock(track, info, true, 0);
  SongWaveRecord wave{const_cast<OLECHAR*>(L"take.wav"), 0, 20000000};
  SongEventData w;
  w.type = MPWAVE;
  w.longSize = sizeof wave;
  w.longData = reinterpret_cast<std::uint8_t*>(&wave);
  ASSERT_TRUE(doc.InsertEvent(track, block, w, true, 0));
  doc.EndUndo(true);
  const std::vector<std::uint8_t> before = SongBytes(doc);

  ASSERT_TRUE(doc.BeginUndo("Move Block"));
  // A move gives the block a new position, so the lookup below goes through the returned one.
  const Position moved = doc.MoveBlock(track, block, track, 3840);
  ASSERT_TRUE(moved);
  doc.EndUndo(true);
  // If the end had only shifted with the block, undo would have no recomputed end to restore and
  // the test would show nothing.
  ASSERT_NE(doc.GetBlock(track, moved)->Info().end, 3840 + 960) << "the end follows the audio";
  const std::vector<std::uint8_t> after = SongBytes(doc);

  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(FirstDifference(SongBytes(doc), before), -1);
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(FirstDifference(SongBytes(doc), after), -1);
}

TEST(UndoHistory, ABlockGrownWhileRecordingIsUndoneOnlyInsideAStep) {
  for (bool inStep : {true, false}) {
    SCOPED_TRACE(inStep ? "inside a step" : "outside a step");
    FakeSongServices services;
    CVelmoDoc doc(&services);
    const Position track = doc.FindTrackPosition(1);
    ASSERT_TRUE(doc.BeginUndo("Block"));
    SongBlockInfo info;
    info.start = 3840;
    info.end = 3840 + 960;
    const Position block = doc.InsertBlock(track, info, true, 0);
    doc.EndUndo(true);

    if (inStep) {
      ASSERT_TRUE(doc.BeginUndo("Record"));
    }
    // This time counts from the start of the song, unlike that of InsertEvent: the block ends at
    // 4000 + 3000 = 7000, not at 3840 + 7000.
    EventBuilder note = EventBuilder::Note(4000, 60, 3000);
    ASSERT_TRUE(doc.AddEventGrowBlock(track, block, note.Record(), true));
    if (inStep) doc.EndUndo(true);
    EXPECT_EQ(doc.GetBlock(track, block)->Info().end, 4000 + 3000);

    std::string name;
    ASSERT_TRUE(doc.GetUndoName(name));
    // Outside a step the growth is recorded nowhere, so the newest step is still the one that made
    // the block.
    EXPECT_EQ(name, inStep ? "Record" : "Block");
    // Undoing in this case would remove the block itself, so the checks of its end apply to the
    // recorded growth alone.
    if (!inStep) continue;
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetBlock(track, block)->Info().end, 3840 + 960);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.GetBlock(track, block)->Info().end, 4000 + 3000);
  }
}

TEST(UndoHistory, AFarEventOnALateBlockEndsTheBlockAtTheLastTick) {
  FakeSongServices services;
  CVelmoDoc doc(&services);
  const Position track = doc.FindTrackPosition(1);
  constexpr std::int32_t kLastTick = std::numeric_limits<std::int32_t>::max();
  ASSERT_TRUE(doc.BeginUndo("Drop"));
  SongBlockInfo info;
  info.start = kLastTick - 200000;
  info.end = info.start + 960;
  const Position block = doc.InsertBlock(track, info, true, 0);
  // The block's start plus the note's end, 700000100, exceeds what 32 bits can hold. The end must
  // stop at the last tick and not wrap to a negative value.
  EventBuilder note = EventBuilder::Note(100, 60, 700000000);
  ASSERT_NE(doc.InsertEvent(track, block, note.Record(), true, 0), nullptr);
  doc.EndUndo(true);
  EXPECT_EQ(doc.GetBlock(track, block)->Info().end, kLastTick);
  // Inserting the block and growing it share one step, so a single undo removes the block too, and
  // looking up its old position gives null.
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.GetBlock(track, block), nullptr) << "the drop goes back whole";
}
