// The frame's own bars: the main tool bar, the grid bar and the interval bar, docked in that
// order; their buttons following the commands' states when the event loop goes idle; a bar
// dragged from any point of it; the bars the user showed coming back after the floating bars
// were hidden for a while.
#include "app/ui/BarDrag.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/ShownBars.h"
#include "app/ui/controls/CIntervalToolBar.h"
#include "app/ui/style/ToolBarImages.h"
#include "views/ui/CGridBar.h"

#include "app/ui/tests/AppWithSong.h"
#include "app/ui/tests/FakeTrackViews.h"
#include "app/ui/tests/TestApp.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace app {
namespace {

using testing::App;
using testing::AppWithSong;
using testing::FakeViews;

/// Lets the event loop run until it has nothing left to do and waits.
void RunUntilIdle() {
  // The timer gives the loop 20 milliseconds to deliver posted events and then wait for more. That
  // wait matters to the tests here: button states are refreshed when the loop goes idle, and bars
  // get their places when the layout runs.
  QEventLoop loop;
  QTimer::singleShot(20, &loop, &QEventLoop::quit);
  loop.exec();
}

// Finds a button by the command number stored in its action's data. An action without data reads
// as 0, so 0 is no usable argument: it would match the first such action, a separator for
// instance. The result is null when the bar has no button for the command.
QAction* ButtonOf(const QToolBar& bar, std::uint16_t command) {
  for (QAction* action : bar.actions())
    if (action->data().toUInt() == command) return action;
  return nullptr;
}

TEST(CMainFrame, DocksTheMainToolBarTheGridBarAndTheIntervalBarInThatOrder) {
  AppWithSong f;
  CMainFrame frame(f.velmo, true);
  frame.resize(1200, 400);
  // Bars are found by object name, a number written as text. The main bar's name equals the
  // command that toggles it, 59392, but the grid bar is named 109 and toggled by 33323, so the two
  // numbers are not interchangeable.
  auto* main = frame.findChild<QToolBar*>("59392");
  auto* grid = frame.findChild<views::CGridBar*>("109");
  auto* interval = frame.findChild<CIntervalToolBar*>("110");
  ASSERT_TRUE(main && grid && interval);
  for (QToolBar* bar : {main, static_cast<QToolBar*>(grid), static_cast<QToolBar*>(interval)})
    EXPECT_EQ(frame.toolBarArea(bar), Qt::TopToolBarArea) << bar->objectName().toStdString();
  // The x positions come from the main window's layout, so the loop has to run before they are
  // compared.
  RunUntilIdle();
  EXPECT_LT(main->x(), grid->x());
  EXPECT_LT(grid->x(), interval->x());
  EXPECT_EQ(grid->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);

  // One button per command of tool bar 128, each with its picture.
  int buttons = 0;
  for (const std::uint16_t command : ToolBar128Buttons()) {
    // Zero entries in the list stand for no command and get no button, so the 15 below counts real
    // commands only.
    if (command == 0) continue;
    ++buttons;
    QAction* button = ButtonOf(*main, command);
    ASSERT_NE(button, nullptr) << command;
    EXPECT_FALSE(button->icon().isNull()) << command;
  }
  EXPECT_EQ(buttons, 15);
  EXPECT_EQ(ButtonOf(*main, 57601)->text(), "Open...");

  // The grid lists offer the note lengths and their variants as pictures.
  EXPECT_EQ(grid->ValueList()->count(), 8);
  EXPECT_EQ(grid->VariantList()->count(), 15);
  EXPECT_FALSE(grid->ValueList()->itemIcon(2).isNull());

  // "Toolbar", "Grid Bar" and "Status Bar" hide and show their bars, checked while they show.
  struct Case {
    std::uint16_t command;
    QWidget* bar;
  };
  // Each command is dispatched twice, so every bar ends up shown again. The checks use isHidden,
  // which reports the bar's own state; isVisible would also depend on the frame being on screen.
  for (const Case c : {Case{59392, main}, Case{33323, grid}, Case{59393, frame.statusBar()}}) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(frame.Commands().State(c.command).checked);
    frame.Commands().Dispatch(c.command);
    EXPECT_TRUE(c.bar->isHidden());
    EXPECT_FALSE(frame.Commands().State(c.command).checked);
    frame.Commands().Dispatch(c.command);
    EXPECT_FALSE(c.bar->isHidden());
  }
}

