// The activity meter: MIDI peaks decaying tick by tick, audio levels in thresholds, the
// segments drawn for a level (read back from a grab), rows of folders scrolled away, and the
// 20 ms timer that queues one redraw at a time.
#include "widgets/CLevelMeterWnd.h"
#include "widgets/MeterLevels.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <map>

namespace widgets {
namespace {

// Feeds one raw level per tick and checks the level shown. The table pins two behaviours: a level
// held from the start falls by 32 a tick down to 0, while one that arrives after a 0 stays where
// it is.
TEST(MeterPeaks, MidiLevelsDecayAndHold) {
  struct Case {
    const char* what;
    std::vector<int> raw;
    std::vector<int> shown;    // before the flicker
    std::vector<bool> flicker;  // whether a flicker may take some off
  };
  const Case cases[] = {
      {"a held 100 decays by 32 to nothing", {100, 100, 100, 100, 100, 100},
       {100, 68, 36, 4, 0, 0}, {true, false, false, false, false, false}},
      {"0 after 100 decays at once", {100, 0}, {100, 68}, {true, false}},
      {"90 after a 0 holds without decaying", {100, 0, 90, 90, 90}, {100, 68, 90, 90, 90},
       {true, false, false, true, true}},
      {"raw levels out of range are clamped", {300, -5}, {127, 95}, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object per case, since the level shown depends on the ticks before it.
    MeterPeaks peaks;
    peaks.SeedFlicker(7);
    for (std::size_t tick = 0; tick < c.raw.size(); ++tick) {
      SCOPED_TRACE(tick);
      const int shown = peaks.Next(0x1000, c.raw[tick]);
      const int expected = c.shown[tick];
      // A flicker may take off less than a quarter: for 100 the values 76 to 100 pass, for 90 the
      // values 69 to 90.
      if (c.flicker[tick]) {
        EXPECT_LE(shown, expected);
        EXPECT_GT(shown, expected - expected / 4);
      } else {
        EXPECT_EQ(shown, expected);
      }
    }
  }
  MeterPeaks peaks;
  peaks.Next(0x1000, 100);
  // If the tracks shared a peak, the first one's 100 would decay to 68 and exceed 50. The check is
  // an upper bound because a flicker may lower a new level.
  EXPECT_EQ(peaks.Next(0x2000, 50) <= 50, true) << "another track starts on its own";
  peaks.Clear();
  EXPECT_TRUE(peaks.Empty());
}

TEST(MeterLevels, AudioThresholdsAndSegments) {
  struct Level {
    float amplitude;
    int expected;
  };
  // 0.000178 gives 8 and 0.0002 already 16, so an amplitude equal to a threshold has not passed
  // it. An amplitude above 1 stays at 127.
  const Level levels[] = {{0.0f, 0}, {0.000178f, 8}, {0.0002f, 16}, {0.2f, 96}, {0.7f, 127}, {2.0f, 127}};
  for (const Level& l : levels) {
    SCOPED_TRACE(l.amplitude);
    EXPECT_EQ(AudioMeterLevel(l.amplitude), l.expected);
  }
  struct Segments {
    int level, green, orange, red;
  };
  // The rows sit on both sides of the steps, which fall on multiples of 14: 55 / 14 = 3 lights
  // three green, 56 / 14 = 4 lights the fourth green together with the first orange. 112 / 14 = 8
  // adds the red one, and 127 adds nothing more.
  const Segments segments[] = {{8, 0, 0, 0}, {14, 1, 0, 0}, {55, 3, 0, 0}, {56, 4, 1, 0},
                               {70, 4, 2, 0}, {112, 4, 4, 1}, {127, 4, 4, 1}};
  for (const Segments& s : segments) {
    SCOPED_TRACE(s.level);
    const MeterSegments got = SegmentsFor(s.level);
    EXPECT_EQ(got.green, s.green);
    EXPECT_EQ(got.orange, s.orange);
    EXPECT_EQ(got.red, s.red);
  }
}

/// The parameter view's rows: top-level rows with children, each of one track.
struct FakeRows : LevelMeterRows {
  struct Top {
    MeterRow row;
    std::vector<MeterRow> children;
  };
  std::vector<Top> rows;
  // Level and kind by track; a track without an entry makes TrackLevel return false and leaves its
  // outputs untouched.
  std::map<const void*, std::pair<float, int>> levels;
  const void* current = nullptr;
  bool playing = true;

  int TopRowCount() const override { return int(rows.size()); }
  MeterRow TopRow(int index) const override { return rows[std::size_t(index)].row; }
  int ChildCount(int index) const override { return int(rows[std::size_t(index)].children.size()); }
  MeterRow Child(int index, int child) const override { return rows[std::size_t(index)].children[std::size_t(child)]; }
  const void* CurrentTrack() const override { return current; }
  bool Playing() const override { return playing; }
  bool TrackLevel(const void* track, float& level, int& kind) const override {
    auto found = levels.find(track);
    if (found == levels.end()) return false;
    level = found->second.first;
    kind = found->second.second;
    return true;
  }
};

// The addresses serve as track identities; the values are not read. Track takes 0 to 3.
const int kTracks[4] = {};
const void* Track(int i) { return &kTracks[i]; }

// The members' order matters: the meter is built from the clock and the rows, so both must exist
// before it and outlive it. The meter gets the address of the rows, so a test can change them
// right up to the grab.
struct MeterRig {
  timers::ManualClock clock;
  FakeRows rows;
  CLevelMeterWnd meter{&rows, ManualTimers(clock)};
  MeterRig() {
    // Four cells of 20 pixels: track 0 at 0, the folder of track 1 at 20, its children, tracks 2
    // and 3, at 40 and 60. The rows end at 80, which leaves the last 20 pixels of the window
    // empty.
    rows.rows = {{{Track(0), 20}, {}}, {{Track(1), 20}, {{Track(2), 20}, {Track(3), 20}}}};
    meter.resize(30, 100);
  }
  /// The colours of the segment columns of row cell `top` (each segment and the gap after it).
  std::vector<QColor> Segments(const QImage& image, int top) const {
    // The cell is one pixel narrower than the window, because the last column holds the line at
    // the right edge. The colours are read along the middle row of the well.
    const QRect well = CLevelMeterWnd::WellOf(QRect(0, top, meter.width() - 1, 20));
    std::vector<QColor> colours;
    for (int x = well.left(); x <= well.right(); ++x) colours.push_back(image.pixelColor(x, well.center().y()));
    return colours;
  }
};

// A segment is one coloured pixel and one black one, so 4 green and 1 orange take 10 pixels. The
// rest is filled with black up to the length read from the image, so a segment lit too many fails
// the comparison.
std::vector<QColor> Expected(int green, int orange, int red, std::size_t length) {
  std::vector<QColor> colours;
  const auto add = [&colours](int count, QColor colour) {
    for (int i = 0; i < count; ++i) {
      colours.push_back(colour);
      colours.push_back(Qt::black);
    }
  };
  add(green, QColor(26, 255, 75));
  add(orange, QColor(255, 101, 35));
  add(red, QColor(255, 0, 0));
  colours.resize(length, Qt::black);
  return colours;
}

TEST(CLevelMeterWnd, SegmentPixelsForEachLevel) {
  struct Case {
    const char* what;
    float level;
    int kind;
    bool playing;
    int green, orange, red;
  };
  // The first case reaches level 8, which is below the 14 the first segment needs. The last one
  // has a loud track, so the black well can come only from the stopped playback.
  const Case cases[] = {
      {"exactly the first threshold: nothing", 0.000178f, 0, true, 0, 0, 0},
      {"0.7: four green, four orange, one red", 0.7f, 0, true, 4, 4, 1},
      {"a new MIDI level of 60: k = 4", 60.0f, kMidiActivityLevel, true, 4, 1, 0},
      {"stopped: the well stays black", 0.7f, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeterRig rig;
    rig.rows.playing = c.playing;
    rig.rows.levels[Track(0)] = {c.level, c.kind};
    // The grab paints at once, so neither a shown window nor the timer is needed.
    const QImage image = rig.meter.grab().toImage();
    const std::vector<QColor> shown = rig.Segments(image, 0);
    EXPECT_EQ(shown, Expected(c.green, c.orange, c.red, shown.size()));
  }
}

TEST(CLevelMeterWnd, CellsFramesAndAFolderScrolledAway) {
  MeterRig rig;
  rig.rows.current = Track(1);
  rig.rows.levels[Track(3)] = {0.7f, 0};
  rig.meter.ScrollContents(0, 20);  // the first row is above the view: the folder starts at 0
  const QImage image = rig.meter.grab().toImage();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(69, 218, 191)) << "the current track's frame";
  EXPECT_EQ(image.pixelColor(0, 20), QColor(219, 219, 219)) << "a child's frame";
  EXPECT_EQ(image.pixelColor(5, 19), QColor(Qt::black)) << "the line under each cell";
  // Track 3 starts at 60 and is scrolled up by 20. Its cell ends at 60, so the two checks at
  // column 29 lie inside it and below it.
  EXPECT_EQ(rig.Segments(image, 40), Expected(4, 4, 1, rig.Segments(image, 40).size()));
  EXPECT_EQ(image.pixelColor(29, 50), QColor(Qt::black)) << "the line at the right edge";
  EXPECT_EQ(image.pixelColor(29, 70), QColor(185, 185, 196)) << "nothing below the last row";

  // Scrolled so that only the folder's last child reaches into the view.
  MeterRig scrolled;
  scrolled.rows.levels[Track(3)] = {0.7f, 0};
  // The folder's own cell and its first child now lie above the view, yet the second child must
  // still be drawn, at 0.
  scrolled.meter.ScrollContents(0, 60);
  const QImage part = scrolled.meter.grab().toImage();
  EXPECT_EQ(scrolled.Segments(part, 0), Expected(4, 4, 1, scrolled.Segments(part, 0).size()));
}

TEST(CLevelMeterWnd, TheTimerQueuesOneRedrawAtATime) {
  MeterRig rig;
  EXPECT_EQ(rig.meter.EnableMetering(true), CLevelMeterWnd::kMeterTimer);
  EXPECT_EQ(rig.meter.EnableMetering(true), CLevelMeterWnd::kMeterTimer) << "one timer only";
  // Five ticks of 20 ms pass with no event loop running, so the redraw queued by the first is
  // still waiting at the others.
  rig.clock.Advance(100);
  EXPECT_TRUE(rig.meter.RedrawPending());
  struct Counter : QObject {
    int redraws = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == CLevelMeterWnd::kRedrawLevelsEvent) ++redraws;
      // Returning false lets the event go on to the meter, which has to handle it to clear the
      // pending mark.
      return false;
    }
  } counter;
  // Installing the filter after the ticks is early enough, as event filters run on delivery and
  // not on posting.
  rig.meter.installEventFilter(&counter);
  QApplication::processEvents();
  EXPECT_EQ(counter.redraws, 1) << "five ticks, one redraw";
  EXPECT_FALSE(rig.meter.RedrawPending());
  EXPECT_EQ(rig.meter.EnableMetering(false), 0u);
  EXPECT_FALSE(rig.meter.Metering());
  rig.clock.Advance(100);
  EXPECT_FALSE(rig.meter.RedrawPending());

  CLevelMeterWnd empty(nullptr);
  empty.resize(30, 40);
  EXPECT_EQ(empty.grab().toImage().pixelColor(5, 5), QColor(185, 185, 196)) << "no rows: nothing drawn";
}

} // namespace
} // namespace widgets
