// The lesson end to end: a song written by mido plays through the real transport on the
// device core's loopback MIDI and offline audio device, the lesson opened through the plug-in
// host, and the student plays the right hand into the loopback input.
#include "plugins/lesson/tests/LoopbackLessonRig.h"

#include "core/CoreRecords.h"
#include "platform/com/tests/TestProcess.h"
#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/CPart_Setup.h"
#include "plugins/lesson/LessonIds.h"
#include "pluginsdk/tests/TestApplication.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace lessontest {
namespace {

using Bytes = std::vector<BYTE>;

const Bytes kLocalOff{0xF0, 0x43, 0xB0, 0x7A, 0x00, 0xF7};
const Bytes kLocalOn{0xF0, 0x43, 0xB0, 0x7A, 0x7F, 0xF7};
const Bytes kLampsOn{0xF0, 0x43, 0x73, 0x01, 0x50, 0x14, 0x00, 0x00, 0x01, 0xF7};
const Bytes kLampsOff{0xF0, 0x43, 0x73, 0x01, 0x50, 0x14, 0x00, 0x00, 0x00, 0xF7};

/// The guide selection message of `channel`, on or off.
Bytes GuideSelection(BYTE channel, bool on) {
  return {0xF0, 0x43, 0x73, 0x01, 0x11, channel, 0x47, BYTE(on ? 1 : 0), 0xF7};
}

/// Song ticks a beat (the song's resolution whatever the file's).
constexpr std::int32_t kBeat = 960;

/// The right hand of the song: a note a beat from beat 1.
constexpr BYTE kRightHand[] = {60, 62, 64, 65, 67, 69, 71, 72};

/// Writes the song with the script next to this test; empty when mido is missing.
std::string MakeSong(const std::string& folder) {
  const std::string path = folder + "/lesson.mid";
  comtest::RunCommand("/usr/bin/python3 '" + std::string(LESSON_SONG_SCRIPT) + "' '" + path + "' 2>&1");
  return std::filesystem::exists(path) ? path : std::string();
}

std::vector<Bytes> SysExOf(const std::vector<LoopbackListener::Message>& heard) {
  std::vector<Bytes> out;
  for (const auto& m : heard)
    if (!m.bytes.empty()) out.push_back(m.bytes);
  return out;
}

bool Holds(const std::vector<Bytes>& sysEx, const Bytes& message) {
  return std::find(sysEx.begin(), sysEx.end(), message) != sysEx.end();
}

/// Collects the system-exclusive messages the song's port plays (delivered on the loopback's
/// thread) into `heard` until every one of `expected` came; false after 5 s.
bool HearAll(LoopbackListener& listener, std::vector<Bytes>& heard, const std::vector<Bytes>& expected) {
  return QTest::qWaitFor(
      [&] {
        const std::vector<Bytes> more = SysExOf(listener.Take());
        heard.insert(heard.end(), more.begin(), more.end());
        return std::all_of(expected.begin(), expected.end(), [&](const Bytes& m) { return Holds(heard, m); });
      },
      5000);
}

/// Runs the UI thread's events until the song reaches `tick` (false after 20 s).
bool PlayUntil(song::CVelmoDoc& doc, std::int32_t tick) {
  return QTest::qWaitFor([&] { return doc.GetPlayPosition() >= tick; }, 20000);
}

/// The student's playing: a note-on at `tick`, its note-off a quarter beat later.
struct Played {
  BYTE key;
  std::int32_t tick;
};

/// The song written, the rig up, tracks 1, 3 and 4 named (a plain import names no track and
/// the part selection offers only named ones), track 4 current and the lesson open.
class LessonOnTheLoopback : public ::testing::Test {
protected:
  void SetUp() override {
    pluginsdktest::App();
    const std::string song = MakeSong(folder.Path());
    ASSERT_FALSE(song.empty()) << "mido did not write the song";
    rig = std::make_unique<LoopbackLessonRig>(song);
    ASSERT_EQ(rig->Failure(), "");
    for (std::int32_t track : {1, 3, 4}) ASSERT_TRUE(rig->NameTrack(track, "Part " + std::to_string(track)));
    rig->Doc().SetCurrentTrack(rig->Doc().FindTrackPosition(4));
    view = rig->OpenLesson();
    ASSERT_NE(view, nullptr);
  }

  /// Chooses the right hand through the part panel.
  void ChooseRightHand() { view->PartSetup().OnPartButton(lesson::kCmdRightHandButton, true); }
  /// The notes (on or off) on `channel` heard since the last call.
  std::vector<DWORD> HeardNotes(BYTE channel) {
    std::vector<DWORD> out;
    for (const auto& m : rig->Heard().Take()) {
      const DWORD status = m.shortMessage & 0xFF;
      if (m.bytes.empty() && (status == (0x90u | channel) || status == (0x80u | channel))) out.push_back(m.shortMessage);
    }
    return out;
  }

