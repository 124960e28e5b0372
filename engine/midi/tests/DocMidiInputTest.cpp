// The document's side of MIDI input: record-ready bitmaps applied on the interface thread,
// and the pause of the clock with its stopwatch.
#include "engine/midi/tests/DocMidiRig.h"
#include "engine/midi/DocumentInputHost.h"
#include "song/CStopwatch.h"

namespace {

using hostmidi::testing::DocMidiRig;

std::vector<std::int32_t> ReadyTracks(song::CVelmoDoc& doc) {
  std::vector<std::int32_t> ready;
  for (std::int32_t i = 1; i < static_cast<std::int32_t>(doc.GetTrackCount()); ++i) {
    song::SongTrackInfo info;
    doc.GetTrackInfo(doc.FindTrackPosition(i), info);
    if (info.extWords[1]) ready.push_back(i);
  }
  return ready;
}

TEST(DocMidiInput, RecordReadyBitmapsSetTheTracksRecordSwitches) {
  DocMidiRig rig;
  rig.doc.ApplyRecordReadyBitmaps();  // nothing queued: nothing happens
  EXPECT_TRUE(ReadyTracks(rig.doc).empty());
  const struct {
    std::vector<std::uint8_t> bitmap;
    std::vector<std::int32_t> ready;
  } cases[] = {
      {{0x00, 0x01}, {3}},
      {{0x60}, {1, 2}},
      {{0x20, 0x7F, 0x03}, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {{}, {}},  // an empty bitmap clears every switch
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(rig.doc.QueueRecordReady(c.bitmap));
    rig.doc.ApplyRecordReadyBitmaps();
    EXPECT_EQ(ReadyTracks(rig.doc), c.ready);
  }
}

TEST(DocMidiInput, PauseHoldsTheClockAndTimesItself) {
  DocMidiRig rig;
  EXPECT_EQ(rig.doc.Pause(true), 0) << "only while playing";
  rig.doc.SetTransportBits(song::kPlaying);
  rig.core.log.clear();
  EXPECT_EQ(rig.doc.Pause(true), 1);
  EXPECT_GE(song::CStopwatch::LastMs("Pause"), 0);
  EXPECT_EQ(rig.doc.Pause(true), 1);  // already paused: the core is left alone
  EXPECT_EQ(rig.doc.Pause(false), 1);
  EXPECT_EQ(rig.core.log, (std::vector<std::string>{"SetTempo 4294967295", "SetTempo 500000"}));
}

} // namespace

namespace {

TEST(DocMidiInput, InputThreadRunsBesideInterfaceSendsAndTrackChanges) {
  DocMidiRig rig;
  rig.doc.SetCurrentTrack(rig.track1);
  hostmidi::DocumentInputHost host(rig.doc);
  hostmidi::MidiInputPoller poller(rig.core, rig.doc.MidiOutput(), host);
  ASSERT_TRUE(poller.Start());
  auto note = hostmidi::testing::Short(0, MPNOTE_ON, 64, 90);
  for (int i = 0; i < 200; ++i) {
    rig.core.AddInput(core::ShortMessage(0x90, 60, 100));
    rig.doc.SendEventToPort(rig.track2, note.Record(), false);
    rig.doc.FlushMidiOutput();
    if (i % 50 == 0) rig.doc.SetCurrentTrack(i % 100 ? rig.track1 : rig.track2);
  }
  poller.Stop();
  poller.Poll();  // whatever the thread had not reached yet
  rig.doc.FlushMidiOutput();
  // Every send and echo went out, and the silences of the track changes on top.
  EXPECT_GE(rig.core.calls.size(), 400u);
  EXPECT_TRUE(rig.core.input.empty());
}

} // namespace
