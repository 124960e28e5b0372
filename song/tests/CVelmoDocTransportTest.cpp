// The document's player settings against a fake core and fake neighbours: refusals while the
// transport runs, transposition folding, reported state bits, filters, locate under each sync
// source, transport state changes and attaching a core.
#include "song/CVelmoDoc.h"
#include "song/tests/FakeCoreMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using song::CVelmoDoc;
using song::testing::FakeCoreMain;

// Records service calls as text in the order they arrive, so that a test can compare a whole
// sequence at once. Results are fixed, apart from the application settings and the success of
// CreateRecorder, which a test can set.
struct FakeServices : song::ISongServices {
  std::vector<std::string> calls;
  const song::PlayerSettings* app = nullptr;
  bool recorderWorks = true;

  void Note(std::string s) { calls.push_back(std::move(s)); }
  int ShowMessage(std::uint32_t id, std::uint32_t) override {
    Note("message " + std::to_string(id));
    return song::kIdOk;
  }
  bool PostNotify(std::uint32_t message, std::uintptr_t w, std::intptr_t l) override {
    Note("post " + std::to_string(message) + " " + std::to_string(w) + " " + std::to_string(l));
    return true;
  }
  const song::PlayerSettings* AppPlayerSettings() override { return app; }
  void StartTransportThreads() override { Note("start threads"); }
  void StopTransportThreads() override { Note("stop threads"); }
  void SignalTransportEvent(std::uint32_t e) override { Note("event " + std::to_string(e)); }
  void SetLocatePosition(std::int32_t t) override { Note("locate position " + std::to_string(t)); }
  void SetResumePosition(std::int32_t t) override { Note("resume position " + std::to_string(t)); }
  int LocateTo(std::int32_t t, std::uint32_t f) override {
    Note("locate to " + std::to_string(t) + " " + std::to_string(f));
    return 1;
  }
  bool CreateRecorder(std::uint32_t mode, std::uint32_t type) override {
    Note("create recorder " + std::to_string(mode) + " " + std::to_string(type));
    return recorderWorks;
  }
  void DeleteRecorder() override { Note("delete recorder"); }
  void RecorderInput(const tagMPEVENT& e) override {
    // The first data byte is added for MPSYS_EX1 only, so pData is not read for events that may
    // have none.
    Note("input " + std::to_string(e.eStatus) + " " + std::to_string(e.rtTime) +
         (e.eStatus == MPSYS_EX1 ? " " + std::to_string(e.pData[0]) : ""));
  }
  void RecorderAsyncInput(const tagMPEVENT& e) override {
    Note("async " + std::to_string(e.eStatus) + " " + std::to_string(e.rtTime));
  }
};

// A document with its fakes. The fakes are declared before doc and so are destroyed after it,
// which keeps the pointers it was given valid for its whole life.
struct Rig {
  FakeServices services;
  FakeCoreMain core;
  CVelmoDoc doc{&services};

  // Attaching makes calls of its own; both logs are emptied afterwards so that a test sees only
  // what it causes itself.
  void Attach() {
    doc.AttachCore(&core);
    services.calls.clear();
    core.log.clear();
  }
  ~Rig() {
    // Tests may end with playing or recording still set, so the bits are cleared before the core
    // is detached.
    doc.SetTransportBits(0);
    doc.AttachCore(nullptr);
  }
};

TEST(DocTransport, TranspositionFoldsByOctavesAndNeedsTheCore) {
  // Values from -36 to 36 stay as they are; outside that range whole octaves are taken off until
  // the value fits. So 40 becomes 40 - 12 = 28, and 100 becomes 100 - 6 * 12 = 28. Negative values
  // mirror this.
  const struct {
    std::int32_t in, stored;
  } cases[] = {{40, 28}, {-40, -28}, {36, 36}, {-36, -36}, {0, 0}, {100, 28}, {-100, -28}};
  for (const auto& c : cases) {
    Rig rig;
    rig.Attach();
    EXPECT_TRUE(rig.doc.SetTranspose(c.in)) << c.in;
    EXPECT_EQ(rig.doc.Player().transpose, c.stored) << c.in;
    EXPECT_EQ(rig.doc.MasterTranspose(), c.stored) << c.in;
    EXPECT_EQ(rig.core.log.back(), "SetMasterTranspose " + std::to_string(c.stored));
  }
  Rig refused;
  refused.Attach();
  // When the core refuses the call, the stored transposition must keep its old value, here 0.
  refused.core.refused = {"SetMasterTranspose"};
  EXPECT_FALSE(refused.doc.SetTranspose(5));
  EXPECT_EQ(refused.doc.Player().transpose, 0);
  CVelmoDoc coreless;
  EXPECT_FALSE(coreless.SetTranspose(5));
}

