// The content window as a user meets it: the program in this process with every module
// registered as scripts/run registers them, the sequencer window hidden. File > Load MIDI
// File... brings the song to the player tab, whose transport plays it; keys typed while a menu
// or a dialog is open go to it, not to the transport; File > Install Package... lists the
// package in the library tab, there at the next start too, or says why it refused it; a
// package that a second copy of the program hands over while the failures of another show is
// installed once they close; the navigator pane's place is kept for the next start; a click on
// the close button, off its centre, ends the program at once; the next start opens the window
// where and as large as every start opens it, on the home tab, whatever place and tab the user
// left: the content side keeps those only in the files the user saves; Tools lists the
// program's plug-ins by the titles of the catalogue it ships, each opens in its plug-in window,
// checked in Tools while it is open, and follows the song the player tab plays (the chord
// forms show the song's key and the chord that sounds); Tools > MIDI
// Setup... shows the sequencer window's MIDI set-up, and the port chosen there is the next
// start's.
#include "app/tests/WaveCapture.h"
#include "app/ui/tests/MelodySong.h"
#include "app/ui/tests/MidoNotes.h"
#include "app/ui/tests/ProgramPluginIds.h"
#include "app/ui/tests/ProgramInProcess.h"
#include "app/ui/tests/ScriptedUser.h"
#include "content/library/SearchMember.h"
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/pages/tests/KeyboardUser.h"
#include "content/pages/tests/PageScript.h"
#include "content/pages/tests/TestPackageArchive.h"
#include "content/pages/tests/UrlRecorder.h"
#include "content/web/WebClient.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/crash/CCrashHandler.h"
#include "platform/crash/tests/StubReporter.h"
#include "project/SaveCommands.h"
#include "shared/settings/FileLocations.h"
#include "platform/com/WideText.h"
#include "song/CTrack.h"
#include "song/CSongEvent.h"
#include "song/CBlock.h"
#include "shared/settings/PluginPos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QScreen>
#include <QSlider>
#include <QTreeWidget>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>
#include <QTimer>
#include <QWindow>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include <sys/wait.h>

namespace app {
namespace {

// Every wait runs the event loop: the browser engine's steps run in it, and a wait of short
// sleeps between passes starves the engine, so a page opens seconds after it was asked for.
using pathwardenview::testing::RunEventsFor;
using pathwardenview::testing::WaitUntil;
using testing::kArranger;
using testing::kChordForms;
using testing::kLesson;
using testing::kLyrics;
using testing::kMixer;
using testing::kSoftSynthHost;
using testing::MidoNotes;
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
  [[maybe_unused]] const bool shown = WaitUntil([&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible() && widget->findChild<QWidget*>("Tab Bar")) found = widget;
    return found != nullptr;
  }, 60000);
  return found;
}

/// The address of the page the shown tab shows, once it has one.
QString ShownPage(QWidget& window) {
  QString page;
  [[maybe_unused]] const bool loaded = WaitUntil([&] {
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

/// The shown tab view whose page address contains `part`; null while there is none.
QWebEngineView* ShownView(QWidget& window, const QString& part) {
  for (auto* view : window.findChildren<QWebEngineView*>())
    if (view->isVisible() && view->url().toString().contains(part, Qt::CaseInsensitive)) return view;
  return nullptr;
}

/// Whether the shown page whose address contains `part` comes to show `text` within 30 s.
bool PageShows(QWidget& window, const QString& part, const QString& text) {
  return WaitUntil([&] {
    QWebEngineView* view = ShownView(window, part);
    return view && pages::testing::Evaluate(*view, "document.body ? document.body.innerText : ''").toString().contains(text);
  }, 30000);
}

/// Clicks the first link on the shown page whose address contains `part` whose text, or the
/// text beside it (a picture link's label), contains `text`, as the user's click does; false
/// while there is none.
bool ClickLink(QWidget& window, const QString& part, const QString& text) {
  QWebEngineView* view = ShownView(window, part);
  return view && pages::testing::Evaluate(*view, QStringLiteral("(function () {"
                                                                "  for (const link of document.querySelectorAll('a'))"
                                                                "    if (link.parentElement.textContent.includes('%1')) { link.click(); return true; }"
                                                                "  return false; })()")
                                                     .arg(text))
                     .toBool();
}

/// Reads the entries of the "Installation failures" dialog once it shows, and closes it as the
/// user does once `mayClose` agrees; that is asked at every look while the dialog shows, from
/// inside the dialog's own loop, and must return at once.
class FailuresReader {
 public:
  explicit FailuresReader(std::function<bool()> mayClose = [] { return true; }) {
    QObject::connect(&m_timer, &QTimer::timeout, [this, mayClose] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog || !dialog->isVisible() || dialog->windowTitle() != "Installation failures") continue;
        if (!mayClose()) continue;
        for (const QListWidget* list : dialog->findChildren<QListWidget*>())
          for (int row = 0; row < list->count(); ++row) entries.push_back(list->item(row)->text().toStdString());
        dialog->reject();
      }
    });
    m_timer.start(20);
  }
  std::vector<std::string> entries;

 private:
  QTimer m_timer;
};

class ContentJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingPiece(); !missing.empty()) GTEST_SKIP() << missing;
    Start();
  }
  void Start() {
    program.reset();
    program = std::make_unique<ProgramInProcess>(home, windows);
    ASSERT_TRUE(program->installed) << "the modules were not registered";
    ASSERT_TRUE(program->started) << "the program did not start";
  }

  registry::testing::TestHome home;
  testing::ProgramWindows windows = kContentWindow;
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
  EXPECT_TRUE(WaitUntil([&] { return ShownPage(*window).contains("LibraryView.html"); }, 30000));
  window->move(everyStart.topLeft() + QPoint(40, 30));
  QWidget* close = window->findChild<QWidget*>("Close Button");
  ASSERT_NE(close, nullptr);
  const ProgramInProcess::Ending ending = program->RunUntilEnded(
      [close] { QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(close->width() * 3 / 10, close->height() * 3 / 10)); },
      std::chrono::seconds(30));
  ASSERT_GE(ending.loop.count(), 0) << "the close button left the program running";
  EXPECT_LT(ending.total, ProgramInProcess::kNoTimeoutWaited)
      << "the loop ended after " << ending.loop.count() << " ms, the program after " << ending.total.count() << " ms";

  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* again = ContentWindow();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->geometry(), everyStart);
  EXPECT_TRUE(ShownPage(*again).endsWith("home/Home.html")) << "the home tab";
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

/// File > Load MIDI File... with `song` chosen in its file dialog, until the player tab shows
/// its transport; its Play button.
QWidget* LoadSong(QWidget& window, const std::string& song) {
  pages::testing::KeyboardUser user(&window, "Load MIDI File...", song);
  if (!pages::testing::PressMenu(&window, "File")) return nullptr;
  EXPECT_TRUE(WaitUntil([&] { return user.typed; }, 30000)) << "the song is chosen in the file dialog";
  QWidget* playerPage = window.findChild<QWidget*>("CNerbBrowserView");
  EXPECT_TRUE(playerPage && WaitUntil([&] { return playerPage->isVisible(); }, 30000))
      << "the player tab comes forward";
  // The small strip the tab started with gives way to the full one: its Loop button shows.
  QWidget* play = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return ShownButton(window, "Loop") && (play = ShownButton(window, "Play")); }, 30000))
      << "the player tab shows its full transport";
  return play;
}

/// Whether the player tab's page comes to name the song `name` within 30 s.
bool PlayerPageNames(QWidget& window, const QString& name) {
  auto* page = window.findChild<QWebEngineView*>("CNerbBrowserView");
  return page && WaitUntil([&] {
    return page->isVisible() &&
           pages::testing::Evaluate(*page, "document.getElementById('song') ? document.getElementById('song').textContent : ''")
                   .toString() == name;
  }, 30000);
}

/// The shown slider of the player tab's transport, which shows the song's place; null while
/// there is none.
QSlider* ShownPlaceSlider(QWidget& window) {
  for (auto* slider : window.findChildren<QSlider*>())
    if (slider->isVisible() && slider->objectName().startsWith("CPictureSlider")) return slider;
  return nullptr;
}

