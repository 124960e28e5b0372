// Audio takes: one wave file per armed audio track with the captured input, the MPWAVE take
// events naming their stretch of it, a loop pass on new tracks, the count-in skip, the refusal
// in step mode, the file names, a full writer ring reported instead of lost silently, and what
// the armed track's mixer input records (one input, a stereo pair, none).
#include "engine/transport/CAudioTake.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "engine/transport/tests/TransportRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <stdlib.h>

namespace {

using audiofiles::testing::Quote;
using audiofiles::testing::RunCommand;
using transport::testing::TransportRig;

// Times count 100 ns units. At the rig's 120 bpm a second is 1920 ticks, so a window from 2 s
// starts at tick 3840. At 44100 Hz a block of 441 samples lasts 10 ms, so 100 blocks make one
// second.
constexpr std::int64_t kSecond = 10'000'000;
constexpr std::uint32_t kBlock = 441;  // 88200 samples are 200 blocks

struct TakeFixture : ::testing::Test {
  TransportRig rig;
  std::filesystem::path folder;

  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/zolm-takes-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder = name;
    Settings(0, L"Voice.wav");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Starts from the current settings, so the punch points and other fields stay as they are. The
  // type does not: a call that leaves it out sets it back to 0.
  void Settings(std::uint32_t mode, const std::wstring& file, std::uint32_t type = 0) {
    song::RecordSettings settings = rig.doc.Player().record;
    settings.mode = mode;
    settings.type = type;
    settings.audioFolder = folder.wstring();
    settings.audioFileName = file;
    ASSERT_TRUE(rig.doc.SetRecordSettings(settings));
  }
  /// Track `index` made an armed audio track reading input channel `input`.
  void ArmAudio(std::int32_t index, std::int32_t input) {
    song::SongTrackInfo info;
    // Reads the track's info first, so that only the kind, the arming word and the channel change.
    ASSERT_TRUE(rig.doc.GetTrackInfo(rig.Track(index), info));
    info.kind = song::kTrackKindAudio;
    info.extWords[1] = 1;
    info.channel = input;
    ASSERT_NE(rig.doc.SetTrackInfo(rig.Track(index), info, true), nullptr);
  }
  // Leaves `inputs` empty, which stands for a song without a mixer: the armed track's channel is
  // then the device input itself.
  static audioengine::TakeStart Format() {
    audioengine::TakeStart start;
    start.blockSize = kBlock;
    start.buffers = 512;  // the ring holds every block a test captures at once
    return start;
  }
  /// Block `n` of the input: channel 0 holds n + 1, channel 1 -(n + 1) (in 16-bit steps).
  static void Capture(transport::CAudioTake& take, std::uint32_t first, std::uint32_t blocks) {
    // Both buffers are refilled for every block, so whatever the take keeps of a block must be
    // copied before OnCaptureBlock returns.
    std::vector<float> left(kBlock), right(kBlock);
    for (std::uint32_t n = first; n < first + blocks; ++n) {
      // One 16-bit step is 1/32768, so block 0 reads back as 1 and block 149 as 150. A sample's
      // value thus tells which block it came from, and its sign which channel.
      std::fill(left.begin(), left.end(), static_cast<float>(n + 1) / 32768.0f);
      std::fill(right.begin(), right.end(), -static_cast<float>(n + 1) / 32768.0f);
      float* inputs[] = {left.data(), right.data()};
      take.OnCaptureBlock(2, inputs);
    }
  }
  /// The 16-bit samples of a mono file as sox decodes them.
  static std::vector<std::int16_t> Samples(const std::filesystem::path& wave) {
    const std::vector<std::uint8_t> raw = audiofiles::testing::SoxRaw(wave);
    // Two bytes make one sample. A stereo file comes out interleaved, the first side at even
    // indices and the second at odd ones.
    std::vector<std::int16_t> out(raw.size() / 2);
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    return out;
  }
  static std::string SoxInfo(const std::filesystem::path& wave, const char* option) {
    std::string out;
    EXPECT_EQ(RunCommand("sox --i " + std::string(option) + " " + Quote(wave), &out), 0);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }
  /// The take events of the song: track index, block start, file name, clip start and end.
  /// Waits for the disk thread's `count`-th notice of new takes (1255 code 3).
  void WaitForTakeNotices(std::size_t count) {
    for (int i = 0; i < 5000; ++i) {
      {
        // Held only while counting. The disk thread needs the same mutex to post, so sleeping with
        // it held would keep the awaited notice out.
        std::lock_guard<std::mutex> hold(rig.shell.mutex);
        std::size_t seen = 0;
        for (const auto& p : rig.shell.posted) seen += p.message == 1255 && p.wParam == 3;
        if (seen >= count) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "no notice of new takes";
  }
  /// An audio block on track `index` from `start` playing [0, `length`) of "old.wav".
  void AddOldAudio(std::int32_t index, std::int32_t start, std::int64_t length) {
    // The setup gets an undo step of its own, so that a later Undo takes back the take and leaves
    // this block in place.
    ASSERT_TRUE(rig.doc.BeginUndo("Setup"));
    song::SongBlockInfo info;
    info.start = start;
    // Converting a length as if it were a time from 0 works because the tempo does not change: 4 s
    // gives 7680 ticks, so a block from 3840 ends at 11520.
    info.end = start + rig.doc.RefTimeToTick(length);
    const song::Position b = rig.doc.InsertBlock(rig.Track(index), info, true, 0);
    ASSERT_NE(b, nullptr);
    const std::wstring path = (folder / "old.wav").wstring();
    // The record points into `path`, and the event data below points at the record, so both locals
    // must live until the event is inserted. The file "old.wav" is never created; these tests look
    // only at the events that name it.
    song::SongWaveRecord wave{const_cast<OLECHAR*>(path.c_str()), 0, length};
    song::SongEventData data;
    data.type = MPWAVE;
    data.longSize = sizeof wave;
    data.longData = reinterpret_cast<std::uint8_t*>(&wave);
    {
      // Inserting an event needs the song's exclusive lock. The inner scope gives it back before
      // the undo step is closed.
      song::SongLockHold hold(rig.doc.Lock(), song::CSongLock::Exclusive);
      ASSERT_TRUE(rig.doc.InsertEvent(rig.Track(index), b, data, true, 0));
    }
    rig.doc.EndUndo(true);
  }
  std::vector<std::uint32_t> BlockMarks(std::int32_t index) {
    std::vector<std::uint32_t> out;
    const song::CTrack* track = rig.doc.GetTrack(rig.Track(index));
    for (song::Position b = track->Blocks().GetHeadPosition(); b; b = b->next)
      out.push_back(track->Blocks().GetAt(b)->Info().mute);
    return out;
  }
  struct TakeEvent {
    std::int32_t track, blockStart;
    std::string file;
    std::int64_t clipStart, clipEnd;
    friend bool operator==(const TakeEvent&, const TakeEvent&) = default;
  };
  // Walks tracks, blocks and events in song order and skips events without a wave record. Audio
  // placed by AddOldAudio is listed too. Only the file name is kept, because the folder differs on
  // each run.
  std::vector<TakeEvent> TakeEvents() {
    std::vector<TakeEvent> out;
    std::int32_t index = 0;
    for (song::Position t = rig.doc.GetFirstTrackPosition(); t; t = t->next, ++index) {
      const song::CTrack* track = rig.doc.GetTrack(t);
      for (song::Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
        const song::CBlock& block = *track->Blocks().GetAt(b);
        for (song::Position e = block.Events().GetHeadPosition(); e; e = e->next) {
          const song::SongWaveRecord* wave = block.Events().GetAt(e)->Wave();
          if (!wave) continue;
          out.push_back({index, block.Info().start, std::filesystem::path(wave->path).filename().string(),
                         wave->clipStart, wave->clipEnd});
        }
      }
    }
    return out;
  }
};

// Track 1 reads the rising positive channel and track 2 the negative one, so swapped inputs or
// files would show in the sign.
TEST_F(TakeFixture, TwoArmedTracksGiveTwoFilesAndTwoTakes) {
  if (!audiofiles::testing::HaveTool("sox")) GTEST_SKIP() << "sox is not installed";
  ArmAudio(1, 0);
  ArmAudio(2, 1);
  transport::CAudioTake take(rig.doc);
  ASSERT_EQ(take.Start(Format()), 0);
  take.OnWindow(2 * kSecond, 3 * kSecond);
  EXPECT_EQ(take.IsReady(), 1);
  take.OnWindow(3 * kSecond, 4 * kSecond);  // follows on: the same window grows
  Capture(take, 0, 150);
  ASSERT_EQ(take.Finish(), 0);

  const std::vector<std::filesystem::path> files = take.Files();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].filename(), "Voice.wav");
  EXPECT_EQ(files[1].filename(), "Voice_0.wav");
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(SoxInfo(files[i], "-c"), "1");
    EXPECT_EQ(SoxInfo(files[i], "-r"), "44100");
    EXPECT_EQ(SoxInfo(files[i], "-b"), "16");
    EXPECT_EQ(SoxInfo(files[i], "-s"), std::to_string(150 * kBlock));
    const std::vector<std::int16_t> samples = Samples(files[i]);
    ASSERT_EQ(samples.size(), 150u * kBlock);
    const int sign = i == 0 ? 1 : -1;
    // The cast to int matters: n + 1 is unsigned, and multiplying it by -1 would wrap to a huge
    // number. The tolerance of one step allows for rounding from float to 16 bits.
    for (std::uint32_t n : {0u, 1u, 77u, 149u}) EXPECT_NEAR(samples[n * kBlock], sign * int(n + 1), 1) << n;
  }
  // Multiplies before dividing, as 441 / 44100 would be 0 in integers. The result is 15,000,000,
  // or 1.5 s: the clip ends with the captured input, not with the 2 s the windows cover.
  const std::int64_t recorded = 150 * kBlock * kSecond / 44100;
  const std::vector<TakeEvent> events = TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].track, 1);
  EXPECT_EQ(events[1].track, 2);
  for (const TakeEvent& e : events) {
    EXPECT_EQ(e.blockStart, 3840);
    EXPECT_EQ(e.clipStart, 0);
    EXPECT_EQ(e.clipEnd, recorded);
  }
  EXPECT_EQ(events[0].file, "Voice.wav");
  EXPECT_EQ(events[1].file, "Voice_0.wav");
  EXPECT_TRUE(rig.doc.Undo()) << "one undo removes the takes";
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(TakeFixture, ALoopPassRecordsOnNewTracksOnTheFilesNextStretch) {
  ArmAudio(1, 0);
  // Counted before the take starts, so that the track added for the second pass shows up as one
  // more.
  const std::size_t tracks = rig.doc.Tracks().GetCount();
  transport::CAudioTake take(rig.doc);
  ASSERT_EQ(take.Start(Format()), 0);
  // Loop 2 s to 3 s: the second window starts again at the loop start.
  take.OnWindow(2 * kSecond, 3 * kSecond);
  EXPECT_EQ(take.IsReady(), 1);
  take.OnWindow(2 * kSecond, 3 * kSecond);
  Capture(take, 0, 150);  // 1.5 s: half into the second pass
  // The disk thread gives one notice per pass. Blocks 0 to 99 fill the first window and block 100
  // begins the second, so the new track can be expected only after the second notice and the
  // IsReady call that follows it.
  WaitForTakeNotices(2);
  EXPECT_EQ(take.IsReady(), 1);
  EXPECT_EQ(rig.doc.Tracks().GetCount(), tracks + 1) << "one new track per armed track";
  ASSERT_EQ(take.Finish(), 0);

  const std::vector<TakeEvent> events = TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].track, 1);
  EXPECT_EQ(events[1].track, 2) << "the new track follows the armed one";
  for (const TakeEvent& e : events) {
    EXPECT_EQ(e.blockStart, 3840);
    EXPECT_EQ(e.file, "Voice.wav");
  }
  // Both passes share one file: the first plays its first second, the second goes on from there to
  // 1.5 s, where the input stopped.
  EXPECT_EQ(events[0].clipStart, 0);
  EXPECT_EQ(events[0].clipEnd, kSecond);
  EXPECT_EQ(events[1].clipStart, kSecond);
  EXPECT_EQ(events[1].clipEnd, 150 * kBlock * kSecond / 44100);
}