// A restart is played by two frames in turn over the same application object. The first is closed
// and destroyed at the end of its block, so whatever the second one knows about the bars came from
// what was stored. The interval bar is left alone and shows that an untouched bar keeps its place.
TEST(CMainFrame, ItsOwnBarsComeBackAsTheyWereAfterARestart) {
  AppWithSong f;
  {
    CMainFrame frame(f.velmo, true);
    frame.FinishStartup(true);
    frame.Commands().Dispatch(59392);  // the main tool bar hidden
    auto* grid = frame.findChild<views::CGridBar*>("109");
    // Adding a bar the window already has moves it, here from the top to the bottom.
    frame.addToolBar(Qt::BottomToolBarArea, grid);
    frame.close();
  }
  CMainFrame restarted(f.velmo, true);
  restarted.FinishStartup(true);
  EXPECT_TRUE(restarted.findChild<QToolBar*>("59392")->isHidden());
  EXPECT_FALSE(restarted.Commands().State(59392).checked);
  EXPECT_EQ(restarted.toolBarArea(restarted.findChild<views::CGridBar*>("109")), Qt::BottomToolBarArea);
  EXPECT_EQ(restarted.toolBarArea(restarted.IntervalBar()), Qt::TopToolBarArea);
}

TEST(CMainFrame, AGridChosenInTheGridBarReachesTheViews) {
  AppWithSong f;
  CMainFrame frame(f.velmo, false);
  auto* grid = frame.findChild<views::CGridBar*>("109");
  ASSERT_NE(grid, nullptr);
  emit grid->ValueList()->activated(2);  // no views yet: nothing to tell
  FakeViews views;
  frame.SetTrackViews(&views);
  // Setting an index in code does not emit activated, which Qt keeps for a choice by the user.
  // These two calls therefore only prepare the lists, and the single emit below yields exactly one
  // value: index 3 plus 7 for variant 1, which is 10.
  grid->ValueList()->setCurrentIndex(3);
  grid->VariantList()->setCurrentIndex(1);
  emit grid->VariantList()->activated(1);
  EXPECT_EQ(views.gridValues, std::vector<std::uint16_t>{3 + 7});  // dotted eighths
  // The views are declared after the frame and so are destroyed before it. Taking them away here
  // keeps the frame from holding a pointer to a dead object.
  frame.SetTrackViews(nullptr);
}

TEST(CMainFrame, BarButtonsFollowTheirCommandsWhenTheLoopGoesIdle) {
  AppWithSong f;
  CMainFrame frame(f.velmo, true);
  auto* main = frame.findChild<QToolBar*>("59392");
  ASSERT_NE(main, nullptr);
  RunUntilIdle();
  EXPECT_FALSE(ButtonOf(*main, 57635)->isEnabled()) << "Cut is the views' work: none yet";
  EXPECT_TRUE(ButtonOf(*main, 57601)->isEnabled());

  // The views say the arrow tool is the current one.
  FakeViews views;
  frame.SetTrackViews(&views);
  RunUntilIdle();
  // The fake leaves `enabled` as it receives it and sets `checked` for 32809 alone, so Cut is
  // enabled here merely because views are present.
  EXPECT_TRUE(ButtonOf(*main, 57635)->isEnabled());
  EXPECT_TRUE(ButtonOf(*main, 32809)->isChecked());
  EXPECT_FALSE(ButtonOf(*main, 32810)->isChecked());

  // The interval bar's curve shapes show the draw/edit tool.
  ButtonOf(*frame.IntervalBar(), 33102)->trigger();
  RunUntilIdle();
  EXPECT_EQ(frame.DrawEditTool(), 2);
  for (std::uint16_t command = 33100; command <= 33105; ++command)
    EXPECT_EQ(ButtonOf(*frame.IntervalBar(), command)->isChecked(), command == 33102) << command;
  frame.SetTrackViews(nullptr);
}