TEST_F(ContentJourney, ASongLoadedFromTheFileMenuShowsItsPlaceInTheWholeTransportOfThePlayerTabWhileItPlays) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  QWidget* play = LoadSong(*window, test::WriteMidiFile(home.PathOf("song.mid"), test::kSpacedBeats));
  ASSERT_NE(play, nullptr);
  QWebEngineView* strip = ShownView(*window, "transport/transport.html");
  ASSERT_NE(strip, nullptr) << "the full transport page";
  EXPECT_EQ(ShownView(*window, "transport2"), nullptr) << "the small strip is gone";
  // The whole deck fits its strip: nothing is cut off or hidden behind a scroll bar.
  QWidget* deck = nullptr;
  for (QWidget* shown : window->findChildren<QWidget*>("CDeckbarView"))
    if (shown->isVisible()) deck = shown;
  ASSERT_NE(deck, nullptr) << "the transport control shows";
  const QRect onScreen(deck->mapToGlobal(QPoint(0, 0)), deck->size());
  const QRect stripOnScreen(strip->mapToGlobal(QPoint(0, 0)), strip->size());
  EXPECT_TRUE(stripOnScreen.contains(onScreen)) << "the deck at " << onScreen.y() << ", " << onScreen.height()
                                                << " px high, in a strip at " << stripOnScreen.y() << ", "
                                                << stripOnScreen.height() << " px high";
  EXPECT_NE(ShownButton(*window, "Play at half speed"), nullptr) << "its speed panel shows";
  // Its tempo and transpose panel sits in the strip beside it, whole too.
  QWidget* dial = nullptr;
  for (QLineEdit* speed : window->findChildren<QLineEdit*>("109"))  // the panel's speed box
    if (speed->isVisible()) dial = speed->parentWidget();
  ASSERT_NE(dial, nullptr) << "the tempo and transpose panel shows";
  EXPECT_TRUE(stripOnScreen.contains(QRect(dial->mapToGlobal(QPoint(0, 0)), dial->size())));
  EXPECT_FALSE(QRect(dial->mapToGlobal(QPoint(0, 0)), dial->size()).intersects(onScreen)) << "beside the deck";
  EXPECT_TRUE(PlayerPageNames(*window, "song")) << "the player's page names the song";

  // The place moves on while the song plays.
  QSlider* place = ShownPlaceSlider(*window);
  ASSERT_NE(place, nullptr) << "the transport shows the song's place";
  const int start = place->value();
  QTest::mouseClick(play, Qt::LeftButton, {}, play->rect().center());
  ASSERT_TRUE(WaitUntil([&] { return program->Playing(); }, 10000)) << "the song plays";
  EXPECT_TRUE(WaitUntil([&] { return (place = ShownPlaceSlider(*window)) && place->value() > start; }, 30000))
      << "its place moves on";
  program->Song().SetTransportState(0);
  EXPECT_TRUE(WaitUntil([&] { return !program->Playing(); }, 10000));

  // The next song the user loads, once the user agrees to replace this one, takes the page over.
  const std::string other = test::WriteMidiFile(home.PathOf("Other Song.mid"), test::kSpacedBeats);
  program->boxes.ScriptAnswer(sys::IDYES);
  ASSERT_NE(LoadSong(*window, other), nullptr);
  EXPECT_TRUE(PlayerPageNames(*window, "Other Song")) << "the page follows the song change";
  // Home brings the page of the loaded song again, not the page that asks for one.
  auto* page = window->findChild<QWebEngineView*>("CNerbBrowserView");
  ASSERT_NE(page, nullptr);
  // The view leaves the song's page for the bare home page first, which names no song.
  pages::testing::Evaluate(*page, "location.href = location.href.split('#')[0]");
  ASSERT_TRUE(WaitUntil([&] {
    return pages::testing::Evaluate(*page, "location.hash == '' && document.readyState == 'complete' && "
                                           "(!document.getElementById('song') || "
                                           "document.getElementById('song').textContent != 'Other Song')").toBool();
  }, 30000)) << "the bare home page shows";
  QWebEngineView* transport = ShownView(*window, "transport/transport.html");
  ASSERT_NE(transport, nullptr);
  // The transport page binds its page object a while after it shows; Home is pressed once it can be.
  ASSERT_TRUE(WaitUntil([&] {
    return pages::testing::Evaluate(*transport, "typeof window.external == 'object' && "
                                                "typeof window.external.triggerevent == 'function'").toBool();
  }, 30000)) << "the transport page's object is bound";
  pages::testing::Evaluate(*transport, "window.external.triggerevent(5)");
  EXPECT_TRUE(PlayerPageNames(*window, "Other Song")) << "Home shows the loaded song's page";
  const std::vector<sys::MessageBoxRequest> asked = program->boxes.Shown();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.front().text, "Replace the current song with " + other + "?");
}

TEST_F(ContentJourney, ASongLoadedFromTheFileMenuShowsInThePlayerTabAndItsTransportPlaysEveryNoteAtItsTimeTenTimes) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const std::vector<double>& beats = test::kSpacedBeats;
  const std::string song = test::WriteMidiFile(home.PathOf("song.mid"), beats);

  // The player tab's transport plays it, ten times: an early stop came in some plays only.
  ASSERT_NE(LoadSong(*window, song), nullptr);
  const std::string wave = home.PathOf("played.wav");
  const double length = test::ListeningSeconds(beats);
  for (int round = 1; round <= 10 && !HasFailure(); ++round) {
    SCOPED_TRACE("play " + std::to_string(round));
    QWidget* play = ShownButton(*window, "Play");
    ASSERT_NE(play, nullptr) << "the transport offers Play";
    const double from = test::WrittenSeconds(wave);
    QTest::mouseClick(play, Qt::LeftButton, {}, play->rect().center());
    test::ExpectTheSong(test::HeardOnsets(wave, length, std::chrono::seconds(90),
                                          [](std::chrono::milliseconds pause) { RunEventsFor(static_cast<int>(pause.count())); },
                                          from),
                        beats);
    // At its end the song stops by itself, and the next Play starts it from its beginning.
    EXPECT_TRUE(WaitUntil([&] { return !program->Playing(); }, 30000)) << "the song stops at its end";
  }
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

/// File > Install Package... with `archive` chosen in its file dialog, until the package's
/// first page opens; no failures are shown.
void InstallFromTheFileMenu(QWidget& window, const std::string& archive, const std::string& guid) {
  FailuresReader failures;
  pages::testing::KeyboardUser user(&window, "Install Package...", archive);
  ASSERT_TRUE(pages::testing::PressMenu(&window, "File"));
  ASSERT_TRUE(WaitUntil([&] { return user.typed; }, 30000)) << "the package is chosen in the file dialog";
  EXPECT_TRUE(WaitUntil([&] { return ShownView(window, QString::fromStdString("package." + guid)); }, 30000))
      << "its first page opens in the player tab";
  EXPECT_TRUE(failures.entries.empty()) << failures.entries.front();
}

/// The library tab, as the user opens it: the package `title` is listed in its group of one
/// title, which the user opens.
void ExpectListedInTheLibraryTab(QWidget& window, const QString& title) {
  QWidget* library = window.findChild<QWidget*>("Library Tab");
  ASSERT_NE(library, nullptr);
  QTest::mouseClick(library, Qt::LeftButton);
  EXPECT_TRUE(WaitUntil([&] { return ClickLink(window, "LibraryView", "(1 title)"); }, 30000))
      << "the library tab lists its group";
  EXPECT_TRUE(PageShows(window, "LibraryView", title)) << "the library tab lists it";
}

const std::string kSeventhSong = "5A1D0C3E-7B24-4E6F-9A81-2C3D4E5F6A7B";

TEST_F(ContentJourney, APackageInstalledFromTheFileMenuIsListedInTheLibraryTabAndItsFirstPageOpens) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const std::string archive = home.PathOf("Song_7.dpk");
  pages::testing::WritePackageArchive(archive, "Song_7", kSeventhSong, "Seventh Song", {{"index.htm", ""}, {"more.htm", ""}});
  ASSERT_NO_FATAL_FAILURE(InstallFromTheFileMenu(*window, archive, kSeventhSong));

  // Its title in the library tab opens its page.
  ASSERT_NO_FATAL_FAILURE(ExpectListedInTheLibraryTab(*window, "Seventh Song"));
  EXPECT_TRUE(WaitUntil([&] { return ClickLink(*window, "LibraryView", "Seventh Song"); }, 30000));
  EXPECT_TRUE(WaitUntil([&] { return ShownView(*window, QString::fromStdString("package." + kSeventhSong)); }, 30000))
      << "its page opens in the player tab";
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

