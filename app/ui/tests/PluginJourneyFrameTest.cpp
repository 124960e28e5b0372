// The plug-in windows as a user meets them: the program in this process with every module
// registered as scripts/run registers them (offscreen, the offline device, the MIDI loopback).
// Each plug-in's window opens from the sequencer frame's menus (the mixer from View > Audio
// Mixer, the others from their Plug-in pop-ups), a plug-in that cannot open is named in a
// message, a tool plug-in opens again after its window closed, the arranger says why Create is
// greyed on an empty song and arranges a song laid out as it needs, the lesson window's keys
// light while the song plays, and a double-click on an imported audio block starts the chosen
// wave editor on its file. A song saved on a VST instrument whose state the user changed opens
// again with that instrument sounding as it did.
#include "app/CVelmoApp.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "core/CoreRecords.h"
#include "core/ICoreMain.h"
#include "app/tests/ProgramRun.h"
#include "app/tests/WaveCapture.h"
#include "app/ui/AppCommands.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/FrameMenu.h"
#include "app/ui/FrameTrackView.h"
#include "app/ui/FramePlugins.h"
#include "app/ui/PluginMenus.h"
#include "app/ui/QtAppShell.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/midi/MidiSystem.h"
#include "platform/registry/Home.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "pluginhost/CPluginList.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "pluginhost/tests/TestPluginIds.h"
#include "pluginhost/ui/CPluginFrame.h"
#include "pluginhost/ui/PluginWindows.h"
#include "song/CVelmoDoc.h"

#include "audiofiles/tests/AudioTestSupport.h"
#include "engine/ui/AudioFileDialogs.h"
#include "song/CBlock.h"
#include "song/CTrack.h"
#include "views/model/TrackRows.h"
#include "views/ui/CTrkBlkView.h"

#include "app/ui/tests/ChosenSong.h"
#include "app/ui/tests/MelodySong.h"
#include "app/ui/tests/ProgramPluginIds.h"
#include "app/ui/tests/PostedMessages.h"
#include "app/ui/tests/ScriptedUser.h"
#include "app/ui/tests/TestApp.h"
#include "plugins/synthhost/CMyDoc.h"
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "shared/settings/Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QSpinBox>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QContextMenuEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace app {
namespace {

using testing::kArranger;
using testing::kChordForms;
using testing::kLesson;
using testing::kLyrics;
using testing::kMixer;
using testing::kSoftSynthHost;
using testing::Chunk;
using testing::kMeasures;
using testing::kTicksPerQuarter;
using testing::Meta;
using testing::Vlq;
using testing::WriteMelodySong;

constexpr std::uint16_t kImportAudio = 32773;  // File > Import Audio...
constexpr char kPluginsKey[] = "Software\\Corvane\\Zolm\\Plugins\\";
constexpr char kLoopbackIn[] = "Loopback In 1";
constexpr char kLoopbackOut[] = "Loopback Out 1";
// The arranger panel's buttons, named by their control ids.
constexpr char kCreateButton[] = "2006";
constexpr char kDeleteButton[] = "2003";
// The most audio buffers the audio setup accepts.
constexpr std::uint32_t kMostAudioBuffers = 8;

std::string MissingPiece() {
  for (const char* module : {"zolmheart", "zolmblend", "Sonarch", "Patchyard", "Fadeboard", "Bandkit", "Versepane",
                             "zolmtutor", "Fretchart", "zolmtransportbar"})
    if (!test::ModuleBuilt(module)) return std::string(module) + " is not built here";
  return {};
}

/// The arranger's style set in the user's Bandkit folder, one folder per genre, with its style
/// list and default-style table, as scripts/run puts them there.
void InstallStyles(const registry::testing::TestHome& home) {
  namespace fs = std::filesystem;
  for (const auto& style : fs::directory_iterator(std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk")) {
    if (style.path().extension() != ".stx") continue;
    std::string genre = style.path().stem().string();  // vusk-GENRE-METER
    genre = genre.substr(genre.find('-') + 1);
    genre = genre.substr(0, genre.rfind('-'));
    genre[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(genre[0])));
    const std::string folder = home.PathOf("Bandkit/Style/" + genre);
    fs::create_directories(folder);
    fs::copy_file(style.path(), folder + "/" + style.path().filename().string(), fs::copy_options::skip_existing);
  }
  for (const char* table : {"aaSList.ini", "aaSTable.ini"})
    fs::copy_file(std::string(BANDKIT_TABLES) + "/" + table, home.PathOf(std::string("Bandkit/") + table),
                  fs::copy_options::skip_existing);
}

/// The program, started once for the suite: its modules registered, the sequencer frame shown,
/// the message boxes recorded.
struct Program {
  Program() {
    testing::App();
    const std::string testModule = comtest::TestModuleDir() + "/zolm_pluginhost_testplugin.so";
    installed = comtest::RunRegSvr("'" + testModule + "'").exitCode == 0 && install.InstallAll() &&
                comtest::RunRegSvr("-u '" + comtest::BinDir() + "/Leafwarden.so'").exitCode == 0;
    if (!installed) return;
    InstallStyles(home);
    // The sequencer frame is the program's window without the page manager; the developer
    // setting shows it.
    registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm", "showtarn", "mapleton");
    // The MIDI loopback, its input opened as the keyboard's: what a test sends on its output
    // arrives as played.
    registry::WriteDword(HKEY_CURRENT_USER, midi::kMidiSettingsKey, midi::kLoopbackPairsValue, 1);
    registry::WriteDword(HKEY_CURRENT_USER, "Software\\Corvane\\Zolm\\MIDI Setup", "In", 1);
    registry::WriteString(HKEY_CURRENT_USER, "Software\\Corvane\\Zolm\\MIDI Setup\\In Driver", "0", kLoopbackIn);
    // A plug-in whose connection fails, listed in the Plug-in menu.
    const std::string failing = pluginhosttest::ClsidText(pluginhosttest::kClsidFailingPlugin);
    registry::WriteDword(HKEY_LOCAL_MACHINE, kPluginsKey + failing, "Type", 0x2);
    registry::WriteDword(HKEY_LOCAL_MACHINE, kPluginsKey + failing, "NativeType", 0);
    // The application reads the registration as it is made.
    shell = std::make_unique<QtAppShell>();
    velmo = std::make_unique<CVelmoApp>(*shell, std::vector<std::string>{}, home.Folder());
    shell->SetApp(velmo.get());
    started = velmo->InitInstance() && QTest::qWaitFor([this] { return !shell->SplashVisible(); }, 10000);
  }
  ~Program() {
    if (!started) return;
    // What the last test's windows posted as they closed is delivered.
    test::DeliverPostedMessages();
    velmo->ExitInstance();
    shell->DestroyFrame();
  }