TEST(CMainFrame, TheDrawEditToolIsKeptInTheProfile) {
  struct Case {
    int saved;
    int read;
  };
  // Tools 0 to 5 exist. A saved 5 is the last one accepted, and 6 falls back to 0.
  for (const Case c : {Case{3, 3}, Case{5, 5}, Case{6, 0}}) {
    SCOPED_TRACE(c.saved);
    AppWithSong f;
    f.velmo.Profile().WriteProfileInt("Track View Setup", "DE Tool", c.saved);
    {
      CMainFrame frame(f.velmo, false);
      EXPECT_EQ(frame.DrawEditTool(), c.read);
      frame.Commands().Dispatch(33104);
    }
    // The default of 9 is no valid tool, so a missing entry cannot pass for the expected 4, which
    // is 33104 less 33100.
    EXPECT_EQ(f.velmo.Profile().GetProfileInt("Track View Setup", "DE Tool", 9), 4u);
  }
}

TEST(CMainFrame, FloatingBarsTheUserShowsComeAndGoWithTheProgramsActivation) {
  AppWithSong f;
  CMainFrame frame(f.velmo, true);
  frame.FinishStartup(true);
  auto* main = frame.findChild<QToolBar*>("59392");
  auto* grid = frame.findChild<views::CGridBar*>("109");
  ASSERT_TRUE(main && grid);
  for (QToolBar* bar : {main, static_cast<QToolBar*>(grid)}) {
    // New window flags turn the docked bar into a window of its own. Qt hides a widget when its
    // flags change, hence the show that follows.
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bar->show();
  }
  frame.Commands().Dispatch(33323);  // the user closes the grid bar
  // Emitting the signal by hand takes the place of a real switch to another program, which a test
  // cannot rely on.
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_TRUE(main->isHidden());
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_FALSE(main->isHidden());
  EXPECT_TRUE(grid->isHidden()) << "closed by the user";
  EXPECT_FALSE(frame.IntervalBar()->isHidden()) << "a docked bar stays";
}

/// A main window with one movable bar holding one button at its left end.
struct DragFixture {
  DragFixture() {
    App();
    bar = new QToolBar(&window);
    bar->addAction(QStringLiteral("B"));
    window.addToolBar(Qt::TopToolBarArea, bar);
    window.resize(600, 300);
    window.show();
    // At 300 pixels wide the bar has an empty stretch right of its only button, where the tests
    // grab it at x 250.
    bar->resize(300, bar->height());
  }
  void Send(QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    // The local position is worked out anew for each event, because the bar itself moves during a
    // drag. A move carries no button of its own; the held ones are in `buttons`.
    QMouseEvent event(type, bar->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(bar, &event);
  }
  /// Presses at `barPoint`, moves 150 pixels down and right and lets go there.
  void DragFrom(QPoint barPoint) {
    // The start is fixed in global coordinates before the bar moves. Three steps of 50 pixels end
    // at 150, the same point where the button is released.
    const QPoint start = bar->mapToGlobal(barPoint);
    Send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int step = 1; step <= 3; ++step) Send(QEvent::MouseMove, start + QPoint(50, 50) * step, Qt::LeftButton);
    end = start + QPoint(150, 150);
    Send(QEvent::MouseButtonRelease, end, Qt::NoButton);
  }
  QMainWindow window;
  QToolBar* bar;
  QPoint end;
};