TEST_F(ContentJourney, APackageOfPageDocumentsShowsItsFirstPageBeforeAnyStyleSheetCameFromTheServer) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const std::string page =
      "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"x-nerb://stylesheets/Stylesheet.xsl\"?><Nerb:Page" +
      std::string(pages::testing::kNerbXmlns) +
      " Version=\"1\" FileName=\"index.xml\"><Nerb:Title>Scales &amp; Chords</Nerb:Title><Nerb:Paragraph ElementCode=\"p\">"
      "<Nerb:Text>Play</Nerb:Text><Nerb:Space/><Nerb:Hyperlink URL=\"more.xml\">on</Nerb:Hyperlink></Nerb:Paragraph>"
      "<Nerb:Topic HeadingLevel=\"2\"><Nerb:Title>Warming up</Nerb:Title></Nerb:Topic></Nerb:Page>";
  const std::string archive = home.PathOf("Song_7.dpk");
  pages::testing::WritePackageArchive(archive, "Song_7", kSeventhSong, "Seventh Song", {{"index.xml", "", page}});
  ASSERT_NO_FATAL_FAILURE(InstallFromTheFileMenu(*window, archive, kSeventhSong));
  EXPECT_TRUE(PageShows(*window, QString::fromStdString("package." + kSeventhSong), "Scales & Chords"))
      << "the page's title, not a blank page";
  EXPECT_TRUE(PageShows(*window, QString::fromStdString("package." + kSeventhSong), "Play on"));
  EXPECT_TRUE(PageShows(*window, QString::fromStdString("package." + kSeventhSong), "Warming up"));
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

TEST_F(ContentJourney, APackageInstalledBeforeTheProgramEndedIsListedInTheLibraryTabOfItsNextStart) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const std::string archive = home.PathOf("Song_7.dpk");
  pages::testing::WritePackageArchive(archive, "Song_7", kSeventhSong, "Seventh Song", {{"index.htm", ""}});
  ASSERT_NO_FATAL_FAILURE(InstallFromTheFileMenu(*window, archive, kSeventhSong));

  // The program ends and starts again in this process, as the journeys that restart it do.
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* again = ContentWindow();
  ASSERT_NE(again, nullptr) << "the content window shows";
  ASSERT_NO_FATAL_FAILURE(ExpectListedInTheLibraryTab(*again, "Seventh Song"));
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

/// Writes the package `code` (`guid`) at `path` with a manifest that gives its page a digest of
/// other bytes.
void WriteUnmatchedPackage(const std::string& path, const std::string& code, const std::string& guid) {
  pages::testing::WritePackageArchive(
      path, code, guid, "Listed", {{"index.htm", ""}},
      {{"PackageManifest.enc", store::testing::ManifestText({{"index.htm", store::testing::DigestOf("another page")}},
                                                            {"catalog.xml"})}});
}

TEST_F(ContentJourney, APackageWhoseManifestDoesNotMatchIsRefusedByTheChosenFileAndLeavesNothingInTheDataFolder) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const std::string archive = home.PathOf("Listed_1.dpk");
  WriteUnmatchedPackage(archive, "Listed_1", "6B2E1D4F-8C35-4F70-AB92-3D4E5F6A7B8C");
  const std::string data = settings::GetDataPath();
  ASSERT_FALSE(data.empty());
  const std::vector<std::string> before = store::testing::FilesBelow(data);

  FailuresReader failures;
  pages::testing::KeyboardUser user(window, "Install Package...", archive);
  ASSERT_TRUE(pages::testing::PressMenu(window, "File"));
  ASSERT_TRUE(WaitUntil([&] { return !failures.entries.empty(); }, 30000)) << "the failures are shown";
  ASSERT_EQ(failures.entries.size(), 1u);
  EXPECT_TRUE(failures.entries.front().starts_with(archive + ": ")) << failures.entries.front();
  EXPECT_NE(failures.entries.front().find("digest differs"), std::string::npos) << failures.entries.front();
  EXPECT_TRUE(std::filesystem::exists(archive)) << "the user's file stays";
  // What the refusal may have set going in the background ends by itself.
  std::vector<std::string> after;
  EXPECT_TRUE(WaitUntil([&] { return (after = store::testing::FilesBelow(data)) == before; }, 10000))
      << "nothing of it in the data folder: " << ::testing::PrintToString(after) << " against "
      << ::testing::PrintToString(before);
}

TEST_F(ContentJourney, KeysTypedWhileAMenuOrADialogIsOpenGoToItNotToTheTransport) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  ASSERT_NE(LoadSong(*window, test::WriteMidiFile(home.PathOf("song.mid"), {0, 1, 2, 3})), nullptr);

  // The File menu: Down moves in it, Escape closes it.
  using namespace app::testing;
  std::vector<std::string> highlighted;
  ScriptedUser walk({{[] { return OpenMenu() != nullptr; }, [&] {
                        for (int i = 0; i < 2; ++i) {
                          PressKey(Qt::Key_Down);
                          highlighted.push_back(Highlighted().toStdString());
                        }
                        PressKey(Qt::Key_Escape);
                      }}});
  ASSERT_TRUE(pages::testing::PressMenu(window, "File"));
  EXPECT_TRUE(WaitUntil([&] { return walk.Done() && !OpenMenu(); }, 30000)) << "Escape closes the menu";
  ASSERT_EQ(highlighted.size(), 2u);
  EXPECT_FALSE(highlighted[0].empty()) << "Down highlights an item";
  EXPECT_NE(highlighted[1], highlighted[0]) << "Down moves on in the menu";

  // File > Install Package... opens the file dialog; "a b" typed into its name field, then
  // Escape.
  std::string typed;
  bool playedMeanwhile = false, closedByEscape = false;
  ScriptedUser install({{[] { return OpenMenu() != nullptr; },
                         [] {
                           if (DownTo("Install Package...")) PressKey(Qt::Key_Return);
                         }},
                        {[] { return FocusedDialog<QFileDialog>() != nullptr; },
                         [&] {
                           // As a click into the name field puts the focus there.
                           if (auto* name = FocusedDialog()->findChild<QLineEdit*>("fileNameEdit"))
                             name->setFocus(Qt::MouseFocusReason);
                           TypeText("a b");
                           auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                           typed = field ? field->text().toStdString() : "(no edit field has the focus)";
                           playedMeanwhile = program->Playing();
                           if (QWidget* completions = QApplication::activePopupWidget()) completions->hide();
                           // The name's completion list took the focus with it as it went; the
                           // dialog is the window the user's Escape goes to.
                           auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                           if (!dialog) return;
                           QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                           closedByEscape = !dialog->isVisible();
                           // Closed all the same, so that a failure ends the test.
                           if (!closedByEscape) dialog->reject();
                         }}});
  ASSERT_TRUE(pages::testing::PressMenu(window, "File"));
  EXPECT_TRUE(WaitUntil([&] { return install.Done() && !QApplication::activeModalWidget(); }, 30000))
      << "the dialog opened and closed";
  EXPECT_TRUE(closedByEscape) << "Escape closes the dialog";
  EXPECT_EQ(typed, "a b") << "Space typed a space into the dialog's field";
  EXPECT_FALSE(playedMeanwhile) << "Space in the dialog started playback";
  EXPECT_FALSE(program->Playing());
  EXPECT_EQ(program->Song().GetPlayPosition(), 0);
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

/// The files in `folder` and below with their bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
    if (entry.is_regular_file()) contents[entry.path().string()] = store::testing::ReadBytes(entry.path().string());
  return contents;
}

