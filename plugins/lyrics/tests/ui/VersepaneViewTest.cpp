// The lyric page drawn offscreen in a host window over the real player: colours before and
// after the wipe, a locate back, page turns and the two-page display, ruby, the no-data
// message, the song information page's time and the panels.
#include "plugins/lyrics/tests/ui/VersepaneViewHarness.h"

#include "plugins/lyrics/ui/CLyricPanels.h"
#include "plugins/lyrics/ui/CRepeatButton.h"
#include "plugins/lyrics/ui/CSwBtn.h"
#include "plugins/lyrics/ui/VersepaneResources.h"
#include "player/ProjectValueKeys.h"
#include "shared/timers/WidgetTimer.h"

#include <QAction>
#include <QImage>
#include <QMenu>

#include <optional>

using namespace lyrics;
using namespace lyricstest;

namespace {

// QRect's bottom() and right() are inclusive, so QRect(30, 52, 540, 200) scans x 30 to 569 and y
// 52 to 251. The match is exact: a pixel blended at a glyph's edge does not count.
bool RowHas(const QImage& image, const QRect& box, const QColor& colour) {
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      if (image.pixelColor(x, y) == colour) return true;
    }
  }
  return false;
}

} // namespace

// The three syllables share one line and start at 0, kStep and 2 * kStep, so the second can be
// seen both before and after its time.
TEST(VersepaneView, SyllablesTakeTheWipeColourWhenReachedAndLoseItOnALocateBack) {
  ViewHarness h(LyricSong({"One ", "Two ", "Three/"}));
  ASSERT_TRUE(h.View()->DataValid());
  const LAYOUTITEM* two = SyllableAt(*h.doc, kStep, h.doc->CurrentPage());
  ASSERT_NE(two, nullptr);
  const int row = h.doc->Fonts().Lyric().lyric;

  h.Locate(0);
  // The point is picked while the voice colour is showing and read again after each locate, so the
  // later checks follow one pixel known to belong to the glyph.
  const std::optional<QPoint> at = PixelOf(h.View()->grab().toImage(), *two, row, kMale);
  ASSERT_TRUE(at) << "the syllable is drawn in the male colour before its time";

  h.Locate(kStep);
  EXPECT_EQ(h.Pixel(at->x(), at->y()), kWipe) << "reached: the wipe colour";

  // One tick short of the syllable's time is enough to undo the wipe, while kStep itself already
  // counts as reached.
  h.Locate(kStep - 1);
  EXPECT_EQ(h.Pixel(at->x(), at->y()), kMale) << "a locate back restores the voice colour at once";
}

