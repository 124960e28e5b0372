/*
 * Checks the on-screen keyboard from its geometry up to the messages it sends. The first tests
 * call the layout functions directly with tables of notes, outlines and looks. The rest open a
 * real keyboard widget on a connected document, feed it keys, times and notices under the lesson
 * lock, and compare pixels of the grabbed window with pixels of the picture resource the key
 * should show. The last two look at the events the keyboard adds to a batch or sends to the
 * output.
 */
#include "plugins/lesson/tests/LessonFixture.h"

#include "plugins/lesson/KeyboardLayout.h"
#include "plugins/lesson/ui/CLessonKeyboard.h"
#include "plugins/lesson/ui/CRgnBtn.h"
#include "pluginsdk/tests/TestApplication.h"

namespace lessontest {
namespace {

using lesson::CLessonKeyboard;
using lesson::KeyLook;
using lesson::KeyOutline;
using lesson::KeyRect;
using lesson::RangeFor;

TEST(KeyboardLayout, RectanglesOfTheThreeSizes) {
  struct Case {
    int keys;
    int note;
    bool inRange;
    // The end notes fix each range: 36 to 96 is 61 keys, 28 to 103 is 76 and 21 to 108 is 88.
    // White keys reach down to 80, black ones to 52.
    KeyRect rect;
  } cases[] = {
      {61, 36, true, {3, 7, 21, 80}},      {61, 96, true, {668, 7, 686, 80}},
      {61, 37, true, {12, 7, 23, 52}},     {61, 97, false, {}},
      {61, 35, false, {}},                 {76, 28, true, {8, 7, 22, 80}},
      {76, 103, true, {668, 7, 682, 80}},  {88, 21, true, {7, 7, 19, 80}},
      {88, 108, true, {670, 7, 682, 80}},  {88, 22, true, {17, 7, 26, 52}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys << " keys, note " << c.note);
    KeyRect r{};
    ASSERT_EQ(lesson::KeyRectOf(RangeFor(c.keys), c.note, &r), c.inRange);
    // Outside the range there is no rectangle to compare.
    if (!c.inRange) continue;
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
              std::vector<int>({c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}));
  }
  EXPECT_EQ(RangeFor(49).keys, 88) << "other counts are 88 keys";
}

TEST(KeyboardLayout, OutlinesAndPictureIds) {
  struct Case {
    int keys;
    int note;
    KeyOutline outline;
    KeyLook look;
    // The id depends on range, outline and look together. C and F share one outline, yet note 60
    // as Guide is 3026 on 61 keys and 3070 on 76.
    unsigned id;
  } cases[] = {
      {61, 36, KeyOutline::Lowest, KeyLook::Normal, 3003},
      {61, 96, KeyOutline::Highest, KeyLook::CorrectShadow, 3056},
      {61, 60, KeyOutline::CF, KeyLook::Guide, 3026},
      {61, 65, KeyOutline::CF, KeyLook::Correct, 3024},
      {61, 61, KeyOutline::Black, KeyLook::Guide, 3059},
      {76, 28, KeyOutline::Lowest, KeyLook::Pressed, 3062},
      {76, 71, KeyOutline::B, KeyLook::PressedShadow, 3087},
      {76, 60, KeyOutline::CF, KeyLook::Guide, 3070},
      {88, 48, KeyOutline::CF, KeyLook::Correct, 3154},
      {88, 47, KeyOutline::B, KeyLook::Normal, 3125},
      {88, 106, KeyOutline::Black, KeyLook::Correct, 3176},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys << " keys, note " << c.note);
    EXPECT_EQ(lesson::OutlineOf(RangeFor(c.keys), c.note), c.outline);
    EXPECT_EQ(lesson::PictureId(RangeFor(c.keys), c.outline, c.look), c.id);
  }
}

TEST(KeyboardLayout, LooksWithTheShadowRule) {
  struct Case {
    // A pressed white key has a shadow unless its left neighbour is pressed too; the lowest key
    // keeps its shadow whatever that flag says. Black keys have no shadow look. Being lit turns
    // Pressed into Correct, and an unpressed key into Guide.
    bool black, pressed, lit, leftPressed, lowest;
    KeyLook look;
  } cases[] = {
      {false, false, false, false, false, KeyLook::Normal},
      {false, false, true, true, false, KeyLook::Guide},
      {false, true, false, false, false, KeyLook::PressedShadow},
      {false, true, false, true, false, KeyLook::Pressed},
      {false, true, false, true, true, KeyLook::PressedShadow},
      {false, true, true, false, false, KeyLook::CorrectShadow},
      {false, true, true, true, false, KeyLook::Correct},
      {true, true, false, false, false, KeyLook::Pressed},
      {true, true, true, false, false, KeyLook::Correct},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lesson::LookOf(c.black, c.pressed, c.lit, c.leftPressed, c.lowest), c.look)
        << c.black << c.pressed << c.lit << c.leftPressed << c.lowest;
}