TEST_F(ContentJourney, DamagedUnsafeAndTooLargePackagesAreRefusedWithTheirReasonAndChangeNothing) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 makes the too large package";
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  using store::testing::TestMember;
  struct Case {
    const char* title;
    std::vector<TestMember> extra;  // members (and a manifest) besides the package's own
    std::function<void(const std::string& archive)> edit;
    const char* reason;
  };
  const Case cases[] = {
      {"damaged", {}, [](const std::string& a) { store::testing::EditHeaderField(a, "index.htm", store::testing::HeaderField::Crc); },
       "CRC"},
      {"unsafe member name", {{"../../escape.htm", "out"}}, {}, "\"..\" part"},
      // The manifest lists the member that python appends.
      {"too large",
       {{"PackageManifest.enc", store::testing::ManifestText({{"bomb.bin", store::testing::DigestOf("")}}, {"catalog.xml"})}},
       [](const std::string& a) { EXPECT_TRUE(store::testing::AppendMember(store::testing::AppendedMember::Bomb, a, "bomb.bin")); },
       "ZIP bomb"},
  };
  const std::string data = settings::GetDataPath();
  ASSERT_FALSE(data.empty());
  const std::map<std::string, std::string> before = FolderContents(data);
  int count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string code = "Refused_" + std::to_string(++count);
    const std::string archive = home.PathOf(code + ".dpk");
    pages::testing::WritePackageArchive(archive, code, "7C3F2E5A-9D46-4A81-BC03-4E5F6A7B8C9" + std::to_string(count),
                                        "Refused", {{"index.htm", ""}}, c.extra);
    if (c.edit) c.edit(archive);

    FailuresReader failures;
    pages::testing::KeyboardUser user(window, "Install Package...", archive);
    ASSERT_TRUE(pages::testing::PressMenu(window, "File"));
    ASSERT_TRUE(WaitUntil([&] { return !failures.entries.empty(); }, 60000)) << "the failures are shown";
    ASSERT_EQ(failures.entries.size(), 1u);
    EXPECT_TRUE(failures.entries.front().starts_with(archive + ": ")) << failures.entries.front();
    EXPECT_NE(failures.entries.front().find(c.reason), std::string::npos) << failures.entries.front();
    EXPECT_TRUE(std::filesystem::exists(archive)) << "the user's file stays";
    // What the refusal may have set going in the background ends by itself.
    EXPECT_TRUE(WaitUntil([&] { return FolderContents(data) == before; }, 10000))
        << "the data folder and the library's indexes as they were, no temporary left";
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data).parent_path() / "escape.htm"));
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

TEST_F(ContentJourney, APackageOpenedWhileTheFailuresOfAnotherShowIsInstalledAfterThem) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const std::string refused = home.PathOf("Listed_2.dpk");
  WriteUnmatchedPackage(refused, "Listed_2", "8D4F3A6B-0E57-4B92-CD14-5F6A7B8C9D0E");
  const std::string guid = "9E5A4B7C-1F68-4CA3-DE25-6A7B8C9D0E1F";
  const std::string second = home.PathOf("Song_8.dpk");
  pages::testing::WritePackageArchive(second, "Song_8", guid, "Eighth Song", {{"index.htm", ""}});
  const std::string data = settings::GetDataPath();
  ASSERT_FALSE(data.empty());
  // An install that runs copies the package into the data folder at once; its page loads later.
  const auto copiedIn = [&] { return std::ranges::count(store::testing::FilesBelow(data), "Song_8.dpk") > 0; };

  // While the first one's failures show, the user opens the second from the file manager: a
  // second copy of the program hands it over and ends. The dialog stays open until a moment
  // after that copy ended (or a minute went by), and this process's loop turns all the while.
  pid_t copy = -1;
  std::optional<int> copyStatus;
  bool installedMeanwhile = false;
  QElapsedTimer sinceShown, sinceEnded;
  FailuresReader failures([&] {
    if (!sinceShown.isValid()) {
      sinceShown.start();
      copy = program->StartSecondCopy({second});
    }
    if (copy > 0 && !copyStatus && (copyStatus = program->SecondCopyEnded(copy))) {
      // The first copy answered the hand-over after posting it to its window: delivered now, a
      // request that ran at once would copy the package in here.
      test::DeliverPostedMessages();
      sinceEnded.start();
    }
    installedMeanwhile = installedMeanwhile || copiedIn();
    return copy <= 0 || sinceShown.elapsed() > 60000 || (sinceEnded.isValid() && sinceEnded.elapsed() > 1000);
  });
  pages::testing::KeyboardUser user(window, "Install Package...", refused);
  ASSERT_TRUE(pages::testing::PressMenu(window, "File"));
  ASSERT_TRUE(WaitUntil([&] { return !failures.entries.empty(); }, 120000)) << "the failures are shown";
  ASSERT_GT(copy, 0) << "the second copy started";
  ASSERT_TRUE(copyStatus.has_value()) << "the second copy ended within a minute";
  EXPECT_TRUE(WIFEXITED(*copyStatus) && WEXITSTATUS(*copyStatus) == 0)
      << "the second copy handed the package over and ended; status " << *copyStatus;
  EXPECT_FALSE(installedMeanwhile) << "the second install waits for the failures to close";
  EXPECT_TRUE(WaitUntil([&] { return ShownView(*window, QString::fromStdString("package." + guid)); }, 30000))
      << "the second package is installed after them and its first page opens";
  EXPECT_TRUE(copiedIn());
  ASSERT_EQ(failures.entries.size(), 1u) << "only the first was refused";
  EXPECT_TRUE(failures.entries.front().starts_with(refused + ": ")) << failures.entries.front();
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

/// The navigator pane in the left side bar of `window`; null when there is none.
QWidget* NavigatorPane(QWidget& window) {
  QWidget* bar = window.findChild<QWidget*>("Side Bar Left");
  if (!bar) return nullptr;
  for (QWidget* pane : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (pane->windowTitle() == "Navigator") return pane;
  return nullptr;
}

/// The navigator pane's place on the screen as it is kept for the next start; empty when none is.
QRect KeptNavigatorPlace() {
  RECT place{};
  DWORD state = 0;
  if (!settings::LoadPluginPos("Pathpane.Pathpane.1", place, state, {1280, 1024})) return {};
  return QRect(QPoint(place.left, place.top), QPoint(place.right - 1, place.bottom - 1));
}

QRect PlaceOnScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

/// View > Navigator, chosen as the user does, until the left side bar opens with `pane`.
void ChooseViewNavigator(QWidget& window, QWidget& pane) {
  const QRect closed = PlaceOnScreen(pane);
  pages::testing::KeyboardUser user(&window, "Navigator", "");
  ASSERT_TRUE(pages::testing::PressMenu(&window, "View"));
  ASSERT_TRUE(WaitUntil([&] { return user.chose; }, 30000));
  ASSERT_TRUE(WaitUntil([&] { return PlaceOnScreen(pane).width() > closed.width(); }, 30000))
      << "the navigator opens";
}

TEST_F(ContentJourney, TheNavigatorPaneKeepsItsPlaceForTheNextStartButNotARolledUpOne) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  QWidget* playerTab = window->findChild<QWidget*>("Player Tab");
  ASSERT_NE(playerTab, nullptr);
  QTest::mouseClick(playerTab, Qt::LeftButton);
  QWidget* pane = NavigatorPane(*window);
  ASSERT_NE(pane, nullptr);

  // View > Navigator opens the left side bar, and the pane with it.
  ASSERT_NO_FATAL_FAILURE(ChooseViewNavigator(*window, *pane));
  const QRect open = PlaceOnScreen(*pane);
  EXPECT_TRUE(WaitUntil([&] { return KeptNavigatorPlace() == open; }, 10000))
      << "kept at " << KeptNavigatorPlace().x() << "," << KeptNavigatorPlace().y() << " "
      << KeptNavigatorPlace().width() << "x" << KeptNavigatorPlace().height();

  // Its roll-up button leaves only its title; the place kept is the open pane's.
  QWidget* rollUp = nullptr;
  for (QWidget* child : pane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->objectName() != "CWMContentDialog") rollUp = child;
  ASSERT_NE(rollUp, nullptr);
  QTest::mouseClick(rollUp, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return pane->height() < open.height(); }, 10000)) << "the pane rolls up";
  RunEventsFor(200);
  EXPECT_EQ(KeptNavigatorPlace(), open);

  // The next start makes the pane from the kept place before the player tab shows it.
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NE(ContentWindow(), nullptr);
  EXPECT_EQ(KeptNavigatorPlace(), open);
}

/// The titles the catalogue the program ships gives the plug-ins of `clsids`, in that order;
/// empty for one it does not name.
std::vector<QString> ShippedTitles(const std::vector<std::string>& clsids) {
  std::ifstream file(std::string(ZOLM_BIN_DIR) + "/Catalog/ProgramComponents.xml");
  std::stringstream text;
  text << file.rdbuf();
  const std::string catalogue = text.str();
  std::vector<QString> titles;
  for (const std::string& clsid : clsids) {
    const std::size_t at = catalogue.find("GUID=\"" + clsid.substr(1, clsid.size() - 2) + "\"");
    const std::size_t open = catalogue.find("<Nerb:Title>", at);
    const std::size_t close = catalogue.find("</Nerb:Title>", open);
    titles.push_back(at == std::string::npos || close == std::string::npos
                         ? QString()
                         : QString::fromStdString(catalogue.substr(open + 12, close - open - 12)));
  }
  return titles;
}