TEST(VersepaneView, PastThePageTheNextPageIsDrawnAndFourLinesShowTwoPages) {
  std::vector<std::string> lyrics;
  // Each slash ends a line, so line i starts at i * kStep: with four lines to a page, the first
  // page covers 0 to 3 * kStep and the second begins at 4 * kStep.
  for (int i = 0; i < 12; ++i) lyrics.push_back("Line" + std::to_string(i) + "/");
  ViewHarness h(LyricSong(lyrics));
  // A page of exactly four lines.
  const int height = 52 + 11 + 4 * h.doc->GetLineHeight() + 2;
  const RECT rect{0, 0, 600, height};
  ASSERT_EQ(h.page->Move(&rect), S_OK);
  // Pending events run before the line count is read, because the rest of the test depends on
  // exactly four lines per page.
  h.Settle();
  ASSERT_EQ(h.doc->LinesPerPage(), 4);
  h.Locate(0);

  // The fourth line sings: the next page's first line shows on top, the current page's last
  // two lines below.
  const std::int64_t fourth = 3 * kStep;
  h.Locate(fourth);
  ASSERT_TRUE(h.doc->TwoPage());
  const QImage image = h.View()->grab().toImage();
  const LAYOUTITEM* nextFirst = SyllableAt(*h.doc, 4 * kStep, h.doc->NextPage());
  ASSERT_NE(nextFirst, nullptr);
  const int row = h.doc->Fonts().Lyric().lyric;
  EXPECT_TRUE(PixelOf(image, *nextFirst, row, kMale)) << "the next page's first line on top";
  const LAYOUTITEM* third = SyllableAt(*h.doc, 2 * kStep, h.doc->CurrentPage());
  const LAYOUTITEM* fourthItem = SyllableAt(*h.doc, fourth, h.doc->CurrentPage());
  ASSERT_NE(third, nullptr);
  ASSERT_NE(fourthItem, nullptr);
  EXPECT_TRUE(PixelOf(image, *third, row, kWipe)) << "the current page's third line stays";
  EXPECT_TRUE(PixelOf(image, *fourthItem, row, kWipe)) << "and its fourth";
  const LAYOUTITEM* second = SyllableAt(*h.doc, kStep, h.doc->CurrentPage());
  ASSERT_NE(second, nullptr);
  // The second line's time has passed, so if it were still drawn it would be in the wipe colour.
  // Finding none of that colour in its box shows that it has gone.
  EXPECT_FALSE(RowHas(image, QRect(second->x, second->y, second->width, row), kWipe)) << "the second line is empty";

  // Past the page's last item the next page's first syllable is drawn.
  h.Locate(4 * kStep);
  // The same time is now searched on CurrentPage. At 3 * kStep it was found on NextPage, so a hit
  // here shows the turn itself and not only the drawing.
  const LAYOUTITEM* first = SyllableAt(*h.doc, 4 * kStep, h.doc->CurrentPage());
  ASSERT_NE(first, nullptr) << "the page turned";
  EXPECT_TRUE(PixelOf(h.View()->grab().toImage(), *first, row, kWipe));
}

TEST(VersepaneView, JapaneseRubyIsDrawnAboveItsWord) {
  // "漢[かん]" in code page 932.
  ViewHarness h(LyricSong({"\x8A\xBF[\x82\xA9\x82\xF1]/"}, "JP"));
  ASSERT_TRUE(h.View()->DataValid());
  h.Locate(0);
  const CLyricPageLayout& page = h.doc->CurrentPage();
  const LAYOUTITEM* word = nullptr;
  const LAYOUTITEM* ruby = nullptr;
  // The loop keeps the last match of each kind, which is enough because the song has one word with
  // one ruby. Text items with no characters are skipped, as in SyllableAt.
  for (std::size_t i = 0; i < page.GetCount(); ++i) {
    const LYRICELEMENT* element = h.doc->Elements().GetAt(static_cast<std::size_t>(page.GetAt(i)->elementIndex));
    if (element->type == kElementRuby) ruby = page.GetAt(i);
    if (element->type == kElementText && page.GetAt(i)->charCount != 0) word = page.GetAt(i);
  }
  ASSERT_NE(word, nullptr);
  ASSERT_NE(ruby, nullptr);
  EXPECT_LT(ruby->y, word->y) << "the ruby row is above the word";
  const QImage image = h.View()->grab().toImage();
  // Word and ruby belong to time 0, so after Locate(0) both count as reached and are looked for in
  // the wipe colour, not the voice colour.
  EXPECT_TRUE(PixelOf(image, *ruby, h.doc->Fonts().Lyric().ruby, kWipe)) << "ruby pixels drawn";
  EXPECT_TRUE(PixelOf(image, *word, h.doc->Fonts().Lyric().lyric, kWipe));
}