/// A lesson view whose keyboard is the real one.
class KeyboardView final : public lesson::LessonView {
public:
  void PostNotice(int, const tagMPMSG&) override {}
  void PassNoteToDialog(const tagMPEVENT&) override {}
  lesson::CGuide& Guide() override { return guide; }
  lesson::CGrade& Grade() override { return grade; }
  // Null until Open has made the widget, so StartLesson runs without a keyboard.
  lesson::LessonKeyboard* Keyboard() override { return keyboard; }
  lesson::CGuide guide;
  lesson::CGrade grade;
  // Not owned; the fixture's unique_ptr holds the widget.
  CLessonKeyboard* keyboard = nullptr;
};

class LessonKeyboardTest : public LessonTest {
protected:
  static constexpr DWORD kGuideChannel = 15;
  com::ComPtr<lesson::CEKB_Doc> doc = NewDoc();
  KeyboardView view;
  // Declared last and so destroyed first, while the document and the view it was attached to still
  // exist.
  std::unique_ptr<CLessonKeyboard> keyboard;

  // A Qt application object must exist before any widget is made, and Open makes the first one.
  LessonKeyboardTest() { pluginsdktest::App(); }
  // Members are destroyed after this body, the view before the document, so the document must let
  // go of the view here.
  ~LessonKeyboardTest() override { doc->SetView(nullptr); }

  /// The keyboard of `keys` keys on a connected document, the right hand on channel 1.
  void Open(int keys, std::vector<tagMPEVENT> rightHand = {}) {
    // The track must be in the song before StartLesson, which loads the part's notes from it.
    player->AddTrack(1, 1, 1, std::move(rightHand));
    StartLesson(*doc, view, -1, 1, -1);
    keyboard = std::make_unique<CLessonKeyboard>();
    view.keyboard = keyboard.get();
    ASSERT_EQ(keyboard->Attach(doc.Get(), &view, &doc->PlayerAccess()), 1);
    ASSERT_TRUE(keyboard->Create());
    // StartLesson has released the lesson lock by now, so it is taken again for the set-up that
    // follows.
    sys::CriticalSectionLock hold(doc->LessonLock());
    doc->SetGuideChannel(kGuideChannel);
    keyboard->Initialize();
    keyboard->SetKeyCount(1, keys);
    keyboard->SuspendForPartChange(0);
    ASSERT_TRUE(keyboard->ImagesLoaded());
  }

  void Key(int note, bool down) {
    // A note-on with velocity 0 stands for letting the key go.
    tagMPEVENT e = Note(static_cast<BYTE>(note), 0, 0, down ? 100 : 0);
    sys::CriticalSectionLock hold(doc->LessonLock());
    keyboard->OnPartEvent(lesson::kBatchInput, 0, &e);
  }
  void Time(LONGLONG t) {
    // Sets the time on the keyboard directly, past the document, so a test can jump to any tick.
    sys::CriticalSectionLock hold(doc->LessonLock());
    keyboard->OnTime(t);
  }
  void Notify(int code) {
    sys::CriticalSectionLock hold(doc->LessonLock());
    keyboard->OnLessonNotify(code, InitMPMsg());
  }

  /// The window's pixel at (dx, dy) inside the key's rectangle.
  QRgb Shown(int note, int dx, int dy) {
    KeyRect r{};
    EXPECT_TRUE(lesson::KeyRectOf(RangeFor(keyboard->KeyCount()), note, &r));
    // Grabbing paints the whole widget, so the pixel comes from its real drawing code.
    return keyboard->grab().toImage().pixel(r.left + dx, r.top + dy);
  }
  /// The pixel at (dx, dy) of the key picture the note would show with `look`.
  QRgb Picture(int note, KeyLook look, int dx, int dy) {
    const lesson::KeyRange& range = RangeFor(keyboard->KeyCount());
    pictures::CPngImage picture;
    // The picture is loaded afresh from the resources, independent of what the keyboard has
    // loaded, and its offsets match those in Shown because both start at the key's corner.
    EXPECT_TRUE(picture.LoadFromResource(lesson::kLessonModule,
                                         lesson::PictureId(range, lesson::OutlineOf(range, note), look),
                                         pictures::kPngResourceType));
    return picture.Image().pixel(dx, dy);
  }
  static QRegion AreaOf(std::initializer_list<int> notes, int keys) {
    QRegion area;
    for (int note : notes) {
      KeyRect r{};
      lesson::KeyRectOf(RangeFor(keys), note, &r);
      // Adding to a QRegion forms a union, so the result can be compared whatever the order of the
      // notes.
      area += QRect(r.left, r.top, r.Width(), r.Height());
    }
    return area;
  }
};

