// The content window as a user meets it: the program in this process with every module
// registered as scripts/run registers them, the sequencer window hidden. File > Load MIDI
// File... brings the song to the player tab, whose transport plays it; a click on the close
// button, off its centre, ends the program at once; the next start opens the window where and
// as large as every start opens it, on the home tab, whatever place and tab the user left: the
// content side keeps those only in the files the user saves.
#include "app/tests/WaveCapture.h"
#include "app/ui/tests/ProgramInProcess.h"
#include "content/pages/tests/KeyboardUser.h"

#include <QApplication>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace app {
namespace {

using testing::ProgramInProcess;

constexpr testing::ProgramWindows kContentWindow{.sequencer = false, .content = true};

std::string MissingPiece() {
  for (const char* module : {"zolmheart", "zolmcatalog", "Leafwarden", "Paneward", "Pathwarden", "Pathpane", "Deckbar", "Sonarch"})
    if (!test::ModuleBuilt(module)) return std::string(module) + " is not built here";
  return {};
}

/// The shown content window (the window with the tab bar), once it shows; null after 60 s.
QWidget* ContentWindow() {
  QWidget* found = nullptr;
  [[maybe_unused]] const bool shown = QTest::qWaitFor([&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget->findChild<QWidget*>("Tab Bar")) found = widget;
    return found != nullptr;
  }, 60000);
  return found;
}

/// The address of the page the shown tab shows, once it has one.
QString ShownPage(QWidget& window) {
  QString page;
  [[maybe_unused]] const bool loaded = QTest::qWaitFor([&] {
    for (QWidget* view : window.findChildren<QWidget*>("CTabHtmlView"))
      if (view->isVisible()) page = view->property("url").toUrl().toString();
    return !page.isEmpty();
  }, 30000);
  return page;
}

/// The shown button of the content window whose tip is `tip` (the transport's buttons are
/// pictures with a tip); null while there is none.
QWidget* ShownButton(QWidget& window, const QString& tip) {
  for (QWidget* button : window.findChildren<QWidget*>("CRgnPushButton"))
    if (button->isVisible() && button->toolTip() == tip) return button;
  return nullptr;
}

class ContentJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingPiece(); !missing.empty()) GTEST_SKIP() << missing;
    Start();
  }
  void Start() {
    program.reset();
    program = std::make_unique<ProgramInProcess>(home, kContentWindow);
    ASSERT_TRUE(program->installed) << "the modules were not registered";
    ASSERT_TRUE(program->started) << "the program did not start";
  }

  registry::testing::TestHome home;
  std::unique_ptr<ProgramInProcess> program;
};

TEST_F(ContentJourney, TheCloseButtonEndsTheProgramAtOnceAndTheNextStartOpensTheWindowAsEveryStartDoes) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const QSize screen = window->screen()->size();
  const QRect everyStart(0, 0, std::min(screen.width(), 1000), std::min(screen.height(), 736));
  EXPECT_EQ(window->geometry(), everyStart);
  EXPECT_TRUE(ShownPage(*window).endsWith("home/Home.html")) << "the home tab";

  // The user picks the library tab and moves the window, then closes it with a click on the
  // close button's face beside the centre.
  QWidget* library = window->findChild<QWidget*>("Library Tab");
  ASSERT_NE(library, nullptr);
  QTest::mouseClick(library, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ShownPage(*window).contains("LibraryView.html"); }, 30000));
  window->move(everyStart.topLeft() + QPoint(40, 30));
  QWidget* close = window->findChild<QWidget*>("Close Button");
  ASSERT_NE(close, nullptr);
  const ProgramInProcess::Ending ending = program->RunUntilEnded(
      [close] { QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(close->width() * 3 / 10, close->height() * 3 / 10)); },
      std::chrono::seconds(30));
  ASSERT_GE(ending.loop.count(), 0) << "the close button left the program running";
  EXPECT_LT(ending.total, std::chrono::seconds(2))
      << "the loop ended after " << ending.loop.count() << " ms, the program after " << ending.total.count() << " ms";

  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* again = ContentWindow();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->geometry(), everyStart);
  EXPECT_TRUE(ShownPage(*again).endsWith("home/Home.html")) << "the home tab";
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

TEST_F(ContentJourney, ASongLoadedFromTheFileMenuShowsInThePlayerTabAndItsTransportPlaysEveryNoteAtItsTime) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  // Notes far enough apart for the tone generator's release to fade between them.
  const std::vector<double> beats = {0, 2, 4.5, 7, 9, 11.5, 13.5};
  const std::string song = test::WriteMidiFile(home.PathOf("song.mid"), beats);

  pages::testing::KeyboardUser user(window, "Load MIDI File...", song);
  ASSERT_TRUE(pages::testing::PressMenu(window, "File"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return user.typed; }, 30000)) << "the song is chosen in the file dialog";
  QWidget* playerPage = window->findChild<QWidget*>("CNerbBrowserView");
  ASSERT_NE(playerPage, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return playerPage->isVisible(); }, 30000)) << "the player tab comes forward";

  // The player tab's transport plays it.
  QWidget* play = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (play = ShownButton(*window, "Play")) != nullptr; }, 30000))
      << "the player tab shows its transport";
  QTest::mouseClick(play, Qt::LeftButton, {}, play->rect().center());
  const double length = (beats.back() - beats.front()) * test::kSecondsPerBeat + 1;
  test::ExpectTheSong(test::HeardOnsets(home.PathOf("played.wav"), length, std::chrono::seconds(90),
                                        [](std::chrono::milliseconds pause) { QTest::qWait(static_cast<int>(pause.count())); }),
                      beats);
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

} // namespace
} // namespace app
