/*
 * Checks which of the three part buttons, melody, left hand and right hand, a song offers, and how
 * clicks and player notifications change them. A test first lays out the tracks, marks and flags,
 * then calls Open, which connects the document and lets the panel read that song, so the layout
 * has to be complete by then. After that it acts through Click or OnLessonNotify and compares the
 * button states, the part channels held by the document and the messages sent to the keyboard.
 */
#include "plugins/lesson/tests/LessonFixture.h"

#include "plugins/lesson/CPart_Setup.h"
#include "plugins/lesson/LessonIds.h"
#include "player/ProjectValueKeys.h"

namespace lessontest {
namespace {

using lesson::CPart_Setup;
using lesson::kLeftHandButton;
using lesson::kMelodyButton;
using lesson::kRightHandButton;

/// The guide-track mark for the right hand on `right` and the left on `left` (1-based).
std::vector<BYTE> GuideMark(BYTE right, BYTE left) { return {0x7F, 0x43, 0x7B, 0x0C, right, left}; }
// The digit counts channels from 1, so this mark makes channel 0 the melody candidate.
const std::vector<BYTE> kLyricOnChannel1 = {0x07, '$', 'L', 'y', 'r', 'c', ':', '1'};

class PartSetupTest : public LessonTest {
protected:
  com::ComPtr<lesson::CEKB_Doc> doc = NewDoc();
  TestView view;
  CPart_Setup setup;

  // The document holds the address of view, which is declared after doc and so destroyed before
  // it; the pointer is cleared while both still exist.
  ~PartSetupTest() override { doc->SetView(nullptr); }