TEST(VersepaneView, ASongWithoutLyricsShowsTheNoDataMessage) {
  ByteVec notes;
  Event(notes, 0, {0x90, 60, 100});
  // In a MIDI file 0x87 0x40 is a variable-length delta time: 7 * 128 + 64 = 960 ticks, after
  // which the note ends.
  notes.insert(notes.end(), {0x87, 0x40, 0x80, 60, 0});
  End(notes);
  ByteVec file = songfiles::testing::SmfHeader(0, 1, 480);
  songfiles::testing::Append(file, songfiles::testing::Chunk("MTrk", notes));
  ViewHarness h(file);
  // The harness has already checked that the import succeeded, so a false DataValid here means a
  // readable song without lyrics, not a failed load.
  EXPECT_FALSE(h.View()->DataValid());
  const QColor nonLyric(93, 93, 171);
  const QImage image = h.View()->grab().toImage();
  EXPECT_TRUE(RowHas(image, QRect(30, 52, 540, 200), nonLyric)) << "the message in the non-lyric colour";
}

TEST(VersepaneView, SongInformationShowsForItsTimeOrForever) {
  {
    timers::ManualClock clock;  // outlives the view's timer on it
    ViewHarness h(LyricSong({"One/"}), {3000});
    EXPECT_TRUE(h.View()->InfoVisible()) << "shown after loading";
    // The constructor has already loaded the song and started the page, so the timer is exchanged
    // afterwards and the reset below makes the new one count the 3000 ms.
    h.View()->SetInfoTimer(std::make_unique<timers::ManualTimer>(clock));
    h.View()->OnNotice(kNoticeReset, 0);  // starts the page again on the manual clock
    ASSERT_TRUE(h.View()->InfoVisible());
    // The two steps test both sides of the limit: still visible at 2999 ms, hidden at 3000 ms.
    clock.Advance(2999);
    EXPECT_TRUE(h.View()->InfoVisible());
    clock.Advance(1);
    EXPECT_FALSE(h.View()->InfoVisible()) << "hidden after 3 s";

    h.View()->OnNotice(kNoticeReset, 0);
    ASSERT_TRUE(h.View()->InfoVisible());
    // The playing bit is set before the time is delivered, so the view already finds the song
    // playing when it handles the tick.
    h.song.SetTransportBits(song::kPlaying);
    h.Locate(kBeat);
    EXPECT_FALSE(h.View()->InfoVisible()) << "hidden when playback starts";
    h.song.SetTransportBits(0);  // stopped again: the song's end does not wait for playback
  }
  {
    // The setting is a DWORD, so -1 is written as 0xFFFFFFFF.
    ViewHarness h(LyricSong({"One/"}), {0xFFFFFFFF});
    h.song.SetTransportBits(song::kPlaying);
    h.Locate(kBeat);
    EXPECT_TRUE(h.View()->InfoVisible()) << "-1 never hides, even while playing";
    h.song.SetTransportBits(0);
    const QColor spoken(102, 102, 102);
    EXPECT_TRUE(RowHas(h.View()->grab().toImage(), QRect(30, 52, 540, 200), spoken)) << "drawn in the spoken colour";
  }
  {
    // No settings are passed, so the harness writes the default songInfoMs of 0.
    ViewHarness h(LyricSong({"One/"}));
    EXPECT_FALSE(h.View()->InfoVisible()) << "0 never shows";
  }
}

TEST(VersepaneView, GuitarViewCommandShowsTheCapoAndPlayPanels) {
  ViewHarness h(LyricSong({"One/"}));
  // Child widgets are found by object name, which is the control's id written in decimal. Changing
  // an id therefore breaks these lookups at run time, not at compile time.
  CCapoPanel* capo = h.View()->findChild<CCapoPanel*>(QStringLiteral("1003"));
  ASSERT_NE(capo, nullptr);
  EXPECT_FALSE(capo->isVisible());
  h.View()->OnCommand(kCommandGuitarView);
  EXPECT_EQ(h.doc->GuitarView(), 1);
  EXPECT_TRUE(capo->isVisible());
  h.View()->OnCommand(kCommandTextLarge);
  // The size index falls as the text grows: large is 0 here, and small is 2 in the popup menu
  // test.
  EXPECT_EQ(h.doc->TextSize(), 0);
}