  CMainFrame& Frame() { return *shell->Frame(); }
  song::CVelmoDoc& Song() { return *velmo->CurrentDocument(); }
  pluginhost::CPluginManager& Manager() { return *Song().PluginManager(); }

  /// The menu bar's item that runs `command`, in any pop-up, or null.
  QAction* MenuItem(std::uint16_t command) {
    std::vector<QMenu*> menus;
    for (QAction* action : Frame().menuBar()->actions())
      if (action->menu()) menus.push_back(action->menu());
    for (std::size_t i = 0; i < menus.size(); ++i)
      for (QAction* action : menus[i]->actions()) {
        if (action->menu()) menus.push_back(action->menu());
        else if (CommandOf(action) == command) return action;
      }
    return nullptr;
  }

  /// The registered plug-in of `clsid`.
  const pluginhost::CPluginTable* Registered(const std::string& clsid) { return velmo->Enumerator()->FindByClsid(clsid); }

  /// The menu item of the plug-in `clsid` in the command range from `first`, or null.
  QAction* PluginItem(const std::string& clsid, std::uint16_t first) {
    const pluginhost::CPluginTable* entry = Registered(clsid);
    return entry ? MenuItem(static_cast<std::uint16_t>(first + entry->ListIndex())) : nullptr;
  }

  /// The item that opens the plug-in `clsid`: its pop-up's "Open", the mixer's item under View >
  /// Audio Mixer, a tool plug-in's own item in the Plug-in menu; null when the menus have none.
  QAction* OpenItem(const std::string& clsid) {
    QAction* item = PluginItem(clsid, kOpenPluginFirst);
    return item ? item : PluginItem(clsid, kToolPluginFirst);
  }

  /// Chooses the plug-in's open item as the user does; false when the menus have none.
  bool Choose(const std::string& clsid) {
    QAction* item = OpenItem(clsid);
    if (!item) return false;
    // The pop-up brings its items up to date as it opens, then the item runs.
    auto* menu = qobject_cast<QMenu*>(item->parent());
    if (menu) emit menu->aboutToShow();
    item->trigger();
    return true;
  }

  /// The shown window of a song's instance of `clsid`, or null (an instance whose window closed
  /// may still be listed until its frame is gone).
  pluginui::CPluginFrame* ShownWindow(const std::string& clsid) {
    auto* windows = dynamic_cast<pluginui::PluginWindows*>(shell->PluginWindows());
    if (!windows) return nullptr;
    for (POSITION p = Manager().Plugins().GetHeadPosition(); p;)
      if (pluginhost::CPluginTable* entry = Manager().Plugins().GetNext(p); entry->GetClsidString() == clsid)
        if (pluginui::CPluginFrame* frame = windows->FrameOf(*entry); frame && frame->isVisible()) return frame;
    return nullptr;
  }

  /// Opens `clsid` from its menu item and waits for its window.
  pluginui::CPluginFrame* Open(const std::string& clsid) {
    if (!Choose(clsid)) return nullptr;
    pluginui::CPluginFrame* frame = nullptr;
    return QTest::qWaitFor([&] { return (frame = ShownWindow(clsid)) != nullptr; }, 10000) ? frame : nullptr;
  }

  bool Playing() { return (Song().TransportBits() & song::kPlaying) != 0; }

  registry::testing::TestHome home;
  sys::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Folder()};
  sys::test::ScopedEnv temp{"TMPDIR", home.Folder()};
  sys::test::ScopedEnv capture{"ZOLM_OFFLINE_WAVE", home.PathOf("played.wav")};
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService useBoxes{boxes};
  test::ProgramRun install{home.Folder()};
  bool installed = false;
  bool started = false;
  std::unique_ptr<QtAppShell> shell;
  std::unique_ptr<CVelmoApp> velmo;
};

