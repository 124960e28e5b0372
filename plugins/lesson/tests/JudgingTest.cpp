/*
 * Plays short songs through a lesson document and checks how its guide judges the keys pressed.
 * Song time goes in through MPOnTime and key presses or song notes through MPProcess, while the
 * guide answers with commands posted to a fake window, lit keys and changed event lists. Most
 * tests call Start first and then step the time by hand, since nothing here runs by itself. Table
 * tests that need a clean state call Renew before Start in each case.
 */
#include "plugins/lesson/tests/LessonFixture.h"

#include "plugins/lesson/LessonIds.h"

namespace lessontest {
namespace {

using lesson::CGuide;

class JudgingTest : public LessonTest {
protected:
  com::ComPtr<lesson::CEKB_Doc> doc = NewDoc();
  std::unique_ptr<TestView> view = std::make_unique<TestView>();
  std::shared_ptr<sys::FakeMessageTarget> window = std::make_shared<sys::FakeMessageTarget>();
  // Built from `window`, so it has to be declared after it: members are initialised in the order
  // of their declaration.
  sys::HWND hwnd = sys::RegisterMessageTarget(window);

  ~JudgingTest() override { sys::UnregisterMessageTarget(hwnd); }

  void Start(std::vector<tagMPEVENT> rightHand, UINT modeButton) {
    player->AddTrack(1, 1, 1, std::move(rightHand));
    StartLesson(*doc, *view, -1, 1, -1);
    // Taken after StartLesson and held to the end, because the guide is called directly here and
    // not through the document.
    sys::CriticalSectionLock hold(doc->LessonLock());
    view->guide.SetWindow(hwnd);
    view->guide.SetButtonChecked(modeButton, true);
    view->guide.OnModeButton(modeButton);
    tagMPMSG playing = InitMPMsg();
    view->guide.OnLessonNotify(2, &playing);
  }
  /// A new document, view and message window, and a song of the master track only: each case
  /// of a table starts afresh.
  void Renew() {
    doc->MPDisconnect();
    doc = nullptr;  // the lesson name goes with the old document
    doc = NewDoc();
    view = std::make_unique<TestView>();
    // Drops the track that the last Start added; without this the songs of earlier cases would
    // pile up.
    player->tracks.resize(1);
    window = std::make_shared<sys::FakeMessageTarget>();
    // The old handle is given up before it is overwritten. The new window starts with an empty
    // message list, so Stops counts from 0 again.
    sys::UnregisterMessageTarget(hwnd);
    hwnd = sys::RegisterMessageTarget(window);
  }
  void Time(LONGLONG t) { doc->MPOnTime(t); }
  // Sends only the note-on, so the key counts as held from then on. The 10 ticks matter near a
  // limit: a press at 9131 has input time 9121.
  void Press(BYTE note, LONGLONG at, BYTE velocity = 100) {
    player->position = at;  // the song position; input time is 10 ticks before it
    FakeEventList list({Note(note, at, 0, velocity, 0)});
    auto w = Window(lesson::kBatchInput);
    doc->MPProcess(&list, &w);
  }
  int Stops() const {
    int n = 0;
    for (const auto& m : window->Messages()) n += m.wParam == lesson::kCmdStop;
    return n;
  }
  // Entries of the guide's list that are not note-ons are passed over, so a key counts as lit only
  // through a note-on record.
  bool Lit(BYTE note) const {
    for (const tagMPEVENT& e : view->guide.LitKeys())
      if (lesson::IsNoteOn(e) && e.byPost1 == note) return true;
    return false;
  }
};

TEST_F(JudgingTest, TimingPracticePassesWithAPressInTime) {
  struct Case {
    LONGLONG press;  // 0: none
    // The note is at 9600. Less the 10 ticks of input time, a press at 9129 counts as 9119 and
    // comes too early, while 9131 counts as 9121 and is accepted. 9719 is still in time, one tick
    // before the check at 9720.
    bool stops;
  } cases[] = {{0, true}, {9131, false}, {9719, false}, {9129, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    Renew();
    Start({Note(60, 9600)}, lesson::kCmdTimingButton);
    for (LONGLONG t = 8000; t < 9720; t += 50) {
      Time(t);
      // Delivers the press inside the 50-tick step it falls in, after moving the time to that
      // exact tick: 9131 comes between the steps 9100 and 9150.
      if (c.press && t <= c.press && c.press < t + 50) {
        Time(c.press);
        Press(60, c.press);
      }
    }
    EXPECT_EQ(Stops(), 0) << "before 9720 nothing stops";
    Time(9720);
    EXPECT_EQ(Stops(), c.stops ? 1 : 0);
  }
}

TEST_F(JudgingTest, KeysLightOneChordAtATime) {
  // Timing practice from 800 in steps of 50 up to `until`, with any key pressed at `press`;
  // then the key `key` as the on-screen keyboard shows it.
  struct Case {
    const char* what;
    std::vector<tagMPEVENT> notes;
    LONGLONG press;  // 0: none
    LONGLONG until;
    BYTE key;
    // The limits follow from the numbers: half of 2000 is 1000, so 999 is dark and 1000 lit. A
    // chord spans 120 ticks from its first note, so 2119 belongs to the chord at 2000 and 2120
    // does not.
    bool lit;
  } cases[] = {
      {"an early note is dark before half its time", {Note(60, 2000)}, 0, 999, 60, false},
      {"an early note lights from half its time", {Note(60, 2000)}, 0, 1000, 60, true},
      {"a note within a chord span joins the lit chord", {Note(60, 2000), Note(64, 2119)}, 0, 1100, 64, true},
      {"a note a chord span later waits for the next chord", {Note(60, 2000), Note(64, 2120)}, 0, 1100, 64,
       false},
      {"a key that a later note of the chord needs comes back on", {Note(60, 9600), Note(60, 9650)}, 9600, 9850,
       60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    Start(c.notes, lesson::kCmdTimingButton);
    for (LONGLONG t = 800; t < c.until; t += 50) {
      Time(t);
      // The time starts at 800, so a `press` of 0 never matches. Key 50 is not in the song: in
      // timing practice any key will do.
      if (t == c.press) Press(50, t);
    }
    Time(c.until);
    // The on-screen keyboard and the guide's own list are both checked, as they have to agree.
    EXPECT_EQ(view->keyboard.shownLit[c.key] == 1, c.lit);
    EXPECT_EQ(Lit(c.key), c.lit);
  }
}

TEST_F(JudgingTest, KeyPracticeStopsForAChordNotHeld) {
  // Key practice up to 9800, the key `held` pressed at 9000 and held.
  struct Case {
    const char* what;
    BYTE held;  // 0: none
    int stops;
  } cases[] = {
      {"nothing held: the song waits", 0, 1},
      {"another key held: the song waits", 62, 1},
      {"the chord's key already held: the song goes on", 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    Start({Note(60, 9600)}, lesson::kCmdKeysButton);
    // The step of 40 lands exactly on 9000 and on 9800; with a step that missed 9000 the key would
    // never be pressed.
    for (LONGLONG t = 8000; t <= 9800; t += 40) {
      Time(t);
      if (c.held && t == 9000) Press(c.held, t);
    }
    EXPECT_EQ(Stops(), c.stops);
    EXPECT_EQ(view->guide.Running(), c.stops == 0 ? 1 : 0);
  }
}

TEST_F(JudgingTest, KeyPracticeWaitsForTheWholeChordAndResumesOnItsLastNote) {
  Start({Note(60, 9600), Note(64, 9650)}, lesson::kCmdKeysButton);
  for (LONGLONG t = 8000; t <= 9800; t += 40) Time(t);
  EXPECT_GE(Stops(), 1);
  const int stops = Stops();
  // Repeats the same time three times, as for a song standing still; a guide that judged the chord
  // again would post more stops.
  for (LONGLONG t = 9800; t <= 9900; t += 40) Time(9800);
  EXPECT_EQ(Stops(), stops) << "the song waits for the chord once";
  EXPECT_EQ(view->guide.Running(), 0);
  Press(60, 9800);
  EXPECT_EQ(view->guide.Running(), 0) << "one note of the chord is still missing";
  Press(64, 9800);
  EXPECT_EQ(view->guide.Running(), 1);
  // Two keys were pressed but only the one that completes the chord may post the play command.
  int plays = 0;
  for (const auto& m : window->Messages()) plays += m.wParam == lesson::kCmdPlay;
  EXPECT_EQ(plays, 1);
}

TEST_F(JudgingTest, KeyPracticeWithholdsTheKeyboardsNotesButItsEndKeys) {
  Start({Note(60, 9600)}, lesson::kCmdKeysButton);
  // 21 and 108 are the end keys of the 88-key range. 107 lies just inside it and is taken out of
  // the batch.
  FakeEventList list({Note(21, 100, 240, 100, 1), Note(108, 100, 240, 100, 1), Note(107, 100, 240, 100, 1)});
  auto w = Window(lesson::kBatchSong);
  ASSERT_EQ(doc->MPProcess(&list, &w), S_OK);
  std::vector<int> sounding;
  for (const tagMPEVENT& e : list.Remaining()) sounding.push_back(e.byPost1);
  EXPECT_EQ(sounding, (std::vector<int>{21, 108}));
}

TEST_F(JudgingTest, WindowTestsRefuseNegativeAndUnjudgedTimes) {
  EXPECT_EQ(lesson::CGuide_Point::InWindow(100, 200, 50, 150, 0), 1);
  EXPECT_EQ(lesson::CGuide_Point::InWindow(100, 200, 50, 150, 200), 0) << "at the judging start";
  EXPECT_EQ(lesson::CGuide_Point::InWindow(-1, 200, 50, 150, 0), 0);
  EXPECT_EQ(lesson::CGuide_Point::InWindow(100, 200, 150, 50, 0), 0);
  EXPECT_EQ(lesson::CGuide_Point::InStopWindow(10, 200, 50, 150, 150, 0, lesson::LESSON_KEYS, 120), 1)
      << "a note of the chord waited for";
  EXPECT_EQ(lesson::CGuide_Point::InStopWindow(10, 200, 50, 150, 150, 0, lesson::LESSON_TIMING, 120), 0);
  // The chord waited for starts at 150 and spans 120 ticks, so 269 still belongs to it and 270 is
  // the first tick of the next chord.
  EXPECT_EQ(lesson::CGuide_Point::InStopWindow(10, 269, 50, 150, 150, 0, lesson::LESSON_KEYS, 120), 1)
      << "the chord's last tick";
  EXPECT_EQ(lesson::CGuide_Point::InStopWindow(10, 270, 50, 150, 150, 0, lesson::LESSON_KEYS, 120), 0)
      << "a chord span after the chord waited for: the next chord";
}

} // namespace
} // namespace lessontest

namespace lessontest {
namespace {

TEST_F(JudgingTest, AKeyPressAfterAStopSoundsTheChordUntilItsRelease) {
  // The note's velocity scaled by the current time over the note's end.
  struct Case {
    const char* what;
    LONG length;
    int velocity;
  } cases[] = {
      {"100 scaled by 9720 over the note's end 9840", 240, 98},
      {"a note that ends at 0 sounds at 0.8 of its velocity", -9600, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renew();
    Start({Note(60, 9600, c.length, 100)}, lesson::kCmdTimingButton);
    for (LONGLONG t = 8000; t <= 9720; t += 40) Time(t);
    Time(9720);
    ASSERT_EQ(view->guide.Running(), 0) << "stopped for the note";
    player->position = 9720;
    auto w = Window(lesson::kBatchInput);
    tagMPEVENT key = Note(50, 123456, 0, 90, 0);
    key.dwPortID = 2;
    FakeEventList press({key});
    ASSERT_EQ(doc->MPProcess(&press, &w), S_OK);
    EXPECT_EQ(view->guide.Running(), 1) << "any key starts the song again";
    EXPECT_EQ(press.deletes, 1) << "the player's own key is not heard";
    const auto sounded = press.Inserted();
    ASSERT_EQ(sounded.size(), 1u);
    EXPECT_EQ(sounded[0].byPost1, 60);
    EXPECT_EQ(sounded[0].byPost2, c.velocity);
    EXPECT_EQ(sounded[0].rtTime, 123456) << "in the key's place: at its time";
    EXPECT_EQ(sounded[0].dwPortID, 2u) << "and from its port";
    // A note-on with velocity 0 is the release of key 50. The list must then hold exactly one
    // ending for note 60, the note that sounded in its place.
    FakeEventList release({Note(50, 0, 0, 0, 0)});
    ASSERT_EQ(doc->MPProcess(&release, &w), S_OK);
    std::vector<int> ended;
    for (const tagMPEVENT& e : release.Inserted())
      if (e.byPost1 == 60) ended.push_back(e.byPost2);
    EXPECT_EQ(ended, (std::vector<int>{0})) << "the release ends the sounded note";
  }
}

} // namespace
} // namespace lessontest

namespace lessontest {
namespace {

TEST_F(JudgingTest, KeyCountsChooseTheJudgedRange) {
  Start({Note(60, 9600)}, lesson::kCmdKeysButton);
  struct Case {
    int kind, count, lowest, highest;
  } cases[] = {{1, 61, 36, 96}, {1, 49, 36, 96}, {1, 76, 28, 103}, {3, 88, 28, 103}, {1, 88, 21, 108}};
  sys::CriticalSectionLock hold(doc->LessonLock());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.count);
    view->guide.SetKeyboard(c.kind, c.count);
    EXPECT_EQ(view->guide.LowestNote(), c.lowest);
    EXPECT_EQ(view->guide.HighestNote(), c.highest);
    EXPECT_EQ(view->guide.LessonMode(), lesson::LESSON_OFF) << "a new keyboard ends the mode";
  }
}

TEST_F(JudgingTest, RemovingTheLastPartSwitchesTheModeOff) {
  Start({Note(60, 9600)}, lesson::kCmdTimingButton);
  sys::CriticalSectionLock hold(doc->LessonLock());
  ASSERT_EQ(view->guide.LessonMode(), lesson::LESSON_TIMING);
  tagMPMSG parts = InitMPMsg();
  view->guide.OnLessonNotify(3, &parts);  // stopped: buttons show their tool tips again
  // Changing the channels is not enough for the guide; it is told by notice 1, which therefore has
  // to follow.
  doc->SetPartChannels(-1, -1, -1, -1);
  view->guide.OnLessonNotify(1, &parts);
  EXPECT_EQ(view->guide.LessonMode(), lesson::LESSON_OFF);
  EXPECT_EQ(doc->GetLessonMode(), lesson::LESSON_OFF);
  for (const lesson::ButtonState* b : {&view->guide.TimingButton(), &view->guide.KeysButton()}) {
    EXPECT_TRUE(b->disabled);
    EXPECT_FALSE(b->checked);
    // The two buttons use different string ids with the same text, so one comparison serves both.
    EXPECT_STREQ(lesson::LessonString(b->toolTip), "Select Part");
  }
}

} // namespace
} // namespace lessontest

namespace lessontest {
namespace {

TEST_F(JudgingTest, ChangedSongDataRewindsToTheStartOrTheLoop) {
  struct Case {
    bool loop;
    LONGLONG locatedTo;
    int stops;
  } cases[] = {{false, 0, 1}, {true, 3840, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop);
    Renew();
    // The player outlives Renew, so the locates of the case before have to be removed by hand.
    player->locates.clear();
    player->loopStart = 3840;
    player->loopEnd = 7680;
    Start({Note(60, 9600)}, lesson::kCmdTimingButton);
    sys::CriticalSectionLock hold(doc->LessonLock());
    tagMPMSG message = InitMPMsg();
    // The player has a loop in both cases, but the guide goes by the notice: without notice 8 it
    // rewinds to 0 and posts a stop, with it to the loop start 3840 and posts none.
    if (c.loop) view->guide.OnLessonNotify(8, &message);
    view->guide.OnLessonNotify(10, &message);
    EXPECT_EQ(view->guide.LessonMode(), lesson::LESSON_OFF);
    EXPECT_EQ(player->locates, (std::vector<LONGLONG>{c.locatedTo}));
    EXPECT_EQ(Stops(), c.stops);
  }
}

} // namespace
} // namespace lessontest