/// The items of the open menu, with their check marks.
std::map<QString, bool> MenuItems(QMenu& menu) {
  std::map<QString, bool> items;
  for (QAction* action : menu.actions())
    if (!action->isSeparator()) items[action->text()] = action->isChecked();
  return items;
}

/// Presses the content window's Tools menu and, once it shows, reads its items and chooses
/// `item` (none: closes it with Escape); the items as the menu showed them.
std::map<QString, bool> ChooseInTools(QWidget& window, const QString& item) {
  using namespace app::testing;
  std::map<QString, bool> items;
  ScriptedUser user({{[] { return OpenMenu() != nullptr; }, [&] {
                        items = MenuItems(*OpenMenu());
                        PressKey(!item.isEmpty() && DownTo(item) ? Qt::Key_Return : Qt::Key_Escape);
                      }}});
  EXPECT_TRUE(pages::testing::PressMenu(&window, "Tools"));
  EXPECT_TRUE(WaitUntil([&] { return user.Done() && !OpenMenu(); }, 30000)) << "the Tools menu opens and closes";
  return items;
}


std::string MissingPlugin() {
  for (const char* module : {"Versepane", "zolmtutor", "Fretchart", "Fadeboard", "Bandkit", "Patchyard"})
    if (!test::ModuleBuilt(module)) return std::string(module) + " is not built here";
  return {};
}

QImage Picture(QWidget& window) { return window.grab().toImage(); }

TEST_F(ContentJourney, ToolsListsTheProgramsPluginsWhichOpenInTheirWindowsAndFollowThePlayingSong) {
  if (const std::string missing = MissingPlugin(); !missing.empty()) GTEST_SKIP() << missing;
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const std::vector<QString> titles = ShippedTitles({kLyrics, kLesson, kChordForms, kMixer, kArranger, kSoftSynthHost});
  for (const QString& title : titles) ASSERT_FALSE(title.isEmpty()) << "the shipped catalogue names each";

  // The melody's track, on channel 1, holds a lyric syllable on every beat and is the last on
  // its channel (the lyrics read that one) and the lowest of the part tracks (the lesson's
  // right hand).
  QWidget* play = LoadSong(*window, testing::WriteMelodySong(home.PathOf("melody.mid"), false));
  ASSERT_NE(play, nullptr) << "the song shows in the player tab";
  struct Case {
    const char* clsid;
    QString title;
    const char* part;  ///< the lesson's button of the part it plays along (none: no choice)
    /// The window changes as the song plays: the chord forms find no chord in this song.
    bool follows;
  };
  const Case cases[] = {{kLyrics, titles[0], nullptr, true},       {kLesson, titles[1], "BtnRHand", true},
                        {kChordForms, titles[2], nullptr, false},  {kMixer, titles[3], nullptr, false},
                        {kArranger, titles[4], nullptr, false},    {kSoftSynthHost, titles[5], nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.toStdString());

    const std::map<QString, bool> listed = ChooseInTools(*window, c.title);
    ASSERT_TRUE(listed.contains(c.title)) << "Tools lists it";
    EXPECT_FALSE(listed.at(c.title)) << "unchecked while it is closed";
    pluginui::CPluginFrame* plugin = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (plugin = program->ShownPluginWindow(c.clsid)) != nullptr; }, 30000))
        << "it opens in its window";
    EXPECT_GT(plugin->width(), 50);
    EXPECT_GT(plugin->height(), 50);
    // The mixer and the instruments' host play the song from its start: their window is the
    // one the song holds, no second instance.
    EXPECT_EQ(program->Instances(c.clsid), 1);
    const std::map<QString, bool> open = ChooseInTools(*window, {});
    EXPECT_TRUE(open.contains(c.title) && open.at(c.title)) << "checked while it is open";

    if (c.part) {
      auto* part = plugin->findChild<QWidget*>(c.part);
      ASSERT_NE(part, nullptr);
      ASSERT_TRUE(WaitUntil([part] { return part->isEnabled(); }, 10000)) << part->toolTip().toStdString();
      QTest::mouseClick(part, Qt::LeftButton, {}, part->rect().center());
    }
    RunEventsFor(500);
    const QImage still = Picture(*plugin);
    QTest::mouseClick(play, Qt::LeftButton, {}, play->rect().center());
    ASSERT_TRUE(WaitUntil([&] { return program->Playing(); }, 10000)) << "the player tab's transport plays the song";
    if (c.follows) {
      EXPECT_TRUE(WaitUntil([&] { return Picture(*plugin) != still; }, 10000)) << "it follows the song";
    }
    program->Song().SetTransportState(0);
    EXPECT_TRUE(WaitUntil([&] { return !program->Playing(); }, 10000));
    plugin->close();
    EXPECT_TRUE(WaitUntil([&] { return !program->ShownPluginWindow(c.clsid); }, 10000));
  }
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

/// The text the chord-form window's display at layout place `place` shows (6 the key, 9 the
/// chord name); empty while it shows none or is not there.
QString ChordFormText(QWidget& window, const char* place) {
  const QWidget* display = window.findChild<QWidget*>(place);
  return display ? display->accessibleName() : QString();
}

TEST_F(ContentJourney, ChordFormsFromToolsShowTheChordsAndTheKeyOfTheSongThePlayerTabPlays) {
  if (const std::string missing = MissingPlugin(); !missing.empty()) GTEST_SKIP() << missing;
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  QWidget* play = LoadSong(*window, testing::WriteChordSong(home.PathOf("chords.mid")));
  ASSERT_NE(play, nullptr) << "the song shows in the player tab";
  const QString title = ShippedTitles({kChordForms}).front();
  ASSERT_TRUE(ChooseInTools(*window, title).contains(title)) << "Tools lists the chord forms";
  pluginui::CPluginFrame* plugin = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (plugin = program->ShownPluginWindow(kChordForms)) != nullptr; }, 30000))
      << "they open in their window";

  // Before the song plays the window shows its first chord, in the song's key.
  EXPECT_TRUE(WaitUntil([&] { return ChordFormText(*plugin, "6") == "G"; }, 10000))
      << "the key: " << ChordFormText(*plugin, "6").toStdString();
  EXPECT_EQ(ChordFormText(*plugin, "9"), "G");
  QWidget* board = plugin->findChild<QWidget*>("10");
  ASSERT_NE(board, nullptr) << "the board of the chord that sounds";
  const QImage first = board->grab().toImage();

  // As the song plays, a chord a measure, the name and the form follow it.
  QTest::mouseClick(play, Qt::LeftButton, {}, play->rect().center());
  ASSERT_TRUE(WaitUntil([&] { return program->Playing(); }, 10000)) << "the player tab's transport plays the song";
  for (const char* chord : {"Em", "C", "D7"})
    EXPECT_TRUE(WaitUntil([&] { return ChordFormText(*plugin, "9") == chord; }, 10000))
        << chord << " follows, shown: " << ChordFormText(*plugin, "9").toStdString();
  EXPECT_NE(board->grab().toImage(), first) << "the board shows the form of the chord that sounds";
  EXPECT_EQ(ChordFormText(*plugin, "6"), "G") << "the key stays";
  program->Song().SetTransportState(0);
  EXPECT_TRUE(WaitUntil([&] { return !program->Playing(); }, 10000));
  plugin->close();
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

TEST_F(ContentJourney, TheMixerAndTheArrangerOpenedFromToolsOnAPlayingSongLeaveItUnmodifiedAndFileExitEndsWithoutAsking) {
  if (const std::string missing = MissingPlugin(); !missing.empty()) GTEST_SKIP() << missing;
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  QWidget* play = LoadSong(*window, testing::WriteMelodySong(home.PathOf("melody.mid"), false));
  ASSERT_NE(play, nullptr);
  ASSERT_FALSE(program->Song().IsModified()) << "a song just loaded";
  QTest::mouseClick(play, Qt::LeftButton, {}, play->rect().center());
  ASSERT_TRUE(WaitUntil([&] { return program->Playing(); }, 10000)) << "the song plays";
  const std::vector<QString> titles = ShippedTitles({kMixer, kArranger});
  const char* clsids[] = {kMixer, kArranger};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(titles[i].toStdString());
    ChooseInTools(*window, titles[i]);
    ASSERT_TRUE(WaitUntil([&] { return program->ShownPluginWindow(clsids[i]) != nullptr; }, 30000)) << "it opens";
    RunEventsFor(500);
    EXPECT_FALSE(program->Song().IsModified()) << "opening it changed nothing in the song";
  }
  // File > Exit ends the program without asking to save: the song is as it was loaded.
  pages::testing::KeyboardUser user(window, "Exit", "");
  const ProgramInProcess::Ending ending =
      program->RunUntilEnded([window] { pages::testing::PressMenu(window, "File"); }, std::chrono::seconds(30));
  EXPECT_TRUE(user.chose) << "Exit is chosen in the File menu";
  ASSERT_GE(ending.loop.count(), 0) << "File > Exit left the program running";
  EXPECT_LT(ending.total, ProgramInProcess::kNoTimeoutWaited)
      << "the loop ended after " << ending.loop.count() << " ms, the program after " << ending.total.count() << " ms";
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