TEST(DocTransport, ReportedStateBitsAndFilters) {
  Rig rig;
  rig.Attach();
  // 0x13 has bits 0, 1 and 4 set. Bit 4 follows the document's loop switch and not the value
  // passed in, so 0x03 is left.
  EXPECT_EQ(rig.doc.GetTransportStateBits(0x13), 0x03u) << "loop off clears bit 4";
  rig.doc.SetLoop(1, 0, 1920);
  rig.doc.SetClickMode(1);
  // With the loop and the click both on, bits 4 and 5 are added: 3 + 0x10 + 0x20 = 0x33.
  EXPECT_EQ(rig.doc.GetTransportStateBits(3), 0x33u);

  // The upper half of the status byte picks the filter bit: 0x80 and 0x90 share bit 0, 0xA0 uses
  // bit 2, and so on up to bit 7 for 0xF0 and 0xF7. The channel does not matter, and 0x93 passes
  // when every bit but its own is set. 0xFF and 0x7F pass with all bits set, and 0x1B0 is treated
  // like 0xB0, so bits above the byte are ignored.
  const struct {
    std::uint32_t status, bits;
    bool filtered;
  } cases[] = {{0xFF, 0xFF, false}, {0x93, 0x01, true}, {0x83, 0x01, true}, {0x93, 0xFE, false},
               {0xF0, 0x80, true},  {0xF7, 0x80, true}, {0xA0, 0x04, true}, {0xB5, 0x08, true},
               {0xC0, 0x10, true},  {0xD0, 0x20, true}, {0xEF, 0x40, true}, {0x7F, 0xFF, false},
               {0x1B0, 0x08, true}};
  for (const auto& c : cases)
    EXPECT_EQ(CVelmoDoc::IsEventFiltered(c.status, c.bits) != 0, c.filtered) << std::hex << c.status;
}

TEST(DocTransport, SettersRefuseWhileTheTransportRuns) {
  Rig rig;
  rig.Attach();
  rig.doc.SetTransportBits(song::kPlaying);
  EXPECT_FALSE(rig.doc.SetPlayMode(1));
  EXPECT_FALSE(rig.doc.SetThruSettings({}));
  EXPECT_FALSE(rig.doc.SetMidiFilters({}));
  EXPECT_FALSE(rig.doc.SetSysExSettings({}));
  EXPECT_FALSE(rig.doc.SetClickSettings({}));
  // This replaces the playing bit instead of adding to it, which is why the play mode can be
  // changed again.
  rig.doc.SetTransportBits(song::kRecording);
  EXPECT_TRUE(rig.doc.SetPlayMode(2)) << "recording alone does not refuse the play mode";
  EXPECT_FALSE(rig.doc.SetRecordSettings({}));
  std::size_t messages = 0;
  for (const auto& c : rig.services.calls) messages += c == "message 3033";
  // Five refusals while playing and one while recording, each with its own message.
  EXPECT_EQ(messages, 6u);
  // The refused SetPlayMode(1) left no trace; 2 comes from the call that was accepted.
  EXPECT_EQ(rig.doc.Player().sync.syncSource, 2u);

  // Stopped without a core: fails without a message.
  FakeServices quiet;
  CVelmoDoc coreless(&quiet);
  EXPECT_FALSE(coreless.SetPlayMode(1));
  EXPECT_TRUE(quiet.calls.empty());

  // A core that refuses the sync settings keeps the old ones.
  rig.doc.SetTransportBits(0);
  // Here the transport is stopped, so the refusal comes from the core alone, and the source set
  // earlier must survive it.
  rig.core.refused = {"SetSyncSettings"};
  EXPECT_FALSE(rig.doc.SetPlayMode(1));
  EXPECT_EQ(rig.doc.Player().sync.syncSource, 2u);
}