  sys::test::TestFolder folder;
  std::unique_ptr<LoopbackLessonRig> rig;
  lesson::CEKB_View* view = nullptr;
};

TEST_F(LessonOnTheLoopback, TheRightHandPlayedInTimeIsScoredWhenTheSongEnds) {
  song::CVelmoDoc& doc = rig->Doc();
  lesson::CPart_Setup& parts = view->PartSetup();
  for (int button : {lesson::kMelodyButton, lesson::kLeftHandButton, lesson::kRightHandButton})
    EXPECT_FALSE(parts.Button(button).disabled) << button;
  EXPECT_EQ(parts.Candidate(lesson::kMelody), 0);
  EXPECT_EQ(parts.Candidate(lesson::kRightHand), 3);
  EXPECT_EQ(parts.Candidate(lesson::kLeftHand), 2);

  ChooseRightHand();
  view->Grade().OnScoreButton(true);
  rig->Heard().Take();
  ASSERT_TRUE(doc.SetTransportState(song::kPlaying));
  // The fifth note is left out; a wrong key comes between the second and the third.
  std::vector<Played> playing;
  for (std::size_t i = 0; i < std::size(kRightHand); ++i)
    if (i != 4) playing.push_back({kRightHand[i], static_cast<std::int32_t>(i + 1) * kBeat});
  playing.insert(playing.begin() + 2, Played{61, 2 * kBeat + kBeat / 2});
  for (const Played& note : playing) {
    ASSERT_TRUE(PlayUntil(doc, note.tick)) << int(note.key);
    ASSERT_TRUE(rig->Play(core::ShortMessage(0x90, note.key, 100)));
    ASSERT_TRUE(PlayUntil(doc, note.tick + kBeat / 4));
    ASSERT_TRUE(rig->Play(core::ShortMessage(0x80, note.key, 0)));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return (doc.TransportBits() & song::kPlaying) == 0; }, 20000))
      << "the song ends";
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->Grade().ShownScore() == 75; }, 10000))
      << "8 expected, 1 wrong, 1 missed; shown " << view->Grade().ShownScore();

  // The keyboard's lamp went on and off for every note of the part.
  const std::vector<Bytes> sysEx = SysExOf(rig->Heard().Take());
  for (BYTE key : kRightHand) {
    SCOPED_TRACE(int(key));
    EXPECT_TRUE(Holds(sysEx, {0xF0, 0x43, 0x73, 0x01, 0x50, 0x14, 0x00, 0x02, key, 0xF7}));
    EXPECT_TRUE(Holds(sysEx, {0xF0, 0x43, 0x73, 0x01, 0x50, 0x14, 0x00, 0x03, key, 0xF7}));
  }
}

TEST_F(LessonOnTheLoopback, TimingPracticeWaitsForAKeyAndSoundsTheChordThroughThru) {
  song::CVelmoDoc& doc = rig->Doc();
  ChooseRightHand();
  {
    sys::CriticalSectionLock hold(rig->Lesson()->LessonLock());
    view->Guide().SetButtonChecked(lesson::kCmdTimingButton, true);
    view->Guide().OnModeButton(lesson::kCmdTimingButton);
  }
  ASSERT_TRUE(doc.SetTransportState(song::kPlaying));
  ASSERT_TRUE(QTest::qWaitFor([&] { return (doc.TransportBits() & song::kPlaying) != 0; }, 5000));
  // Nobody plays the first note (beat 1, half a beat long): the song stops at the first
  // report from an eighth of a beat after it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (doc.TransportBits() & song::kPlaying) == 0; }, 10000));
  const std::int32_t stopped = doc.GetPlayPosition();
  EXPECT_GE(stopped, kBeat + kBeat / 8);
  EXPECT_LT(stopped, kBeat + kBeat / 2) << "before the note ends";
  rig->Heard().Take();

  ASSERT_TRUE(rig->Play(core::ShortMessage(0x90, 50, 100)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return (doc.TransportBits() & song::kPlaying) != 0; }, 5000))
      << "a key starts the song again";
  // The note waited for sounds in the key's place on the current track's channel, its
  // velocity scaled by how far into the note the song stopped; the key itself is not heard.
  std::vector<DWORD> onChannel;
  const auto heardOf = [&](BYTE key, bool on) {
    const std::vector<DWORD> more = HeardNotes(3);
    onChannel.insert(onChannel.end(), more.begin(), more.end());
    return std::any_of(onChannel.begin(), onChannel.end(), [&](DWORD m) {
      const bool isOn = (m & 0xF0) == 0x90 && (m >> 16) != 0;
      return ((m >> 8) & 0xFF) == key && isOn == on;
    });
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return heardOf(kRightHand[0], true); }, 5000)) << "the chord sounds through thru";
  const auto chord = std::find_if(onChannel.begin(), onChannel.end(), [](DWORD m) { return ((m >> 8) & 0xFF) == kRightHand[0]; });
  EXPECT_NEAR(static_cast<double>(*chord >> 16), 100.0 * stopped / (kBeat + kBeat / 2), 3);
  ASSERT_TRUE(rig->Play(core::ShortMessage(0x80, 50, 0)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return heardOf(kRightHand[0], false); }, 5000)) << "releasing the key ends it";
  EXPECT_FALSE(heardOf(50, true));
}

// The lesson sends these at once to the keyboard's port through the player's asynchronous
// output, which the song's services hand to the song's live MIDI output.
TEST_F(LessonOnTheLoopback, TheKeyboardGetsLocalControlOffAndLampsOnUntilTheLessonCloses) {
  ChooseRightHand();
  // The guide lights its keys on a channel the song leaves free.
  const int guide = rig->Lesson()->GuideChannel();
  ASSERT_GE(guide, 0);
  ASSERT_LT(guide, 16);
  const BYTE other = BYTE((guide + 1) % 16);
  std::vector<Bytes> opened;
  EXPECT_TRUE(HearAll(rig->Heard(), opened,
                      {kLocalOff, kLampsOn, GuideSelection(other, false), GuideSelection(BYTE(guide), true)}))
      << "guide channel " << guide;
  rig->CloseLesson();
  std::vector<Bytes> closed;
  EXPECT_TRUE(HearAll(rig->Heard(), closed, {kLocalOn, kLampsOff, GuideSelection(BYTE(guide), false)}));
}

} // namespace
} // namespace lessontest