TEST_F(LessonKeyboardTest, EndKeysUseTheirOwnPicturesAndNotesOutsideAreNotDrawn) {
  Open(61);
  const QImage before = keyboard->grab().toImage();
  // Note 97 is one above the highest of the 61 keys: its state is kept, but the whole window must
  // stay as it was.
  Key(97, true);
  EXPECT_TRUE(keyboard->IsPressed(97)) << "the arrays follow notes outside the range";
  EXPECT_EQ(keyboard->grab().toImage(), before);
  Key(36, true);
  Key(60, true);
  // The lowest key's picture has the keyboard's cheek on its left side, C's has not.
  EXPECT_EQ(Shown(36, 0, 60), Picture(36, KeyLook::PressedShadow, 0, 60));
  EXPECT_NE(Shown(36, 0, 60), Shown(60, 0, 60));
  EXPECT_EQ(Shown(60, 0, 60), Picture(60, KeyLook::PressedShadow, 0, 60));
}

TEST_F(LessonKeyboardTest, AHeldLeftNeighbourTakesTheShadowAway) {
  Open(61);
  const int e = 64, f = 65;
  const int x = 2, y = 60;  // inside the shadow strip, below the black keys
  Key(e, true);
  Key(f, true);
  EXPECT_EQ(Shown(f, x, y), Picture(f, KeyLook::Pressed, x, y));
  EXPECT_EQ(Shown(e, x, y), Picture(e, KeyLook::PressedShadow, x, y));
  // The check at this point would prove nothing if both pictures had the same pixel there.
  EXPECT_NE(Picture(f, KeyLook::Pressed, x, y), Picture(f, KeyLook::PressedShadow, x, y));
  // Taking the area empties it, so the next call reports only what letting E go has changed.
  keyboard->TakeChangedArea();
  Key(e, false);
  // F is redrawn although it was not touched: with E up, its shadow comes back.
  EXPECT_EQ(keyboard->TakeChangedArea(), AreaOf({e, f}, 61)) << "only the key and its neighbour";
  EXPECT_EQ(Shown(f, x, y), Picture(f, KeyLook::PressedShadow, x, y));
  EXPECT_EQ(Shown(e, x, y), Picture(e, KeyLook::Normal, x, y));
}

TEST_F(LessonKeyboardTest, ALitKeyHeldShowsCorrectAndGuideWhenLetGo) {
  Open(88);
  const int g = 67;
  keyboard->SetGuideLit(g, 1);
  EXPECT_EQ(Shown(g, 6, 60), Picture(g, KeyLook::Guide, 6, 60));
  Key(g, true);
  EXPECT_EQ(Shown(g, 6, 60), Picture(g, KeyLook::CorrectShadow, 6, 60));
  // Letting go does not put the light out, so the key falls back to Guide, not Normal.
  Key(g, false);
  EXPECT_EQ(Shown(g, 6, 60), Picture(g, KeyLook::Guide, 6, 60));
  EXPECT_NE(Picture(g, KeyLook::Guide, 6, 60), Picture(g, KeyLook::Normal, 6, 60));
}

TEST_F(LessonKeyboardTest, KeyCount49ShowsEightyEightKeys) {
  Open(49);
  EXPECT_EQ(keyboard->KeyCount(), 88);
  // Note 21 exists only in the 88-key range, where it is the lowest key.
  Key(21, true);
  EXPECT_EQ(Shown(21, 0, 60), Picture(21, KeyLook::PressedShadow, 0, 60));
}

