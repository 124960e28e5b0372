// The record streams the transport hands a recording device core: start, stop and locate in
// event order, loop wraps and restarts, the song end, the count-in, solo, a refusing core,
// system-exclusive chunks, the tempo the user set, track delays and the remote-control
// commands.
#include "engine/transport/tests/TransportRig.h"
#include "platform/sys/MultimediaTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

namespace {

using song::test::EventBuilder;
using transport::testing::RecordingCore;
using transport::testing::TransportRig;
namespace tp = transport;

// Half a second in 100-ns units. At 120 bpm this lasts one quarter of 960 ticks, so a clock step
// of this size goes with a position step of 960.
constexpr std::int64_t kTransportStreamHalfSecond = 5000000;

/// The records as "status@time" (controls) or "status:data1@time" (channel messages).
std::vector<std::string> Stream(RecordingCore& core) {
  // The core's lock is held for the whole walk, so the record list cannot grow underneath it. The
  // strings returned are copies, and the checks on them need no lock.
  std::lock_guard<std::recursive_mutex> hold(core.lock);
  std::vector<std::string> out;
  for (const RecordingCore::Record& r : core.records) {
    std::string s = std::to_string(r.Status());
    // Status bytes 0x80 to 0xEF are channel messages and carry their first data byte. A note-on
    // for key 60 on channel 1 at tick 4000 reads "144:60@4000", while a control record of status
    // 33 at tick 3840 reads "33@3840".
    if (r.Status() >= 0x80 && r.Status() < 0xF0) s += ":" + std::to_string(core::Data1Of(r.event.message));
    out.push_back(s + "@" + std::to_string(r.event.time));
  }
  return out;
}

bool Has(const std::vector<std::string>& stream, const std::string& item) {
  return std::find(stream.begin(), stream.end(), item) != stream.end();
}

// A missing item yields stream.size(), so ASSERT_LT(index, size) is the test for "found". Searches
// can be chained: if the first finds nothing, its result as `from` leaves an empty range and the
// next one yields size again.
std::size_t IndexOf(const std::vector<std::string>& stream, const std::string& item,
                    std::size_t from = 0) {
  const auto it = std::find(stream.begin() + static_cast<std::ptrdiff_t>(from), stream.end(), item);
  return static_cast<std::size_t>(it - stream.begin());
}

/// Plays from `from` and runs `ticks` ticks, the core's clock half a second further each.
void PlayAndTick(TransportRig& rig, std::int32_t from, int ticks) {
  // The locate comes before the play so that the stream starts at `from`. The positions are plain
  // sums and do not follow a loop or jump: from 3840 with 6 ticks, the last tick has clock
  // 25000000 and position 8640.
  rig.transport.LocateTo(from);
  rig.Run(tp::kEventPlay);
  for (int i = 0; i < ticks; ++i) rig.Tick(i * kTransportStreamHalfSecond, from + i * 960);
}

TEST(TransportStream, StopLocateAndPlaySetTogetherRunInThatOrder) {
  TransportRig rig;
  rig.Run(tp::kEventPlay);
  ASSERT_TRUE(rig.doc.TransportBits() & song::kPlaying);
  // Drops what the first play logged, so the comparison below sees just the three events set
  // together.
  rig.core.log.clear();
  {
    // The thread is held in a command while the three events are set, highest first.
    std::unique_lock<std::recursive_mutex> section(rig.doc.CoreSection());
    rig.transport.SetPendingUiCommand(10);
    rig.transport.SignalTransport(tp::kEventUiCommand);
    // Gives the transport thread time to take the UI command and block on the core section. The
    // events that follow are then all pending when it gets free, and their order of execution
    // cannot come from the order of signalling.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    rig.transport.SetLocateTarget(1920);
    rig.transport.SignalTransport(tp::kEventPlay);
    rig.transport.SignalTransport(tp::kEventLocate);
    rig.transport.SignalTransport(tp::kEventStop);
  }
  rig.Settle();
  // The core logs a stop as "command 0" and a start as "command 1". The events were signalled as
  // play, locate, stop, so this order shows that the thread picks them by rank.
  std::vector<std::string> expected = {"command 0", "position 1920", "command 1"};
  EXPECT_EQ(rig.core.log, expected);
  EXPECT_TRUE(rig.doc.TransportBits() & song::kPlaying);
}

TEST(TransportStream, WithAudioOnButNoEngineThePlayStartsTheCoresClock) {
  TransportRig rig{TransportRig::Setup{.songAudio = true}};
  song::PlayerSettings app;
  app.audioMode = song::kAudioOn;
  rig.shell.appPlayer = &app;
  // The document takes its audio mode from the application settings here, so `audioMode` has to be
  // set and `appPlayer` pointed at them first.
  rig.doc.LoadSettingsFromApp();
  ASSERT_EQ(rig.doc.Player().audioMode & song::kAudioOn, song::kAudioOn);
  // The case depends on this state: the mode asks for audio, yet there is no engine that could
  // start the core's clock.
  ASSERT_EQ(rig.doc.AudioEngine(), nullptr) << "the song's engine is missing";
  rig.Run(tp::kEventPlay);
  EXPECT_TRUE(rig.doc.TransportBits() & song::kPlaying);
  EXPECT_NE(std::find(rig.core.log.begin(), rig.core.log.end(), "command 1"), rig.core.log.end())
      << "no engine runs blocks that would start it";
}

TEST(TransportStream, StopAndWaitEndsWhenAPlayIsQueuedBehindTheStop) {
  TransportRig rig;
  rig.Run(tp::kEventPlay);
  ASSERT_TRUE(rig.doc.TransportBits() & song::kPlaying);
  // Declared outside the block because the future is waited on after the section is released. A
  // future from std::async also blocks in its destructor until the task ends, so the test has to
  // get the wait finished on each path.
  std::future<void> stopped;
  {
    // The thread is held in a command while a locate queues stop, locate and play and the
    // stop-and-wait begins.
    std::unique_lock<std::recursive_mutex> section(rig.doc.CoreSection());
    rig.transport.SetPendingUiCommand(10);
    rig.transport.SignalTransport(tp::kEventUiCommand);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(rig.doc.Locate(1920), 1);
    // The wait runs on a second thread because it cannot end while this one holds the core
    // section. The sleep after it lets the wait begin before the section is released.
    stopped = std::async(std::launch::async, [&] { rig.doc.StopAndWait(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The verdict is taken before the loop below, which signals further stops and would itself bring
  // the wait to an end.
  const bool ended = stopped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  while (stopped.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
    rig.transport.SignalTransport(tp::kEventStop);  // lets a failing wait end
  EXPECT_TRUE(ended) << "the wait outlasted the queued play";
  rig.Settle();
  // The stop-and-wait has the last word: although the locate had queued a play, the song stands
  // still once everything has settled.
  EXPECT_FALSE(rig.doc.TransportBits() & song::kPlaying);
}

// Each case gets its own rig. `setup` prepares and plays the song, then `check` receives the
// stream as it stood when the setup returned. Both are plain function pointers, so the lambdas
// cannot capture and must take what they need from the rig.
TEST(TransportStream, Scenarios) {
  struct Case {
    const char* what;
    void (*setup)(TransportRig&);
    void (*check)(TransportRig&, const std::vector<std::string>&);
  } cases[] = {
      {"a loop from 3840 to 7680 wraps inside the stream with an anchor",
       [](TransportRig& rig) {
         rig.Add(1, EventBuilder::Note(4000, 60, 100));
         rig.doc.SetLoop(1, 3840, 7680);
         // The sixth tick is at position 8640, past the loop end of 7680, so the stream has to
         // hold more than one pass.
         PlayAndTick(rig, 3840, 6);
       },
       [](TransportRig& rig, const std::vector<std::string>& s) {
         const std::size_t first = IndexOf(s, "144:60@4000");
         // The search starts at the first note, so an anchor written when play began at 3840 does
         // not count as the wrap.
         const std::size_t wrap = IndexOf(s, "33@3840", first);
         ASSERT_LT(first, s.size());
         ASSERT_LT(wrap, s.size()) << "no anchor at the loop start after the first pass";
         EXPECT_LT(IndexOf(s, "144:60@4000", wrap), s.size()) << "the note plays again";
         // Wrapping inside the stream means that the core's clock runs on; a "command 0" would
         // show a stop and restart instead.
         EXPECT_EQ(std::count(rig.core.log.begin(), rig.core.log.end(), "command 0"), 0);
         EXPECT_EQ(rig.transport.RestartTick(), 0);
       }},
      {"a loop from 0 restarts the song through stop, locate and play",
       [](TransportRig& rig) {
         rig.Add(1, EventBuilder::Note(100, 62, 50));
         rig.doc.SetLoop(1, 0, 7680);
         // Eight ticks end at position 6720, still inside the loop. The log is cleared after them,
         // so it shows just what the tick at 7700, beyond the loop end of 7680, sets off.
         PlayAndTick(rig, 0, 8);
         rig.core.log.clear();
         rig.Tick(9 * kTransportStreamHalfSecond, 7700);
       },
       [](TransportRig& rig, const std::vector<std::string>& s) {
         // 23040 is 15360 ticks, or four measures of 3840, after the loop end at 7680.
         EXPECT_TRUE(Has(s, "0@23040")) << "the gap after the loop end";
         const std::vector<std::string> restart = {"command 0", "position 0", "command 1"};
         EXPECT_EQ(rig.core.log, restart);
       }},
      {"the end of the play route stops the core there and the next tick stops",
       [](TransportRig& rig) {
         // Da capo at measure 3, fine in measure 2: the route ends at measure 2 the second time.
         for (auto [tick, kind] : {std::pair{7680, 5}, std::pair{3850, 6}}) {
           EventBuilder mark = EventBuilder::Meta(tick, {0x7F, 0x43, 0x00, 0x02, std::uint8_t(kind), 0, 0, 0});
           auto event = song::NewSongEvent();
           ASSERT_TRUE(event->SetData(mark.Record(), false));
           // The block takes ownership of the event and sorts it in by time, so the mark at 7680
           // can go in before the one at 3850. The event needs its data, and with it its time,
           // before this call.
           rig.doc.GetMasterBlock()->InsertEventSorted(std::move(event));
         }
         PlayAndTick(rig, 0, 12);
         {
           // The lock lives in a scope of its own so that it is free again before the tick below
           // makes the transport work with the core.
           std::lock_guard<std::recursive_mutex> hold(rig.core.lock);
           rig.core.running = false;  // the core reached the stop record
         }
         rig.core.log.clear();
         rig.Tick(13 * kTransportStreamHalfSecond, 3840);
       },
       [](TransportRig& rig, const std::vector<std::string>& s) {
         // The inner search finds the record at 7680, where the route jumps, and the outer one the
         // first record at tick 0 behind it. Without the inner search, a record at 0 from the
         // start of play would match.
         const std::size_t jump = IndexOf(s, "0@0", IndexOf(s, "0@7680"));
         EXPECT_LT(IndexOf(s, "34@3840", jump), s.size()) << "stop record after the jump";
         // Only the stop is logged. A position or a "command 1" after it would mean that the song
         // had restarted as a loop does.
         EXPECT_EQ(rig.core.log, std::vector<std::string>{"command 0"});
         EXPECT_FALSE(rig.doc.TransportBits() & song::kPlaying);
       }},
      {"one track soloed silences the others but not the master",
       [](TransportRig& rig) {
         // Info is copied, changed and handed back through SetTrackInfo, which is how the document
         // learns of the change. Track 3 is muted as well, so the check covers a track that is
         // both muted and not soloed.
         song::SongTrackInfo info = rig.doc.GetTrack(rig.Track(2))->Info();
         info.solo = 1;
         rig.doc.SetTrackInfo(rig.Track(2), info, false);
         info = rig.doc.GetTrack(rig.Track(3))->Info();
         info.mute = 1;
         rig.doc.SetTrackInfo(rig.Track(3), info, false);
       },
       [](TransportRig& rig, const std::vector<std::string>&) {
         // Entry 0 is the master and the entries after it are the tracks. The low word tells
         // whether a track sounds: 0 for the soloed track 2, and 1 for tracks 1, 3 and 4.
         const std::vector<DWORD>& w = rig.core.trackStates;
         ASSERT_GT(w.size(), 4u);
         EXPECT_EQ(w[0] & 0xFFFF, 2u) << "click off: the master's notes are silent";
         EXPECT_EQ(w[1] & 0xFFFF, 1u);
         EXPECT_EQ(w[2] & 0xFFFF, 0u);
         EXPECT_EQ(w[3] & 0xFFFF, 1u);
         EXPECT_EQ(w[4] & 0xFFFF, 1u);
         EXPECT_EQ(w[0] >> 16, 128u);
       }},
      {"a refusing core loses no record and keeps their order",
       [](TransportRig& rig) {
         for (int i = 0; i < 6; ++i) rig.Add(1, EventBuilder::Note(100 * (i + 1), std::uint8_t(60 + i), 30));
         // The core takes nothing during the play and its first two ticks, so the records have to
         // be kept. The one tick after the refusal ends must then deliver them.
         rig.core.refuse = true;
         PlayAndTick(rig, 0, 2);
         rig.core.refuse = false;
         rig.Tick(2 * kTransportStreamHalfSecond, 1920);
       },
       [](TransportRig& rig, const std::vector<std::string>& s) {
         std::size_t at = 0;
         for (int i = 0; i < 6; ++i) {
           const std::string on = "144:" + std::to_string(60 + i) + "@" + std::to_string(100 * (i + 1));
           const std::string off = "128:" + std::to_string(60 + i) + "@" + std::to_string(100 * (i + 1) + 30);
           // Searching from the previous note-on makes the order part of the test: note 1
           // ("144:61@200") has to lie behind note 0 ("144:60@100"). The note-off is looked up
           // from its own note-on and does not move `at`.
           const std::size_t onAt = IndexOf(s, on, at);
           ASSERT_LT(onAt, s.size()) << on;
           ASSERT_LT(IndexOf(s, off, onAt), s.size()) << off;
           at = onAt;
         }
         // The deltas still add up to the ticks.
         std::lock_guard<std::recursive_mutex> hold(rig.core.lock);
         std::int32_t tick = rig.core.records.front().event.time;
         for (const RecordingCore::Record& r : rig.core.records) {
           // `wait` is the distance from the record before. An anchor, or a record with no wait
           // that lies earlier, sets the running tick anew; the others add their wait. After a
           // record at 100, one at 130 must therefore carry a wait of 30, and a lost or doubled
           // record would break the sum.
           if (r.Status() == tp::kControlAnchor || (r.event.wait == 0 && r.event.time < tick)) tick = r.event.time;
           else tick += r.event.wait;
           EXPECT_EQ(tick, r.event.time);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TransportRig rig;
    c.setup(rig);
    c.check(rig, Stream(rig.core));
  }
}

TEST(TransportStream, CountInBeforeRecording) {
  struct Case {
    const char* what;
    std::uint32_t options;
    std::int32_t recordStart;
    std::vector<std::pair<std::int32_t, std::int32_t>> clicks;  // first and last click tick
  } cases[] = {
      // Record start on beat 3 of measure 5: two click-only measures, then two beats.
      {"clicks only", 0, 4 * 3840 + 1920, {{4 * 3840, 4 * 3840 + 960}}},
      // Record start at measure 5 with the song playing: measures 3 and 4 play.
      {"the song plays", tp::kLeadInPlaysSong, 4 * 3840, {{2 * 3840, 3 * 3840 + 2880}}},
      // Record start in measure 2: too early for the song, clicks only.
      {"too early for the song", tp::kLeadInPlaysSong, 3840, {{3840, 3840 + 2880}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TransportRig rig;
    rig.Add(1, EventBuilder::Note(2 * 3840 + 100, 64, 10));
    rig.SetLeadIn(2, c.options);
    // The recording state has to be set before the play event, since the count-in belongs to
    // starting a recording. No tick follows: the whole count-in is expected in the stream as soon
    // as play has been handled.
    rig.doc.SetTransportState(song::kRecording);
    rig.transport.LocateTo(c.recordStart);
    rig.Run(tp::kEventPlay);
    const std::vector<std::string> s = Stream(rig.core);
    // Every record of the count-in carries the record start; the count-in ends there.
    const std::size_t end = IndexOf(s, "32@" + std::to_string(c.recordStart));
    ASSERT_LT(end, s.size());
    EXPECT_EQ(std::count(rig.core.log.begin(), rig.core.log.end(), "command 2"), 1);
    std::lock_guard<std::recursive_mutex> hold(rig.core.lock);
    std::int32_t clickTicks = 0;
    int anchors = 0;
    for (std::size_t i = 0; i < end; ++i) {
      const RecordingCore::Record& r = rig.core.records[i];
      EXPECT_EQ(r.event.time, c.recordStart);
      if ((r.Status() & 0xF0) == 0x70) clickTicks += 1;
      if (r.Status() == tp::kControlAnchor) ++anchors;
    }
    // The song can play in the count-in only with the option set and enough song before the record
    // start. From 15360 the two measures begin at 7680; from 3840 they would begin before tick 0.
    const bool songPlays = (c.options & tp::kLeadInPlaysSong) && c.recordStart >= 4 * 3840;
    // Two measures of four beats give 8 clicks. A record start inside a measure adds the beats
    // before it: 17280 is 1920 ticks into measure 5, which makes 8 + 2 = 10.
    EXPECT_EQ(clickTicks, songPlays ? 8 : (c.recordStart % 3840 == 0 ? 8 : 10));
    EXPECT_EQ(anchors, songPlays ? 2 : 4);
    // The note at 7780 lies in measure 3, so it falls into the count-in only when measures 3 and 4
    // play. Like the other records there, it is stamped with the record start instead of its own
    // tick.
    EXPECT_EQ(Has(s, "144:64@" + std::to_string(c.recordStart)), songPlays)
        << "the song's note inside the count-in";
    rig.doc.SetTransportState(0);
  }
}

// A message of 4096 bytes goes out whole, while the longer ones are cut into pieces of 4095 with
// the rest last: 10000 - 2 * 4095 = 1810. No byte may be lost, so the pieces add up to the size.
TEST(TransportStream, SystemExclusiveGoesInChunks) {
  struct Case {
    std::uint32_t size;
    std::vector<std::uint32_t> pieces;
  } cases[] = {{10000, {4095, 4095, 1810}}, {8190, {4095, 4095}}, {4096, {4096}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    TransportRig rig;
    EventBuilder sysEx;
    sysEx.data.type = MPSYS_EX1;
    sysEx.data.time = 480;
    sysEx.bytes.assign(c.size, 0x11);
    rig.Add(1, sysEx);
    // A meta event of 5000 bytes is not cut into pieces like a system-exclusive message but has to
    // be missing from the stream.
    EventBuilder meta = EventBuilder::Meta(500, std::vector<std::uint8_t>(5000, 0x01));
    rig.Add(0, meta);
    PlayAndTick(rig, 0, 1);
    std::vector<std::uint32_t> pieces;
    std::vector<BYTE> statuses;
    std::lock_guard<std::recursive_mutex> hold(rig.core.lock);
    for (const RecordingCore::Record& r : rig.core.records) {
      // 0xF0 opens a message and 0xF7 continues it, so the first piece must have the one status
      // and the later pieces the other.
      if (r.Status() == 0xF0 || r.Status() == 0xF7) {
        pieces.push_back(static_cast<std::uint32_t>(r.data.size()));
        statuses.push_back(r.Status());
      }
      EXPECT_FALSE(r.Status() == 0xFF && r.data.size() == 5000) << "a meta event above the chunk";
    }
    EXPECT_EQ(pieces, c.pieces);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses[0], 0xF0);
    for (std::size_t i = 1; i < statuses.size(); ++i) EXPECT_EQ(statuses[i], 0xF7);
  }
}

// The sending track depends on `merged`: track 1 when it is false, track 17 when it is true. The
// folders vary in the table to show that they make no difference; even track 2 in folder 17 stays
// silent.
TEST(TransportStream, OnlyTheSystemExclusiveTrackSendsItsMessagesWhateverItsFolder) {
  struct Case {
    std::int32_t track;
    std::int32_t folder;
    bool merged;  ///< the master track holds a handed song's content
    bool sent;
  } cases[] = {{1, 0, false, true},  {1, 1, false, true},  {1, 2, false, true},   {1, 17, false, true},
               {1, 0, true, false},  {2, 0, false, false}, {2, 1, false, false},  {17, 0, false, false},
               {17, 0, true, true},  {17, 3, true, true},  {2, 17, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("track " + std::to_string(c.track) + " in folder " + std::to_string(c.folder) +
                 (c.merged ? ", master merged" : ""));
    TransportRig rig;
    ASSERT_NE(rig.Track(c.track), nullptr);
    song::SongTrackInfo info = rig.doc.GetTrack(rig.Track(c.track))->Info();
    info.port = 7;  // no such output port: only the master's port gets it out
    song::SetTrackFolderNumber(info, c.folder);
    ASSERT_NE(rig.doc.SetTrackInfo(rig.Track(c.track), info, true), nullptr);
    EventBuilder sysEx;
    sysEx.data.type = MPSYS_EX1;
    sysEx.data.time = 480;
    sysEx.bytes = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
    rig.Add(c.track, sysEx);
    rig.doc.SetMergedMaster(c.merged);
    PlayAndTick(rig, 0, 1);
    std::lock_guard<std::recursive_mutex> hold(rig.core.lock);
    const auto found = std::find_if(rig.core.records.begin(), rig.core.records.end(),
                                    [](const RecordingCore::Record& r) { return r.Status() == 0xF0; });
    // This must be an ASSERT: it ensures that a case expecting the message has a valid iterator
    // when `found` is dereferenced below.
    ASSERT_EQ(found != rig.core.records.end(), c.sent);
    if (c.sent) {
      EXPECT_EQ(found->event.track, 0) << "sent as the master track's";
    }
  }
}

// Tempos are in microseconds per quarter, so a larger value is slower. The song's event asks for
// 400000 (150 bpm); a fixed tempo of 500000 replaces it, and a scale of 50 percent gives 400000 /
// 0.5 = 800000 (75 bpm).
TEST(TransportStream, TheTempoTheUserSetHoldsOverTheSongsTempoEvents) {
  struct Case {
    const char* what;
    song::TempoMode mode;
    std::uint32_t set;  ///< the tempo set (a percentage in scaled mode); 0: none
    std::uint32_t sent;
  } cases[] = {
      {"the song's own tempo", song::TempoMode::Song, 0, 400000},
      {"a fixed tempo", song::TempoMode::Song, 500000, 500000},
      {"a scaled tempo at half speed", song::TempoMode::Scaled, 50, 800000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TransportRig rig;
    rig.Add(0, EventBuilder::Tempo(1920, 400000));
    ASSERT_TRUE(rig.doc.ApplyTempoMode());
    rig.doc.SetTempoMode(c.mode);
    if (c.set) rig.doc.SetTempo(c.set, c.mode == song::TempoMode::Scaled);
    PlayAndTick(rig, 0, 4);
    std::lock_guard<std::recursive_mutex> hold(rig.core.lock);
    // A tempo record is a meta event with four data bytes: its type, then the tempo as 24 bits
    // with the highest byte first. 400000 is 0x061A80 and arrives as 06 1A 80.
    const auto found =
        std::find_if(rig.core.records.begin(), rig.core.records.end(), [](const RecordingCore::Record& r) {
          return r.Status() == 0xFF && r.event.time == 1920 && r.data.size() == 4;
        });
    ASSERT_NE(found, rig.core.records.end());
    EXPECT_EQ((std::uint32_t{found->data[1]} << 16) | (std::uint32_t{found->data[2]} << 8) | found->data[3],
              c.sent);
  }
}

// A delay of 2500000 is half a quarter at 120 bpm, or 480 ticks. A positive delay sends the note
// later (480 becomes 960) and a negative one earlier (1920 becomes 1440).
TEST(TransportStream, ATracksDelayMovesItsEvents) {
  struct Case {
    std::int32_t delay;  ///< 100-ns units; a quarter is 5000000 at 120 bpm
    std::int32_t note, sent;
  } cases[] = {{2500000, 480, 960}, {-2500000, 1920, 1440}, {0, 1920, 1920}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    TransportRig rig;
    song::SongTrackInfo info = rig.doc.GetTrack(rig.Track(1))->Info();
    info.extWords[song::kTrackDelayWord] = c.delay;
    ASSERT_NE(rig.doc.SetTrackInfo(rig.Track(1), info, true), nullptr);
    rig.Add(1, EventBuilder::Note(c.note, 60, 10));
    // The same note on a track without a delay shows that the shift stays with the one track.
    rig.Add(2, EventBuilder::Note(c.note, 62, 10));
    PlayAndTick(rig, 0, 4);
    const std::vector<std::string> s = Stream(rig.core);
    EXPECT_TRUE(Has(s, "144:60@" + std::to_string(c.sent))) << "the delayed track";
    EXPECT_TRUE(Has(s, "145:62@" + std::to_string(c.note))) << "a track without a delay (channel 2)";
  }
}

TEST(TransportStream, NotesAndTheirRelease) {
  TransportRig rig;
  rig.Add(1, EventBuilder::Note(100, 60, 1));
  EventBuilder silent = EventBuilder::Note(200, 61, 0);
  // The velocity byte is cleared by hand to make a note-on with velocity 0, which MIDI treats as a
  // note-off.
  silent.data.data[1] = 0;
  rig.Add(1, silent);
  rig.Add(1, EventBuilder::Note(300, 62, 0));
  PlayAndTick(rig, 0, 1);
  const std::vector<std::string> s = Stream(rig.core);
  EXPECT_LT(IndexOf(s, "144:60@100"), IndexOf(s, "128:60@101"));
  EXPECT_TRUE(Has(s, "128:61@200")) << "velocity 0 goes out as a note-off";
  EXPECT_TRUE(Has(s, "144:62@300"));
  EXPECT_FALSE(Has(s, "128:62@301")) << "a note without length waits for its note-off";
  // Just the note at 300 still sounds: the first was released at 101, and the silent one went out
  // as a note-off. The stop below has to clear the one that is left.
  EXPECT_EQ(rig.transport.Records().SoundingNoteCount(), 1u);
  rig.Run(tp::kEventStop);
  EXPECT_EQ(rig.transport.Records().SoundingNoteCount(), 0u);
  EXPECT_FALSE(rig.doc.TransportBits() & song::kPlaying);
}

// The expected places follow from measures of 3840 ticks. Command 8 goes from 15370 back to 15360
// but from 15360 itself to 11520, so repeated use moves on through the song. Command 7 goes from
// 15370 to 19200.
TEST(TransportStream, RemoteControlCommands) {
  struct Case {
    const char* what;
    std::int32_t position;
    std::uint32_t command;
    std::int32_t loopStart, loopEnd;
    std::int32_t locatedTo;  // -1: no locate
    std::int32_t loopEndAfter;
  } cases[] = {
      {"8 at tick 0 does nothing", 0, 8, 0, 0, -1, 0},
      {"8 on beat 1 of measure 5 goes to measure 4", 4 * 3840, 8, 0, 0, 3 * 3840, 0},
      {"8 inside measure 5 goes to its start", 4 * 3840 + 10, 8, 0, 0, 4 * 3840, 0},
      {"7 goes to the next measure", 4 * 3840 + 10, 7, 0, 0, 5 * 3840, 0},
      {"2 with start = end ends the loop a measure later", 0, 2, 3840, 3840, -1, 7680},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TransportRig rig;
    rig.transport.LocateTo(c.position);
    rig.doc.SetLoop(0, c.loopStart, c.loopEnd);
    // The locate above leaves its own position entry in the log, which must be gone before the
    // command's effect is compared.
    rig.core.log.clear();
    rig.transport.OnTransportCommand(c.command);
    if (c.locatedTo < 0) {
      EXPECT_TRUE(rig.core.log.empty());
    } else {
      EXPECT_EQ(rig.core.log, std::vector<std::string>{"position " + std::to_string(c.locatedTo)});
    }
    // The loop was set up switched off with start and end both at 3840. The command has to switch
    // it on and move the end by one measure to 7680, without a locate.
    if (c.command == 2) {
      EXPECT_EQ(rig.doc.Player().loop.on, 1);
      EXPECT_EQ(rig.doc.Player().loop.end, c.loopEndAfter);
    }
  }
  TransportRig rig;
  EXPECT_EQ(rig.transport.SignalTransport(12), 12u);
}

/// The application shell's side: counts how often the audio device was reopened.
struct ReopeningShell final : transport::ITransportShell {
  int reopened = 0;
  void ToggleRemoteControl() override {}
  void ToggleAudioMode() override { ++reopened; }
  std::int32_t DefaultMidiOutput() override { return -1; }
  void MediaCommand(const char*) override {}
};

TEST(TransportRefresh, ALocateHalfAnHourAfterTheLastRefreshReopensTheAudioDeviceOnce) {
  constexpr std::uint32_t kHalfAnHourMs = 30 * 60 * 1000;
  // Declared before the rig, which keeps a pointer to it, so the shell outlives the rig.
  ReopeningShell shell;
  TransportRig::Setup setup;
  setup.shell = &shell;
  TransportRig rig(setup);
  // Audio on, held quiet: the song takes the mode without an engine.
  ASSERT_TRUE(rig.doc.SetAudioMode(song::kAudioOn | song::kAudioSuspended));

  // Makes the last refresh lie one second more than half an hour back. The times are unsigned
  // 32-bit milliseconds, so the subtraction may wrap on a machine that started recently, and the
  // difference still comes out right.
  rig.transport.SetLastRefreshTime(sys::timeGetTime() - kHalfAnHourMs - 1000);
  ASSERT_EQ(rig.transport.LocateTo(960), 1);
  EXPECT_EQ(shell.reopened, 1) << "one switch off and on again";

  // The first locate has renewed the refresh time, so this one, coming right after it, must leave
  // the device alone.
  ASSERT_EQ(rig.transport.LocateTo(0), 1);
  EXPECT_EQ(shell.reopened, 1) << "not again before the next half hour";
}

} // namespace