class PluginJourney : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (MissingPiece().empty()) s_program = new Program;
  }
  static void TearDownTestSuite() {
    delete s_program;
    s_program = nullptr;
  }
  void SetUp() override {
    if (const std::string missing = MissingPiece(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(s_program->installed) << "the modules were not registered";
    ASSERT_TRUE(s_program->started) << "the program did not start";
  }
  Program& P() { return *s_program; }

  /// Opens the melody song (with the arranger's empty tracks or without) through File Open;
  /// false when it did not become the current song.
  bool OpenMelodySong(bool arrangerTracks = true) {
    // A file of its own each time: a file that is open already only comes to the front.
    static int openings = 0;
    const std::string name = "melody" + std::to_string(++openings) + ".mid";
    return OpenSongFile(WriteMelodySong(P().home.PathOf(name), arrangerTracks));
  }

  /// File > Open with `path` chosen; false when it did not become the current song.
  bool OpenSongFile(const std::string& path) {
    testing::ChosenSong dialogs(path);
    ScopedSongFileDialogs use(dialogs);
    const song::CVelmoDoc* before = P().velmo->CurrentDocument();
    return P().Frame().Commands().Dispatch(kFileOpenCommand) && P().velmo->CurrentDocument() != before;
  }

  /// Opens the melody song and the arranger on it and creates its accompaniment as the user
  /// does (Create once it is enabled); the arranger's window, or null after a failed check.
  pluginui::CPluginFrame* ArrangeMelodySong() {
    if (!OpenMelodySong()) {
      ADD_FAILURE() << "the melody song did not open";
      return nullptr;
    }
    pluginui::CPluginFrame* panel = P().Open(kArranger);
    auto* create = panel ? panel->findChild<QAbstractButton*>(kCreateButton) : nullptr;
    auto* remove = panel ? panel->findChild<QAbstractButton*>(kDeleteButton) : nullptr;
    if (!create || !remove) {
      ADD_FAILURE() << "no arranger window with Create and Delete";
      return nullptr;
    }
    if (!QTest::qWaitFor([create] { return create->isEnabled(); }, 10000)) {
      ADD_FAILURE() << "Create stays greyed: " << create->toolTip().toStdString();
      return nullptr;
    }
    QTest::mouseClick(create, Qt::LeftButton);
    if (!QTest::qWaitFor([remove] { return remove->isEnabled(); }, 20000)) {
      ADD_FAILURE() << "nothing was arranged";
      return nullptr;
    }
    return panel;
  }

  /// Space in the sequencer frame, made active as the user clicks it, starts the song; true
  /// when it plays.
  bool PressSpaceToPlay() {
    P().Frame().activateWindow();
    if (!QTest::qWaitForWindowActive(&P().Frame())) return false;
    QTest::keyClick(&P().Frame(), Qt::Key_Space);
    return QTest::qWaitFor([this] { return P().Playing(); }, 10000);
  }

  static Program* s_program;
};

Program* PluginJourney::s_program = nullptr;

TEST_F(PluginJourney, EveryPluginWindowOpensFromItsMenu) {
  struct Case {
    const char* name;
    const char* clsid;
    const char* menu;  ///< the title of the menu holding the item (null: the plug-in's own pop-up)
  };
  // The tool plug-ins have their own items and unload as their windows close; the mixer and
  // the instruments' host stay loaded, as they play the song.
  const Case cases[] = {
      {"mixer", kMixer, "Audio Mixer"},  {"soft-synth host", kSoftSynthHost, nullptr},
      {"arranger", kArranger, "&Plug-in"}, {"lyrics", kLyrics, "&Plug-in"},
      {"lesson", kLesson, "&Plug-in"},     {"chord forms", kChordForms, "&Plug-in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pluginhost::CPluginTable* registered = P().Registered(c.clsid);
    ASSERT_NE(registered, nullptr) << "not registered";
    QAction* item = P().OpenItem(c.clsid);
    ASSERT_NE(item, nullptr) << "no menu item";
    auto* menu = qobject_cast<QMenu*>(item->parent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), c.menu ? QString(c.menu) : QString::fromStdString(registered->Info().displayName));
    if (c.clsid == std::string(kMixer)) {
      emit menu->aboutToShow();
      EXPECT_TRUE(item->isChecked()) << "the song's mixer is checked";
    }
    pluginui::CPluginFrame* window = P().Open(c.clsid);
    ASSERT_NE(window, nullptr) << "no window";
    EXPECT_EQ(window->windowTitle().toStdString(), registered->Info().displayName);
    EXPECT_GT(window->width(), 50);
    EXPECT_GT(window->height(), 50);
    window->close();
  }
  EXPECT_TRUE(P().boxes.Shown().empty()) << P().boxes.Shown().front().text;
}

TEST_F(PluginJourney, AToolPluginOpensAgainAfterItsWindowClosed) {
  // Closing a tool plug-in's window unloads it; its item, chosen at once, loads it anew (the
  // arranger allows one instance, so the closed window's must be gone already).
  for (const char* clsid : {kArranger, kLyrics, kLesson, kChordForms}) {
    SCOPED_TRACE(P().Registered(clsid)->Info().displayName);
    for (int opening = 1; opening <= 3; ++opening) {
      SCOPED_TRACE(opening);
      pluginui::CPluginFrame* window = P().Open(clsid);
      ASSERT_NE(window, nullptr) << "no window";
      window->close();
    }
  }
  EXPECT_TRUE(P().boxes.Shown().empty()) << P().boxes.Shown().front().text;
}

TEST_F(PluginJourney, APluginThatCannotOpenIsNamedInAMessage) {
  const std::string failing = pluginhosttest::ClsidText(pluginhosttest::kClsidFailingPlugin);
  const pluginhost::CPluginTable* registered = P().Registered(failing);
  ASSERT_NE(registered, nullptr);
  const std::size_t before = P().boxes.Shown().size();
  ASSERT_TRUE(P().Choose(failing));
  const std::vector<sys::MessageBoxRequest> shown = P().boxes.Shown();
  ASSERT_EQ(shown.size(), before + 1);
  EXPECT_EQ(shown.back().text, "Failed to Open " + registered->Info().displayName);
  EXPECT_EQ(P().ShownWindow(failing), nullptr);
}

TEST_F(PluginJourney, TheArrangerSaysWhyCreateIsGreyedThenArrangesASongLaidOutForIt) {
  // The song of the start has no named track to take the melody from.
  pluginui::CPluginFrame* empty = P().Open(kArranger);
  ASSERT_NE(empty, nullptr);
  auto* greyed = empty->findChild<QAbstractButton*>(kCreateButton);
  ASSERT_NE(greyed, nullptr);
  EXPECT_FALSE(greyed->isEnabled());
  EXPECT_FALSE(greyed->toolTip().isEmpty()) << "the tip says what the song lacks";
  const QString lackTip = greyed->toolTip();
  // One arranger serves the user at a time: its window closes before the next song's opens.
  empty->close();

  pluginui::CPluginFrame* panel = ArrangeMelodySong();
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->findChild<QAbstractButton*>(kCreateButton)->toolTip(), lackTip);
  panel->close();
}

TEST_F(PluginJourney, TheArrangedSongPlaysToItsEnd) {
  pluginui::CPluginFrame* panel = ArrangeMelodySong();
  ASSERT_NE(panel, nullptr);
  // The arranged song is the eight measures of the melody at 180 and the style's ending after
  // them: the ending's style marker makes the end of the arrangement the song's end.
  song::CVelmoDoc& arranged = P().Song();
  const std::int32_t melodyEnd = arranged.MeasureToTick({kMeasures + 1, 1, 0});
  const std::int32_t end = arranged.GetSongEndTick();
  EXPECT_GT(end, melodyEnd) << "no ending after the melody";
  EXPECT_EQ(arranged.MeasureToTick({arranged.TickToMeasure(end).measure, 1, 0}), end)
      << "the arrangement ends on a bar line";
  // A song stops by itself at the first beat three measures after its end.
  const std::int32_t autoStop = arranged.MeasureToTick({arranged.TickToMeasure(end).measure + 3, 1, 0});
  // Playback that runs past the rendered audio stops the song, as it must. With the default two
  // buffers the renderer leads the device by one render step (under 0.4 s): on a loaded two-core
  // machine running the sanitizer build the renderer's thread is sometimes not scheduled for that
  // long. The most buffers the audio setup offers give it seconds of lead, so that the song plays
  // through what a slow machine can keep up with.
  song::AudioBufferSettings buffering = arranged.Player().audioBuffering;
  buffering.bufferCount = kMostAudioBuffers;
  ASSERT_TRUE(arranged.SetAudioBufferSettings(buffering));
  ASSERT_TRUE(PressSpaceToPlay());
  // The stop at the end goes back to the start: the furthest place played is what counts.
  std::int32_t furthest = 0;
  EXPECT_TRUE(QTest::qWaitFor([&] {
    furthest = std::max(furthest, arranged.GetPlayPosition());
    return !P().Playing();
  }, 60000)) << "the song did not stop at its end";
  EXPECT_GE(furthest, end) << "it stopped early";
  EXPECT_LT(furthest, arranged.MeasureToTick({arranged.TickToMeasure(autoStop).measure + 1, 1, 0}))
      << "it played on past the measure of its stop";
  panel->close();
}

