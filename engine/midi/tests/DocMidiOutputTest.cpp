// The document's live output: events on a track's own port and channel or, as echoes, on the
// current track's; the held notes a silence ends; the chase of the song's state at a position
// over blocks, links, mutes and system-exclusive messages.
#include "engine/midi/tests/DocMidiRig.h"

namespace {

using core::ShortMessage;
using hostmidi::testing::DocMidiRig;
using hostmidi::testing::Sent;
using hostmidi::testing::Short;
using hostmidi::testing::SysEx;

// The last argument of SendEventToPort chooses the route: false sends on the given track's own
// port and channel through the output filter, true sends an echo on the current track's through
// the thru filter. The two filters block different halves of a patch, so the messages that arrive
// show which one was applied.
TEST(DocMidiOutput, EventsGoToTheTrackPortOrAsEchoesToTheCurrentTrack) {
  DocMidiRig rig;
  song::MidiFilterSettings filters;
  filters.filters[0] = hostmidi::kFilterControllers;  // output: no controllers
  filters.filters[2] = hostmidi::kFilterProgram;      // thru: no programs
  ASSERT_TRUE(rig.doc.SetMidiFilters(filters));
  rig.doc.SetCurrentTrack(rig.track2);
  // Discards anything the change of current track sent, so that the list below holds only this
  // test's events.
  rig.TakeSent();

  auto patch = Short(0, MPPATCH, 1, 2, 19);
  auto note = Short(0, MPNOTE_ON, 60, 100);
  note.data.channel = 5;  // the track's channel wins
  EXPECT_EQ(rig.doc.SendEventToPort(rig.track1, patch.Record(), false), S_OK);
  EXPECT_EQ(rig.doc.SendEventToPort(rig.track1, note.Record(), false), S_OK);
  EXPECT_EQ(rig.doc.SendEventToPort(rig.track1, patch.Record(), true), S_OK);
  // A closed port is not an error: the call succeeds and the message is missing from the list
  // below.
  EXPECT_EQ(rig.doc.SendEventToPort(rig.track3, note.Record(), false), S_OK) << "closed port";
  ASSERT_TRUE(rig.doc.FlushMidiOutput());
  // Track 1 is on device 3, channel 2. Its patch loses the bank controllers to the output filter
  // and keeps program 0xC2. The echo goes to track 2, device 5, channel 9, where the bank
  // controllers pass and the program is blocked.
  EXPECT_EQ(rig.TakeSent(), (std::vector<Sent>{
                                {3, ShortMessage(0xC2, 19)},
                                {3, ShortMessage(0x92, 60, 100)},
                                {5, ShortMessage(0xB9, 0, 1)},
                                {5, ShortMessage(0xB9, 32, 2)},
                            }));
  // The held note is counted under the track's channel 2 and not under the event's own 5, so the
  // later silence can find it.
  EXPECT_EQ(rig.doc.MidiOutput().HeldCount(2, 60), 1u);

  rig.doc.SilenceTrack(rig.track3);
  EXPECT_EQ(rig.doc.MidiOutput().HeldCount(2, 60), 1u) << "a track without a port silences nothing";
  rig.doc.SilenceTrack(rig.track1);
  // The held note is ended by a note-on with velocity 0, and it reaches the core without a
  // separate flush.
  EXPECT_EQ(rig.TakeSent(), (std::vector<Sent>{{3, ShortMessage(0x92, 60, 0)}}));
  EXPECT_EQ(rig.doc.MidiOutput().HeldCount(2, 60), 0u);
}

TEST(DocMidiOutput, WithoutACoreNothingIsSent) {
  DocMidiRig rig;
  rig.doc.AttachCore(nullptr);
  auto note = Short(0, MPNOTE_ON, 60, 100);
  // A failed send must not count as a held note, or a later silence would end a note that never
  // sounded.
  EXPECT_EQ(rig.doc.SendEventToPort(rig.track1, note.Record(), false), E_FAIL);
  EXPECT_EQ(rig.doc.MidiOutput().HeldCount(2, 60), 0u);
  EXPECT_FALSE(rig.doc.ChaseEvents(3840, true, false, nullptr, false));
}

TEST(DocMidiOutput, StopAndWaitSilencesTheCurrentTrack) {
  DocMidiRig rig;
  rig.doc.SetCurrentTrack(rig.track1);
  auto note = Short(0, MPNOTE_ON, 64, 90);
  // The same key is echoed twice, and held notes are counted rather than flagged, so the silence
  // has to send two ends: sent[0] and sent[1] are the notes, sent[2] and sent[3] their ends.
  rig.doc.SendEventToPort(rig.track1, note.Record(), true);
  rig.doc.SendEventToPort(rig.track1, note.Record(), true);
  rig.doc.SetCurrentTrack(rig.track2);  // silences the previous current track's port
  const auto sent = rig.TakeSent();
  const Sent end{3, ShortMessage(0x92, 64, 0)};
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[2], end);
  EXPECT_EQ(sent[3], end);

  rig.doc.SendEventToPort(rig.track2, note.Record(), true);
  rig.doc.StopAndWait();
  EXPECT_EQ(rig.TakeSent().back(), (Sent{5, ShortMessage(0x99, 64, 0)}));
}