TEST_F(TakeFixture, AOneMeasureCountInAt120BpmSkips88200Samples) {
  if (!audiofiles::testing::HaveTool("sox")) GTEST_SKIP() << "sox is not installed";
  ArmAudio(1, 0);
  transport::CAudioTake take(rig.doc);
  ASSERT_EQ(take.Start(Format()), 0);
  const std::int64_t measure = rig.doc.TickToRefTime(3840) - rig.doc.TickToRefTime(0);
  ASSERT_EQ(measure, 2 * kSecond);
  // The length of the count-in is passed as its low and high 32 bits. Here 20,000,000 fits into
  // the low half and the high half is 0.
  take.SetRange(static_cast<std::uint32_t>(measure), static_cast<std::uint32_t>(measure >> 32));
  take.OnWindow(2 * kSecond, 4 * kSecond);
  Capture(take, 0, 250);
  ASSERT_EQ(take.Finish(), 0);
  const std::vector<std::int16_t> samples = Samples(take.Files().at(0));
  // 250 blocks are 110250 samples; without the 88200 of the count-in 22050 remain, which is 50
  // blocks. The first one kept is block 200, whose samples hold 201.
  ASSERT_EQ(samples.size(), 250u * kBlock - 88200u);
  EXPECT_NEAR(samples.front(), 88200 / kBlock + 1, 1) << "the first block after the count-in";
}