/// Chooses Tools > MIDI Setup... in the content window; `whileShown` sees the sheet it shows,
/// which is closed afterwards unless `whileShown` closed it. False when no sheet showed.
bool WithMidiSetup(QWidget& window, const std::function<void(QDialog&)>& whileShown) {
  // The user works in the player tab once the first page shows.
  QWidget* playerTab = window.findChild<QWidget*>("Player Tab");
  if (ShownPage(window).isEmpty() || !playerTab) return false;
  QTest::mouseClick(playerTab, Qt::LeftButton);
  bool shown = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!sheet || shown || !sheet->isVisible() || sheet->windowTitle() != "MIDI Setup") return;
    shown = true;
    whileShown(*sheet);
    if (sheet->isVisible()) sheet->reject();
  });
  look.start(20);
  ChooseInTools(window, "MIDI Setup...");
  return WaitUntil([&] { return shown && !QApplication::activeModalWidget(); }, 30000);
}

TEST_F(ContentJourney, MidiSetupFromTheToolsMenuShowsTheDialogAndTheChosenPortIsTheNextStarts) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  QString chosen;
  ASSERT_TRUE(WithMidiSetup(*window, [&](QDialog& sheet) {
    auto* output = sheet.findChild<QComboBox*>("1102");
    ASSERT_NE(output, nullptr) << "the device page's output ports";
    EXPECT_TRUE(output->isEnabled() && output->isVisible()) << "the user can choose in it";
    ASSERT_GE(output->count(), 2) << "a port besides \"---\"";
    // Another port than the one the start chose.
    output->setCurrentIndex(output->currentIndex() == output->count() - 1 ? 1 : output->count() - 1);
    chosen = output->currentText();
    sheet.accept();
  })) << "Tools > MIDI Setup... shows the MIDI set-up";
  ASSERT_FALSE(chosen.isEmpty());

  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* again = ContentWindow();
  ASSERT_NE(again, nullptr);
  QString shown;
  ASSERT_TRUE(WithMidiSetup(*again, [&](QDialog& sheet) {
    if (auto* output = sheet.findChild<QComboBox*>("1102")) shown = output->currentText();
  }));
  EXPECT_EQ(shown.toStdString(), chosen.toStdString()) << "the port chosen is the next start's";
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

TEST_F(ContentJourney, HelpReportAProblemStartsTheReporterWithTheProcessList) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  // The handler the program arms as it starts, with a reporter that records its arguments.
  const std::string record = home.PathOf("reporter.txt");
  const crash::CCrashHandler handler({home.Folder(), crash::testing::WriteStubReporter(home.Folder(), record)});
  ASSERT_TRUE(handler.IsArmed());

  pages::testing::KeyboardUser user(window, "Report a Problem...", "");
  ASSERT_TRUE(pages::testing::PressMenu(window, "Help"));
  ASSERT_TRUE(WaitUntil([&] { return user.chose; }, 30000));
  ASSERT_TRUE(WaitUntil([&] { return crash::testing::CompleteStarts(record) == 1; }, 30000)) << "the reporter starts";
  EXPECT_EQ(crash::testing::ReadFile(record), handler.ProcessListPath() + "\n--\n") << "with the process list, no dump";
  const std::string list = crash::testing::ReadFile(handler.ProcessListPath());
  EXPECT_NE(list.find("/Leafwarden.so\n"), std::string::npos) << list;
  EXPECT_NE(list.find(" <<\n"), std::string::npos) << "the program marked: " << list;
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

/// The search member (SearchIndex.edx) of the package `guid` as the content tools make it: each
/// word of `title`, lower-cased, filed under the package's first page.
store::testing::TestMember SearchMemberOf(const std::string& guid, const std::string& title) {
  const std::u16string page = u"x-nerb://package." + QString::fromStdString(guid).toStdU16String() + u"/index.htm";
  std::vector<library::SearchMemberEntry> entries;
  for (const QString& word : QString::fromStdString(title).toLower().split(' '))
    entries.push_back({word.toStdU16String(), {{page, QString::fromStdString(title).toStdU16String()}}});
  archive::MemorySink sink;
  CArchive ar(sink);
  library::WriteSearchMember(ar, entries);
  ar.Close();
  return {"SearchIndex.edx", std::string(sink.Bytes().begin(), sink.Bytes().end())};
}

/// The navigation control in `pane`: the one window in the pane's content; null while there is none.
QWidget* NavigatorControl(QWidget& pane) {
  QWidget* content = pane.findChild<QWidget*>("CWMContentDialog");
  if (!content) return nullptr;
  const QList<QWidget*> windows = content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  return windows.size() == 1 ? windows.front() : nullptr;
}

/// Whether the navigation control covers the whole of its pane's content, as the user sees it.
bool FillsItsPane(QWidget& pane) {
  QWidget* control = NavigatorControl(pane);
  return control && control->isVisible() && control->geometry() == control->parentWidget()->rect() &&
         control->width() > 100 && control->height() > 100;
}

/// The item of the Content `tree` at `path` below its root, each item on the way opened as the
/// user opens it; null while there is none.
QTreeWidgetItem* TreeItem(QTreeWidget& tree, const QStringList& path) {
  QTreeWidgetItem* item = tree.topLevelItem(0);
  for (const QString& step : path) {
    if (!item) return nullptr;
    item->setExpanded(true);
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < item->childCount() && !next; ++i)
      if (item->child(i)->text(0) == step) next = item->child(i);
    item = next;
  }
  return item;
}

/// Clicks the tab of the navigation control in `pane` that shows the page `page` (the control's
/// tabs stand side by side along its top); false when no tab shows it.
bool ChooseNavigatorTab(QWidget& pane, const char* page) {
  QWidget* tabs = pane.findChild<QWidget*>("103");
  QWidget* shown = pane.findChild<QWidget*>(page);
  for (int x = 4; tabs && shown && x < tabs->width() && !shown->isVisible(); x += 8)
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(x, 10));
  return shown && shown->isVisible();
}

/// The texts of the list `name` in `pane`.
QStringList ListTexts(QWidget& pane, const char* name) {
  QStringList texts;
  if (auto* list = pane.findChild<QListWidget*>(name))
    for (int row = 0; row < list->count(); ++row) texts.push_back(list->item(row)->text());
  return texts;
}