TEST(DocTransport, ValueChecks) {
  Rig rig;
  EXPECT_FALSE(rig.doc.SetSampleRate(0));
  EXPECT_EQ(rig.doc.Player().sampleRate, 44100u);
  // A zero in either of the first two values is refused, and the sizes read below are still the
  // ones from before, 32 and 64.
  EXPECT_FALSE(rig.doc.SetAudioBufferSettings({0, 2, 0}));
  EXPECT_FALSE(rig.doc.SetAudioBufferSettings({16384, 0, 0}));
  std::uint32_t count = 0, total = 0;
  rig.doc.GetAudioBufferSizes(count, total);
  EXPECT_EQ(count, 32u);
  EXPECT_EQ(total, 64u);
  // The count is 16384 / 512 = 32, but the total stays at twice the count although the second
  // value is 1. In the next case 32768 / 512 = 64, and the total is 64 * 3 = 192.
  EXPECT_TRUE(rig.doc.SetAudioBufferSettings({16384, 1, 0}));
  rig.doc.GetAudioBufferSizes(count, total);
  EXPECT_EQ(count, 32u);
  EXPECT_EQ(total, 64u);
  EXPECT_TRUE(rig.doc.SetAudioBufferSettings({32768, 3, 0}));
  rig.doc.GetAudioBufferSizes(count, total);
  EXPECT_EQ(count, 64u);
  EXPECT_EQ(total, 192u);
}

TEST(DocTransport, WithoutAnEngineOnlyAQuietAudioModeIsTaken) {
  Rig rig;
  ASSERT_EQ(rig.doc.AudioEngine(), nullptr);
  ASSERT_TRUE(rig.doc.SetAudioMode(song::kAudioOn));  // the mode it has: nothing to do
  // The steps run on one document, so each starts from the mode the last one left. Audio on by
  // itself is refused without an engine and changes nothing, even when the mode already holds both
  // bits; on together with suspended is accepted.
  const struct {
    std::uint32_t bits;
    bool taken;
    std::uint32_t mode;  ///< the song's mode afterwards
  } steps[] = {
      {0, true, 0},
      {song::kAudioOn, false, 0},
      {song::kAudioOn | song::kAudioSuspended, true, song::kAudioOn | song::kAudioSuspended},
      {song::kAudioOn, false, song::kAudioOn | song::kAudioSuspended},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.bits);
    EXPECT_EQ(rig.doc.SetAudioMode(step.bits), step.taken);
    EXPECT_EQ(rig.doc.Player().audioMode, step.mode);
  }
}

TEST(DocTransport, LocateBySyncSource) {
  // A stopped transport is located directly. A running one gets event 1, the new position and then
  // event 3, with additions that depend on the sync source: source 0 adds event 4, source 2 a
  // resume position and event 8, source 1 nothing. If it is also recording, the 1254 notification
  // goes out first.
  const struct {
    std::uint32_t source, bits;
    std::vector<std::string> expected;
  } cases[] = {
      {0, 0, {"locate to 960 1"}},
      {0, song::kPlaying, {"event 1", "locate position 960", "event 3", "event 4"}},
      {1, song::kPlaying, {"event 1", "locate position 960", "event 3"}},
      {2, song::kPlaying,
       {"event 1", "locate position 960", "event 3", "resume position 960", "event 8"}},
      {0, song::kPlaying | song::kRecording,
       {"post 1254 7 1", "event 1", "locate position 960", "event 3", "event 4"}},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.Attach();
    // The play mode has to be set before the playing bit, because SetPlayMode refuses while the
    // transport plays.
    ASSERT_TRUE(rig.doc.SetPlayMode(c.source));
    rig.services.calls.clear();
    rig.doc.SetTransportBits(c.bits);
    EXPECT_NE(rig.doc.Locate(960), 0);
    EXPECT_EQ(rig.services.calls, c.expected) << c.source << " " << c.bits;
  }
  CVelmoDoc coreless;
  EXPECT_EQ(coreless.Locate(960), 0);
}