TEST_F(TakeFixture, RefusesStepModeAndAnUnusableFolderAndRecordsNothingWithoutArmedTracks) {
  {
    transport::CAudioTake take(rig.doc);
    EXPECT_EQ(take.Start(Format()), transport::kAudioTakeNothingArmed);
  }
  ArmAudio(1, 0);
  Settings(1, L"Voice.wav");
  {
    transport::CAudioTake take(rig.doc);
    EXPECT_EQ(take.Start(Format()), transport::kAudioTakeStepMode);
  }
  Settings(0, L"Voice.wav");
  ArmAudio(2, 0);
  // remove deletes a directory only when it is empty and throws otherwise, so this step also fails
  // if one of the refused starts left a file.
  std::filesystem::remove(folder);
  std::ofstream(folder.string()) << "a file where the folder should be";
  {
    transport::CAudioTake take(rig.doc);
    EXPECT_EQ(take.Start(Format()), transport::kAudioTakeBadPath) << "no usable folder";
  }
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no file is left behind";
}

TEST_F(TakeFixture, AnArmedTrackRecordsWhatItsMixerInputRecords) {
  if (!audiofiles::testing::HaveTool("sox")) GTEST_SKIP() << "sox is not installed";
  struct Case {
    const char* what;
    std::vector<audioengine::TakeInput> inputs;
    std::int32_t channel;
    int result;
    const char* channels;  ///< of the take file, "" for none
    // In the stereo case the mixer input names device input 1, yet the first side is expected to
    // be positive: the pair is stored with channel 0 first and channel 1 second.
    int sign;              ///< of the first side's samples: which device input it holds
  } cases[] = {
      {"no mixer: the channel is the device input, mono", {}, 1, 0, "1", -1},
      {"a mono input", {{-1, false}, {1, false}}, 1, 0, "1", -1},
      {"a stereo input records the pair", {{1, true}}, 0, 0, "2", 1},
      {"an input without a device input", {{0, false}, {-1, false}}, 1, transport::kAudioTakeNoInputDevice, "", 0},
      {"a channel that names no input records nothing", {{0, false}}, 3, transport::kAudioTakeNothingArmed, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArmAudio(1, c.channel);
    transport::CAudioTake take(rig.doc);
    audioengine::TakeStart start = Format();
    start.inputs = c.inputs;
    ASSERT_EQ(take.Start(start), c.result);
    if (c.result != 0) {
      EXPECT_TRUE(take.Files().empty());
      continue;
    }
    take.OnWindow(2 * kSecond, 3 * kSecond);
    Capture(take, 0, 10);
    ASSERT_EQ(take.Finish(), 0);
    ASSERT_EQ(take.Files().size(), 1u);
    const std::filesystem::path file = take.Files()[0];
    EXPECT_EQ(SoxInfo(file, "-c"), c.channels);
    const std::vector<std::int16_t> samples = Samples(file);
    ASSERT_FALSE(samples.empty());
    // Even with a tolerance of 1 the channels stay apart, since +1 and -1 differ by 2.
    EXPECT_NEAR(samples[0], c.sign, 1) << "block 0 of the device input";
    if (std::string(c.channels) == "2") {
      EXPECT_NEAR(samples[1], -c.sign, 1) << "the pair's other input";
    }
    // Frees the name and takes the recorded block out of the song, so that the next case starts as
    // this one did.
    std::filesystem::remove(file);
    rig.doc.Undo();
  }
}

TEST_F(TakeFixture, NamesTakeFilesWithoutTouchingExistingOnes) {
  struct Case {
    std::vector<std::string> existing;
    std::wstring name;
    std::string expected;
  } cases[] = {
      {{}, L"Voice.wav", "Voice.wav"},
      {{"Voice.wav", "Voice_0.wav"}, L"Voice.wav", "Voice1.wav"},
      {{}, L"", "Untitled.tmp"},
  };
  ArmAudio(1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    for (const std::string& f : c.existing) std::ofstream(folder / f) << "keep";
    Settings(0, c.name);
    transport::CAudioTake take(rig.doc);
    // No window and no input follow: starting and finishing alone must leave a wave file under the
    // expected name.
    ASSERT_EQ(take.Start(Format()), 0);
    ASSERT_EQ(take.Finish(), 0);
    EXPECT_EQ(take.Files().at(0).filename(), c.expected);
    EXPECT_GT(std::filesystem::file_size(folder / c.expected), 4u) << "a wave file";
    // "keep" is four bytes long, so an unchanged size shows that the existing file was not written
    // over.
    for (const std::string& f : c.existing) EXPECT_EQ(std::filesystem::file_size(folder / f), 4u) << f;
  }
}

TEST_F(TakeFixture, BlocksAFullRingCannotHoldAreCountedReportedAndNotRecorded) {
  ArmAudio(1, 0);
  transport::CAudioTake take(rig.doc);
  audioengine::TakeStart start = Format();
  start.buffers = 2;
  ASSERT_EQ(take.Start(start), 0);
  // The first block fills the first window; the disk thread's notice of the loop pass waits
  // for the test, so the writer's ring of two blocks is not emptied meanwhile.
  take.OnWindow(2 * kSecond, 2 * kSecond + 1);
  take.OnWindow(2 * kSecond, 3 * kSecond);
  {
    // Holding the shell's mutex stops the disk thread at its notice. This thread holds it during
    // the capture as well, so OnCaptureBlock must not post to the shell itself, or it would
    // deadlock.
    std::lock_guard<std::mutex> hold(rig.shell.mutex);
    Capture(take, 0, 10);
  }
  // Ten blocks come in and the ring keeps two, so eight are lost.
  EXPECT_EQ(take.Overruns(), 8u);
  ASSERT_EQ(take.Finish(), 0);
  std::size_t reports = 0;
  for (const auto& p : rig.shell.posted) reports += p.message == transport::kMsgAudioDisk && p.lParam == 128;
  EXPECT_EQ(reports, 1u) << "one message 1259 for the overrun";
  // 44 bytes of header and 2 * 441 samples of 2 bytes make 1808 bytes.
  EXPECT_EQ(std::filesystem::file_size(take.Files().at(0)), 44u + 2u * kBlock * 2u) << "the two blocks kept";
}

TEST_F(TakeFixture, ReplaceSilencesTheOldAudioAndErasesWhatTheTakeCovers) {
  ArmAudio(1, 0);
  AddOldAudio(1, 3840, 4 * kSecond);  // 2 s .. 6 s
  Settings(0, L"Voice.wav", transport::kTakeReplace);
  transport::CAudioTake take(rig.doc, transport::kTakeReplace);
  ASSERT_EQ(take.Start(Format()), 0);
  EXPECT_EQ(BlockMarks(1), std::vector<std::uint32_t>{1}) << "the old block is not played meanwhile";
  take.OnWindow(3 * kSecond, 4 * kSecond);
  EXPECT_EQ(take.IsReady(), 1);
  Capture(take, 0, 100);  // 1 s
  ASSERT_EQ(take.Finish(), 0);
  // The take covers 3 s to 4 s of an old block that runs from 2 s to 6 s. The old audio is split
  // around it: its first second stays at tick 3840, and the stretch from 2 s to 4 s of its file
  // goes on at tick 7680.
  EXPECT_EQ(TakeEvents(), (std::vector<TakeEvent>{{1, 3840, "old.wav", 0, kSecond},
                                                 {1, 5760, "Voice.wav", 0, kSecond},
                                                 {1, 7680, "old.wav", 2 * kSecond, 4 * kSecond}}));
  EXPECT_EQ(BlockMarks(1), (std::vector<std::uint32_t>{0, 0, 0}));
  EXPECT_TRUE(rig.doc.Undo()) << "one undo restores the old audio";
  EXPECT_EQ(TakeEvents(), (std::vector<TakeEvent>{{1, 3840, "old.wav", 0, 4 * kSecond}}));
}

TEST_F(TakeFixture, PunchKeepsOnlyTheRangeAndErasesItFirst) {
  ArmAudio(1, 0);
  AddOldAudio(1, 3840, 4 * kSecond);  // 2 s .. 6 s
  song::RecordSettings settings = rig.doc.Player().record;
  settings.type = transport::kTakePunch;
  settings.punchIn = 4800;   // 2.5 s
  settings.punchOut = 6720;  // 3.5 s
  ASSERT_TRUE(rig.doc.SetRecordSettings(settings));
  transport::CAudioTake take(rig.doc, transport::kTakePunch);
  ASSERT_EQ(take.Start(Format()), 0);
  // Start has already cut the range out, before any input arrives: the old block keeps 2 s to 2.5
  // s and 3.5 s to 6 s.
  EXPECT_EQ(TakeEvents(), (std::vector<TakeEvent>{{1, 3840, "old.wav", 0, kSecond / 2},
                                                 {1, 6720, "old.wav", 3 * kSecond / 2, 4 * kSecond}}));
  take.OnWindow(2 * kSecond, 4 * kSecond);
  EXPECT_EQ(take.IsReady(), 1);
  EXPECT_EQ(rig.doc.GetTrack(rig.Track(1))->Blocks().GetCount(), 2u) << "no take block before punch in";
  Capture(take, 0, 200);  // 2 s
  // The take's block appears while IsReady is being polled, once the disk thread has reached the
  // punch-in point, so the loop ends at three blocks or after about five seconds.
  for (int i = 0; i < 5000 && rig.doc.GetTrack(rig.Track(1))->Blocks().GetCount() < 3; ++i) {
    EXPECT_EQ(take.IsReady(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(take.Finish(), 0);
  // The file begins with the window at 2 s and the punch-in lies at 2.5 s, so the clip starts 0.5
  // s into the file and ends at 1.5 s, the punch-out.
  EXPECT_EQ(TakeEvents(), (std::vector<TakeEvent>{{1, 3840, "old.wav", 0, kSecond / 2},
                                                 {1, 4800, "Voice.wav", kSecond / 2, 3 * kSecond / 2},
                                                 {1, 6720, "old.wav", 3 * kSecond / 2, 4 * kSecond}}));
}

TEST_F(TakeFixture, ATakeFollowsItsBlockAndWritesNothingIntoADeletedOne) {
  ArmAudio(1, 0);
  ArmAudio(2, 1);
  transport::CAudioTake take(rig.doc);
  ASSERT_EQ(take.Start(Format()), 0);
  take.OnWindow(2 * kSecond, 3 * kSecond);
  // This call puts the take blocks into the song; without it there would be no block on track 2 to
  // delete below.
  EXPECT_EQ(take.IsReady(), 1);
  Capture(take, 0, 50);
  {
    // The take block of track 2 is deleted while recording (the song tells the take).
    const song::Position block = rig.doc.GetTrack(rig.Track(2))->Blocks().GetHeadPosition();
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(rig.doc.DeleteBlock(rig.Track(2), block));
  }
  ASSERT_EQ(take.Finish(), 0);
  const std::vector<TakeEvent> events = TakeEvents();
  // Finishing still succeeds, and the deleted block neither comes back nor gets an event; track 1
  // keeps its take.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].track, 1);
}

} // namespace