TEST(DocMidiOutput, ChaseSendsTheStateBeforeThePosition) {
  DocMidiRig rig;
  const std::vector<std::uint8_t> masterVolume = {0x7F, 0x7F, 0x04, 0x01, 0x00, 0x60, 0xF7};
  const std::vector<std::uint8_t> other = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
  // Event times count from the block's start. The volume change at 3000 lies beyond positions 35
  // and 60, so the first two cases expect the volume 100 from time 0.
  const song::Position source =
      rig.AddBlock(rig.track1, 0,
                   {Short(0, MPCNTRL_CHNG, 7, 100), Short(10, MPNOTE_ON, 60, 100),
                    Short(20, MPPATCH, 0, 0, 5), Short(30, MPCNTRL_CHNG, 10, 40),
                    SysEx(40, masterVolume), SysEx(50, other), Short(3000, MPCNTRL_CHNG, 7, 1)});
  rig.AddBlock(rig.track2, 100, {Short(0, MPPITCH_BEND, 0, 70)});
  // A link on track 1 at 3840 plays the source block's events from there.
  ASSERT_TRUE(rig.doc.BeginUndo("Link"));
  // The link carries no events of its own; linkTrack and linkBlock name the block whose events it
  // repeats from 3840.
  song::SongBlockInfo link;
  link.kind = song::kBlockKindLink;
  link.start = 3840;
  link.end = 3840 * 2;
  link.linkTrack = rig.track1;
  link.linkBlock = source;
  ASSERT_NE(rig.doc.InsertBlock(rig.track1, link, true, 0), nullptr);
  rig.doc.EndUndo(true);

  // In the third case the position is 3865. The source block gives its patch, controller 10 and
  // one 0xF0, since without sendSysEx only the master volume passes. Through the link the patch at
  // 20 falls on 3860 and is sent again, but controller 10 at 30 falls on 3870 and is not. Both
  // volume changes are left out by skipVolume.
  const struct {
    const char* what;
    std::int32_t position;
    bool sendSysEx, skipVolume;
    song::Position excluded;
    std::vector<Sent> expected;
  } cases[] = {
      {"before the second block's bend, master volume only", 35, false, false, nullptr,
       {{3, ShortMessage(0xB2, 7, 100)}, {3, ShortMessage(0xB2, 0, 0)},
        {3, ShortMessage(0xB2, 32, 0)}, {3, ShortMessage(0xC2, 5)},
        {3, ShortMessage(0xB2, 10, 40)}}},
      {"every system-exclusive message, track 1 only", 60, true, false, rig.track2,
       {{3, ShortMessage(0xB2, 7, 100)}, {3, ShortMessage(0xB2, 0, 0)},
        {3, ShortMessage(0xB2, 32, 0)}, {3, ShortMessage(0xC2, 5)},
        {3, ShortMessage(0xB2, 10, 40)}, {3, 0xF0}, {3, 0xF0}}},
      {"the link's events count from its own start; volume skipped", 3840 + 25, false, true,
       rig.track2,
       {{3, ShortMessage(0xB2, 0, 0)}, {3, ShortMessage(0xB2, 32, 0)},
        {3, ShortMessage(0xC2, 5)}, {3, ShortMessage(0xB2, 10, 40)}, {3, 0xF0},
        {3, ShortMessage(0xB2, 0, 0)}, {3, ShortMessage(0xB2, 32, 0)},
        {3, ShortMessage(0xC2, 5)}}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(rig.doc.ChaseEvents(c.position, c.sendSysEx, c.skipVolume, c.excluded, false))
        << c.what;
    auto sent = rig.TakeSent();
    if (!c.excluded) {
      // Track 2's bend at 100 lies beyond the position: nothing of track 2 goes.
      for (const Sent& s : sent) EXPECT_EQ(s.port, 3) << c.what;
    }
    EXPECT_EQ(sent, c.expected) << c.what;
  }

  // With track 1 muted, track 2's bend is what remains: its block starts at 100 and the event at 0
  // within it, hence time 100. Excluding track 2 as well empties the list, which ChaseCollect
  // reports by returning false.
  rig.Route(1, rig.portA, 2, 1);  // muted
  std::vector<song::ChaseEvent> list;
  EXPECT_TRUE(rig.doc.ChaseCollect(200, list, false, nullptr, true, true));
  ASSERT_EQ(list.size(), 1u) << "only track 2's bend";
  EXPECT_EQ(list[0].time, 100);
  EXPECT_EQ(list[0].port, 5);
  EXPECT_EQ(list[0].channel, 9u);
  EXPECT_FALSE(rig.doc.ChaseCollect(200, list, false, rig.track2, true, true)) << "nothing left";
}

TEST(DocMidiOutput, SystemExclusiveStateComesFromTrackOneOrSeventeen) {
  DocMidiRig rig;
  const song::Position track17 = rig.Route(17, rig.portB, 4);
  const std::vector<std::uint8_t> reset = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
  rig.AddBlock(rig.track1, 0, {SysEx(0, reset)});
  rig.AddBlock(rig.track2, 0, {SysEx(0, reset)});
  rig.AddBlock(track17, 0, {SysEx(0, reset)});
  // All three tracks hold the same message, so the port tells which one was taken: device 3 for
  // track 1, and device 5 for track 17 once the master is merged.
  const struct {
    bool mergedMaster;
    LONG expectedPort;
  } cases[] = {{false, 3}, {true, 5}};
  for (const auto& c : cases) {
    rig.doc.SetMergedMaster(c.mergedMaster);
    std::vector<song::ChaseEvent> list;
    ASSERT_TRUE(rig.doc.ChaseCollect(100, list, false, nullptr, false, true));
    ASSERT_EQ(list.size(), 1u) << "track 2's message is never chased";
    EXPECT_EQ(list[0].port, c.expectedPort);
    EXPECT_EQ(list[0].longData, reset);
  }
}

} // namespace