TEST_F(ContentJourney, ViewNavigatorShowsATreeThatFillsItsPaneAndAClickOnAnInstalledPackageOpensItsPage) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const std::string archive = home.PathOf("Song_7.dpk");
  pages::testing::WriteListedPackageArchive(archive, "Song_7", kSeventhSong, "Seventh Song", "Songs",
                                            {{"index.htm", ""}, {"more.htm", ""}},
                                            {SearchMemberOf(kSeventhSong, "Seventh Song")});
  ASSERT_NO_FATAL_FAILURE(InstallFromTheFileMenu(*window, archive, kSeventhSong));
  QWidget* pane = NavigatorPane(*window);
  ASSERT_NE(pane, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseViewNavigator(*window, *pane));
  EXPECT_TRUE(WaitUntil([&] { return FillsItsPane(*pane); }, 10000)) << "the tree fills its pane";
  // The pane changes with the window: the tree follows.
  window->resize(window->width(), window->height() - 80);
  EXPECT_TRUE(WaitUntil([&] { return FillsItsPane(*pane); }, 10000)) << "the tree follows its pane";

  // The next start makes the pane at the place kept for it; opened, its tree fills it, and
  // the package is in the tree.
  ASSERT_NO_FATAL_FAILURE(Start());
  window = ContentWindow();
  ASSERT_NE(window, nullptr);
  QWidget* playerTab = window->findChild<QWidget*>("Player Tab");
  ASSERT_NE(playerTab, nullptr);
  QTest::mouseClick(playerTab, Qt::LeftButton);
  pane = NavigatorPane(*window);
  ASSERT_NE(pane, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChooseViewNavigator(*window, *pane));
  EXPECT_TRUE(WaitUntil([&] { return FillsItsPane(*pane); }, 10000)) << "the tree fills its pane";
  auto* tree = pane->findChild<QTreeWidget*>("203");
  ASSERT_NE(tree, nullptr);
  QTreeWidgetItem* package = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (package = TreeItem(*tree, {"Songs", "Seventh Song"})) != nullptr; }, 30000))
      << "the installed package is in the Content tree";
  ASSERT_EQ(ShownView(*window, QString::fromStdString("package." + kSeventhSong)), nullptr) << "not shown before";
  // A prompt for a missing medium would be cancelled, and counted below.
  program->boxes.ScriptAnswer(sys::IDCANCEL);
  tree->scrollToItem(package);
  const QPoint centre = tree->visualItemRect(package).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
  EXPECT_TRUE(WaitUntil([&] { return ShownView(*window, QString::fromStdString("package." + kSeventhSong)); }, 30000))
      << "its page opens in the player tab";

  // The Index lists its words; Search finds it by one of them.
  ASSERT_TRUE(ChooseNavigatorTab(*pane, "236")) << "the Index tab";
  EXPECT_TRUE(WaitUntil([&] { return ListTexts(*pane, "205").contains("seventh"); }, 30000))
      << ListTexts(*pane, "205").join(", ").toStdString();
  ASSERT_TRUE(ChooseNavigatorTab(*pane, "237")) << "the Search tab";
  QWidget* words = pane->findChild<QWidget*>("219");
  QWidget* search = pane->findChild<QWidget*>("207");
  ASSERT_TRUE(words && search);
  QTest::mouseClick(words, Qt::LeftButton);
  QTest::keyClicks(words, "seventh");
  QTest::mouseClick(search, Qt::LeftButton);
  EXPECT_TRUE(WaitUntil([&] { return ListTexts(*pane, "209") == QStringList{"Seventh Song"}; }, 30000))
      << ListTexts(*pane, "209").join(", ").toStdString();
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

/// Searches the library tab for `words` as the user does in its search box, until the page
/// that narrowed the list to them has loaded; its text, empty when it did not load.
QString SearchTheLibrary(QWidget& window, const QString& words) {
  QWebEngineView* view = ShownView(window, "LibraryView");
  if (!view) return {};
  pages::testing::Evaluate(*view, QStringLiteral("document.getElementById('searchText').value = '%1';"
                                                 " document.getElementById('librarySearch').requestSubmit(); true")
                                      .arg(words));
  const QString searched = "filterkeyword=" + QUrl::toPercentEncoding(words);
  QString text;
  [[maybe_unused]] const bool loaded = WaitUntil([&] {
    QWebEngineView* shown = ShownView(window, searched);
    if (!shown || pages::testing::Evaluate(*shown, "document.body.getAttribute('data-library-ready')").toString() != "1")
      return false;
    text = pages::testing::Evaluate(*shown, "document.body.innerText").toString();
    return true;
  }, 30000);
  return text;
}

TEST_F(ContentJourney, TheLibrarySearchListsTheTitlesThatHaveItsWordAndNoEntriesForAWordNoTitleHas) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const std::string eighth = "9E5A4B7C-1F68-4CA3-DE25-6A7B8C9D0E1F";
  for (const auto& [code, guid, title] : {std::tuple{"Song_7", kSeventhSong, "Seventh Song"}, std::tuple{"Waltz_8", eighth, "Eighth Waltz"}}) {
    const std::string archive = home.PathOf(std::string(code) + ".dpk");
    pages::testing::WritePackageArchive(archive, code, guid, title, {{"index.htm", ""}}, {SearchMemberOf(guid, title)});
    ASSERT_NO_FATAL_FAILURE(InstallFromTheFileMenu(*window, archive, guid));
  }
  QWidget* library = window->findChild<QWidget*>("Library Tab");
  ASSERT_NE(library, nullptr);
  QTest::mouseClick(library, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] {
    QWebEngineView* view = ShownView(*window, "LibraryView");
    return view && pages::testing::Evaluate(*view, "document.body.getAttribute('data-library-ready')").toString() == "1";
  }, 30000)) << "the library tab shows its list";

  const QString none = SearchTheLibrary(*window, "zebra");
  EXPECT_TRUE(none.contains("Lessons - No entries") && none.contains("Sheet Music - No entries")) << none.toStdString();
  EXPECT_FALSE(none.contains("title")) << "no group: " << none.toStdString();

  const QString one = SearchTheLibrary(*window, "Seventh");
  EXPECT_TRUE(one.contains("(1 title)")) << one.toStdString();
  EXPECT_TRUE(WaitUntil([&] { return ClickLink(*window, "LibraryView", "(1 title)"); }, 30000));
  EXPECT_TRUE(PageShows(*window, "LibraryView", "Seventh Song"));
  QWebEngineView* view = ShownView(*window, "LibraryView");
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(pages::testing::Evaluate(*view, "document.body.innerText").toString().contains("Eighth Waltz"));
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

/// Presses the menu-bar button of `menu` and walks to `item` with the keys as a user does:
/// down to it, or to the submenu that holds it and into that (Right), then chooses it.
class MenuChoice {
 public:
  MenuChoice(QWidget* frame, const char* menu, QString item) : m_frame(frame->windowHandle()), m_item(std::move(item)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
    m_timer.start(20);
    pressed = pages::testing::PressMenu(frame, menu);
  }
  bool pressed = false;
  bool chose = false;

 private:
  void Step() {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup || chose) return;
    QAction* target = nullptr;
    bool submenu = false;
    for (QAction* action : popup->actions()) {
      if (target) break;
      if (action->text() == m_item) target = action;
      else if (action->menu())
        for (const QAction* inner : action->menu()->actions())
          if (inner->text() == m_item) target = action, submenu = true;
    }
    if (!target) return;
    for (qsizetype i = 0; i <= popup->actions().size() && popup->activeAction() != target; ++i)
      QTest::keyClick(m_frame, Qt::Key_Down);
    if (popup->activeAction() != target) return;
    QTest::keyClick(m_frame, submenu ? Qt::Key_Right : Qt::Key_Return);
    chose = !submenu;
  }

  QWindow* m_frame;
  QString m_item;
  QTimer m_timer;
};

TEST_F(ContentJourney, HelpAndTheNavigatorsQuickHelpShowTheLocalPagesWhenNoHelpServerIsSet) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  struct Case {
    const char* title;
    bool online;
  };
  for (const Case c : {Case{"online", true}, Case{"offline", false}}) {
    SCOPED_TRACE(c.title);
    web::SetInternetOnlineCheck([online = c.online] { return online; });
    // The navigator's topic is a place in the program's help page.
    for (const auto& [menu, item, page] : {std::tuple{"Help", "Help", "Zolm.html"}, std::tuple{"Help", "Navigator", "Zolm.html"}}) {
      SCOPED_TRACE(item);
      pages::testing::UrlRecorder browser({"file", "http", "https"});
      // Help > Help is on the menu; the navigator's page is in its Quick Help submenu.
      MenuChoice choice(window, menu, item);
      ASSERT_TRUE(choice.pressed);
      ASSERT_TRUE(WaitUntil([&] { return choice.chose; }, 30000)) << "the item is chosen";
      ASSERT_TRUE(WaitUntil([&] { return !browser.opened.isEmpty(); }, 10000)) << "a page is shown";
      const QUrl shown(browser.opened.front());
      EXPECT_TRUE(shown.isLocalFile()) << browser.opened.front().toStdString();
      EXPECT_TRUE(shown.toLocalFile().endsWith(QStringLiteral("/help/") + page)) << shown.toLocalFile().toStdString();
      EXPECT_TRUE(std::filesystem::exists(shown.toLocalFile().toStdString())) << "the page is there";
    }
  }
  web::SetInternetOnlineCheck({});
  EXPECT_TRUE(program->boxes.Shown().empty()) << program->boxes.Shown().front().text;
}

/// The number of notes in the song's tracks.
std::size_t NoteCount(song::CVelmoDoc& doc) {
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  std::size_t count = 0;
  for (song::Position t = doc.GetFirstTrackPosition(); t; t = t->next)
    for (song::Position b = doc.GetTrack(t)->Blocks().GetHeadPosition(); b; b = b->next)
      for (song::Position e = doc.GetTrack(t)->Blocks().GetAt(b)->Events().GetHeadPosition(); e; e = e->next)
        count += doc.GetTrack(t)->Blocks().GetAt(b)->Events().GetAt(e)->Data().type == MPNOTE_ON;
  return count;
}

