// The chord-form page and its view in a host window, connected through the document to a
// fake player: opening without a skin, the commands of the arrows, the switch and the menu,
// the document's messages and closing while an arrow is held.
#include "platform/com/TaskMemory.h"
#include "platform/qtwindow/WindowHandle.h"
#include "platform/registry/tests/TestHome.h"
#include "player/ProjectValueKeys.h"
#include "plugins/chordform/CFretchartDocument.h"
#include "plugins/chordform/FretchartIds.h"
#include "plugins/chordform/tests/FakeChordPlayer.h"
#include "plugins/chordform/ui/CFretchartView.h"
#include "plugins/chordform/ui/CMainFrame.h"
#include "plugins/chordform/ui/ChordFormSkin.h"
#include "plugins/chordform/ui/tests/UiTestSupport.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cwchar>

namespace chordform {
namespace {

using chordformtest::ChordEvent;
using chordformtest::CapoInfoEvent;
using chordformtest::KeyEvent;
using chordformtest::SongFormEvent;

constexpr std::uint8_t kC = 0x31, kG = 0x35, kMajor = 0;
// Fret 5 on string 1 (finger 3), open string 2, the rest not played.
const std::vector<std::uint8_t> kSongForm = {5, 3, 0, 0, 127, 0, 127, 0, 127, 0, 127, 0};

/// A page of the plug-in in a host window, its document connected to `player` on Open.
class Hosted {
 public:
  explicit Hosted(const char* module = "Fretchart") : resources(module) {
    host.resize(600, 400);
    com::ComPtr<IUnknown> object;
    document.As(object);
    IUnknown* objects[] = {object.Get()};
    EXPECT_EQ(page->SetObjects(1, objects), S_OK);
  }
  // Closes the page, then takes its document away, then cuts the player off, so that nothing is
  // still connected when the members go.
  ~Hosted() {
    page->Deactivate();
    page->SetObjects(0, nullptr);
    document->MPDisconnect();
  }

