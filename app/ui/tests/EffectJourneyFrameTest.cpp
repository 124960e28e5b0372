// Edit > Effect as a user meets it: the program in this process with every module registered,
// the sequencer window shown, an LV2 plug-in installed in the user's LV2 folder (the system's
// plate reverb). The effect opens on the page of its parameters, a moved slider reaches the
// effect, and OK writes the processed take and puts it in the selected block.
#include "app/ui/tests/ProgramInProcess.h"

#include "audiofiles/WaveFormat.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "pluginhost/ui/CPluginSheetDlg.h"
#include "pluginsdk/pages/EffectParametersPage.h"
#include "song/CSongLock.h"

#include "app/ui/tests/ScriptedUser.h"

#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace app {
namespace {

namespace fs = std::filesystem;
using testing::ProgramInProcess;

constexpr char kSystemPlate[] = "/usr/lib/lv2/plate-swh.lv2";
constexpr std::uint32_t kRate = 44100;
/// A clip's length of one second, in 100-nanosecond units.
constexpr std::int64_t kOneSecond = 10'000'000;

std::string MissingPiece() {
  if (!fs::exists(kSystemPlate)) return "swh-lv2 is not installed (scripts/install-deps installs it)";
  for (const char* module : {"zolmheart", "zolmblend", "Sonarch", "Patchyard", "Fadeboard", "zolmcatalog", "zolmlv2fx"})
    if (!test::ModuleBuilt(module)) return std::string(module) + " is not built here";
  return {};
}

/// The energy of interleaved stereo `samples` from frame `from` on.
double EnergyFrom(const std::vector<float>& samples, std::size_t from) {
  double sum = 0;
  for (std::size_t i = from * 2; i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
  return sum;
}

class EffectJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingPiece(); !missing.empty()) GTEST_SKIP() << missing;
    // The user's own LV2 folder holds the plug-in, as after installing it there.
    fs::create_directories(home.Lv2Folder());
    fs::create_directory_symlink(kSystemPlate, fs::path(home.Lv2Folder()) / "plate-swh.lv2");
    program = std::make_unique<ProgramInProcess>(home, testing::ProgramWindows{.sequencer = true, .content = false});
    ASSERT_TRUE(program->installed) << "the modules were not registered";
    ASSERT_TRUE(program->started) << "the program did not start";
  }

  ProgramInProcess& P() { return *program; }

  /// Puts a selected block on the song's first track that plays `source`, a stereo burst of
  /// a tenth of a second followed by silence.
  void PutSelectedAudio(const fs::path& source) {
    std::vector<float> samples = audiofiles::testing::Sine(kRate / 10 * 2, 440, kRate);
    samples.resize(kRate * 2, 0.0f);
    audiofiles::testing::WriteTestWave(source, audiofiles::MakeWaveFormat(1, 2, kRate, 16), samples);
    song::CVelmoDoc& doc = P().Song();
    track = doc.FindTrackPosition(1);
    song::SongTrackInfo audio;
    doc.GetTrackInfo(track, audio);
    audio.kind = song::kTrackKindAudio;
    doc.SetTrackInfo(track, audio, false);
    song::SongBlockInfo info;
    info.end = 1920;
    doc.BeginUndo("Record");
    block = doc.InsertBlock(track, info, true, 0);
    std::wstring path = source.wstring();
    song::SongWaveRecord wave{path.data(), 0, kOneSecond};
    song::SongEventData event;
    event.type = MPWAVE;
    event.longSize = sizeof wave;
    event.longData = reinterpret_cast<std::uint8_t*>(&wave);
    doc.InsertEvent(track, block, event, true, 0);
    doc.EndUndo(true);
    doc.SelectBlock(track, block);
  }

  /// The wave the block plays now.
  fs::path BlockWave() {
    song::CVelmoDoc& doc = P().Song();
    const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
    song::SongEventData event;
    if (!doc.GetEventData(track, block, doc.FindEventPosition(track, block, 0), event, false) || !event.longData)
      return {};
    return reinterpret_cast<const song::SongWaveRecord*>(event.longData)->path;
  }

  registry::testing::TestHome home;
  std::unique_ptr<ProgramInProcess> program;
  song::Position track = nullptr;
  song::Position block = nullptr;
};

TEST_F(EffectJourney, AnLv2EffectOpensOnItsParameterPageAndItsOkPutsTheProcessedTakeInTheBlock) {
  const fs::path source = home.PathOf("burst.wav");
  PutSelectedAudio(source);
  QAction* plate = testing::MenuBarItemWhere(P().Frame().menuBar(), [](QAction* item) {
    return item->text().startsWith(QStringLiteral("Plate"));
  });
  ASSERT_NE(plate, nullptr) << "Edit > Effect offers the plate reverb";
  ASSERT_TRUE(plate->isEnabled());

  // The dialog shows the page of the effect's parameters; the user turns the first control
  // up and presses OK.
  int sliders = 0;
  bool moved = false;
  const auto effectDialog = [] { return dynamic_cast<pluginui::CPluginSheetDlg*>(testing::FocusedDialog<QDialog>()); };
  testing::ScriptedUser user({{[&] { return effectDialog() != nullptr; },
                               [&] {
                                 pluginui::CPluginSheetDlg* dialog = effectDialog();
                                 pluginpages::CPluginPageInfo* page = dialog->Host().ActivePage();
                                 auto* parameters =
                                     page ? dynamic_cast<pluginpages::EffectParametersPage*>(page->page.Get()) : nullptr;
                                 if (parameters) {
                                   sliders = dialog->findChildren<QSlider*>().size();
                                   if (QSlider* first = parameters->Slider(0)) {
                                     first->setValue(first->maximum());
                                     moved = true;
                                   }
                                 }
                                 QTest::mouseClick(dialog->Button(pluginpages::kIdOk), Qt::LeftButton);
                               }}});
  plate->trigger();
  ASSERT_TRUE(user.Done()) << "the effect dialog came up";
  EXPECT_GT(sliders, 1) << "a slider for each control of the plug-in";
  EXPECT_TRUE(moved);
  for (const auto& box : P().boxes.Shown()) ADD_FAILURE() << "message " << box.stringId << ": " << box.text;

  // The block now plays the new take: the burst with the plate's tail after it.
  const fs::path take = BlockWave();
  ASSERT_NE(take, source);
  ASSERT_TRUE(fs::exists(take)) << take;
  const std::vector<float> before = audiofiles::testing::SoxFloats(source);
  const std::vector<float> after = audiofiles::testing::SoxFloats(take);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.size(), before.size()) << "the whole second";
  EXPECT_EQ(EnergyFrom(before, kRate / 5), 0.0);
  EXPECT_GT(EnergyFrom(after, kRate / 5), 1e-3) << "the reverb rings on after the burst";
}

} // namespace
} // namespace app
