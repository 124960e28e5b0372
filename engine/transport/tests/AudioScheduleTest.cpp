// The audio side of the scheduling windows against a recording audio engine: the clips of an
// audio block window by window (where they start in the window, which stretch of the file,
// what is left after the clip's end), volume points, the metronome's audio clicks, and the
// audio windows of their own under MIDI clock.
#include "audiofiles/WaveFormat.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "engine/transport/tests/TransportRig.h"

#include <gtest/gtest.h>

#include "song/PositionHandles.h"

#include <algorithm>
#include <mutex>
#include <stdlib.h>

namespace {

using song::test::EventBuilder;
using transport::testing::TransportRig;
namespace tp = transport;

constexpr std::int64_t kHalfSecond = 5000000;

/// Records what the transport hands the audio engine, as text.
class RecordingAudio final : public tp::ITransportAudio {
 public:
  bool HasEngine() const override { return true; }
  void ResetPosition() override {}
  int OpenDevice() override { return 1; }
  int StartStreaming() override { return 1; }
  void StopStreaming() override {}
  void RemoveAllTracks() override {}
  void FlushMidi(std::uint32_t flags) override { Log("flush " + std::to_string(flags)); }
  void SetModeFlags(std::uint32_t) override {}
  void RenderTracks() override {}
  void QueueSequencerEvent(std::int64_t start) override { Log("base " + std::to_string(start)); }
  int SendMidiEvent(const tagMPEVENT& e, std::uint32_t flags) override {
    Log("midi " + std::to_string(flags) + " " + std::to_string(e.eStatus) + " " + std::to_string(e.rtTime) + " " +
        std::to_string(e.byPost1) + " " + std::to_string(e.byPost2) + " len " + std::to_string(e.lLength) +
        " track " + std::to_string(e.dwTrackID));
    return 1;
  }
  int AddTrackClip(const audioengine::AudioClipRecord& c) override {
    Log("clip " + std::to_string(c.trackKey) + " " + std::to_string(c.clipId) + " " +
        std::filesystem::path(c.name).filename().string() + " " + std::to_string(c.start) + " " +
        std::to_string(c.sourceStart) + "-" + std::to_string(c.sourceEnd) + " +" + std::to_string(c.tail) +
        " ch" + std::to_string(c.channels));
    return 1;
  }
  void AddTrackControlEvent(std::uint32_t track, std::uint32_t clip, std::int64_t time, int controller,
                            int value) override {
    Log("control " + std::to_string(track) + " " + std::to_string(clip) + " " + std::to_string(time) + " " +
        std::to_string(controller) + "=" + std::to_string(value));
  }
  void ScheduleWindow(std::int64_t from, std::int64_t to, int) override {
    if (from != to) Log("window " + std::to_string(from) + "-" + std::to_string(to));
  }
  void SetRecordRange(std::int64_t) override {}
  void SetTrackStates(std::uint32_t, const std::uint32_t*) override {}

  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_calls;
  }
  /// The calls that start with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : Calls())
      if (c.starts_with(prefix)) out.push_back(c);
    return out;
  }

 private:
  void Log(std::string s) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_calls.push_back(std::move(s));
  }
  std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

struct AudioScheduleFixture : ::testing::Test {
  RecordingAudio audio;
  TransportRig rig{TransportRig::Setup{nullptr, 0, false, &audio}};
  std::filesystem::path folder;
  std::wstring wave;