/// The picture of `window`'s content.
QImage Picture(QWidget& window) { return window.grab().toImage(); }

// (On the song with the arranger's empty tracks the window shows "No Lyrics Data to display.":
// without a lyric cue the lyrics are read from the last track on channel 1 only, there an
// empty one.)
TEST_F(PluginJourney, TheLyricsWindowFollowsTheSongsLyricEvents) {
  // The melody's track, on channel 1, holds a lyric syllable on every beat; the song has no
  // tracks after the parts, so that the melody's is the last on its channel.
  ASSERT_TRUE(OpenMelodySong(false));
  pluginui::CPluginFrame* window = P().Open(kLyrics);
  ASSERT_NE(window, nullptr);
  QTest::qWait(500);
  const QImage still = Picture(*window);
  ASSERT_TRUE(PressSpaceToPlay());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Picture(*window) != still; }, 8000)) << "the lyrics did not move";
  QTest::keyClick(&P().Frame(), Qt::Key_Space);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !P().Playing(); }, 10000));
  window->close();
}

TEST_F(PluginJourney, TheMixerAndTheInstrumentHostFollowTheSongAsItPlays) {
  ASSERT_TRUE(OpenMelodySong(false));
  // The instruments' host lists the instrument that plays the song.
  pluginui::CPluginFrame* host = P().Open(kSoftSynthHost);
  ASSERT_NE(host, nullptr);
  auto* instruments = host->findChild<QListWidget*>("5001");
  ASSERT_NE(instruments, nullptr);
  EXPECT_GT(instruments->count(), 0) << "no instrument listed";
  host->close();
  // The mixer's meters move with the song.
  pluginui::CPluginFrame* mixer = P().Open(kMixer);
  ASSERT_NE(mixer, nullptr);
  QTest::qWait(500);
  const QImage still = Picture(*mixer);
  ASSERT_TRUE(PressSpaceToPlay());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Picture(*mixer) != still; }, 8000)) << "the mixer did not move";
  QTest::keyClick(&P().Frame(), Qt::Key_Space);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !P().Playing(); }, 10000));
  mixer->close();
}

/// A song of `parts` named tracks "Part 1", ... on channels 1, 2, ..., each with one note, as
/// a format 1 file with a conductor track.
std::string WritePartSong(const std::string& path, int parts) {
  std::string tracks = Chunk("MTrk", Vlq(0) + Meta(0x58, std::string("\x04\x02\x18\x08", 4)) + Vlq(0) + Meta(0x2F, ""));
  for (int part = 0; part < parts; ++part) {
    const char status = static_cast<char>(part);
    tracks += Chunk("MTrk", Vlq(0) + Meta(0x03, "Part " + std::to_string(part + 1)) + Vlq(0) +
                                static_cast<char>('\x90' | status) + '\x3C' + '\x40' + Vlq(kTicksPerQuarter) +
                                static_cast<char>('\x80' | status) + '\x3C' + '\x40' + Vlq(0) + Meta(0x2F, ""));
  }
  const std::string header = std::string("\x00\x01\x00", 3) + static_cast<char>(parts + 1) +
                             static_cast<char>(kTicksPerQuarter >> 8) + static_cast<char>(kTicksPerQuarter & 0xFF);
  std::ofstream(path, std::ios::binary) << Chunk("MThd", header) << tracks;
  return path;
}

/// The mixer window's unit strips (the master's and one per part shown).
std::vector<QWidget*> MixerStrips(QWidget& mixer) {
  std::vector<QWidget*> strips;
  for (QWidget* child : mixer.findChildren<QWidget*>())
    if (child->windowTitle() == "CUnitWnd" && child->isVisible()) strips.push_back(child);
  return strips;
}

TEST_F(PluginJourney, TheMixerShowsAStripForEveryPartOfTheSong) {
  for (const int parts : {5, 16}) {
    SCOPED_TRACE(parts);
    ASSERT_TRUE(OpenSongFile(WritePartSong(P().home.PathOf("parts" + std::to_string(parts) + ".mid"), parts)));
    pluginui::CPluginFrame* mixer = P().Open(kMixer);
    ASSERT_NE(mixer, nullptr);
    // The master strip on top, one per part, then the accompaniment's (empty here).
    EXPECT_TRUE(QTest::qWaitFor([&] { return MixerStrips(*mixer).size() == static_cast<std::size_t>(parts) + 2; }, 10000))
        << MixerStrips(*mixer).size() << " strips";
    EXPECT_FALSE(P().Song().IsModified()) << "showing the parts changed the song";
    mixer->close();
  }
}

/// The mixer window's shown strips from the top down: the master's first.
std::vector<QWidget*> StripsTopDown(QWidget& mixer) {
  std::vector<QWidget*> strips = MixerStrips(mixer);
  std::sort(strips.begin(), strips.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  return strips;
}

/// The strip at the top of the mixer window: the master's; null while there is none.
QWidget* MasterStrip(QWidget& mixer) {
  const std::vector<QWidget*> strips = StripsTopDown(mixer);
  return strips.empty() ? nullptr : strips.front();
}

/// The mixer's Setup button, at the top of the full view beside My Recording; null while
/// there is none.
QWidget* SetupButton(QWidget& mixer) {
  for (QWidget* child : mixer.findChildren<QWidget*>())
    if (child->windowTitle() == "Knobby" && child->pos() == QPoint(190, 5) && child->isVisible()) return child;
  return nullptr;
}

/// Runs the master strip's "Remote Control Assignments..." with `use` working the dialog,
/// which is then confirmed; false when the menu or the dialog did not come.
bool AssignInRemoteDialog(QWidget& mixer, const std::function<void(QWidget&)>& use) {
  QWidget* master = MasterStrip(mixer);
  if (!master) return false;
  bool chosen = false, confirmed = false;
  QTimer dialogUser;
  QObject::connect(&dialogUser, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog->windowTitle() != "Remote Control Assignments" || confirmed) return;
    confirmed = true;
    use(*dialog);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  dialogUser.start(50);
  // The item is clicked in the master strip's context menu.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions())
      if (action->text() == "Remote &Control Assignments...") {
        chosen = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
      }
    menu->close();
  });
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), master->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(master, &click);
  return chosen && QTest::qWaitFor([&] { return confirmed; }, 10000);
}