TEST(BarDrag, APressOnTheBarsEmptyAreaDragsItHeldByThatPoint) {
  const QPoint grabbed(250, 5);  // right of the button, far from the handle
  {
    DragFixture plain;
    plain.DragFrom(grabbed);
    EXPECT_FALSE(plain.bar->isWindow()) << "Qt alone drags by the handle only";
  }
  DragFixture f;
  new BarDrag(*f.bar);
  f.DragFrom(grabbed);
  ASSERT_TRUE(f.bar->isWindow()) << "the bar floats where it was dropped";
  // If the bar was at P, the press was at P + (250, 5) and the release at P + (400, 155).
  // Subtracting the grabbed point leaves P + (150, 150), so the bar moved exactly as far as the
  // mouse.
  EXPECT_EQ(f.bar->pos(), f.end - grabbed) << "held by the point it was grabbed at";
}

TEST(BarDrag, EscapeOrTheRightButtonLeavesTheBarWhereItWas) {
  struct Case {
    const char* what;
    bool escape;
  };
  for (const Case c : {Case{"Escape", true}, Case{"right button", false}}) {
    SCOPED_TRACE(c.what);
    DragFixture f;
    new BarDrag(*f.bar);
    const QPoint start = f.bar->mapToGlobal(QPoint(250, 5));
    f.Send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int step = 1; step <= 3; ++step) f.Send(QEvent::MouseMove, start + QPoint(50, 50) * step, Qt::LeftButton);
    ASSERT_TRUE(f.bar->isWindow()) << "torn off while dragged";
    if (c.escape) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      // Both cancelling events go to the window and not to the bar, so the drag has to notice them
      // outside the bar it moves.
      QApplication::sendEvent(&f.window, &escape);
    } else {
      QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(f.window.mapToGlobal(QPoint(5, 5))),
                        Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
      QApplication::sendEvent(&f.window, &right);
    }
    EXPECT_FALSE(f.bar->isWindow());
    EXPECT_EQ(f.window.toolBarArea(f.bar), Qt::TopToolBarArea);
    // The drag is over: a later release or Escape changes nothing.
    f.Send(QEvent::MouseButtonRelease, start + QPoint(150, 150), Qt::NoButton);
    EXPECT_FALSE(f.bar->isWindow());
  }
}

TEST(BarDrag, ABarThatCannotMoveDoesNotStart) {
  DragFixture f;
  auto* drag = new BarDrag(*f.bar);
  f.bar->setMovable(false);
  EXPECT_FALSE(drag->Start(QPoint(250, 5)));
  QToolBar loose;
  EXPECT_FALSE(BarDrag(loose).Start(QPoint(5, 5))) << "not in a main window";
}

TEST(ShownBars, HidingTheFloatingBarsForAWhileBringsBackOnlyThoseTheUserShowed) {
  App();
  QMainWindow window;
  auto* kept = new QToolBar(&window);
  auto* closed = new QToolBar(&window);
  auto* docked = new QToolBar(&window);
  for (QToolBar* bar : {kept, closed, docked}) window.addToolBar(Qt::TopToolBarArea, bar);
  window.show();
  ShownBars shown;
  // All three bars are docked and visible at this moment, so all are entered as shown. Two of them
  // become floating only afterwards.
  shown.EnterVisibleBars(window);
  for (QToolBar* bar : {kept, closed}) {
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bar->show();
  }
  shown.ShowBar(*closed, false);
  EXPECT_FALSE(shown.Contains(*closed));
  // Hiding for a while leaves `kept` entered as shown, whereas ShowBar with false took `closed`
  // out. That difference decides which bar returns below.
  shown.ShowFloatingBars(false);
  EXPECT_TRUE(kept->isHidden());
  EXPECT_FALSE(docked->isHidden()) << "a docked bar is no floating bar";
  shown.ShowFloatingBars(true);
  EXPECT_FALSE(kept->isHidden());
  EXPECT_TRUE(closed->isHidden()) << "the user closed it";
  shown.ToggleBar(*closed);
  EXPECT_TRUE(shown.Contains(*closed));
  EXPECT_FALSE(closed->isHidden());
}

} // namespace
} // namespace app