  void SetUp() override {
    char name[] = "/tmp/zolm-clips-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder = name;
    audiofiles::testing::WriteTestWave(folder / "voice.wav", audiofiles::MakeWaveFormat(1, 1, 44100, 16),
                                       std::vector<float>(44100, 0.25f));
    wave = (folder / "voice.wav").wstring();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::uint32_t Handle(std::int32_t index) { return song::PositionHandles::HandleOf(rig.Track(index)); }

  /// Track 1 made an audio track with one block at `start` playing the file's stretch
  /// [clipStart, clipEnd) and a volume change `volumeAt` ticks into the block.
  void AddAudioBlock(std::int32_t start, std::int64_t clipStart, std::int64_t clipEnd, std::int32_t volumeAt) {
    const song::Position b = rig.AddWaveBlock(1, start, start + 3840, wave, clipStart, clipEnd);
    ASSERT_NE(b, nullptr);
    EventBuilder volume;
    volume.data.type = MPCNTRL_CHNG;
    volume.data.time = volumeAt;
    volume.data.data[0] = 7;
    volume.data.data[1] = 90;
    ASSERT_TRUE(rig.doc.BeginUndo("Setup"));
    {
      song::SongLockHold hold(rig.doc.Lock(), song::CSongLock::Exclusive);
      ASSERT_TRUE(rig.doc.InsertEvent(rig.Track(1), b, volume.Record(), true, 0));
    }
    rig.doc.EndUndo(true);
  }
  /// Plays from tick 0 through `ticks` ticks of the clock (windows of 960 ticks at 120 bpm).
  void Play(int ticks) {
    rig.Run(tp::kEventPlay);
    {
      // With audio the device starts the clock; the recording core stands in for it.
      std::lock_guard<std::recursive_mutex> hold(rig.core.lock);
      rig.core.running = true;
    }
    for (int i = 0; i < ticks; ++i) rig.Tick(i * kHalfSecond, i * 960);
  }
};

TEST_F(AudioScheduleFixture, ABlocksClipGoesToTheEngineWindowByWindow) {
  // The block starts at 1.25 s and plays 0.1 .. 0.8 s of the file.
  AddAudioBlock(2400, 1000000, 8000000, 960);
  Play(4);
  const std::string track = std::to_string(Handle(1));
  EXPECT_EQ(audio.Calls("clip"),
            (std::vector<std::string>{
                // [1 s, 1.5 s): the clip begins 0.25 s into the window.
                "clip " + track + " 0 voice.wav 2500000 1000000-3500000 +0 ch1",
                // [1.5 s, 2 s): the rest of the clip, 0.05 s of the window after its end.
                "clip " + track + " 0 voice.wav 0 3500000-8000000 +500000 ch1"}));
  // The volume change at tick 3360 (1.75 s) is 0.25 s into its window.
  EXPECT_EQ(audio.Calls("control"), std::vector<std::string>{"control " + track + " 0 2500000 7=90"});
  const std::vector<std::string> calls = audio.Calls();
  const auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
  EXPECT_LT(at("clip " + track + " 0 voice.wav 2500000 1000000-3500000 +0 ch1"), at("window 10000000-15000000"))
      << "a window's clips come before the window";
  rig.doc.SetTransportState(0);
  rig.Settle();
}

TEST_F(AudioScheduleFixture, AClipChangedWhilePlayingIsReadAgainAtTheNextWindow) {
  AddAudioBlock(0, 0, 8000000, 0);
  // A clip once stretched (at 50 %) follows every later tempo scale, also back at 100 %.
  rig.doc.SetTempoMode(song::TempoMode::Scaled);
  rig.doc.SetTempo(50, true);
  rig.doc.StretchUserAudio(2.0, nullptr);
  rig.doc.SetTempo(100, true);
  Play(0);  // the start schedules the first half second
  const std::string track = std::to_string(Handle(1));
  ASSERT_EQ(audio.Calls("clip"), std::vector<std::string>{"clip " + track + " 0 voice.wav 0 0-5000000 +0 ch1"});
  // While it plays the clip shrinks back to 0.8 s.
  rig.doc.StretchUserAudio(0.5, nullptr);
  rig.Tick(0, 0);
  EXPECT_EQ(audio.Calls("clip").back(), "clip " + track + " 0 voice.wav 0 5000000-8000000 +2000000 ch1");
  rig.doc.SetTransportState(0);
  rig.Settle();
}

TEST_F(AudioScheduleFixture, ATracksDelayMovesItsClipsAndTheirPoints) {
  // The block starts at 1.25 s; the track's delay of 0.25 s makes it sound from 1.5 s.
  AddAudioBlock(2400, 1000000, 8000000, 480);
  song::SongTrackInfo info = rig.doc.GetTrack(rig.Track(1))->Info();
  info.extWords[song::kTrackDelayWord] = 2500000;
  ASSERT_NE(rig.doc.SetTrackInfo(rig.Track(1), info, true), nullptr);
  Play(5);
  const std::string track = std::to_string(Handle(1));
  EXPECT_EQ(audio.Calls("clip"), (std::vector<std::string>{
                                     "clip " + track + " 0 voice.wav 0 1000000-6000000 +0 ch1",
                                     "clip " + track + " 0 voice.wav 0 6000000-8000000 +3000000 ch1"}));
  // The volume change at tick 2880 (1.5 s) sounds at 1.75 s, 0.25 s into its window.
  EXPECT_EQ(audio.Calls("control"), std::vector<std::string>{"control " + track + " 0 2500000 7=90"});
  rig.doc.SetTransportState(0);
  rig.Settle();
}

TEST_F(AudioScheduleFixture, MutedOrMissingClipsAreLeftOut) {
  AddAudioBlock(0, 0, 4000000, 0);
  std::filesystem::remove(folder / "voice.wav");  // no file: no clip
  Play(2);
  EXPECT_TRUE(audio.Calls("clip").empty());
  rig.doc.SetTransportState(0);
  rig.Settle();
}

TEST_F(AudioScheduleFixture, AudioClicksFollowTheBeatsWhenSwitchedOn) {
  song::ClickSettings click = rig.doc.Player().click;
  click.monitorSwitch = 1;
  ASSERT_TRUE(rig.doc.SetClickSettings(click));
  Play(4);  // windows up to tick 4800: beats 0, 960, 1920, 2880 and 3840
  EXPECT_EQ(audio.Calls("clip"), (std::vector<std::string>{"clip 0 1 MetroH 0 0-370068 +0 ch2",
                                                          "clip 0 2 MetroL 0 0-392063 +0 ch2",
                                                          "clip 0 3 MetroL 0 0-392063 +0 ch2",
                                                          "clip 0 4 MetroL 0 0-392063 +0 ch2",
                                                          "clip 0 5 MetroH 0 0-370068 +0 ch2"}));
  rig.doc.SetTransportState(0);
  rig.Settle();
}

TEST_F(AudioScheduleFixture, SongEventsReachTheInstrumentsTimedInTheirWindow) {
  rig.Add(1, EventBuilder::Note(480, 60, 240));
  Play(2);
  const std::string note = "midi 1 " + std::to_string(MPNOTE_ON) + " 480 60 100 len 240 track " +
                           std::to_string(Handle(1));
  const std::vector<std::string> calls = audio.Calls();
  const auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
  ASSERT_LT(at(note), static_cast<std::ptrdiff_t>(calls.size())) << "the note reached the instruments";
  EXPECT_LT(at("base 0"), at(note)) << "after its window's start";
  EXPECT_LT(at(note), at("window 0-5000000")) << "before its window is scheduled";
  // The metronome's clicks reach them as the notes they stand for.
  const std::string master = " len 0 track " + std::to_string(Handle(0));
  EXPECT_LT(at("midi 1 " + std::to_string(MPNOTE_ON) + " 0 32 127" + master), at("window 0-5000000"));
  EXPECT_LT(at("midi 1 " + std::to_string(MPNOTE_OFF) + " 480 32 0" + master), at("window 0-5000000"));
  rig.doc.SetTransportState(0);
  rig.Settle();
}

TEST_F(AudioScheduleFixture, TheInstrumentsNotesEndAtTheLoopEnd) {
  rig.doc.SetLoop(1, 960, 1920);
  rig.Add(1, EventBuilder::Note(1500, 60, 2000));  // sounds past the loop end
  Play(4);
  const std::vector<std::string> calls = audio.Calls();
  const auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
  ASSERT_LT(at("flush 1"), static_cast<std::ptrdiff_t>(calls.size()));
  EXPECT_GT(at("flush 1"), at("window 5000000-10000000")) << "once the window up to the loop end is scheduled";
  rig.doc.SetTransportState(0);
  rig.Settle();
}

TEST_F(AudioScheduleFixture, UnderMidiClockTheAudioHasWindowsOfItsOwn) {
  AddAudioBlock(0, 0, 4000000, 0);
  ASSERT_TRUE(rig.doc.SetPlayMode(2));
  rig.transport.SetExternalStartTick(0);
  rig.Run(tp::kEventStartMidiClock);
  ASSERT_TRUE(rig.doc.TransportBits() & song::kPlaying);
  EXPECT_TRUE(audio.Calls("clip").empty()) << "the MIDI windows carry no audio";
  rig.Tick(0, 0);
  const std::string track = std::to_string(Handle(1));
  EXPECT_EQ(audio.Calls("clip"), std::vector<std::string>{"clip " + track + " 0 voice.wav 0 0-4000000 +1000000 ch1"});
  EXPECT_EQ(audio.Calls("window").back(), "window 0-5000000");
  rig.doc.SetTransportState(0);
  rig.Settle();
}

TEST_F(AudioScheduleFixture, UnderMidiClockTheSongsEventsReachTheInstrumentsInTheirAudioWindow) {
  rig.Add(1, EventBuilder::Note(480, 60, 240));
  rig.Add(1, EventBuilder::Note(1500, 62, 240));
  ASSERT_TRUE(rig.doc.SetPlayMode(2));
  rig.transport.SetExternalStartTick(0);
  rig.Run(tp::kEventStartMidiClock);
  ASSERT_TRUE(rig.doc.TransportBits() & song::kPlaying);
  rig.Tick(0, 0);
  rig.Tick(kHalfSecond, 960);
  const std::string track = " len 240 track " + std::to_string(Handle(1));
  const std::string first = "midi 1 " + std::to_string(MPNOTE_ON) + " 480 60 100" + track;
  const std::string second = "midi 1 " + std::to_string(MPNOTE_ON) + " 1500 62 100" + track;
  const std::vector<std::string> calls = audio.Calls();
  const auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
  ASSERT_LT(at(first), static_cast<std::ptrdiff_t>(calls.size())) << "the first note reached the instruments";
  ASSERT_LT(at(second), static_cast<std::ptrdiff_t>(calls.size())) << "the second note reached the instruments";
  // Each goes with the audio window that holds it, after that window's start.
  EXPECT_LT(at("base 0"), at(first));
  EXPECT_LT(at(first), at("window 0-5000000"));
  EXPECT_GT(at(second), at("window 0-5000000"));
  EXPECT_LT(at("base 5000000"), at(second));
  EXPECT_LT(at(second), at("window 5000000-10000000"));
  rig.doc.SetTransportState(0);
  rig.Settle();
}

/// The calls of the audio windows (their start and their end) and those equal to one of `also`, in order.
std::vector<std::string> WindowsAnd(RecordingAudio& audio, const std::vector<std::string>& also) {
  std::vector<std::string> out;
  for (const std::string& c : audio.Calls())
    if (c.starts_with("base ") || c.starts_with("window ") || std::find(also.begin(), also.end(), c) != also.end())
      out.push_back(c);
  return out;
}

TEST_F(AudioScheduleFixture, UnderMidiClockTheInstrumentsHearALoopsNotesOnEachPass) {
  rig.doc.SetLoop(1, 960, 1920);
  rig.Add(1, EventBuilder::Note(1000, 60, 240));
  ASSERT_TRUE(rig.doc.SetPlayMode(2));
  rig.transport.SetExternalStartTick(0);
  rig.Run(tp::kEventStartMidiClock);
  for (int i = 0; i < 4; ++i) rig.Tick(i * kHalfSecond, i * 960);
  const std::string note =
      "midi 1 " + std::to_string(MPNOTE_ON) + " 1000 60 100 len 240 track " + std::to_string(Handle(1));
  // The loop is the second half second: the note sounds 40 ticks into it on every pass, in
  // the audio window of the loop, which goes back with the MIDI windows.
  const std::string loopStart = "base " + std::to_string(kHalfSecond);
  const std::string loop = "window " + std::to_string(kHalfSecond) + "-" + std::to_string(2 * kHalfSecond);
  EXPECT_EQ(WindowsAnd(audio, {note}),
            (std::vector<std::string>{"base 0", "base 0", "window 0-5000000", loopStart, note, loop, loopStart,
                                      note, loop, loopStart, note, loop}));
  rig.doc.SetTransportState(0);
  rig.Settle();
}

TEST_F(AudioScheduleFixture, UnderMidiClockTheClipsWrapWithTheLoopAndNothingAfterItsEndPlays) {
  // The loop is the second half second. The first block plays the whole file (1 s) from the
  // start; the second, at 1 s, lies after the loop's end.
  AddAudioBlock(0, 0, 10000000, 0);
  AddAudioBlock(1920, 0, 10000000, 0);
  rig.doc.SetLoop(1, 960, 1920);
  ASSERT_TRUE(rig.doc.SetPlayMode(2));
  rig.transport.SetExternalStartTick(0);
  rig.Run(tp::kEventStartMidiClock);
  for (int i = 0; i < 5; ++i) rig.Tick(i * kHalfSecond, i * 960);
  const std::string track = std::to_string(Handle(1));
  const std::string again = "clip " + track + " 0 voice.wav 0 5000000-10000000 +0 ch1";
  EXPECT_EQ(audio.Calls("clip"), (std::vector<std::string>{"clip " + track + " 0 voice.wav 0 0-5000000 +0 ch1",
                                                          again, again, again, again}));
  // The instruments' notes end where the audio up to the loop's end ends.
  const std::vector<std::string> calls = WindowsAnd(audio, {"flush 1"});
  const auto flush = std::find(calls.begin(), calls.end(), "flush 1");
  ASSERT_TRUE(flush > calls.begin() && flush + 1 < calls.end());
  EXPECT_EQ(flush[-1], "window 5000000-10000000");
  EXPECT_EQ(flush[1], "base 5000000");
  rig.doc.SetTransportState(0);
  rig.Settle();
}

} // namespace