TEST(VersepaneView, PopupMenuMarksTheTextSizeAndGuitarViewAndRunsItsCommands) {
  ViewHarness h(LyricSong({"One/"}));
  QMenu menu;
  h.View()->FillPopupMenu(menu);
  // Menu actions carry their command id as object name. The search returns null for a missing
  // command, which is why the first lookup is asserted before any action is used.
  auto action = [&](UINT id) { return menu.findChild<QAction*>(QString::number(id)); };
  ASSERT_NE(action(kCommandTextMedium), nullptr);
  EXPECT_TRUE(action(kCommandTextMedium)->isChecked()) << "medium is the default size";
  EXPECT_FALSE(action(kCommandTextSmall)->isChecked());
  EXPECT_FALSE(action(kCommandGuitarView)->isChecked());
  EXPECT_EQ(action(kCommandGuitarView)->text(), QStringLiteral("Guitar View (&G)"));
  // trigger() runs the connected command before it returns, so the new size can be read without
  // processing events.
  action(kCommandTextSmall)->trigger();
  EXPECT_EQ(h.doc->TextSize(), 2);
}

TEST(VersepaneView, TheControlBarsChildrenSitInTheirPlaces) {
  ViewHarness h(LyricSong({"One/"}));
  h.View()->OnCommand(kCommandGuitarView);
  // Places are relative to the parent widget. Each arrow pair fills its panel's height, 13 + 9 =
  // 22 and 22 + 9 = 31 = 13 + 18, and overlaps the panel by one pixel: 1003 ends at 86 + 68 = 154
  // while its arrows start at 153.
  const struct {
    int id;
    QRect place;
  } children[] = {
      {1001, QRect(261, 11, 48, 23)}, {1002, QRect(9, 13, 72, 18)},  {1003, QRect(86, 13, 68, 18)},
      {1004, QRect(153, 13, 17, 9)},  {1005, QRect(153, 22, 17, 9)}, {1006, QRect(175, 13, 68, 18)},
      {1007, QRect(242, 13, 17, 9)},  {1008, QRect(242, 22, 17, 9)},
  };
  for (const auto& child : children) {
    SCOPED_TRACE(child.id);
    QWidget* widget = h.View()->findChild<QWidget*>(QString::number(child.id));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), child.place);
    EXPECT_TRUE(widget->isVisible()) << "all eight show in guitar view";
  }
  EXPECT_EQ(h.View()->Switch()->windowTitle(), QStringLiteral("OnPushHiLowBtn"));
  // The same command toggles, so sending it a second time leaves guitar view.
  h.View()->OnCommand(kCommandGuitarView);
  EXPECT_FALSE(h.View()->Switch()->isVisible()) << "lyrics only: the switch hides";
  EXPECT_TRUE(h.View()->findChild<QWidget*>(QStringLiteral("1002"))->isVisible()) << "the key panel stays";
}

TEST(VersepaneView, KeyNameIsRedAtTranspositionZero) {
  ViewHarness h(LyricSong({"One/"}));
  CKeyPanel* key = h.View()->findChild<CKeyPanel*>(QStringLiteral("1002"));
  ASSERT_NE(key, nullptr);
  key->Redraw();
  // The panel is grabbed by itself, so the box is in panel coordinates: x 32 to 70, y 1 to 16.
  EXPECT_TRUE(RowHas(key->grab().toImage(), QRect(32, 1, 39, 16), QColor(204, 0, 0)));
}

namespace {

// LyricSong with a Gm7 chord at the start, so that the capo and play panels show values.
ByteVec SongWithChord() {
  ByteVec info;
  Meta(info, 0, 0x01, "Kvln:L1:My Title:Comp:Lyr::Perf");
  End(info);
  ByteVec notes;
  // 0xFF 0x7F opens a sequencer-specific meta event and 0x07 is its length. Seven bytes follow,
  // and the length must change with them or the reader loses its place in the track.
  Event(notes, 0, {0xFF, 0x7F, 0x07, 0x43, 0x7B, 0x01, 0x35, 0x0A, 0x7F, 0x7F});
  Event(notes, 0, {0x90, 60, 100});
  notes.insert(notes.end(), {0x87, 0x40, 0x80, 60, 0});
  End(notes);
  return KvFile(notes, info, Karaoke({"One/"}));
}

// True when a pixel of the rectangle is darker than `below` (0..255).
bool HasDarker(const QImage& image, const QRect& box, int below) {
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      // value() is the largest of the red, green and blue parts, so a pixel counts as dark only
      // when all three are below the limit.
      if (image.pixelColor(x, y).value() < below) return true;
    }
  }
  return false;
}

} // namespace