TEST_F(PluginJourney, TheMixersSetupButtonIsGreyedWhileTheSongPlays) {
  ASSERT_TRUE(OpenMelodySong(false));
  pluginui::CPluginFrame* mixer = P().Open(kMixer);
  ASSERT_NE(mixer, nullptr);
  // The view may build its controls again as the song's state changes, so the button is
  // looked up at every look (a null picture while there is none).
  const auto setupPicture = [&] {
    QWidget* setup = SetupButton(*mixer);
    return setup ? Picture(*setup) : QImage();
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return !setupPicture().isNull(); }, 10000));
  QTest::qWait(300);
  const QImage stopped = setupPicture();
  ASSERT_FALSE(stopped.isNull());
  ASSERT_TRUE(PressSpaceToPlay());
  EXPECT_TRUE(QTest::qWaitFor([&] {
    const QImage now = setupPicture();
    return !now.isNull() && now != stopped;
  }, 8000)) << "Setup stays as when stopped";
  QTest::keyClick(&P().Frame(), Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !P().Playing(); }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return setupPicture() == stopped; }, 8000)) << "Setup stays greyed after the stop";
  mixer->close();
}

TEST_F(PluginJourney, TheMixersMasterStripOpensTheRemoteAssignmentsWhichOkWrites) {
  ASSERT_TRUE(OpenMelodySong(false));
  pluginui::CPluginFrame* mixer = P().Open(kMixer);
  ASSERT_NE(mixer, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return MasterStrip(*mixer) != nullptr; }, 10000));
  const std::string file = registry::ZolmHome() + "/amixrc.stg";
  std::filesystem::remove(file);
  bool listed = false;
  ASSERT_TRUE(AssignInRemoteDialog(*mixer, [&](QWidget& dialog) {
    listed = dialog.findChild<QListWidget*>("assignments") && dialog.findChild<QPushButton*>("add");
  })) << "the master strip's menu opens no remote assignments";
  EXPECT_TRUE(listed) << "no dialog with its list";
  EXPECT_TRUE(std::filesystem::exists(file)) << "OK wrote no amixrc.stg";
  mixer->close();
}

/// A keyboard played into the program: messages sent on the loopback's output, which the
/// program's keyboard input receives.
class LoopbackController {
 public:
  explicit LoopbackController(ICoreMain& core) : m_core(core) {
    LONG count = 0;
    m_core.GetMidiOutCount(&count);
    for (LONG i = 0; i < count && m_port < 0; ++i) {
      LPOLESTR name = nullptr;
      if (SUCCEEDED(m_core.GetMidiOutName(i, &name)) && name && com::ToUtf8(name) == kLoopbackOut) m_port = i;
      CoTaskMemFree(name);
    }
    m_opened = m_port >= 0 && SUCCEEDED(m_core.OpenMidiOut(m_port));
  }
  ~LoopbackController() {
    if (m_opened) m_core.CloseMidiOut(m_port);
  }
  bool Ready() const { return m_opened; }
  void Send(BYTE controller, BYTE value) { SendShort(0xB0u | DWORD{controller} << 8 | DWORD{value} << 16); }
  /// A short message: status in bits 0-7, the data bytes above.
  void SendShort(DWORD message) {
    core::CoreMidiEvent event;
    event.port = m_port;
    event.message = message;
    m_core.SendImmediate(&event);
  }

 private:
  ICoreMain& m_core;
  LONG m_port = -1;
  bool m_opened = false;
};

TEST_F(PluginJourney, ARemoteAssignmentMadeInTheDialogMovesTheMasterFaderFromAControllerPlayedIn) {
  ASSERT_TRUE(OpenMelodySong(false));
  pluginui::CPluginFrame* mixer = P().Open(kMixer);
  ASSERT_NE(mixer, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return MasterStrip(*mixer) != nullptr; }, 10000));
  LoopbackController keyboard(*P().velmo->Core());
  ASSERT_TRUE(keyboard.Ready()) << "no " << kLoopbackOut << " to play controllers on";

  // The master's fader on controller 20 of channel 1 of the input port the keyboard plays into.
  bool assigned = false;
  ASSERT_TRUE(AssignInRemoteDialog(*mixer, [&](QWidget& dialog) {
    auto* port = dialog.findChild<QComboBox*>("port");
    const int loopback = port ? port->findText(kLoopbackIn) : -1;
    if (loopback < 0) return;
    port->setCurrentIndex(loopback);
    dialog.findChild<QComboBox*>("kind")->setCurrentText("MASTER");
    dialog.findChild<QSpinBox*>("unit")->setValue(0);
    dialog.findChild<QComboBox*>("parameter")->setCurrentText("fader");
    dialog.findChild<QSpinBox*>("channel")->setValue(1);
    dialog.findChild<QSpinBox*>("controller")->setValue(20);
    dialog.findChild<QPushButton*>("add")->click();
    assigned = dialog.findChild<QListWidget*>("assignments")->count() == 1;
  })) << "no remote assignments dialog from the master strip";
  ASSERT_TRUE(assigned) << "the dialog lists no " << kLoopbackIn;

  QTest::qWait(300);
  const QImage before = Picture(*MasterStrip(*mixer));
  // A controller nobody assigned moves nothing.
  keyboard.Send(21, 20);
  QTest::qWait(300);
  EXPECT_EQ(Picture(*MasterStrip(*mixer)), before) << "an unassigned controller moved the master strip";
  keyboard.Send(20, 20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Picture(*MasterStrip(*mixer)) != before; }, 5000))
      << "the master fader stays where it was";
  std::filesystem::remove(registry::ZolmHome() + "/amixrc.stg");
  mixer->close();
}