/// The MIDI tracks of the song whose port this session does not have open.
std::vector<std::int32_t> TracksOnClosedPorts(song::CVelmoDoc& doc) {
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  std::vector<std::int32_t> closed;
  for (std::int32_t i = 1; i < static_cast<std::int32_t>(doc.GetTrackCount()); ++i) {
    song::SongTrackInfo info;
    if (!doc.GetTrackInfo(doc.FindTrackPosition(i), info) || info.kind != song::kTrackKindMidi) continue;
    const song::CMidiPortMap* ports = doc.MidiOutputPorts();
    if (!ports || info.port < 0 || !ports->IsPortUsable(static_cast<std::uint16_t>(info.port), ~0u)) closed.push_back(i);
  }
  return closed;
}

/// The notes of the song as mido reads them from its Standard MIDI File export.
std::string ExportedNotes(ProgramInProcess& program, registry::testing::TestHome& home, const std::string& name) {
  const std::string exported = home.PathOf(name);
  if (!project::SaveSongFile(program.Song(), com::FromUtf8(exported), 1)) return "(the export failed)";
  return MidoNotes(home.Folder(), exported);
}

/// File > `item` in the content window with `path` typed into the file dialog it opens; false
/// when no dialog took the path.
bool ChooseFileFromMenu(QWidget* window, const char* item, const std::string& path) {
  pages::testing::KeyboardUser user(window, item, path);
  return pages::testing::PressMenu(window, "File") && WaitUntil([&] { return user.typed; }, 30000);
}

TEST_F(ContentJourney, ASavedFileBringsItsSongBackWithEveryNoteAndASongHandedOverAfterwardsReplacesIt) {
  // The sequencer window shows too: its song window paints the tracks of each song.
  windows.sequencer = true;
  ASSERT_NO_FATAL_FAILURE(Start());
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const std::string song = test::WriteMidiFile(home.PathOf("song.mid"), test::kSpacedBeats);
  const std::string heard = MidoNotes(home.Folder(), song);
  ASSERT_FALSE(heard.empty()) << "mido reads the song";
  ASSERT_NE(LoadSong(*window, song), nullptr);
  // The start-up's last steps are not left on the sequencer's status line.
  const QList<QLabel*> panes = program->Frame().statusBar()->findChildren<QLabel*>();
  ASSERT_FALSE(panes.isEmpty());
  for (const char* step : {"Initializing Mixer", "Updating menus", "Loading catalog"})
    EXPECT_NE(panes.front()->text().toStdString(), step);
  const std::string saved = home.PathOf("state.zolm");
  ASSERT_TRUE(ChooseFileFromMenu(window, "Save As...", saved) && WaitUntil([&] { return std::filesystem::exists(saved); }, 30000))
      << "the file is saved";

  // The next start opens it: the song comes back, every note at its time, on ports it plays on.
  ASSERT_NO_FATAL_FAILURE(Start());
  window = ContentWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(NoteCount(program->Song()), 0u) << "the next start has its own song";
  // A song of this session is replaced only when the user agrees, as with a song file.
  ASSERT_NE(LoadSong(*window, test::WriteMidiFile(home.PathOf("first.mid"), {0, 2})), nullptr);
  ASSERT_EQ(NoteCount(program->Song()), 2u);
  program->boxes.ScriptAnswer(sys::IDYES);
  {
    // The open dialog starts in the folder the file was saved in.
    QString startFolder;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); dialog && startFolder.isEmpty())
        startFolder = dialog->directory().absolutePath();
    });
    look.start(0);
    ASSERT_TRUE(ChooseFileFromMenu(window, "Open...", saved)) << "the file is chosen in the open dialog";
    EXPECT_EQ(startFolder.toStdString(), std::filesystem::path(saved).parent_path().string());
  }
  ASSERT_TRUE(WaitUntil([&] { return NoteCount(program->Song()) == test::kSpacedBeats.size(); }, 30000))
      << NoteCount(program->Song()) << " notes";
  EXPECT_EQ(ExportedNotes(*program, home, "reopened.mid"), heard);
  EXPECT_TRUE(TracksOnClosedPorts(program->Song()).empty()) << "track " << TracksOnClosedPorts(program->Song()).front();
  ASSERT_EQ(program->boxes.Shown().size(), 1u);
  EXPECT_EQ(program->boxes.Shown().front().text, "Replace the current song with the song of the saved file?");
  std::string undo;
  EXPECT_FALSE(program->Song().GetUndoName(undo)) << "the song's history went with it: " << undo;
  EXPECT_TRUE(PlayerPageNames(*window, "song")) << "the player's page names the saved file's song";

  // Another song handed over by a second copy replaces it once the user agrees, and the song
  // window paints the new song's tracks.
  const std::string other = test::WriteMidiFile(home.PathOf("other.mid"), {0, 1, 2});
  program->boxes.ScriptAnswer(sys::IDYES);
  const pid_t copy = program->StartSecondCopy({other});
  ASSERT_GT(copy, 0);
  std::optional<int> status;
  ASSERT_TRUE(WaitUntil([&] { return status || (status = program->SecondCopyEnded(copy)); }, 60000))
      << "the second copy hands the song over and ends";
  test::DeliverPostedMessages();
  EXPECT_TRUE(WaitUntil([&] { return NoteCount(program->Song()) == 3u; }, 30000)) << NoteCount(program->Song()) << " notes";
  RunEventsFor(500);
  EXPECT_EQ(ExportedNotes(*program, home, "handed.mid"), MidoNotes(home.Folder(), other));
  ASSERT_EQ(program->boxes.Shown().size(), 2u);
  EXPECT_EQ(program->boxes.Shown().back().text, "Replace the current song with " + other + "?");
  EXPECT_TRUE(PlayerPageNames(*window, "other")) << "the player's page follows the handed-over song";
}

TEST_F(ContentJourney, ASavedFileOpenedFromTheFileMenuPlaysItsSongTwoSemitonesUpAsItWasSaved) {
  QWidget* window = ContentWindow();
  ASSERT_NE(window, nullptr) << "the content window shows";
  const std::vector<double>& beats = test::kSpacedBeats;
  ASSERT_NE(LoadSong(*window, test::WriteMidiFile(home.PathOf("song.mid"), beats)), nullptr);
  // Two semitones up, as the song's transpose setting takes it.
  ASSERT_TRUE(program->Song().SetTranspose(2));
  const std::string saved = home.PathOf("up.zolm");
  ASSERT_TRUE(ChooseFileFromMenu(window, "Save As...", saved) && WaitUntil([&] { return std::filesystem::exists(saved); }, 30000))
      << "the file is saved";

  // The next start opens it from the File menu.
  ASSERT_NO_FATAL_FAILURE(Start());
  window = ContentWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(program->Song().Player().transpose, 0) << "the next start has its own song";
  program->boxes.ScriptAnswer(sys::IDYES);
  ASSERT_TRUE(ChooseFileFromMenu(window, "Open...", saved)) << "the file is chosen in the open dialog";
  ASSERT_TRUE(WaitUntil([&] { return NoteCount(program->Song()) == beats.size(); }, 30000))
      << NoteCount(program->Song()) << " notes";
  ASSERT_TRUE(WaitUntil([&] { return program->Song().Player().transpose == 2; }, 30000))
      << "the song's transpose is " << program->Song().Player().transpose;

  // Played, every note of the file sounds two semitones above its key (the file's keys rise
  // from middle C).
  QWidget* play = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (play = ShownButton(*window, "Play")) != nullptr; }, 30000))
      << "the transport offers Play";
  const std::string wave = home.PathOf("played.wav");
  const double from = test::WrittenSeconds(wave);
  QTest::mouseClick(play, Qt::LeftButton, {}, play->rect().center());
  const std::vector<double> onsets =
      test::HeardOnsets(wave, test::ListeningSeconds(beats), std::chrono::seconds(90),
                        [](std::chrono::milliseconds pause) { RunEventsFor(static_cast<int>(pause.count())); }, from);
  ASSERT_EQ(onsets.size(), beats.size()) << "every note is heard once";
  std::vector<int> raised;
  for (std::size_t i = 0; i < beats.size(); ++i) raised.push_back(60 + static_cast<int>(i) + 2);
  EXPECT_EQ(test::HeardKeys(wave, onsets), raised);
  EXPECT_TRUE(WaitUntil([&] { return !program->Playing(); }, 30000)) << "the song stops at its end";
}

} // namespace
} // namespace app