TEST(VersepaneView, CapoPanelShowsTheFretLowAndAHalfStrengthZeroHigh) {
  ViewHarness h(SongWithChord());
  ASSERT_TRUE(h.doc->Elements().HasChords());
  h.View()->OnCommand(kCommandGuitarView);
  // StepCapo takes a difference, so the current fret is subtracted to arrive at 7 from any start.
  ASSERT_TRUE(h.doc->StepCapo(7 - h.doc->Capo(), false));
  CCapoPanel* capo = h.View()->findChild<CCapoPanel*>(QStringLiteral("1003"));
  ASSERT_NE(capo, nullptr);
  ASSERT_TRUE(capo->IsLive());
  capo->Redraw();
  // This constructor takes two corners, both included: the box is 27 pixels wide and 16 high.
  const QRect text(QPoint(40, 1), QPoint(66, 16));
  const QImage low = capo->grab().toImage();
  EXPECT_TRUE(RowHas(low, text, QColor(51, 51, 51))) << "full strength on the active label";
  EXPECT_EQ(low.pixelColor(2, 2), QColor(214, 224, 240)) << "the active label";

  h.doc->WriteHighPosition(TRUE);
  // The program's main window broadcasts the project value's notice to the plug-ins.
  tagMPMSG notice{};
  notice.guidType = CHORD_HIGH_POSITION;
  h.manager.FireNotify(&notice);
  h.Settle();
  ASSERT_TRUE(h.doc->HighPosition()) << "the host's notice came back";
  capo->Redraw();
  const QImage high = capo->grab().toImage();
  EXPECT_EQ(high.pixelColor(2, 2), QColor(200, 200, 204)) << "the grey label";
  EXPECT_FALSE(RowHas(high, text, QColor(51, 51, 51))) << "half transparent";
  // Half of 51 over a label of about 200 gives roughly 125, which is under 160, while the bare
  // label stays above it. The limit thus tells faint text from no text.
  EXPECT_TRUE(HasDarker(high, text, 160)) << "but drawn";
  EXPECT_FALSE(h.View()->Arrow(0)->isEnabled()) << "the arrows are off in high position";
  EXPECT_TRUE(h.View()->Switch()->IsOn());
}

TEST(VersepaneView, KeyNameIsDarkGreyOnceTransposed) {
  ViewHarness h(LyricSong({"One/"}));
  com::ComPtr<IMPParameters> parameters;
  // The transposition is set on the host and not on the document, so reading 2 back from the
  // document shows that the change travelled through the notices.
  ASSERT_EQ(h.manager.QueryInterface(IMPParameters::kIid, parameters.PutVoid()), S_OK);
  LONG semitones = 2;
  ASSERT_EQ(parameters->MPSetParameter(MPPARAM_TRANSPOSE, 0, sizeof semitones, &semitones), S_OK);
  h.Settle();
  ASSERT_EQ(h.doc->Transposition(), 2);
  CKeyPanel* key = h.View()->findChild<CKeyPanel*>(QStringLiteral("1002"));
  key->Redraw();
  const QImage image = key->grab().toImage();
  EXPECT_TRUE(RowHas(image, QRect(32, 1, 39, 16), QColor(51, 51, 51)));
  // Red must also be gone, since finding dark grey alone would not rule out a red name still
  // showing in the box.
  EXPECT_FALSE(RowHas(image, QRect(32, 1, 39, 16), QColor(204, 0, 0)));
}