  /// Sixteen part tracks on channels 0..15; those on `named` channels are named and have notes.
  void Song(std::initializer_list<int> named) {
    // Track numbers run from 1 and channels from 0, so part 4 plays on channel 3. Channels not
    // listed in `named` get a track with neither name nor notes, which the panel must not offer.
    for (DWORD part = 1; part <= 16; ++part) {
      const int channel = static_cast<int>(part) - 1;
      const bool withNotes = std::find(named.begin(), named.end(), channel) != named.end();
      std::vector<tagMPEVENT> notes;
      if (withNotes) notes = {Note(60, 0, 240, 100, part - 1), Note(62, 480, 240, 100, part - 1)};
      player->AddTrack(part, part - 1, 1, notes, withNotes ? L"Part" : L"");
    }
  }
  /// The tracks by index (adding tracks moves them): the master track, then the part on
  /// `channel`.
  SongTrack& Master() { return player->tracks[0]; }
  SongTrack& PartTrack(int channel) { return player->tracks[channel + 1]; }
  // A failed ASSERT in here leaves Open but not the calling test, which then carries on with a
  // half-attached panel. Initialize comes last because it needs the attached document and player.
  void Open() {
    ASSERT_EQ(Connect(*doc), S_OK);
    doc->SetView(&view);
    view.guide.Attach(doc.Get(), &view, &doc->PlayerAccess());
    view.grade.Attach(doc.Get(), &view, &doc->PlayerAccess());
    ASSERT_TRUE(setup.Attach(doc.Get(), &view, &doc->PlayerAccess()));
    setup.Initialize();
  }
  std::vector<bool> Enabled() const {
    return {!setup.Button(kMelodyButton).disabled, !setup.Button(kLeftHandButton).disabled,
            !setup.Button(kRightHandButton).disabled};
  }
  std::vector<bool> Checked() const {
    return {setup.Button(kMelodyButton).checked, setup.Button(kLeftHandButton).checked,
            setup.Button(kRightHandButton).checked};
  }
  // The order is melody, right, left and then p, whereas Enabled and Checked put left before
  // right. With -1 for no channel, {-1, 3, 2, -1} means the right hand on channel 3 and the left
  // on channel 2. The lesson lock is held while the channels are read.
  std::vector<int> Parts() {
    int m, r, l, p;
    sys::CriticalSectionLock hold(doc->LessonLock());
    doc->GetPartChannels(&m, &r, &l, &p);
    return {m, r, l, p};
  }
  /// Clicks a button: it flips, then the panel hears of it.
  void Click(int button) {
    // Indexed by button number, so the order here must match the values of kMelodyButton,
    // kLeftHandButton and kRightHandButton.
    static constexpr UINT kCommands[] = {lesson::kCmdMelodyButton, lesson::kCmdLeftHandButton,
                                         lesson::kCmdRightHandButton};
    setup.OnPartButton(kCommands[button], !setup.Button(button).checked);
  }
  /// The channel selections sent to the keyboard, one per channel (the value byte).
  std::vector<BYTE> LastSelections() {
    std::vector<BYTE> values;
    // A selection message is nine bytes long, with the channel at index 5 and the value at index
    // 7. One action may send several rounds of sixteen, so just the final round is kept: of 32
    // values the first 16 are dropped.
    for (const auto& m : SysExOf(output->Sent()))
      if (m.size() == 9 && m[4] == 0x11 && m[6] == 0x47) values.push_back(m[7]);
    if (values.size() > 16) values.erase(values.begin(), values.end() - 16);
    return values;
  }
};

TEST_F(PartSetupTest, MarksOfferTheirThreeParts) {
  Song({0, 2, 3});
  // The mark's channels count from 1, so 4 and 3 become the candidates 3 for the right hand and 2
  // for the left.
  player->AddMeta(Master(), GuideMark(4, 3));
  player->AddMeta(Master(), kLyricOnChannel1);
  Open();
  EXPECT_EQ(Enabled(), std::vector<bool>({true, true, true}));
  EXPECT_EQ(setup.Candidate(lesson::kMelody), 0);
  EXPECT_EQ(setup.Candidate(lesson::kRightHand), 3);
  EXPECT_EQ(setup.Candidate(lesson::kLeftHand), 2);
  EXPECT_EQ(setup.Button(kMelodyButton).toolTip, 0u);
}

TEST_F(PartSetupTest, CandidatesAndTheirButtons) {
  // With notes on channels 0, 2, 5 and 9, no mark gives the right hand the lowest, 0. GuideMark(6,
  // 3) proposes 5 and 2, and the flag on 5 drops the left hand. GuideMark(4, 3) proposes 3 and 2,
  // and the flag on 9 matches neither, so nothing is left.
  struct Case {
    const char* name;
    std::vector<BYTE> guideMark;  // empty: none
    int flaggedChannel;           // -1: no track flagged
    std::vector<int> candidates;  // melody, right, left
    std::vector<bool> enabled;    // melody, left, right
  } cases[] = {
      {"no mark: the right hand on the lowest channel", {}, -1, {-1, 0, -1}, {false, false, true}},
      {"a flagged track keeps only its candidate", GuideMark(6, 3), 5, {-1, 5, -1}, {false, false, true}},
      {"a flagged track on no candidate leaves none", GuideMark(4, 3), 9, {-1, -1, -1}, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Reset();  // first, so that the next document takes the lesson's names
    player = com::MakeObject<LessonFakePlayer>();
    // A new player starts without tracks, and Master() and PartTrack() expect the master track at
    // index 0, so it is added before Song.
    player->AddTrack(0, 0, kKeyboardPort);
    doc = NewDoc();
    // The old panel was attached to the document just released, so each case starts with a new
    // one.
    setup = CPart_Setup();
    Song({0, 2, 5, 9});
    if (!c.guideMark.empty()) player->AddMeta(Master(), c.guideMark);
    if (c.flaggedChannel != -1) PartTrack(c.flaggedChannel).info.dwFlags |= 0x1;
    Open();
    EXPECT_EQ(std::vector<int>({setup.Candidate(lesson::kMelody), setup.Candidate(lesson::kRightHand),
                                setup.Candidate(lesson::kLeftHand)}),
              c.candidates);
    EXPECT_EQ(Enabled(), c.enabled);
    EXPECT_EQ(setup.Button(kMelodyButton).toolTip, lesson::kStrPartDisable);
    doc->SetView(nullptr);
    doc->MPDisconnect();
  }
}

TEST_F(PartSetupTest, AMutedOrEmptyCandidateStaysDisabled) {
  // Each button is off for a different reason: the melody has no lyric mark, the left hand's
  // channel 2 has no notes, and the right hand's channel 3 has notes but is muted below.
  Song({0, 3});
  player->AddMeta(Master(), GuideMark(4, 3));  // the left hand's track (channel 2) is empty
  PartTrack(3).info.dwFlags |= lesson::kTrackMuted;
  Open();
  EXPECT_EQ(Enabled(), std::vector<bool>({false, false, false}));
}

TEST_F(PartSetupTest, MelodyClearsBothHands) {
  Song({0, 2, 3});
  player->AddMeta(Master(), GuideMark(4, 3));
  player->AddMeta(Master(), kLyricOnChannel1);
  Open();
  Click(kRightHandButton);
  Click(kLeftHandButton);
  EXPECT_EQ(Parts(), std::vector<int>({-1, 3, 2, -1}));
  EXPECT_EQ(Checked(), std::vector<bool>({false, true, true}));
  Click(kMelodyButton);
  EXPECT_EQ(Parts(), std::vector<int>({0, -1, -1, -1}));
  EXPECT_EQ(Checked(), std::vector<bool>({true, false, false}));
  // The project value holds the channel plus one, so melody channel 0 is stored as 1.
  const VARIANT* keyLight = player->ProjectValue(GUIDE_CHANNEL);
  ASSERT_NE(keyLight, nullptr);
  EXPECT_EQ(keyLight->ulVal, 1u) << "the first part channel plus one";
}

TEST_F(PartSetupTest, ClearingTheLastPartSwitchesEveryGuideChannelOffAtOnce) {
  Song({0, 2, 3});
  player->AddMeta(Master(), GuideMark(4, 3));
  Open();
  Click(kLeftHandButton);
  const std::vector<BYTE> selected = LastSelections();
  EXPECT_EQ(std::count(selected.begin(), selected.end(), 1), 1) << "the guide channel selected";
  // Forgets what the first click caused, so the checks below see the second click alone: sixteen
  // zero selections and a single notice.
  view.keyboard.notices.clear();
  output->Clear();
  Click(kLeftHandButton);
  EXPECT_EQ(Parts(), std::vector<int>({-1, -1, -1, -1}));
  EXPECT_EQ(LastSelections(), std::vector<BYTE>(16, 0));
  EXPECT_EQ(view.keyboard.notices, std::vector<int>({1}));
}

TEST_F(PartSetupTest, ThruOffDisablesEverythingWithItsTip) {
  Song({0, 2, 3});
  player->AddMeta(Master(), GuideMark(4, 3));
  // Has to be set before Open, whose Initialize works out the buttons and their tips.
  player->thru = 0;
  Open();
  EXPECT_EQ(Enabled(), std::vector<bool>({false, false, false}));
  EXPECT_EQ(setup.Button(kRightHandButton).toolTip, lesson::kStrTurnOnThru);
  EXPECT_EQ(Parts(), std::vector<int>({-1, -1, -1, -1}));
}

TEST_F(PartSetupTest, PlayingRemovesTheTipsAndStoppingBringsThemBack) {
  Song({0, 2, 3});
  player->AddMeta(Master(), GuideMark(4, 3));
  Open();
  ASSERT_EQ(setup.Button(kMelodyButton).toolTip, lesson::kStrPartDisable);
  // Notification 2 takes the tip away and 3 restores it. The melody button shows this because,
  // without a lyric mark, it stays disabled throughout.
  setup.OnLessonNotify(2, InitMPMsg());
  EXPECT_EQ(setup.Button(kMelodyButton).toolTip, 0u);
  setup.OnLessonNotify(3, InitMPMsg());
  EXPECT_EQ(setup.Button(kMelodyButton).toolTip, lesson::kStrPartDisable);
  EXPECT_EQ(setup.Button(kRightHandButton).toolTip, 0u) << "enabled buttons keep none";
}

TEST_F(PartSetupTest, AnotherComponentMovingTheGuideChannelClearsTheParts) {
  Song({0, 2, 3});
  player->AddMeta(Master(), GuideMark(4, 3));
  Open();
  Click(kRightHandButton);
  VARIANT other{};
  other.vt = VT_UI4;
  // The click stored 4 for right-hand channel 3. A value of 10 stands for channel 9, which is not
  // the panel's own choice, so the parts are given up and the key light follows to 9.
  other.ulVal = 10;
  player->SetProjectValue(GUIDE_CHANNEL, other);
  view.keyboard.notices.clear();
  setup.OnLessonNotify(17, InitMPMsg());
  EXPECT_EQ(Parts(), std::vector<int>({-1, -1, -1, -1}));
  EXPECT_EQ(Checked(), std::vector<bool>({false, false, false}));
  EXPECT_EQ(doc->KeyLightChannel(), 9);
  EXPECT_EQ(view.keyboard.notices, std::vector<int>({1}));
}

TEST_F(PartSetupTest, NotConnectedLeavesEverythingDisabled) {
  Song({0, 2, 3});
  player->AddMeta(Master(), GuideMark(4, 3));
  Open();
  Click(kRightHandButton);
  doc->MPDisconnect();
  // After the disconnect, a notification that would otherwise bring tips back must leave the
  // buttons disabled and without one, even though a part had been chosen.
  setup.OnLessonNotify(3, InitMPMsg());
  EXPECT_EQ(Enabled(), std::vector<bool>({false, false, false}));
  EXPECT_EQ(setup.Button(kRightHandButton).toolTip, 0u);
}

} // namespace
} // namespace lessontest
