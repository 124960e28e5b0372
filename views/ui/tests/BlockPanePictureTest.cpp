// The block pane's pictures at chosen pixels: background, measure lines, blocks with their
// frames, selection on top, note lines, a curve step, and the inverting overlays.
#include "views/ui/tests/TrackViewFixture.h"

#include "song/tests/SongTestSupport.h"
#include "views/ui/PaneColours.h"

namespace views::test {
namespace {

// A COLORREF keeps blue in the high byte and red in the low one, so this is red 79, green 81, blue
// 104.
constexpr COLORREF kBackground = 0x0068514F;
constexpr std::int32_t kMeasure = 3840;  // 60 pixels at 64 ticks a pixel

using PanePicture = TrackViewFixture;

TEST_F(PanePicture, BackgroundAndMeasureLinesSixtyPixelsApartIn44) {
  const QImage image = Picture();
  const int y = BelowRows();
  EXPECT_EQ(PixelAt(image, 30, y), kBackground);
  // 3840 ticks at 64 a pixel put a line at each multiple of 60; the neighbours 59 and 61 show that
  // it is one pixel wide.
  for (int x : {60, 120, 180}) EXPECT_EQ(PixelAt(image, x, y), kMeasureLineColour) << x;
  for (int x : {59, 61, 90}) EXPECT_EQ(PixelAt(image, x, y), kBackground) << x;
}

TEST_F(PanePicture, MeasureLinesFollowAThreeFourMeter) {
  Edit([&] {
    // The new meter takes effect at the second measure, so the first keeps its 60 pixels.
    auto meter = song::test::EventBuilder::Meter(kMeasure, 3, 2);
    ASSERT_TRUE(doc.InsertEvent(doc.GetFirstTrackPosition(),
                                doc.GetTrack(doc.GetFirstTrackPosition())->Blocks().GetHeadPosition(),
                                meter.Record(), false, 0));
  });
  // The measure lines come from the meter map, which has to be rebuilt after the event goes in and
  // before the picture is taken.
  ASSERT_TRUE(doc.RebuildMeterMap());
  Pane().update();
  const QImage image = Picture();
  const int y = BelowRows();
  // Measure 1 in 4/4, then 2880 ticks (45 pixels) a measure.
  for (int x : {60, 105, 150, 195}) EXPECT_EQ(PixelAt(image, x, y), kMeasureLineColour) << x;
  // A line would stand here if 4/4 still held.
  EXPECT_EQ(PixelAt(image, 120, y), kBackground);
}

TEST_F(PanePicture, ABlockIsItsColourInsideALightAndDarkFrame) {
  // Measures 2 to 4 cover x 120 to 239; the end tick itself lies outside the block, so the right
  // edge is at 239 and not 240.
  Edit([&] { InsertBlock(1, 2 * kMeasure, 4 * kMeasure, 0x00123456); });
  const QImage image = Picture();
  const RowSpan band = Band(1);
  const int bottom = band.bottom - 2;  // the row's last line is its separator
  EXPECT_EQ(PixelAt(image, 150, band.top), kFrameLightColour) << "top edge";
  EXPECT_EQ(PixelAt(image, 120, band.top + 5), kFrameLightColour) << "left edge";
  EXPECT_EQ(PixelAt(image, 150, bottom), kFrameDarkColour) << "bottom edge";
  EXPECT_EQ(PixelAt(image, 239, band.top + 5), kFrameDarkColour) << "right edge";
  EXPECT_EQ(PixelAt(image, 235, band.top + 5), 0x00123456u) << "fill";
  EXPECT_EQ(PixelAt(image, 30, band.bottom - 1), kRowLineColour) << "row separator";
  EXPECT_EQ(PixelAt(image, 250, band.top + 5), kBackground) << "behind the block";
}

TEST_F(PanePicture, ASelectedBlockLiesWholeOverTheBlockThatOverlapsIt) {
  song::Position first = nullptr;
  Edit([&] {
    // The first block covers x 0 to 179 and the second 120 to 239, so they share 120 to 179.
    first = InsertBlock(2, 0, 3 * kMeasure, 0x00111111);
    InsertBlock(2, 2 * kMeasure, 4 * kMeasure, 0x00222222);
  });
  const RowSpan band = Band(2);
  const int y = band.top + 5;
  struct Case {
    const char* what;
    bool selectFirst;
    COLORREF at150;  // where both blocks lie
    COLORREF at100;  // where only the first lies
  };
  const Case cases[] = {
      {"unselected: the first stops where the second starts", false, 0x00222222, 0x00111111},
      {"selected: the first is drawn whole, on top", true, kSelectedBlockColour, kSelectedBlockColour},
  };
  // The order of the cases matters: a selection made in one pass would still be there in the next.
  for (const Case& c : cases) {
    if (c.selectFirst) doc.SelectBlock(Track(2), first);
    Pane().update();
    const QImage image = Picture();
    EXPECT_EQ(PixelAt(image, 150, y), c.at150) << c.what;
    EXPECT_EQ(PixelAt(image, 100, y), c.at100) << c.what;
  }
}

TEST_F(PanePicture, ANoteIsALineAtItsHeightInTheBlock) {
  Edit([&] {
    const song::Position block = InsertBlock(3, 0, 4 * kMeasure, 0x00CDCDCD);
    // Right of the block's name.
    for (auto [key, time, length] : {std::tuple{64, 2 * kMeasure, 1920}, std::tuple{100, 2 * kMeasure + 1920, 10}}) {
      auto note = song::test::EventBuilder::Note(time, static_cast<std::uint8_t>(key), length);
      ASSERT_TRUE(doc.InsertEvent(Track(3), block, note.Record(), false, 0));
    }
  });
  const QImage image = Picture();
  const RowSpan band = Band(3);
  const int top = band.top + 1;                 // inside the frame
  // The last line inside the frame is band.bottom - 3, above the dark edge and the separator. A
  // row of 80 pixels leaves 77 for the 128 keys.
  const int height = band.bottom - 1 - 2 - top + 1;
  // Higher keys lie nearer the top: with 77 pixels, key 64 is 77 * 64 / 128 = 38 below the top and
  // key 100 is 16 below it.
  const int y64 = top + height * (128 - 64) / 128;
  const int y100 = top + height * (128 - 100) / 128;
  EXPECT_EQ(PixelAt(image, 130, y64), kRowLineColour);
  EXPECT_EQ(PixelAt(image, 130, y64 - 1), 0x00CDCDCDu);
  EXPECT_EQ(PixelAt(image, 149, y64), kRowLineColour) << "to the note's end";
  EXPECT_EQ(PixelAt(image, 151, y64), 0x00CDCDCDu);
  EXPECT_EQ(PixelAt(image, 150, y100), kRowLineColour) << "a note shorter than a pixel gets one";
  EXPECT_EQ(PixelAt(image, 151, y100), 0x00CDCDCDu);
}

TEST_F(PanePicture, ALinkBlockShowsItsTargetsNotesAtItsOwnPlace) {
  Edit([&] {
    const song::Position target = InsertBlock(3, 0, kMeasure, 0x00CDCDCD);
    // The note starts with its block and is 30 pixels long, so inside the link it must cover x 240
    // to 269.
    auto note = song::test::EventBuilder::Note(0, 64, 1920);
    ASSERT_TRUE(doc.InsertEvent(Track(3), target, note.Record(), false, 0));
    song::SongBlockInfo link;
    link.kind = song::kBlockKindLink;
    link.start = 4 * kMeasure;  // x 240
    link.end = 5 * kMeasure;
    link.linkTrack = Track(3);
    link.linkBlock = target;
    link.colour = 0x00CDCDCD;
    link.name = " ";  // no text over the notes
    ASSERT_TRUE(doc.InsertBlock(Track(1), link, true, 0));
  });
  const QImage image = Picture();
  const RowSpan band = Band(1);
  const int top = band.top + 1;
  const int y64 = top + (band.bottom - 1 - 2 - top + 1) * (128 - 64) / 128;
  // Read in track 1's row although the note is stored on track 3; x 260 is inside the note and x
  // 280 past its end.
  EXPECT_EQ(PixelAt(image, 240 + 20, y64), kRowLineColour);
  EXPECT_EQ(PixelAt(image, 240 + 40, y64), 0x00CDCDCDu);
}

TEST_F(PanePicture, AControllerCurveStepsAtEachValue) {
  Edit([&] {
    song::SongTrackInfo info;
    ASSERT_TRUE(doc.GetTrackInfo(Track(4), info));
    // The track has to be set to show controller 7 before a curve is drawn; the events below carry
    // the same number in data[0].
    info.paramViewMask = MPCNTRL_CHNG;
    info.paramBytes[0] = 7;
    ASSERT_TRUE(doc.SetTrackInfo(Track(4), info, true));
    const song::Position block = InsertBlock(4, 0, 4 * kMeasure, 0x00CDCDCD);
    for (auto [time, value] : {std::pair{0, 100}, std::pair{1920, 20}}) {
      song::SongEventData d;
      d.type = MPCNTRL_CHNG;
      d.time = time;
      d.data[0] = 7;
      d.data[1] = static_cast<std::uint8_t>(value);
      ASSERT_TRUE(doc.InsertEvent(Track(4), block, d, false, 0));
    }
  });
  const QImage image = Picture();
  const RowSpan band = Band(4);
  const int top = band.top + 1;
  const int height = band.bottom - 1 - 2 - top + 1;
  // Value 100 lies above value 20, so the curve steps down at x 30, where tick 1920 falls. The
  // middle of that step is checked too, to prove that the two levels are joined.
  const int y100 = top + height * (128 - 100) / 128;
  const int y20 = top + height * (128 - 20) / 128;
  EXPECT_EQ(PixelAt(image, 15, y100), kCurveColour) << "the first value";
  EXPECT_EQ(PixelAt(image, 30, (y100 + y20) / 2), kCurveColour) << "the step";
  EXPECT_EQ(PixelAt(image, 45, y20), kCurveColour) << "the second value";
  EXPECT_EQ(PixelAt(image, 45, y100), 0x00CDCDCDu);
  EXPECT_EQ(PixelAt(image, 15, y20), 0x00CDCDCDu);

  // A paint of the right part remembers its first event drawn and the value in force before
  // it; a later paint further right starts there and still draws that value first.
  Edit([&] {
    song::SongEventData d;
    d.type = MPCNTRL_CHNG;
    d.time = 5760;  // x 90
    d.data[0] = 7;
    d.data[1] = 60;
    const song::Position block = doc.GetTrack(Track(4))->Blocks().GetHeadPosition();
    ASSERT_TRUE(doc.InsertEvent(Track(4), block, d, false, 0));
  });
  Settle();
  // An empty cache makes the first paint below fill it, so the second one can start from what it
  // stored.
  Pane().Refresh().ClearDrawCache();
  const int y60 = top + height * (128 - 60) / 128;
  QImage part(Pane().size(), QImage::Format_RGB32);
  for (int left : {40, 60}) {
    // Clearing to black keeps pixels of the previous pass from satisfying the checks of this one.
    part.fill(Qt::black);
    // The offset equals the region's left edge, so a pane pixel keeps its x in the picture: 70 is
    // 70 in both passes.
    Pane().render(&part, QPoint(left, 0), QRegion(left, 0, 200, Pane().height()));
    EXPECT_EQ(PixelAt(part, 70, y20), kCurveColour) << left;
    EXPECT_EQ(PixelAt(part, 90, (y20 + y60) / 2), kCurveColour) << left;
    EXPECT_EQ(PixelAt(part, 100, y60), kCurveColour) << left;
    EXPECT_EQ(PixelAt(part, 100, y20), 0x00CDCDCDu) << left;
  }
  EXPECT_NE(Pane().Refresh().FindDrawStart(doc.GetTrack(Track(4))->Blocks().GetHeadPosition()), nullptr);
}

TEST_F(PanePicture, AnAudioBlockSpansItsSound) {
  std::wstring path = L"/nonexistent/clip.wav";  // the box needs no file
  Edit([&] {
    song::SongTrackInfo info;
    ASSERT_TRUE(doc.GetTrackInfo(Track(1), info));
    info.kind = song::kTrackKindAudio;
    ASSERT_TRUE(doc.SetTrackInfo(Track(1), info, true));
    InsertBlock(1, 0, kMeasure, 0x00333333);  // no sound: a plain box
    const song::Position block = InsertBlock(1, 2 * kMeasure, 3 * kMeasure, 0x00444444);
    // Two measures of sound in a block one measure long, measured through the document's own
    // conversion so that the length agrees with its tempo.
    const std::int64_t length = doc.TickToRefTime(4 * kMeasure) - doc.TickToRefTime(2 * kMeasure);
    // The record points at the characters of path, which is why path is declared outside the edit.
    song::SongWaveRecord wave{path.data(), 1000, 1000 + length};
    song::SongEventData event;
    song::InitSongEvent(event);
    event.type = MPWAVE;
    event.longData = reinterpret_cast<std::uint8_t*>(&wave);
    event.longSize = sizeof wave;
    ASSERT_TRUE(doc.InsertEvent(Track(1), block, event, false, 0));
  });
  const QImage image = Picture();
  const int y = Band(1).top + 5;
  EXPECT_EQ(PixelAt(image, 55, y), 0x00333333u);
  EXPECT_EQ(PixelAt(image, 65, y), kBackground);
  // The block ends at x 180, but the box is drawn to 239 because the sound lasts until tick 4 *
  // 3840. The end of the sound decides, not the number it starts from.
  EXPECT_EQ(PixelAt(image, 200, y), 0x00444444u) << "past the block's end, to the sound's";
  EXPECT_EQ(PixelAt(image, 239, y), kFrameDarkColour);
  EXPECT_EQ(PixelAt(image, 250, y), kBackground);
}

TEST_F(PanePicture, RangeAndPositionLineInvertWhatLiesBelow) {
  Pane().SetPosition(90 * 64);  // x 90
  // A range from the line at x 180 to x 240 (a whole-note grid snaps to measures).
  Pane().SelectRange(185, 0, kRangeStart);
  Pane().SelectRange(235, 0, kRangeExtend);
  const QImage image = Picture();
  const int y = BelowRows();
  EXPECT_EQ(PixelAt(image, 90, y), 0x004BB4FFu) << "first line";
  EXPECT_EQ(PixelAt(image, 91, y), 0x00918585u) << "second line";
  EXPECT_EQ(PixelAt(image, 200, y), kSelectedBlockColour) << "the range over the background";
  // The range is an exclusive-or with kBackground ^ kSelectedBlockColour. That mask turns the
  // background into the selection colour, and over a measure line it gives the value expected
  // here.
  EXPECT_EQ(PixelAt(image, 180, y), kMeasureLineColour ^ kBackground ^ kSelectedBlockColour)
      << "the range over a measure line";
  EXPECT_EQ(PixelAt(image, 240, y), kMeasureLineColour) << "past the range";
  Pane().SelectRange(0, 0, kRangeCancel);
  EXPECT_EQ(PixelAt(Picture(), 200, y), kBackground) << "a cancelled range leaves nothing";
}

TEST_F(PanePicture, DropFeedbackIsADottedFrameInvertingWhatLiesBelow) {
  const int y = BelowRows();
  // A picture of one row of pixels: '#' inverted, '.' background, '?' anything else.
  auto row = [&](const QImage& image, int from, int to, int at) {
    std::string out;
    for (int x = from; x <= to; ++x) {
      const COLORREF c = PixelAt(image, x, at);
      // A question mark stands for any other colour, so a wrongly drawn pixel shows up in the
      // failure text.
      out += c == (kBackground ^ 0x00FFFFFF) ? '#' : c == kBackground ? '.' : '?';
    }
    return out;
  };
  // The frame covers x 21 to 30. Its dots fall on 22, 24, 26, 28 and 30, which are the five '#' in
  // the string that starts at 20.
  Pane().SetFeedback({RECT{21, y, 31, y + 11}});  // content coordinates, right and bottom outside
  QImage image = Picture();
  EXPECT_EQ(row(image, 20, 31, y), "..#.#.#.#.#.") << "every other pixel of the top edge, 21 to 30";
  EXPECT_EQ(row(image, 22, 29, y + 5), "........") << "the inside stays";
  Pane().OnDragLeave();
  image = Picture();
  EXPECT_EQ(row(image, 20, 31, y), "............") << "gone with the drag";
}

TEST_F(PanePicture, RowsStayLevelWithTheRowListAfterAResizeAndAZoom) {
  view->Rows().ResizeRow(0, 15);
  // The row list was changed directly, so the pane has to be told to drop what it cached for the
  // old heights.
  view->ResetPaneCache();
  view->ZoomY(true);
  const QImage image = Picture();
  for (int track = 1; track <= kTracks; ++track) {
    // Bands are read after the zoom, so the picture is compared with the heights now in force and
    // not with fixed numbers.
    const RowSpan band = Band(track);
    EXPECT_EQ(PixelAt(image, 30, band.bottom - 1), kRowLineColour) << track;
    EXPECT_EQ(PixelAt(image, 30, band.bottom - 2), kBackground) << track;
  }
}

} // namespace
} // namespace views::test
