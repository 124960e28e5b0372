// The setup commands in the program, offscreen, with the real device core on the offline
// device: "MIDI Setup" keeps audio off while it is open and switches it on again, "Audio
// Setup" shows the chosen device and hands its MIDI offset to the application and the song,
// and "Export Audio..." waits for a selected audio block.
#include "app/CVelmoApp.h"
#include "app/tests/ProgramRun.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/QtAppShell.h"
#include "engine/ui/SetupSheet.h"
#include "platform/audio/OfflineBackend.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include "app/ui/tests/TestApp.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace app {
namespace {

constexpr std::uint16_t kMidiDevice = 32790;
constexpr std::uint16_t kAudioDevice = 32795;
constexpr std::uint16_t kAudioOthers = 32796;
constexpr std::uint16_t kExportAudio = 32774;

/// Runs `open`; `whileOpen` sees the modal dialog it opens and closes it.
void WithDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& whileOpen) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no dialog opened";
    seen = true;
    whileOpen(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  open();
  EXPECT_TRUE(seen);
}

void WithDialog(CMainFrame& frame, std::uint16_t command, const std::function<void(QDialog&)>& whileOpen) {
  WithDialog([&] { frame.Commands().Dispatch(command); }, whileOpen);
}

TEST(SetupCommandsInTheFrame, MidiSetupKeepsAudioOffAudioSetupAppliesAndExportWaitsForABlock) {
  for (const char* module : {"zolmheart", "zolmblend", "Fadeboard", "zolmcatalog"})
    if (!test::ModuleBuilt(module)) GTEST_SKIP() << module << " is not built here";
  testing::App();
  registry::testing::TestHome home;
  sys::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Folder()};
  sys::test::ScopedEnv temp{"TMPDIR", home.Folder()};
  test::ProgramRun install(home.Folder());
  ASSERT_TRUE(install.InstallAll());
  // Without the page manager the catalogue opens no content window; the developer setting
  // shows the sequencer frame.
  ASSERT_EQ(comtest::RunRegSvr("-u '" + comtest::BinDir() + "/Leafwarden.so'").exitCode, 0);
  registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm", "showtarn", "mapleton");
  {
    QtAppShell shell;
    CVelmoApp velmo(shell, {}, home.Folder());
    shell.SetApp(&velmo);
    ASSERT_TRUE(velmo.InitInstance());
    CMainFrame& frame = *shell.Frame();
    song::CVelmoDoc* doc = velmo.CurrentDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.SplashVisible(); }, 10000));
    ASSERT_EQ(velmo.AudioDriverSettings().mmeOutDevice, ::audio::kOfflineDeviceName);
    ASSERT_TRUE(velmo.Settings().audioMode & 1) << "audio is on after start-up";

    std::uint32_t modeWhileOpen = 1;
    WithDialog(frame, kMidiDevice, [&](QDialog& sheet) {
      EXPECT_EQ(sheet.windowTitle(), "MIDI Setup");
      modeWhileOpen = velmo.Settings().audioMode;
    });
    EXPECT_EQ(modeWhileOpen & 1, 0u) << "audio is off while MIDI Setup is open";
    EXPECT_EQ(velmo.Settings().audioMode & 1, 1u) << "and on again afterwards";

    WithDialog(frame, kAudioDevice, [&](QDialog& sheet) {
      EXPECT_EQ(sheet.windowTitle(), "Audio Setup");
      auto* output = sheet.findChild<QComboBox*>("1059");
      ASSERT_NE(output, nullptr);
      EXPECT_EQ(output->currentText(), ::audio::kOfflineDeviceName);
      sheet.findChild<QLineEdit*>("1024")->setText("25");
      sheet.accept();
      EXPECT_EQ(sheet.result(), QDialog::Accepted);
    });
    EXPECT_EQ(velmo.Settings().midiToAudioDelay, 250000u);
    EXPECT_EQ(doc->Player().midiToAudioDelay, 250000);
    EXPECT_EQ(velmo.AudioDriverSettings().mmeOutDevice, ::audio::kOfflineDeviceName);
    EXPECT_EQ(velmo.Settings().audioMode & 1, 1u) << "the engine runs again";

    WithDialog(frame, kAudioOthers, [&](QDialog& dialog) {
      auto* sheet = dynamic_cast<engineui::SetupSheet*>(&dialog);
      ASSERT_NE(sheet, nullptr);
      EXPECT_TRUE(sheet->Page(1)->Activated()) << "the sheet opens on its \"Others\" page";
      EXPECT_FALSE(sheet->Page(0)->Activated());
    });
    // The sheet the start-up opens when the saved device does not work: OK confirms it.
    int confirmed = -1;
    WithDialog([&] { confirmed = shell.ShowAudioSetup(0); }, [](QDialog& sheet) {
      EXPECT_EQ(sheet.windowTitle(), "Audio Setup");
      sheet.accept();
    });
    EXPECT_EQ(confirmed, 1);

    EXPECT_FALSE(frame.Commands().State(kExportAudio).enabled) << "no audio block is selected";
    velmo.ExitInstance();
    shell.DestroyFrame();
  }
}

} // namespace
} // namespace app