TEST(DocTransport, TransportStateStartsAndStops) {
  Rig rig;
  rig.Attach();
  // The start takes its position from the core, so this 480 must turn up in both the locate and
  // the resume position.
  rig.core.position.ticks = 480;
  ASSERT_TRUE(rig.doc.SetPlayMode(2));
  rig.services.calls.clear();
  EXPECT_TRUE(rig.doc.SetTransportState(song::kPlaying | song::kRecording));
  // The recorder is made before the transport is signalled. The last number of a "post 1254 7"
  // entry is 2 while recording, 1 while only playing and 0 when neither is on.
  EXPECT_EQ(rig.services.calls,
            (std::vector<std::string>{"create recorder 0 0", "post 1254 7 2",
                                      "locate position 480", "resume position 480", "event 3",
                                      "event 8"}));
  EXPECT_EQ(rig.doc.TransportBits(), song::kRecording) << "the transport thread sets playing";

  rig.services.calls.clear();
  // The test sets the playing bit itself, in place of the transport thread that would have done
  // so.
  rig.doc.SetTransportBits(song::kPlaying | song::kRecording);
  EXPECT_TRUE(rig.doc.SetTransportState(0));
  EXPECT_EQ(rig.services.calls,
            (std::vector<std::string>{"delete recorder", "post 1254 7 1", "event 1"}));
  EXPECT_EQ(rig.doc.TransportBits(), song::kPlaying) << "the transport thread clears playing";

  rig.doc.SetTransportBits(0);
  rig.services.calls.clear();
  // With no recorder to be had the request fails as a whole, and no transport event is signalled.
  rig.services.recorderWorks = false;
  EXPECT_FALSE(rig.doc.SetTransportState(song::kRecording));
  EXPECT_EQ(rig.doc.TransportBits(), 0u);
  EXPECT_EQ(rig.services.calls, (std::vector<std::string>{"create recorder 0 0", "post 1254 7 0"}))
      << "the bars learn that the song does not record";

  // Refused while playing: the bars keep showing a song that plays.
  rig.doc.SetTransportBits(song::kPlaying);
  rig.services.calls.clear();
  // The recorder still cannot be created, so a song that already plays is reported with 1 here,
  // not with 0 as above.
  EXPECT_FALSE(rig.doc.SetTransportState(song::kPlaying | song::kRecording));
  EXPECT_EQ(rig.services.calls, (std::vector<std::string>{"create recorder 0 0", "post 1254 7 1"}));
}

TEST(DocRecording, PunchRangeAndAudioErrorMessages) {
  Rig rig;
  rig.Attach();
  song::RecordSettings punch;
  punch.type = 2;
  // Equal punch points give an empty range. StartRecorder must show its message and give up before
  // it asks for a recorder, so no "create recorder" entry appears.
  punch.punchIn = punch.punchOut = 960;
  ASSERT_TRUE(rig.doc.SetRecordSettings(punch));
  rig.services.calls.clear();
  EXPECT_FALSE(rig.doc.StartRecorder());
  EXPECT_EQ(rig.services.calls, (std::vector<std::string>{"message 4019"}));
  EXPECT_FALSE(rig.doc.HasRecorder());

  // Codes are compared as whole values, not bit by bit: 2 shows a message, but 3, which contains
  // that bit, is let through like 0. A result of 0 goes with exactly one message.
  const struct {
    std::uint32_t code;
    int result;
    const char* shown;
  } cases[] = {{0, 1, nullptr},       {2, 0, "message 61476"}, {64, 0, "message 4020"},
               {4096, 0, "message 4017"}, {0x80000000u, 0, "message 3038"}, {3, 1, nullptr}};
  for (const auto& c : cases) {
    rig.services.calls.clear();
    EXPECT_EQ(rig.doc.ReportAudioError(c.code), c.result) << c.code;
    EXPECT_EQ(rig.services.calls.size(), c.shown ? 1u : 0u) << c.code;
    if (c.shown) {
      EXPECT_EQ(rig.services.calls[0], c.shown);
    }
  }
}

TEST(DocRecording, QueuesCarryEventsToTheRecorder) {
  Rig rig;
  tagMPEVENT note{};
  note.eStatus = MPNOTE_ON;
  note.rtTime = 480;
  // The record queue takes events without a core or a recorder; the asynchronous queue needs at
  // least the core.
  EXPECT_EQ(rig.doc.QueueRecordEvent(note), 1);
  EXPECT_FALSE(rig.doc.QueueAsyncEvent(note)) << "no core";
  rig.Attach();
  EXPECT_TRUE(rig.doc.QueueAsyncEvent(note)) << "no recorder: accepted, not kept";
  EXPECT_EQ(rig.doc.RecordQueueCount(), 0u) << "events without a recorder are dropped";

  ASSERT_TRUE(rig.doc.StartRecorder());
  rig.services.calls.clear();
  BYTE bytes[] = {0x43, 0x10, 0xF7};
  tagMPEVENT sysEx{};
  sysEx.eStatus = MPSYS_EX1;
  sysEx.dwSize = sizeof bytes;
  sysEx.pData = bytes;
  rig.doc.QueueRecordEvent(sysEx);
  bytes[0] = 0;  // the queue keeps its own copy
  tagMPEVENT continuation{};
  // A continuation of a system exclusive message is refused by the asynchronous queue even with a
  // recorder running.
  continuation.eStatus = MPSYS_EX2;
  EXPECT_FALSE(rig.doc.QueueAsyncEvent(continuation));
  // An asynchronous event is stamped with the core's position when it is queued, so the note
  // arrives with 960 and not with its own rtTime of 480.
  rig.core.position.ticks = 960;
  EXPECT_TRUE(rig.doc.QueueAsyncEvent(note));
  rig.doc.DrainRecordInput();
  rig.doc.DrainAsyncEvent();
  rig.doc.DrainAsyncEvent();  // empty: nothing
  // The posts come from queuing, with 0 for the record queue and 1 for the asynchronous one; the
  // other two entries come from draining. The final 67 is 0x43, the first data byte as it was
  // before the test overwrote it.
  EXPECT_EQ(rig.services.calls,
            (std::vector<std::string>{"post 1255 0 0", "post 1255 1 0", "input 65536 0 67",
                                      "async 64 960"}));
  // This event is queued while the recorder still exists and is drained after it has gone, so it
  // must leave the queue without being delivered.
  rig.doc.QueueRecordEvent(sysEx);
  rig.doc.StopRecorder();
  rig.services.calls.clear();
  rig.doc.DrainRecordInput();
  EXPECT_TRUE(rig.services.calls.empty()) << "drained after the recorder ended: dropped";
  EXPECT_EQ(rig.doc.RecordQueueCount(), 0u);
}

