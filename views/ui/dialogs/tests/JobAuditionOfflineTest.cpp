// The job dialog's Audition through the job link and the song's preview renderer, on the real
// device core (loaded from its module) playing the offline device: the clip the job makes
// reaches the engine's mixdown bus whole, the preview ends by itself or on Stop, and the
// previewed file, which the song never took, is deleted when the dialog is cancelled.
#include "views/ui/dialogs/CPluginEditLink.h"

#include "engine/audio/tests/EngineRig.h"
#include "engine/audio/tests/OfflineDeviceCore.h"
#include "engine/transport/tests/TransportRig.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "pluginhost/ui/SongJobPreview.h"
#include "views/ui/dialogs/tests/JobTestSupport.h"

#include <QCoreApplication>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <thread>

namespace views::test {
namespace {

namespace fs = std::filesystem;
using audioengine::testing::TestSample;

constexpr std::uint32_t kRate = 44100;
/// The 100 ms of the file the job's clip plays.
constexpr std::size_t kClipFrames = 4410;

class JobAuditionOffline : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_device.Open());
    transport::testing::TransportRig::Setup setup;
    setup.core = m_device.Core();
    setup.songAudio = true;
    m_rig = std::make_unique<transport::testing::TransportRig>(setup);
    audioengine::CAudioEngine* engine = audioengine::EngineOf(m_rig->doc);
    ASSERT_NE(engine, nullptr);
    m_mixer.frames = engine->BlockSize();
    engine->SetInputBuffers(&m_mixer, 4);

    std::vector<std::int16_t> ramp;
    // The file runs on past the clip: the preview must stop at the clip's end.
  for (std::size_t i = 0; i < 2 * kClipFrames; ++i) ramp.insert(ramp.end(), {TestSample(i, 0), TestSample(i, 1)});
    m_clip = (fs::path(m_temp.Path()) / "job.wav").wstring();
    audioengine::testing::WriteWave(m_clip, 2, kRate, ramp);
    m_song = std::make_unique<JobSong>(m_rig->doc);
    m_song->job->path = m_clip;
    m_preview = std::make_unique<pluginui::SongJobPreview>(m_rig->doc);
  }
  void TearDown() override {
    m_preview.reset();
    m_song.reset();
    m_rig.reset();
  }

  /// Runs the dialog's events until `done` holds (at most 10 s by the wall clock).
  template <class Done>
  static bool RunUntil(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  /// Runs the link's Edit with `inDialog` as the user's part; the dialog is then cancelled.
  int EditAndCancel(const std::function<void(pluginui::CPluginJobDlg&)>& inDialog) {
    JobLinkContext context;
    context.song = &m_rig->doc;
    context.preview = m_preview.get();
    context.app = &m_song->app;
    context.tempFolder = m_temp.Path();
    context.runDialog = [&inDialog](pluginui::CPluginJobDlg& dialog) {
      EXPECT_TRUE(dialog.OnInitDialog());
      inDialog(dialog);
      return false;
    };
    CPluginEditLink link(&m_song->client, m_song->item.clsid, 0, std::move(context));
    return link.Edit(m_song->item);
  }

  registry::testing::TestHome m_home;
  sys::test::ScopedEnv m_offlineWave{"ZOLM_OFFLINE_WAVE", m_home.PathOf("played.wav")};
  sys::test::TestFolder m_temp;
  audioengine::testing::OfflineDeviceCore m_device;
  audioengine::testing::CopyingMixer m_mixer;
  std::unique_ptr<transport::testing::TransportRig> m_rig;
  std::unique_ptr<JobSong> m_song;
  std::unique_ptr<pluginui::SongJobPreview> m_preview;
  std::wstring m_clip;
};

TEST_F(JobAuditionOffline, TheJobsClipPlaysWholeOnTheMixdownBusAndEndsByItself) {
  EXPECT_EQ(EditAndCancel([](pluginui::CPluginJobDlg& dialog) {
              dialog.OnAudition();
              ASSERT_TRUE(dialog.Previewing());
              EXPECT_EQ(dialog.Button(pluginui::kIdAudition)->text(), QStringLiteral("Stop"));
              EXPECT_TRUE(RunUntil([&] { return !dialog.Previewing(); })) << "the preview never ended";
              EXPECT_EQ(dialog.Button(pluginui::kIdAudition)->text(), QStringLiteral("Audition"));
            }),
            0);
  EXPECT_EQ(m_song->job->units, 1) << "the audition ran the job once";
  EXPECT_EQ(m_song->Blocks(), 1u) << "the song stays as it was";
  // The clip starts at the preview's start (its block is the earliest selected one). The
  // offline device still plays.
  const std::vector<float> left = m_mixer.MixdownLeftSoFar();
  std::size_t first = 0;
  while (first < left.size() && left[first] != TestSample(0, 0) / 32768.0f) ++first;
  ASSERT_LT(first + kClipFrames, left.size()) << "the clip never reached the mixdown bus whole";
  for (std::size_t i = 0; i < kClipFrames; ++i) ASSERT_EQ(left[first + i], TestSample(i, 0) / 32768.0f) << i;
  for (std::size_t i = first + kClipFrames; i < left.size(); ++i) ASSERT_EQ(left[i], 0.0f) << "past the clip " << i;
  EXPECT_FALSE(fs::exists(m_clip)) << "the previewed file the song never took is deleted on Cancel";
}

TEST_F(JobAuditionOffline, StopEndsThePreview) {
  EditAndCancel([this](pluginui::CPluginJobDlg& dialog) {
    dialog.OnAudition();
    ASSERT_TRUE(m_preview->Running());
    dialog.OnAudition();
    EXPECT_FALSE(dialog.Previewing());
    EXPECT_TRUE(RunUntil([this] { return !m_preview->Running(); })) << "the engine kept playing";
  });
}

} // namespace
} // namespace views::test