/// A song for the mixer's recording, as a format 1 file: track 1 named "Piano" on channel 1
/// with its voice (bank 8/1, program 24) and a note in its first measure, and the empty
/// tracks 2 to 32.
std::string WriteTakeSong(const std::string& path) {
  std::string tracks = Chunk("MTrk", Vlq(0) + Meta(0x58, std::string("\x04\x02\x18\x08", 4)) + Vlq(0) + Meta(0x2F, ""));
  tracks += Chunk("MTrk", Vlq(0) + Meta(0x03, "Piano") + Vlq(0) + std::string("\xB0\x00\x08", 3) + Vlq(0) +
                              std::string("\xB0\x20\x01", 3) + Vlq(0) + std::string("\xC0\x18", 2) + Vlq(0) +
                              "\x90\x3C\x40" + Vlq(kTicksPerQuarter) + "\x80\x3C\x40" + Vlq(0) + Meta(0x2F, ""));
  for (int track = 2; track <= 32; ++track) tracks += Chunk("MTrk", Vlq(0) + Meta(0x2F, ""));
  const std::string header = std::string("\x00\x01\x00\x21", 4) + static_cast<char>(kTicksPerQuarter >> 8) +
                             static_cast<char>(kTicksPerQuarter & 0xFF);
  std::ofstream(path, std::ios::binary) << Chunk("MThd", header) << tracks;
  return path;
}

constexpr std::int32_t kRecordingTrack = 49;

/// Inserts, in one step as the track list's Insert Track does, the tracks the mixer's layout
/// has after a MIDI file's 32: the audio tracks 33 to 48 and track 49, channel 1's recording
/// track.
bool AddRecordingTracks(song::CVelmoDoc& doc) {
  if (!doc.BeginUndo("Insert Track")) return false;
  bool inserted = true;
  for (std::int32_t number = 33; number <= kRecordingTrack && inserted; ++number) {
    song::SongTrackInfo info;
    info.kind = number < kRecordingTrack ? song::kTrackKindAudio : song::kTrackKindMidi;
    info.index = number;
    inserted = doc.InsertTrack(info, false, 0) != nullptr;
  }
  doc.EndUndo(inserted);
  return inserted;
}

/// What a track holds: its name, its voice (bank MSB, LSB, program; -1 where none) and its
/// notes' keys.
struct TrackContent {
  std::string name;
  int msb = -1, lsb = -1, program = -1;
  std::vector<int> notes;
};

TrackContent ContentOf(song::CVelmoDoc& doc, std::int32_t index) {
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  TrackContent content;
  const song::Position position = doc.FindTrackPosition(index);
  song::SongTrackInfo info;
  if (!position || !doc.GetTrackInfo(position, info)) return content;
  content.name = info.name;
  const song::CTrack* track = doc.GetTrack(position);
  for (song::Position b = track->Blocks().GetHeadPosition(); b;) {
    const song::CBlock* block = track->Blocks().GetNext(b);
    for (song::Position e = block->Events().GetHeadPosition(); e;) {
      const song::SongEventData& event = block->Events().GetNext(e)->Data();
      if (event.type == MPCNTRL_CHNG && event.data[0] == 0) content.msb = event.data[1];
      if (event.type == MPCNTRL_CHNG && event.data[0] == 32) content.lsb = event.data[1];
      if (event.type == MPPROG_CHNG) content.program = event.data[0];
      if (event.type == MPNOTE_ON) content.notes.push_back(event.data[0]);
    }
  }
  return content;
}

/// Clicks the mixer's Setup button and, in the settings it opens, allows MIDI recording for
/// the song and confirms; false when the button or the dialog did not come.
bool AllowMidiRecording(QWidget& mixer) {
  QWidget* setup = SetupButton(mixer);
  if (!setup) return false;
  bool confirmed = false;
  QTimer dialogUser;
  QObject::connect(&dialogUser, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || confirmed) return;
    for (auto* allow : dialog->findChildren<QCheckBox*>("1000"))
      if (allow->isVisible()) {
        allow->setChecked(true);
        confirmed = true;
      }
    if (confirmed) dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  dialogUser.start(50);
  QTest::mouseClick(setup, Qt::LeftButton, {}, setup->rect().center());
  return QTest::qWaitFor([&] { return confirmed; }, 10000);
}

TEST_F(PluginJourney, AMidiTakeOnTheArmedGuidePartGetsThePartsVoiceAndName) {
  ASSERT_TRUE(OpenSongFile(WriteTakeSong(P().home.PathOf("take.mid"))));
  ASSERT_TRUE(AddRecordingTracks(P().Song()));
  pluginui::CPluginFrame* mixer = P().Open(kMixer);
  ASSERT_NE(mixer, nullptr);
  LoopbackController keyboard(*P().velmo->Core());
  ASSERT_TRUE(keyboard.Ready()) << "no " << kLoopbackOut << " to play on";
  ASSERT_TRUE(QTest::qWaitFor([&] { return MixerStrips(*mixer).size() >= 2; }, 10000));
  ASSERT_TRUE(AllowMidiRecording(*mixer)) << "no mixer settings from the Setup button";
  // The guide part's strip stands under the master's; its record switch arms the part.
  const auto recordSwitch = [&]() -> QWidget* {
    const std::vector<QWidget*> strips = StripsTopDown(*mixer);
    if (strips.size() < 2) return nullptr;
    for (QWidget* child : strips[1]->findChildren<QWidget*>())
      if (child->windowTitle() == "R" && child->isVisible()) return child;
    return nullptr;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return recordSwitch() != nullptr; }, 10000)) << "the guide strip has no record switch";
  QWidget* arm = recordSwitch();
  QTest::mouseClick(arm, Qt::LeftButton, {}, arm->rect().center());
  // The armed part's recording track becomes the current one, which the take goes to.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    song::SongTrackInfo current;
    return P().Song().GetTrackInfo(P().Song().CurrentTrack(), current) && current.index == kRecordingTrack;
  }, 5000)) << "arming the part did not make its recording track current";

  // From measure 2 (the first measure holds the set-up events, never a take): Record, then
  // Play, as on the transport bar; a note played on the keyboard; then Stop.
  ASSERT_NE(P().Song().Locate(P().Song().MeasureToTick({2, 1, 0})), 0);
  const auto button = [this](const char* name) -> QToolButton* {
    for (auto* shown : P().Frame().findChildren<QToolButton*>(name))
      if (shown->isVisible()) return shown;
    return nullptr;
  };
  for (const char* name : {"Record", "Play", "Stop"}) ASSERT_NE(button(name), nullptr) << "the transport bar's " << name;
  QTest::mouseClick(button("Record"), Qt::LeftButton);
  QTest::mouseClick(button("Play"), Qt::LeftButton);
  constexpr std::uint32_t kTaking = song::kRecording | song::kPlaying;
  ASSERT_TRUE(QTest::qWaitFor([this] { return (P().Song().TransportBits() & kTaking) == kTaking; }, 10000))
      << "the song does not record";
  QTest::qWait(300);
  keyboard.SendShort(0x404890);  // C5 played
  QTest::qWait(300);
  keyboard.SendShort(0x404880);
  QTest::qWait(300);
  QTest::mouseClick(button("Stop"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return (P().Song().TransportBits() & kTaking) == 0; }, 10000))
      << "the recording does not end";

  TrackContent take;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (take = ContentOf(P().Song(), kRecordingTrack)).name == "Piano"; }, 10000))
      << "the take is named \"" << take.name << "\"";
  EXPECT_EQ(take.notes, std::vector<int>{0x48}) << "the played note";
  EXPECT_EQ(std::make_tuple(take.msb, take.lsb, take.program), std::make_tuple(8, 1, 24)) << "the part's voice";
  mixer->close();
}

