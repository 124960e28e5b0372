// The program in this process, offscreen, with the real modules (the offline device writing
// what it plays, the soft-synth host with its instrument, the mixer and the least catalogue):
// a MIDI file opened through File Open plays on Space and stops on Space, the position moves,
// a plug-in hears the song time, the least transport bar's Play and Stop do the same while its
// position advances, and the capture holds every note of the tune.
#include "app/CVelmoApp.h"
#include "app/tests/ProgramRun.h"
#include "app/ui/AppCommands.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/FrameSongState.h"
#include "app/ui/QtAppShell.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "pluginhost/tests/TestPluginIds.h"

#include "app/ui/tests/ChosenSong.h"
#include "app/ui/tests/TestApp.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {
namespace {

/// A tune of three notes whose fundamentals (440, 554 and 740 Hz) share no harmonic, each
/// played a few times, as a MIDI file made by abc2midi; empty without it.
std::string MakeTune(const std::string& folder) {
  const std::string abc = folder + "/tune.abc", mid = folder + "/tune.mid";
  std::ofstream(abc) << "X:1\nT:t\nM:4/4\nL:1/4\nQ:1/4=120\nK:A\nA c f A|c f A c|f A c f|\n";
  comtest::RunCommand("abc2midi '" + abc + "' -o '" + mid + "' >/dev/null 2>&1");
  return std::filesystem::exists(mid) ? mid : std::string();
}

/// The power sox's spectrum of the capture's mono mix holds within 12 Hz of each frequency,
/// summed over its windows; empty when sox cannot read the capture.
std::vector<double> PowerNear(const std::string& wave, const std::vector<double>& frequencies) {
  const comtest::CommandResult result = comtest::RunCommand("sox '" + wave + "' -n remix - stat -freq 2>&1");
  if (result.exitCode != 0) return {};
  std::vector<double> power(frequencies.size());
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    double frequency = 0, value = 0;
    if (std::sscanf(line.c_str(), "%lf %lf", &frequency, &value) != 2) continue;
    for (std::size_t i = 0; i < frequencies.size(); ++i)
      if (std::abs(frequency - frequencies[i]) < 12) power[i] += value;
  }
  return power;
}

std::string MissingPiece() {
  for (const char* module : {"zolmheart", "zolmblend", "Sonarch", "Patchyard", "Fadeboard", "zolmcatalog", "zolmtransportbar"})
    if (!test::ModuleBuilt(module)) return std::string(module) + " is not built here";
  if (!std::filesystem::exists("/usr/bin/abc2midi")) return "abc2midi is not installed";
  if (!std::filesystem::exists("/usr/bin/sox")) return "sox is not installed";
  return {};
}

TEST(PlayThroughTheFrame, AMidiFileOpenedThroughFileOpenPlaysOnSpaceAndOnTheTransportBar) {
  if (const std::string missing = MissingPiece(); !missing.empty()) GTEST_SKIP() << missing;
  testing::App();
  registry::testing::TestHome home;
  const std::string wave = home.PathOf("played.wav");
  sys::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Folder()};
  sys::test::ScopedEnv temp{"TMPDIR", home.Folder()};
  sys::test::ScopedEnv capture{"ZOLM_OFFLINE_WAVE", wave};
  // The test plug-in first: its module also serves stand-ins of the mixer and the catalogue,
  // which the real modules' registration then replaces.
  const std::string testModule = comtest::TestModuleDir() + "/zolm_pluginhost_testplugin.so";
  ASSERT_EQ(comtest::RunRegSvr("'" + testModule + "'").exitCode, 0);
  test::ProgramRun install(home.Folder());
  ASSERT_TRUE(install.InstallAll());
  // This is the sequencer frame's test: without the page manager the catalogue plug-in opens no
  // content window, and the developer setting shows the sequencer frame.
  ASSERT_EQ(comtest::RunRegSvr("-u '" + comtest::BinDir() + "/Leafwarden.so'").exitCode, 0);
  registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm", "showtarn", "mapleton");
  const std::string plugin = pluginhosttest::ClsidText(pluginhosttest::kClsidPlainPlugin);
  registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Plugins\\" + plugin, "Type", 18);
  registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Plugins\\" + plugin, "NativeType", 0);
  const std::string mid = MakeTune(home.Folder());
  ASSERT_FALSE(mid.empty());

  {
    QtAppShell shell;
    CVelmoApp velmo(shell, {}, home.Folder());
    shell.SetApp(&velmo);
    ASSERT_TRUE(velmo.InitInstance());
    CMainFrame& frame = *shell.Frame();

    testing::ChosenSong dialogs(mid);
    ScopedSongFileDialogs use(dialogs);
    ASSERT_TRUE(frame.Commands().Dispatch(kFileOpenCommand));
    song::CVelmoDoc* doc = velmo.CurrentDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FileState().pathName, std::filesystem::path(mid).wstring());
    pluginhost::CPluginManager* manager = doc->PluginManager();
    ASSERT_NE(manager, nullptr);
    const POSITION entry = manager->OpenPluginByClsid(plugin, false, false);
    ASSERT_NE(entry, nullptr);
    com::ComPtr<pluginhosttest::ITestPlugin> control = pluginhosttest::Control(*manager->Plugins().GetAt(entry));
    ASSERT_TRUE(control);

    // The splash window takes the first key; it closes on its own soon after start-up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.SplashVisible(); }, 10000));
    QTest::keyClick(&frame, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (doc->TransportBits() & song::kPlaying) != 0; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.SongState().LastPosition() > 0; }, 10000));
    const std::int32_t early = frame.SongState().LastPosition();
    QTest::qWait(2500);
    EXPECT_GT(frame.SongState().LastPosition(), early) << "the position moves while it plays";
    DWORD onTime = 0, notify = 0;
    LONGLONG lastTime = 0;
    control->GetCounts(&onTime, &notify, &lastTime);
    EXPECT_GT(onTime, 0u);
    EXPECT_GT(lastTime, 0);

    QTest::keyClick(&frame, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return (doc->TransportBits() & song::kPlaying) == 0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.SongState().PositionTimerRunning(); }, 10000));

    // The least transport bar, registered with the modules, does the same from its page.
    auto* play = frame.findChild<QToolButton*>("Play");
    auto* stop = frame.findChild<QToolButton*>("Stop");
    auto* position = frame.findChild<QLabel*>("Position");
    ASSERT_TRUE(play && stop && position) << "the frame has no transport bar";
    frame.Commands().Dispatch(50014);  // Song Top
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc->GetPlayPosition() == 0; }, 10000));
    frame.SongState().UpdatePosition();
    const QString atTop = position->text();
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (doc->TransportBits() & song::kPlaying) != 0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return position->text() != atTop; }, 10000)) << "the bar's position advances";
    const QString playing = position->text();
    EXPECT_TRUE(QTest::qWaitFor([&] { return position->text() != playing; }, 10000));
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return (doc->TransportBits() & song::kPlaying) == 0; }, 10000));
    control = nullptr;
    velmo.ExitInstance();
    shell.DestroyFrame();
  }

  // Each note's fundamental stands well above two frequencies no note of the tune has.
  const std::vector<double> power = PowerNear(wave, {440, 554.37, 739.99, 500, 640});
  ASSERT_EQ(power.size(), 5u) << "sox cannot read " << wave;
  const double quiet = std::max(power[3], power[4]);
  for (std::size_t note = 0; note < 3; ++note) {
    SCOPED_TRACE(note);
    EXPECT_GT(power[note], 10 * quiet + 1);
  }
}

} // namespace
} // namespace app