TEST(DocTransport, PauseHoldsTheTempo) {
  Rig rig;
  rig.Attach();
  EXPECT_EQ(rig.doc.Pause(true), 0) << "only while playing";
  rig.doc.SetTransportBits(song::kPlaying);
  rig.core.tempo = 600000;
  EXPECT_EQ(rig.doc.Pause(true), 1);
  // A second pause succeeds but must not read the tempo again, or the pause value would replace
  // the saved 600000.
  EXPECT_EQ(rig.doc.Pause(true), 1);
  EXPECT_EQ(rig.doc.Pause(false), 1);
  // Pausing sets the largest 32-bit value as tempo and releasing puts the saved one back. Two
  // entries for three accepted calls show that the repeated pause reached the core with nothing.
  EXPECT_EQ(rig.core.log, (std::vector<std::string>{"SetTempo 4294967295", "SetTempo 600000"}));
}

TEST(DocTransport, AttachCoreCallsInOrder) {
  // Declared before the rig, so the settings outlive the document that is given a pointer to them.
  song::PlayerSettings app;
  // The top three bits hold the frame-rate code, 0x60000000 >> 29 = 3, and the rest holds the
  // time. Only the code is taken over from the application, as checked below.
  app.sync.timeCodeOffset = 0x60000000u | 0x1234;  // frame-rate code 3 and a time
  app.sync.syncSource = 2;
  app.click.clickMode = 1;
  app.loop.on = 1;
  Rig rig;
  rig.services.app = &app;
  // Rig::Attach is not used here because it would empty the logs that this test compares.
  rig.doc.AttachCore(&rig.core);
  EXPECT_EQ(rig.core.log,
            (std::vector<std::string>{"SetSyncSettings 2", "SetAudioClockSync 0", "StartClock 4 1",
                                      "SetTrackState 0 2", "SetMasterTranspose 0"}));
  // Core and service calls are kept in separate lists, so each order is checked by itself but not
  // how the two interleave.
  EXPECT_EQ(rig.services.calls,
            (std::vector<std::string>{"start threads", "post 1254 4 0", "post 1254 2 0",
                                      "post 1254 3 0", "post 1254 7 0", "post 1254 1 0",
                                      "post 1254 7 0", "post 1254 5 0", "locate to 0 1",
                                      "post 1254 0 0"}));
  EXPECT_EQ(rig.doc.Player().sync.timeCodeOffset, 0x60000000u) << "the song keeps its own time";
  EXPECT_EQ(rig.doc.Player().click.clickMode, 0u) << "the song keeps its click mode";
  EXPECT_EQ(rig.doc.Player().loop.on, 0) << "the loop is the song's";

  rig.services.calls.clear();
  rig.core.log.clear();
  // The rig's destructor detaches again later, so this call also has to work on a document that no
  // longer has a core.
  rig.doc.AttachCore(nullptr);
  EXPECT_EQ(rig.core.log, (std::vector<std::string>{"StopClock", "SetSyncSettings 2"}));
  EXPECT_EQ(rig.services.calls, (std::vector<std::string>{"stop threads"}));
  EXPECT_EQ(rig.doc.Core(), nullptr);
}

} // namespace