TEST_F(LessonKeyboardTest, WithNoLessonAPartNoteIsLitWhileItSounds) {
  // Note 60 sounds from 0 to 960 and note 64 from 480 to 720. The end is exclusive, so at 720
  // exactly note 64 is dark.
  Open(61, {Note(60, 0, 960, 100, 1), Note(64, 480, 240, 100, 1)});
  Notify(2);
  Time(0);
  EXPECT_TRUE(keyboard->IsLit(60));
  Time(480);
  EXPECT_TRUE(keyboard->IsLit(60));
  EXPECT_TRUE(keyboard->IsLit(64));
  Time(720);
  EXPECT_FALSE(keyboard->IsLit(64)) << "a note is lit until its end";
  Time(960);
  EXPECT_FALSE(keyboard->IsLit(60));
  // Stop and play again, so that the next time counts as a fresh start and not as a continuation.
  Notify(3);
  Notify(2);
  // Note 60 sounds until 960 but began 241 ticks ago, one too many to be lit on arrival. At 500,
  // note 64 began only 20 ticks ago and is lit.
  Time(241);  // located into the long note, more than 240 ticks after its start
  EXPECT_FALSE(keyboard->IsLit(60));
  Time(500);
  EXPECT_FALSE(keyboard->IsLit(60));
  EXPECT_TRUE(keyboard->IsLit(64)) << "within 240 ticks of its start";
}

TEST_F(LessonKeyboardTest, WithNoLessonPartNotesGoToTheInstrumentWithTheirLamps) {
  Open(61, {Note(60, 0, 480, 100, 1)});
  // StartLesson attached the view while Keyboard() still returned null; it is attached again now
  // that the widget is there.
  doc->SetView(&view);
  FakeEventList list({Note(60, 100, 480, 90, 1), Note(62, 200, 0, 90, 1)});
  auto w = Window(lesson::kBatchSong);
  ASSERT_EQ(doc->MPProcess(&list, &w), S_OK);
  struct Expected {
    DWORD type;
    LONGLONG time;
    BYTE velocityOrLamp;  // note-ons: the velocity; lamps: 2 on, 3 off
  } expected[] = {{MPNOTE_ON, 100, 2}, {MPSYS_EX1, 100, 2}, {MPSYS_EX1, 580, 3},
                  {MPNOTE_ON, 200, 2}, {MPSYS_EX1, 200, 2}};
  const std::vector<tagMPEVENT> inserted = list.Inserted();
  ASSERT_EQ(inserted.size(), std::size(expected));
  for (std::size_t i = 0; i < inserted.size(); ++i) {
    SCOPED_TRACE(i);
    const tagMPEVENT& e = inserted[i];
    EXPECT_EQ(e.eStatus, expected[i].type);
    EXPECT_EQ(e.rtTime, expected[i].time);
    EXPECT_EQ(e.dwPortID, kKeyboardPort);
    EXPECT_EQ(e.dwCh, kGuideChannel);
    if (e.eStatus == MPNOTE_ON) {
      EXPECT_EQ(e.byPost2, expected[i].velocityOrLamp);
      continue;
    }
    ASSERT_EQ(e.dwSize, 9u);
    // The first three events belong to note 60, the last two to note 62.
    const BYTE note = i < 3 ? 60 : 62;
    // These nine bytes have no leading F0, since events in a batch carry their long data without
    // it.
    EXPECT_EQ(std::vector<BYTE>(e.pData, e.pData + 9),
              std::vector<BYTE>({0x43, 0x73, 0x01, 0x50, 0x14, 0x00, expected[i].velocityOrLamp, note, 0xF7}));
  }
}

TEST_F(LessonKeyboardTest, ALoopJumpPutsOutTheLampsOfNotesLeftBehind) {
  // Note 62 would last until 1000, beyond the loop's end at 960, so the jump comes before its own
  // end.
  Open(61, {Note(60, 0, 240, 100, 1), Note(62, 600, 400, 100, 1)});
  player->loopStart = 0;
  player->loopEnd = 960;
  Notify(8);
  Notify(2);
  Time(700);
  ASSERT_TRUE(keyboard->IsLit(62));
  // Drops what opening and playing have sent, so that only the jump's messages are counted.
  output->Clear();
  Time(100);  // the loop jumped back: the held note 62 ends at the loop's end
  const auto sysex = SysExOf(output->Sent());
  ASSERT_EQ(sysex.size(), 1u);
  // The 0x03 before the note number is the lamp-off value; FakeOutput has put the F0 in front.
  EXPECT_EQ(sysex[0], std::vector<BYTE>({0xF0, 0x43, 0x73, 0x01, 0x50, 0x14, 0x00, 0x03, 62, 0xF7}));
}

} // namespace
} // namespace lessontest