  HRESULT Activate() {
    // 514 - 10 = 504 wide and 275 - 10 = 265 high, the page's full size.
    const RECT rect{10, 10, 514, 275};
    const HRESULT hr = page->Activate(reinterpret_cast<HWND>(&host), &rect, FALSE);
    host.show();
    return hr;
  }
  // A failed ASSERT_EQ returns only from this function, so a failed connection is reported but the
  // caller still goes on to its next line.
  void Connect() {
    DWORD flags = 0;
    ASSERT_EQ(document->MPConnect(player->Unknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  }
  /// Opens the page and connects the document (the view reloads on the connection).
  void Open() {
    ASSERT_EQ(Activate(), S_OK);
    Connect();
    ASSERT_NE(View(), nullptr);
  }
  CFretchartView* View() const { return dynamic_cast<CFretchartView*>(page->GetActiveView()); }
  const ChordFormState& State() const { return View()->Model().State(); }
  void Click(QWidget& button) {
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(4, 4));
  }
  // Delivers what was already posted, such as a message a test posts to the view, without waiting
  // for time to pass.
  static void Pump() { QCoreApplication::sendPostedEvents(); }

  // Declared first, so the resources are in place before the document and the page are made and go
  // away after them.
  chordformtest::ModuleResources resources;
  chordformtest::ButtonClock buttons;
  registry::testing::TestHome home;
  com::ComPtr<chordformtest::FakeChordPlayer> player = com::MakeObject<chordformtest::FakeChordPlayer>();
  com::ComPtr<CFretchartDocument> document = com::MakeObject<CFretchartDocument>();
  QWidget host;
  com::ComPtr<CMainFrame> page = com::MakeObject<CMainFrame>();
};

/// The number of pixels of the view's child at layout position `positionId` that differ from
/// the window picture under it.
int DrawnPixels(CFretchartView& view, int positionId) {
  const std::optional<QPoint> at = ReadLayoutPoint(positionId);
  QWidget* child = at ? view.childAt(*at + QPoint(1, 1)) : nullptr;
  // A missing child gives -1, which fails both the checks for exactly 0 and those for more than 10
  // pixels.
  if (!child) return -1;
  const QImage grabbed = child->grab().toImage();
  // The child's geometry is in view coordinates, which are also those of the window picture, so
  // the copy is what an empty display would show.
  const QImage under = Skin()->background.copy(child->geometry());
  int drawn = 0;
  for (int y = 0; y < grabbed.height(); ++y)
    for (int x = 0; x < grabbed.width(); ++x) drawn += grabbed.pixel(x, y) != under.pixel(x, y);
  return drawn;
}

/// The text the view's display at layout position `positionId` gives a screen reader.
std::string ReadText(CFretchartView& view, int positionId) {
  // Children carry their position id as object name. The text for a missing child differs from an
  // empty one, so a check for no text cannot pass by accident.
  const QWidget* child = view.findChild<QWidget*>(QString::number(positionId));
  return child ? child->accessibleName().toStdString() : "(no display)";
}

TEST(CMainFrame, GivesItsPageInfoAndRefusesToOpenWithoutASkin) {
  {
    // The scope destroys the page before the count is read again; the skin is shared per module,
    // so a page left open would keep it at 1.
    Hosted hosted;
    PROPPAGEINFO info;
    ASSERT_EQ(hosted.page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.size.cx, 504);
    EXPECT_EQ(info.size.cy, 265);
    EXPECT_EQ(info.dwHelpContext, 3u);
    ASSERT_NE(info.pszHelpFile, nullptr);
    EXPECT_STREQ(info.pszHelpFile, L"ZolmFretchart.chm");
    EXPECT_EQ(info.pszTitle, nullptr);
    CoTaskMemFree(info.pszHelpFile);
    ASSERT_EQ(hosted.Activate(), S_OK);
    ASSERT_NE(hosted.View(), nullptr);
    EXPECT_EQ(hosted.View()->size(), QSize(504, 265));
    EXPECT_EQ(SkinCount(), 1);
  }
  EXPECT_EQ(SkinCount(), 0) << "the page's end releases the skin";
  // With these resources neither the page info nor the window may be had, and the failed
  // activation must leave no window behind.
  for (const char* module : {"FretchartNoDotOrigin", "FretchartNone"}) {
    SCOPED_TRACE(module);
    Hosted hosted(module);
    PROPPAGEINFO info;
    EXPECT_EQ(hosted.page->GetPageInfo(&info), E_FAIL);
    EXPECT_EQ(hosted.Activate(), E_FAIL);
    EXPECT_EQ(hosted.page->GetWindow(), nullptr);
  }
}

TEST(CFretchartView, CapoArrowsWrapAroundAndStoreOnRelease) {
  Hosted hosted;
  hosted.player->events = {KeyEvent(0, 0), CapoInfoEvent(0, 0), ChordEvent(0, kC, kMajor),
                           ChordEvent(3840, kG, kMajor)};
  hosted.Open();
  CFretchartView& view = *hosted.View();
  ASSERT_TRUE(view.Connected());
  ASSERT_EQ(hosted.State().capo, 0);
  EXPECT_TRUE(view.CapoArrow(false).isEnabled());
  // One click is a press, which moves the capo, and a release, which stores it. The capo runs from
  // 0 to 11, so a step down from 0 lands on 11 and a step up from 11 on 0.
  hosted.Click(view.CapoArrow(false));
  EXPECT_EQ(hosted.State().capo, 11) << "down at 0";
  EXPECT_EQ(hosted.player->Value(CHORD_CAPO).uiVal & 0xFF, 11) << "stored on the release";
  hosted.Click(view.CapoArrow(true));
  EXPECT_EQ(hosted.State().capo, 0) << "up at 11";
  hosted.Click(view.PlayArrow(true));
  EXPECT_EQ(hosted.State().capo, 11) << "playing a semitone higher needs the capo a semitone lower";
}

TEST(CFretchartView, HighPositionDisablesTheArrowsAndRestoresTheCapo) {
  Hosted hosted;
  hosted.player->events = {KeyEvent(0, 0), CapoInfoEvent(0, 0), ChordEvent(0, kC, kMajor)};
  hosted.Open();
  CFretchartView& view = *hosted.View();
  const ChordFormSkin& skin = *Skin();
  // A capo other than 0 is needed first, or its reset and its return could not be told from no
  // change.
  for (int i = 0; i < 3; ++i) hosted.Click(view.CapoArrow(true));
  ASSERT_EQ(hosted.State().capo, 3);

  hosted.Click(view.HighSwitch());
  EXPECT_TRUE(hosted.State().high);
  EXPECT_EQ(hosted.State().capo, 0);
  for (bool up : {true, false}) {
    // Index 2 is the disabled picture of a set. Addresses are compared, which works because the
    // buttons borrow the skin's own pictures.
    const pictures::CPngImage* disabled = up ? &skin.upArrow[2] : &skin.downArrow[2];
    EXPECT_EQ(view.CapoArrow(up).CurrentPicture(), disabled);
    EXPECT_EQ(view.PlayArrow(up).CurrentPicture(), disabled);
    EXPECT_FALSE(view.PlayArrow(up).isEnabled());
  }
  // The release has already lifted the button, so its normal picture shows: index 0 in the High
  // set, index 3 in the Low set.
  EXPECT_EQ(view.HighSwitch().CurrentPicture(), &skin.switchPictures[0]) << "the High set";

  hosted.Click(view.HighSwitch());
  EXPECT_FALSE(hosted.State().high);
  EXPECT_EQ(hosted.State().capo, 3) << "the capo chosen before";
  EXPECT_TRUE(view.CapoArrow(true).isEnabled());
  EXPECT_EQ(view.HighSwitch().CurrentPicture(), &skin.switchPictures[3]) << "the Low set";
}

TEST(CFretchartView, TheMenuOptionSwitchesToTheSongsFormsAtOnceKeepingTheCapo) {
  Hosted hosted;
  hosted.player->events = {KeyEvent(0, 0), CapoInfoEvent(0, 0), ChordEvent(0, kC, kMajor),
                           SongFormEvent(0, kSongForm), ChordEvent(3840, kG, kMajor)};
  hosted.Open();
  CFretchartView& view = *hosted.View();
  ASSERT_FALSE(hosted.document->GetSongChordForm());
  // A copy, since the state changes under it when the option is triggered.
  const FretGrid builtIn = hosted.State().Now().grid;

  QMenu* menu = view.MakeContextMenu();
  ASSERT_EQ(menu->actions().size(), 1);
  QAction* option = menu->actions().front();
  EXPECT_EQ(option->text(), "Score Chordform (&S)");
  EXPECT_FALSE(option->isChecked());
  option->trigger();
  // The test owns the menu; the option belongs to it and must not be used after this.
  delete menu;

  EXPECT_TRUE(hosted.document->GetSongChordForm());
  EXPECT_TRUE(hosted.State().useSongForms);
  EXPECT_NE(hosted.State().Now().grid, builtIn) << "the boards changed at once";
  EXPECT_EQ(hosted.State().Now().grid.strings[0].state, kStringFretted);
  EXPECT_EQ(hosted.State().capo, 0);

  // Two clicks take the capo from 0 to 2; the way back to the built-in forms must keep it, and the
  // base fret then follows it.
  for (int i = 0; i < 2; ++i) hosted.Click(view.CapoArrow(true));
  view.OnCommand(command::kToggleSongForms);
  EXPECT_FALSE(hosted.document->GetSongChordForm());
  EXPECT_EQ(hosted.State().capo, 2) << "a reconnect without a capo reset";
  EXPECT_EQ(hosted.State().Now().grid.baseFret, 2) << "the built-in form over the capo";
}

TEST(CFretchartView, MessagesBeforeAConnectionDoNothingAndTimeMovesTheBoards) {
  Hosted hosted;
  hosted.player->events = {KeyEvent(0, 0), ChordEvent(0, kC, kMajor), ChordEvent(3840, kG, kMajor),
                           ChordEvent(7680, kC, kMajor)};
  ASSERT_EQ(hosted.Activate(), S_OK);
  CFretchartView& view = *hosted.View();
  EXPECT_FALSE(view.Connected());
  // A time call and a posted message are both issued before any player is connected; the read
  // count shows that neither touched the song.
  hosted.document->MPOnTime(0);
  sys::PostMessage(qtwindow::HandleOf(&view), WM_CHORDFORM_CAPO, 0, 0);
  hosted.Pump();
  EXPECT_EQ(hosted.player->eventReads, 0) << "nothing read from the song";
  EXPECT_FALSE(hosted.State().active);
  EXPECT_FALSE(view.CapoArrow(true).isEnabled());
  EXPECT_FALSE(view.HighSwitch().isEnabled());
  // The same four displays are checked before and after connecting: blank first, then with more
  // than 10 changed pixels, which shows that the blank result did not come from a display that
  // never draws.
  for (int field : {layout::kKeyField, layout::kCapoField, layout::kChordName, layout::kNowFret})
    EXPECT_EQ(DrawnPixels(view, field), 0) << "nothing shown in " << field;
  EXPECT_EQ(ReadText(view, layout::kKeyField), "");

  hosted.Connect();
  ASSERT_TRUE(view.Connected());
  for (int field : {layout::kKeyField, layout::kCapoField, layout::kChordName, layout::kNowFret})
    EXPECT_GT(DrawnPixels(view, field), 10) << "text in " << field;
  EXPECT_EQ(hosted.State().Now().time, 0);
  EXPECT_EQ(ReadText(view, layout::kChordName), "C");
  // 4000 lies between the chords at 3840 and 7680, so the first becomes the current one and the
  // second the next.
  hosted.player->positionTicks = 4000;
  hosted.document->MPOnTime(4000);
  hosted.Pump();
  EXPECT_EQ(hosted.State().Now().time, 3840);
  EXPECT_EQ(hosted.State().Next().time, 7680);
  EXPECT_EQ(ReadText(view, layout::kChordName), "G");
  EXPECT_EQ(ReadText(view, layout::kKeyField), "C");

  hosted.document->MPDisconnect();
  EXPECT_FALSE(view.Connected());
  EXPECT_FALSE(hosted.State().active);
  EXPECT_EQ(ReadText(view, layout::kChordName), "");
  EXPECT_EQ(ReadText(view, layout::kKeyField), "");
}

TEST(CFretchartView, ClosingWhileAnArrowIsHeldStopsTheRepetition) {
  Hosted hosted;
  hosted.player->events = {KeyEvent(0, 0), ChordEvent(0, kC, kMajor)};
  hosted.Open();
  RepeatButton& arrow = hosted.View()->CapoArrow(true);
  // Pressed and not released, so the arrow is still repeating when the page closes.
  QTest::mousePress(&arrow, Qt::LeftButton, {}, QPoint(4, 4));
  hosted.buttons.clock.Advance(600);
  ASSERT_TRUE(arrow.Repeating());
  // Taken before closing, so a write by the closing itself would fail the check as well as one by
  // a late timer. The arrow goes with the window and is not touched after Deactivate.
  const std::size_t writes = hosted.player->projectWrites.size();
  ASSERT_EQ(hosted.page->Deactivate(), S_OK);
  hosted.buttons.clock.Advance(2000);  // the timer went with the window
  EXPECT_EQ(hosted.player->projectWrites.size(), writes);
  EXPECT_EQ(hosted.page->GetActiveView(), nullptr);
}

} // namespace
} // namespace chordform
