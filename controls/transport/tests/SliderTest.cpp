// The picture slider: where a click jumps, the markers and their colour key, the wheel, and
// playback stopped while dragging.
#include "TestApp.h"

#include "controls/transport/CPictureSlider.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace transport {
namespace {

constexpr UINT kChannel = 9001;
constexpr UINT kThumb = 9002;

/// The panel view: plays until Stop and again after Play, and records the commands.
class View : public QWidget, public PlaybackState {
 public:
  View() { resize(300, 100); }
  bool IsPlaying() const override { return playing; }
  bool playing = false;
  std::vector<UINT> commands;
};

// The view is declared before the panel and so outlives it, which the panel's playback queries and
// the command callback rely on.
struct SliderFixture {
  SliderFixture() {
    EXPECT_TRUE(panel.Create(QRect(10, 10, 200, 30), &view, 1012, kChannel, kThumb, [this](UINT command) {
      view.commands.push_back(command);
      // Any command other than Play ends the playback, so IsPlaying is already false once Stop has
      // been sent.
      view.playing = command == kCommandPlay;
    }));
    slider().setRange(0, 1000);
    view.show();
  }
  CPictureSlider& slider() { return panel.Slider(); }
  View view;
  CSliderPanel panel;
};

TEST(CPictureSlider, ClickJumpsAlongTheTrackButNotInTheLowestPixels) {
  SliderFixture f;
  struct Case {
    int x, y;
    bool jumps;
    int pos;
  };
  // The track runs from x 11 to 188, 177 pixels for 1000 positions: x 99 gives 1000 * 88 / 177 =
  // 497. Left of the track the result is negative, -62 at x 0, and is not clamped here. Of the 30
  // rows, y 24 is the last that jumps.
  const Case cases[] = {
      {11, 5, true, 0},        {200 - 12, 5, true, 1000}, {99, 24, true, 1000 * 88 / 177},
      {0, 5, true, -1000 * 11 / 177}, {100, 25, false, 0},  {100, 29, false, 0},
      {201, 5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    int pos = 12345;
    EXPECT_EQ(f.slider().PointToPos(c.x, c.y, &pos), c.jumps ? TRUE : FALSE);
    if (c.jumps) {
      EXPECT_EQ(pos, c.pos);
    }
  }
  // A jump to x 100 would give 1000 * 89 / 177 = 502, so a value still at 500 shows that none took
  // place.
  f.slider().setValue(500);
  QTest::mouseClick(&f.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 27));
  EXPECT_EQ(f.slider().value(), 500) << "no jump in the lowest 5 pixels";
  QTest::mouseClick(&f.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(11, 5));
  EXPECT_EQ(f.slider().value(), 0);
  // x 199 computes to 1062, and the slider's own range brings it down to 1000.
  QTest::mouseClick(&f.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(199, 5));
  EXPECT_EQ(f.slider().value(), 1000) << "beyond the track the slider clamps";
}

TEST(CPictureSlider, RedVanishesInTheMarkersOnlyAndTheEndMarkerStopsAtTheMaximum) {
  SliderFixture f;
  f.slider().setRange(0, 100);
  // The end marker is set far beyond the maximum of 100 to show where it is drawn then.
  f.slider().SetMarkers(0, 5000);
  f.slider().SetMarkerStyle(1);
  const QImage shot = f.slider().grab().toImage();
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(255, 0, 0)) << "red stays in the channel";
  // Marker pictures are 9 x 10 with bottoms on the slider's bottom (30).
  int startX = -1, endX = -1;
  // The lowest row is clear of the red corners at the top of the marker pictures, so the first
  // magenta pixel is the start marker's left edge and the last blue one the end marker's right
  // edge.
  for (int x = 0; x < shot.width(); ++x) {
    if (shot.pixelColor(x, 29) == QColor(255, 0, 255) && startX < 0) startX = x;
    if (shot.pixelColor(x, 29) == QColor(0, 0, 255)) endX = x;
  }
  ASSERT_GE(startX, 0);
  ASSERT_GE(endX, 0);
  EXPECT_LT(endX, 200) << "the end marker never passes the maximum";
  // The marker is 10 high and stands on 30, so y 20 is its top row, where the picture has its red
  // corner.
  EXPECT_NE(shot.pixelColor(startX - 0, 20), QColor(255, 0, 0)) << "the marker's red corner is see-through";
}

TEST(CPictureSlider, WheelDoesNothing) {
  SliderFixture f;
  f.slider().setValue(300);
  QWheelEvent event(QPointF(50, 5), QPointF(50, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&f.slider(), &event);
  EXPECT_EQ(f.slider().value(), 300);
  // Accepting the event although nothing moves keeps it from going on to the view behind the
  // slider.
  EXPECT_TRUE(event.isAccepted());
}

TEST(CPictureSlider, DragDuringPlaybackStopsAtThePressAndRestartsAtTheRelease) {
  SliderFixture f;
  f.view.playing = true;
  QTest::mousePress(&f.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 5));
  EXPECT_EQ(f.view.commands, (std::vector<UINT>{kCommandStop}));
  QTest::mouseRelease(&f.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 5));
  // By the release IsPlaying is false, because Stop cleared it, so the restart depends on what the
  // slider remembered at the press.
  EXPECT_EQ(f.view.commands, (std::vector<UINT>{kCommandStop, kCommandPlay}));

  f.view.playing = false;
  f.view.commands.clear();
  QTest::mouseClick(&f.slider(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 5));
  EXPECT_TRUE(f.view.commands.empty()) << "no playback to stop";
}

TEST(CPictureSlider, CreateFailsWithoutItsPictures) {
  View view;
  CPictureSlider slider;
  EXPECT_FALSE(slider.Create(QRect(0, 0, 100, 20), &view, 1, 4242, kThumb, {}));
  CSliderPanel panel;
  // Here both pictures exist and only the parent is missing, which has to fail as well.
  EXPECT_FALSE(panel.Create(QRect(0, 0, 100, 20), nullptr, 1, kChannel, kThumb, {}));
}

} // namespace
} // namespace transport