/// The song file dialogs of a File > Save As... answered with a project file at `path`.
class SavedAsProject final : public SongFileDialogs {
 public:
  explicit SavedAsProject(std::string path) : m_path(std::move(path)) {}
  std::string ChooseSongToOpen(QWidget*) override { return {}; }
  bool ChooseSaveFile(QWidget*, std::string& path, std::int32_t& type) override {
    path = m_path;
    type = 7;  // a project
    return true;
  }
  std::string ChooseDefaultFile(QWidget*, const std::string&) override { return {}; }

 private:
  std::string m_path;
};

/// The names the instrument host's window lists, in order.
std::vector<std::string> ListedInstruments(pluginui::CPluginFrame& host) {
  std::vector<std::string> names;
  if (auto* list = host.findChild<QListWidget*>("5001"))
    for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
  return names;
}

/// Clicks the host window's Edit button and, in the menu it opens, the item `path` leads to
/// (a submenu's title, then its item), as the user does with the keys.
void ChooseFromEditMenu(pluginui::CPluginFrame& host, const std::vector<QString>& path) {
  using namespace testing;
  std::vector<ScriptedUser::Step> steps;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const QString item = path[i];
    const bool last = i + 1 == path.size();
    const QString title = i == 0 ? QString() : path[i - 1];
    steps.push_back({[title] { return OpenMenu() && (title.isEmpty() || MenuOpen(title)); },
                     [item, last] {
                       if (DownTo(item)) PressKey(last ? Qt::Key_Return : Qt::Key_Right);
                     }});
  }
  ScriptedUser user(std::move(steps));
  auto* edit = host.findChild<QPushButton*>("5007");
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_TRUE(user.Done());
}

/// The loaded instruments of the song's host, reached as the host's own page reaches them.
synthhost::CSynthList* HostedInstruments(pluginhost::CPluginManager& manager) {
  const pluginhost::CPluginTable* entry = manager.Plugins().FindByClsid(kSoftSynthHost);
  com::ComPtr<ISynthDocAccess> access;
  synthhost::CMyDoc* doc = nullptr;
  if (!entry || !entry->Plugin() ||
      FAILED(entry->Plugin()->QueryInterface(ISynthDocAccess::kIid, access.PutVoid())) || !access ||
      FAILED(access->GetDocument(&doc)) || !doc)
    return nullptr;
  return doc->List();
}

/// The steady level the program plays: the mono mix of the last fifth of a second the offline
/// device wrote, when it holds one value there (the test instrument plays a constant); NaN
/// while it wrote nothing or the level still changes.
double PlayedLevel(const std::string& wave) {
  const std::string partial = test::PartialWave(wave);
  int channels = 0, rate = 0;
  const std::vector<std::int16_t> samples =
      partial.empty() ? std::vector<std::int16_t>{}
                      : test::ReadWave(partial, channels, rate, std::max(0.0, test::WrittenSeconds(wave) - 0.2));
  const std::vector<double> mono = test::MonoMix(samples, channels);
  if (mono.empty()) return std::nan("");
  const auto [low, high] = std::ranges::minmax(mono);
  return high - low < 0.001 ? (low + high) / 2 : std::nan("");
}

TEST_F(PluginJourney, ASongOnAVstInstrumentOpensAgainWithThatInstrumentAndItsSound) {
  const std::size_t boxes = P().boxes.Shown().size();
  ASSERT_TRUE(OpenMelodySong(false));
  pluginui::CPluginFrame* host = P().Open(kSoftSynthHost);
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(ListedInstruments(*host), std::vector<std::string>{"Sonarch"}) << "the home's default instrument";

  // The user deletes the tone generator and takes the test instrument from the VSTi menu.
  host->findChild<QListWidget*>("5001")->setCurrentRow(0);
  ChooseFromEditMenu(*host, {"Delete"});
  ASSERT_TRUE(ListedInstruments(*host).empty());
  ChooseFromEditMenu(*host, {"VSTi", "synthstate"});
  ASSERT_EQ(ListedInstruments(*host), std::vector<std::string>{"synthstate"});
  host->close();

  // The instrument's one parameter is its level, which it keeps as its state.
  synthhost::CSynthList* instruments = HostedInstruments(P().Manager());
  ASSERT_TRUE(instruments && instruments->GetCount() == 1);
  vst2::AEffect* effect = instruments->At(0)->Vst().effect;
  ASSERT_NE(effect, nullptr);
  const std::string wave = P().home.PathOf("played.wav");
  ASSERT_TRUE(PressSpaceToPlay());
  double initial = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(initial = PlayedLevel(wave)) > 0.01; }, 10000))
      << "no steady sound: " << initial;
  effect->setParameter(effect, 0, 0.75f);
  double changed = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs((changed = PlayedLevel(wave)) - 3 * initial) < 0.01; }, 10000))
      << "the level " << changed << " after " << initial;
  QTest::keyClick(&P().Frame(), Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !P().Playing(); }, 10000));

  const std::string project = P().home.PathOf("on-an-instrument.cws");
  {
    SavedAsProject dialogs(project);
    ScopedSongFileDialogs use(dialogs);
    ASSERT_TRUE(P().Frame().Commands().Dispatch(kFileSaveAsCommand));
  }
  ASSERT_TRUE(std::filesystem::exists(project));

  // Opened again in this home, whose default instrument is the tone generator, and with the
  // song's own instrument as the default (a copy of the project: an open file only comes to
  // the front).
  for (const std::string defaultInstrument : {"Sonarch", "synthstate"}) {
    SCOPED_TRACE("the default instrument " + defaultInstrument);
    const std::wstring name(defaultInstrument.begin(), defaultInstrument.end());
    settings::WriteSetting(L"FileLocations", L"defaultvstplugin", name.c_str());
    const std::string copy = P().home.PathOf("with-" + defaultInstrument + ".cws");
    std::filesystem::copy_file(project, copy);
    ASSERT_TRUE(OpenSongFile(copy));
    host = P().Open(kSoftSynthHost);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(ListedInstruments(*host), std::vector<std::string>{"synthstate"}) << "the song's own instrument";
    host->close();
    ASSERT_TRUE(PressSpaceToPlay());
    double reopened = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs((reopened = PlayedLevel(wave)) - changed) < 0.01; }, 10000))
        << "the level " << reopened << ", saved at " << changed;
    QTest::keyClick(&P().Frame(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !P().Playing(); }, 10000));
  }
  settings::WriteSetting(L"FileLocations", L"defaultvstplugin", L"Sonarch");
  EXPECT_EQ(P().boxes.Shown().size(), boxes) << P().boxes.Shown().back().text;
}

