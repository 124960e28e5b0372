// The status-bar progress: the range's limits, and the bar a position draws.
#include "app/ui/CStatusProgress.h"
#include "app/ui/tests/TestApp.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace app {
namespace {

using testing::App;

// Drives a CStatusProgress over a real main window's status bar and reads the outcome back as
// limits, label text, child widgets and grabbed pixels. Frame supplies a shown window with two
// labels as panes, both children of the status bar. The drawing tests make a progress on that bar,
// set its range first and then give a position together with a pane index. The limits test needs
// no window and passes a null bar.
struct Frame {
  QMainWindow window;
  QLabel* panes[2];
  Frame() {
    for (QLabel*& pane : panes) {
      pane = new QLabel(window.statusBar());
      pane->setMinimumWidth(120);
      window.statusBar()->addWidget(pane);
    }
    window.resize(400, 200);
    window.show();
  }
};

TEST(CStatusProgress, RangeLimits) {
  CStatusProgress progress(nullptr);
  struct Case {
    std::int32_t minimum, maximum, wantMinimum, wantMaximum;
  };
  // A negative minimum becomes 0, and a maximum below the resulting minimum is raised to it: 5..2
  // gives 5..5, and -3..-1 gives 0..0.
  for (const Case c : {Case{5, 2, 5, 5}, Case{-3, 10, 0, 10}, Case{-3, -1, 0, 0}}) {
    SCOPED_TRACE(c.minimum);
    progress.SetRange(c.minimum, c.maximum);
    EXPECT_EQ(progress.Minimum(), c.wantMinimum);
    EXPECT_EQ(progress.Maximum(), c.wantMaximum);
  }
  progress.SetPos(1, 3);  // no bar: nothing
}

TEST(CStatusProgress, PositionPastTheMaximumFillsThePane) {
  App();
  Frame frame;
  const QColor caption = frame.panes[1]->palette().color(QPalette::Active, QPalette::Highlight);
  const QColor face = frame.panes[1]->palette().color(QPalette::Button);
  struct Case {
    std::int32_t position;
    bool rightFilled;
    bool leftFilled;
  };
  for (const Case c : {Case{500, true, true}, Case{-5, false, false}, Case{50, false, true}}) {
    SCOPED_TRACE(c.position);
    // Made anew for each case, since the check after the loop needs the progress to have ended and
    // emptied pane 0.
    CStatusProgress progress(frame.window.statusBar());
    progress.SetPaneText(0, "Loading wave data...");
    progress.SetRange(0, 100);
    progress.SetPos(1, c.position);
    const QImage picture = frame.panes[1]->grab().toImage();
    const int y = picture.height() / 2;
    // Sampled just inside each edge at half height: position 50 of 100 colours the left sample but
    // leaves the right one in the face colour.
    EXPECT_EQ(QColor(picture.pixel(picture.width() - 4, y)), c.rightFilled ? caption : face);
    EXPECT_EQ(QColor(picture.pixel(3, y)), c.leftFilled ? caption : face);
    EXPECT_EQ(frame.panes[0]->text(), "Loading wave data...");
  }
  EXPECT_TRUE(frame.panes[0]->text().isEmpty()) << "the end empties the panes";
}

TEST(CStatusProgress, EmptyRangeOrMissingPaneDrawsNothing) {
  App();
  Frame frame;
  CStatusProgress progress(frame.window.statusBar());
  progress.SetRange(5, 2);
  progress.SetPos(1, 5);
  EXPECT_TRUE(frame.panes[1]->findChildren<QWidget*>().isEmpty());
  progress.SetRange(0, 10);
  progress.SetPaneText(2, "nowhere");
  progress.SetPos(2, 5);
  EXPECT_TRUE(frame.panes[1]->findChildren<QWidget*>().isEmpty());
}

} // namespace
} // namespace app
