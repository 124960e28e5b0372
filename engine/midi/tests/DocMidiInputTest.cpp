// The document's side of MIDI input: record-ready bitmaps applied on the interface thread,
// and the pause of the clock with its stopwatch.
#include "engine/midi/tests/DocMidiRig.h"
#include "engine/midi/DocumentInputHost.h"
#include "song/CStopwatch.h"

namespace {

using hostmidi::testing::DocMidiRig;

// Lists the indexes of the tracks whose record switch, extWords[1], is set. The loop starts at 1,
// so index 0 is never reported, and the result is in ascending order, which the comparisons with
// the expected lists rely on.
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
  // Each byte carries seven switches, lowest bit first, and track 1 sits at bit 5 of byte 0. The
  // track is therefore 7 * byte + bit - 4: 0x60 sets bits 5 and 6, tracks 1 and 2; 0x01 in byte 1
  // is track 3; 0x03 in byte 2 gives tracks 10 and 11.
  const struct {
    std::vector<std::uint8_t> bitmap;
    std::vector<std::int32_t> ready;
  } cases[] = {
      {{0x00, 0x01}, {3}},
      {{0x60}, {1, 2}},
      {{0x20, 0x7F, 0x03}, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {{}, {}},  // an empty bitmap clears every switch
  };
  // The cases share one rig, so each bitmap must replace the switches left by the one before:
  // track 3 from the first case has to be off again after the second.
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
  // Drops whatever the start of playing logged, so that the final comparison sees the calls made
  // by Pause alone.
  rig.core.log.clear();
  EXPECT_EQ(rig.doc.Pause(true), 1);
  EXPECT_GE(song::CStopwatch::LastMs("Pause"), 0);
  EXPECT_EQ(rig.doc.Pause(true), 1);  // already paused: the core is left alone
  EXPECT_EQ(rig.doc.Pause(false), 1);
  // Three successful calls leave two entries: the first pause sends the largest 32-bit value as
  // the tempo, the repeated one sends nothing, and the release sends 500000.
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
  // This thread plays the interface while the poller's thread echoes the input. The current track
  // changes at i = 0, 50, 100 and 150, to tracks 2, 1, 2 and 1. Both have open ports, so an echo
  // has somewhere to go whichever is current, and 200 sends plus 200 echoes give the lower bound
  // of 400.
  for (int i = 0; i < 200; ++i) {
    rig.core.AddInput(core::ShortMessage(0x90, 60, 100));
    rig.doc.SendEventToPort(rig.track2, note.Record(), false);
    rig.doc.FlushMidiOutput();
    if (i % 50 == 0) rig.doc.SetCurrentTrack(i % 100 ? rig.track1 : rig.track2);
  }
  // The thread is stopped before Poll is called here, so that only one thread polls at a time.
  poller.Stop();
  poller.Poll();  // whatever the thread had not reached yet
  rig.doc.FlushMidiOutput();
  // Every send and echo went out, and the silences of the track changes on top.
  EXPECT_GE(rig.core.calls.size(), 400u);
  EXPECT_TRUE(rig.core.input.empty());
}

TEST(DocMidiInput, SettingsChangeWhileTheInputThreadReadsThem) {
  DocMidiRig rig;
  rig.doc.SetCurrentTrack(rig.track1);
  hostmidi::DocumentInputHost host(rig.doc);
  hostmidi::MidiInputPoller poller(rig.core, rig.doc.MidiOutput(), host);
  ASSERT_TRUE(poller.Start());
  song::MidiFilterSettings filters;
  song::ThruSettings thru;
  song::RemoteControlSettings remote;
  song::SyncSettings sync;
  for (int i = 0; i < 200; ++i) {
    rig.core.AddInput(core::ShortMessage(0x90, 60, 100));
    filters.filters[2] = (i & 1) ? std::uint32_t{hostmidi::kFilterPitchBend} : 0u;
    thru.words[1] = static_cast<std::uint32_t>(i % 17);
    // The table's length runs from 0 to 39. The last round, i = 199, leaves 39 entries, and that
    // is the table whose count is compared with kCapacity at the end.
    remote.assignments.assign(static_cast<std::size_t>(i % 40), std::int16_t(i));
    sync.inputPort = static_cast<std::uint32_t>(i);
    ASSERT_TRUE(rig.doc.SetMidiFilters(filters));
    ASSERT_TRUE(rig.doc.SetThruSettings(thru));
    rig.doc.SetRemoteControlSettings(remote);
    ASSERT_TRUE(rig.doc.SetSyncSettings(sync));
  }
  // The last settings hold once the thread has seen them: notes are no longer echoed.
  filters.filters[2] = hostmidi::kFilterNotes;
  ASSERT_TRUE(rig.doc.SetMidiFilters(filters));
  // Input left over from the loop is polled and flushed first and the calls are then cleared, so
  // that note 62 alone decides whether the new filter holds.
  poller.Stop();
  poller.Poll();
  rig.doc.FlushMidiOutput();
  rig.core.calls.clear();
  rig.core.AddInput(core::ShortMessage(0x90, 62, 100));
  poller.Poll();
  EXPECT_TRUE(rig.core.calls.empty());
  EXPECT_EQ(rig.doc.ReadInputSettings()->remote.count, song::RemoteTable::kCapacity)
      << "a longer remote table is cut";
}

} // namespace

namespace {

// Writes the four kinds of call into one list, so that a test can check their order across kinds,
// such as a locate before its event.
struct TransportServices : song::ISongServices {
  std::vector<std::string> calls;
  void SignalTransportEvent(std::uint32_t e) override { calls.push_back("event " + std::to_string(e)); }
  void SetLocatePosition(std::int32_t t) override { calls.push_back("locate " + std::to_string(t)); }
  void SetResumePosition(std::int32_t t) override { calls.push_back("resume " + std::to_string(t)); }
  void SetCommandIndex(std::int32_t i) override { calls.push_back("command " + std::to_string(i)); }
};

TEST(DocMidiInput, RemoteControlReachesTheTransportThroughTheDocument) {
  // Declared before the rig, whose document is given a pointer to it, so that it is destroyed
  // after the document.
  TransportServices services;
  DocMidiRig rig(&services);
  // Gives the song an end beyond 3840, so that the fast forward's target differs from that of the
  // song position message.
  rig.AddBlock(rig.track1, 3840, {hostmidi::testing::Short(0, MPNOTE_ON, 60, 100)});
  const std::int32_t end = rig.doc.GetSongEndTick();
  ASSERT_GT(end, 3840);
  song::RemoteControlSettings remote;
  remote.inputPort = 0;  // no song input port: the table's port index matches none
  rig.doc.SetRemoteControlSettings(remote);
  hostmidi::DocumentInputHost host(rig.doc);
  hostmidi::MidiInputPoller poller(rig.core, rig.doc.MidiOutput(), host);
  services.calls.clear();
  rig.core.AddInput(0xF0, {0x7F, 0x7F, 0x06, 0x04, 0xF7});  // machine control: fast forward
  // A song position counts sixteenth notes, low seven bits first, so 16, 0 means 16 sixteenths. At
  // 240 ticks each that is the 3840 expected below.
  rig.core.AddInput(core::ShortMessage(0xF2, 16, 0));       // song position 16
  rig.core.AddInput(0xFB, {}, 0, 960);                       // continue
  poller.Poll();
  EXPECT_EQ(services.calls,
            (std::vector<std::string>{"locate " + std::to_string(end), "event 3", "locate 3840",
                                      "event 3", "event 4"}));
}

} // namespace