TEST_F(PluginJourney, TheLessonKeyboardLightsTheChosenPartsKeysAsTheSongPlays) {
  ASSERT_TRUE(OpenMelodySong());
  pluginui::CPluginFrame* window = P().Open(kLesson);
  ASSERT_NE(window, nullptr);
  // The right hand: the part on the lowest channel of the sixteen part tracks, the melody.
  auto* rightHand = window->findChild<QWidget*>("BtnRHand");
  ASSERT_NE(rightHand, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([rightHand] { return rightHand->isEnabled(); }, 5000)) << rightHand->toolTip().toStdString();
  QTest::mouseClick(rightHand, Qt::LeftButton, {}, rightHand->rect().center());
  QTest::qWait(500);
  const QImage still = Picture(*window);
  ASSERT_TRUE(PressSpaceToPlay());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Picture(*window) != still; }, 8000)) << "no key lit";
  QTest::keyClick(&P().Frame(), Qt::Key_Space);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !P().Playing(); }, 10000));
  window->close();
}

/// The middle of the first block of `track` in the song window's pane, scrolled into view as a
/// user scrolls to it; none when the track has no block or the pane cannot show it.
std::optional<QPoint> FirstBlockOf(CMainFrame& frame, song::CVelmoDoc& doc, song::Position track) {
  if (!frame.SongWindow()) return std::nullopt;
  views::CTrkBlkView& view = frame.SongWindow()->View();
  views::CTrkBlkPane& pane = *view.Pane();
  std::int32_t start = 0, end = 0;
  {
    const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
    const song::CTrack* content = doc.GetTrack(track);
    if (!content || content->Blocks().IsEmpty()) return std::nullopt;
    song::Position first = content->Blocks().GetHeadPosition();
    const song::CBlock* block = content->Blocks().GetNext(first);
    start = block->Info().start;
    end = block->Info().end;
  }
  const views::RowSpan row = view.Rows().TrackRowRect(track);
  if (row.bottom <= row.top) return std::nullopt;
  // The vertical bar's thumb dragged to the track's row.
  constexpr int kThumbTrack = 5;
  view.ScrollVertical(kThumbTrack, std::min(row.top / views::kScrollUnit, view.VerticalBar()->maximum()));
  QCoreApplication::processEvents();
  const int x = pane.TickToX((start + end) / 2) - pane.GetScrollOrigin().x();
  const int y = (row.top + row.bottom) / 2 - pane.GetScrollOrigin().y();
  if (x <= 0 || x >= pane.width() || y <= 0 || y >= pane.height()) return std::nullopt;
  return QPoint(x, y);
}

/// The song's first audio track that holds a block; null when there is none.
song::Position AudioTrackOf(song::CVelmoDoc& doc) {
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  for (song::Position t = doc.GetFirstTrackPosition(); t; t = t->next) {
    song::SongTrackInfo info;
    if (doc.GetTrackInfo(t, info) && info.kind == song::kTrackKindAudio && doc.GetTrackBlockCount(t) > 0) return t;
  }
  return nullptr;
}

TEST_F(PluginJourney, ADoubleClickOnAnAudioBlockStartsTheChosenWaveEditorOnItsFile) {
  ASSERT_TRUE(OpenMelodySong());
  song::CVelmoDoc& doc = P().Song();
  CMainFrame& frame = P().Frame();
  ASSERT_NE(frame.SongWindow(), nullptr);
  views::CTrkBlkPane& pane = *frame.SongWindow()->View().Pane();

  // A wave imported through File > Import Audio (every track of the song holds a block: it goes
  // on a new audio track), then double-clicked: the chosen wave editor starts on its file.
  const std::string marker = P().home.PathOf("editor-arguments.txt");
  const std::string editor = P().home.PathOf("editor.sh");
  std::ofstream(editor) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << marker << "'\n";
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  P().velmo->Settings().waveEditors = {editor};
  P().velmo->Settings().selectedWaveEditor = 0;
  const std::filesystem::path wave = P().home.PathOf("take.wav");
  audiofiles::testing::WriteTestWave(wave, audiofiles::MakeWaveFormat(1, 1, 22050, 16),
                                     std::vector<float>(22050 * 4, 0.25f));
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<engineui::CImportWaveDlg*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->selectFile(QString::fromStdString(wave.string()));
    static_cast<QDialog*>(dialog)->accept();  // the dialog's OK, as its button runs it
  });
  ASSERT_TRUE(frame.Commands().Dispatch(kImportAudio));
  const song::Position audioTrack = AudioTrackOf(doc);
  ASSERT_TRUE(audioTrack) << "the wave became a block of an audio track";
  // The window shows the new track once it has taken the song's change.
  std::optional<QPoint> audio;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (audio = FirstBlockOf(frame, doc, audioTrack)).has_value(); }, 5000))
      << "the block pane beside the parameter view shows the audio block";
  QTest::mouseDClick(&pane, Qt::LeftButton, {}, *audio);
  std::string arguments;
  EXPECT_TRUE(QTest::qWaitFor([&] {
    std::ifstream in(marker);
    arguments.assign(std::istreambuf_iterator<char>(in), {});
    return !arguments.empty();
  }, 10000)) << "the wave editor did not start";
  EXPECT_NE(arguments.find(wave.filename().string()), std::string::npos) << arguments;
}

} // namespace
} // namespace app
