/*
 * Drives the lesson's buttons and its score and guide windows with mouse events sent straight to
 * the widgets, then checks their state, click counts and painted pixels. The button tests need no
 * document, while the window tests take one from the fixture, with a test view whose grade and
 * guide objects the windows show. Direct score changes and guide notices are made with the
 * document's lesson lock held, but song times are reported without it.
 */
#include "plugins/lesson/tests/LessonFixture.h"

#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/ui/CRgnBtn.h"
#include "plugins/lesson/ui/GradeWindow.h"
#include "plugins/lesson/ui/GuideWindow.h"
#include "pluginsdk/tests/TestApplication.h"

#include <QMouseEvent>

namespace lessontest {
namespace {

using lesson::CRgnPushButton;

// Delivers the event before returning, so a caller can check the state on the next line. `held` is
// what is still down after the event: a release passes no button there, and a move names no button
// as its cause.
void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

/// Records the presses it receives.
class Sibling final : public QWidget {
public:
  using QWidget::QWidget;
  std::vector<QPoint> presses;

protected:
  void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->position().toPoint()); }
};

TEST(CRgnBtn, StateMasksGiveTheirRows) {
  struct Case {
    // The row height is the picture's height divided by the number of rows the mask gives: 54 / 3
    // = 18 for 168 and 72 / 4 = 18 for 232. The masks differ by one bit, 0x40, which gives the
    // second state a row of its own; without it that state shares row 0.
    UINT mask;
    int height;
    int rowHeight;
    int rows[6];
  } cases[] = {{168, 54, 18, {0, 0, 18, 18, 36, 36}}, {232, 72, 18, {0, 18, 36, 36, 54, 54}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    int rows[6];
    EXPECT_EQ(lesson::StateRows(c.mask, c.height, rows), c.rowHeight);
    EXPECT_EQ(std::vector<int>(rows, rows + 6), std::vector<int>(c.rows, c.rows + 6));
  }
  int rows[6];
  EXPECT_EQ(lesson::StateRows(0x03, 54, rows), 0) << "no state bit";
}

TEST(CRgnBtn, DragOutAndBackInClicksOnceAndFlipsOnce) {
  pluginsdktest::App();
  QWidget parent;
  parent.resize(200, 100);
  CRgnPushButton button;
  int clicks = 0;
  const POINT shape[] = {{0, 0}, {48, 0}, {48, 18}, {0, 18}};
  ASSERT_TRUE(button.Create(&parent, "CRgnPushButton"));
  ASSERT_TRUE(button.SetShape(10, 10, [&](UINT) { ++clicks; }, shape, 4, 0, 4002, 4001, 232, 1));
  button.ShowButton();
  parent.show();
  Mouse(&button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
  EXPECT_EQ(button.CurrentState(), lesson::kLookPressed);
  // x = 80 lies beyond the 48 wide shape, yet the drag is not over: coming back in before the
  // release still makes the click.
  Mouse(&button, QEvent::MouseMove, {80, 5}, Qt::LeftButton);
  EXPECT_EQ(button.CurrentState(), lesson::kLookNormal) << "out: drawn released";
  Mouse(&button, QEvent::MouseMove, {6, 6}, Qt::LeftButton);
  Mouse(&button, QEvent::MouseButtonRelease, {6, 6}, Qt::NoButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(button.IsChecked());
  // This press starts from the checked state, so a toggle made on the press rather than on the
  // release inside would show up as an unchecked button.
  Mouse(&button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
  Mouse(&button, QEvent::MouseMove, {80, 5}, Qt::LeftButton);
  Mouse(&button, QEvent::MouseButtonRelease, {80, 5}, Qt::NoButton);
  EXPECT_EQ(clicks, 1) << "released outside: no click";
  EXPECT_TRUE(button.IsChecked()) << "and the toggle keeps its state";
  EXPECT_EQ(button.CurrentState(), lesson::kLookChecked);
}

TEST(CRgnBtn, PressOutsideTheEllipseReachesTheSiblingBelow) {
  pluginsdktest::App();
  QWidget parent;
  parent.resize(200, 100);
  Sibling below(&parent);
  below.setGeometry(0, 0, 100, 60);
  CRgnPushButton button;
  int clicks = 0;
  // Two points are the corners of the ellipse's box, so its centre is (24, 9) and its radii 24 and
  // 9. For (1, 1) the sum (23/24)² + (8/9)² is about 1.7, more than 1, hence outside the shape
  // though inside the box.
  const POINT ellipse[] = {{0, 0}, {48, 18}};
  ASSERT_TRUE(button.Create(&parent, "CRgnPushButton"));
  ASSERT_TRUE(button.SetShape(20, 20, [&](UINT) { ++clicks; }, ellipse, 2, 2, 4002, 4001, 232, 1));
  button.ShowButton();
  parent.show();
  button.Disable();
  Mouse(&button, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton);  // a corner: outside
  QCoreApplication::processEvents();
  ASSERT_EQ(below.presses.size(), 1u) << "forwarded even while disabled";
  // The button stands at (20, 20) in the parent and the sibling at (0, 0), so (1, 1) on the button
  // is (21, 21) on the sibling.
  EXPECT_EQ(below.presses[0], QPoint(21, 21)) << "at the point converted to the sibling";
  Mouse(&button, QEvent::MouseButtonPress, {24, 9}, Qt::LeftButton);  // the centre
  Mouse(&button, QEvent::MouseButtonRelease, {24, 9}, Qt::NoButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks, 0) << "a disabled button ignores presses on it";
  EXPECT_EQ(below.presses.size(), 1u);
}

TEST(CRgnBtn, ShapesNeedTheirPointCounts) {
  pluginsdktest::App();
  QWidget parent;
  CRgnPushButton button;
  ASSERT_TRUE(button.Create(&parent, nullptr));
  EXPECT_EQ(button.objectName(), "CRgnBtn");
  // The argument after the point count picks the kind of shape: 1 is rounded and 2 an ellipse. The
  // same three points are refused as an ellipse and accepted as a rounded shape, so the count is
  // judged against the kind.
  const POINT two[] = {{0, 0}, {10, 10}};
  const POINT three[] = {{0, 0}, {10, 10}, {4, 4}};
  EXPECT_FALSE(button.SetShape(0, 0, {}, two, 2, 1, 1, 4001, 232, 1)) << "rounded needs 3";
  EXPECT_FALSE(button.SetShape(0, 0, {}, three, 3, 2, 1, 4001, 232, 1)) << "ellipse needs 2";
  EXPECT_FALSE(button.SetShape(0, 0, {}, two, 2, 2, 1, 4999, 232, 1)) << "no such picture";
  EXPECT_TRUE(button.SetShape(0, 0, {}, three, 3, 1, 1, 4001, 232, 1));
}

TEST_F(LessonTest, ScoreDigitsShowBlanksAsLeadingZeros) {
  struct Case {
    int score;
    // -1 stands for a blank place. Zero still shows its ones digit, while a score of -1 leaves all
    // three places blank.
    int digits[3];
  } cases[] = {{100, {1, 0, 0}}, {50, {-1, 5, 0}}, {7, {-1, -1, 7}}, {0, {-1, -1, 0}}, {-1, {-1, -1, -1}}};
  for (const Case& c : cases) {
    int digits[3];
    lesson::GradeWindow::DigitsOf(c.score, digits);
    EXPECT_EQ(std::vector<int>(digits, digits + 3), std::vector<int>(c.digits, c.digits + 3)) << c.score;
  }
  pluginsdktest::App();
  auto doc = NewDoc();
  TestView view;
  view.grade.Attach(doc.Get(), &view, &doc->PlayerAccess());
  lesson::GradeWindow window(*doc, view.grade, nullptr);
  window.resize(100, 18);
  ASSERT_TRUE(window.Create());
  const QImage blank = window.grab().toImage();
  // A digit's strokes are bright; the blank picture is all background.
  auto brightIn = [](const QImage& image, int x0) {
    int bright = 0;
    for (int x = x0; x < x0 + 14; ++x)
      for (int y = 0; y < 18; ++y) bright += qGreen(image.pixel(x, y)) > 150;
    return bright;
  };
  EXPECT_EQ(brightIn(blank, 87), 0);
  EXPECT_EQ(blank.pixel(52, 5), QColor(81, 67, 66).rgb()) << "the strip between button and score";
  for (int score : {100, 7}) {
    sys::CriticalSectionLock hold(doc->LessonLock());
    view.grade.CountUpStep(score);
    const QImage shown = window.grab().toImage();
    SCOPED_TRACE(score);
    EXPECT_GT(brightIn(shown, 87), 0) << "the ones digit always shows";
    // 100 must light the hundreds place, and 7, drawn next in the same window, must leave it dark
    // again, so the old digit has to be painted over.
    EXPECT_EQ(brightIn(shown, 59) > 0, score >= 100);
  }
}

TEST_F(LessonTest, GuideWindowStopsThePlayerOutsideTheCallback) {
  pluginsdktest::App();
  player->AddTrack(1, 1, 1, {Note(60, 9600)});
  auto doc = NewDoc();
  TestView view;
  StartLesson(*doc, view, -1, 1, -1);
  lesson::GuideWindow window(*doc, view.guide, nullptr);
  ASSERT_TRUE(window.Create());
  EXPECT_FALSE(window.TimingButton().IsDisabled()) << "a part is chosen";
  Mouse(&window.TimingButton(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
  Mouse(&window.TimingButton(), QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
  EXPECT_EQ(view.guide.LessonMode(), lesson::LESSON_TIMING);
  // The fake player's transport is set by hand, so the guide learns that the song plays only from
  // the notice sent below.
  player->transport = 0x1;
  {
    sys::CriticalSectionLock hold(doc->LessonLock());
    tagMPMSG playing = InitMPMsg();
    view.guide.OnLessonNotify(2, &playing);
  }
  // The last report, 9720, is 120 ticks after the note's start at 9600, and nobody plays the note.
  // By then the guide wants the player stopped, but the transport changes only when the window's
  // commands are polled.
  for (LONGLONG t = 9000; t <= 9720; t += 40) doc->MPOnTime(t);
  doc->MPOnTime(9720);
  EXPECT_EQ(player->transport, 0x1u) << "not from inside the time report";
  window.Commands().Poll();
  EXPECT_EQ(player->transport, 0x0u);
}

} // namespace
} // namespace lessontest
