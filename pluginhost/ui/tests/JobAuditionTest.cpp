// The job dialog's Audition: the job's new clips queued where they would lie, Stop, and the
// cases that queue nothing.
#include "pluginhost/ui/CPluginJobDlg.h"

#include "pluginhost/CMPEventNode.h"
#include "pluginhost/tests/TestPages.h"
#include "pluginhost/ui/tests/TestEffects.h"
#include "song/tests/SongTestSupport.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace pluginui {
namespace {

// Records the path and start time of each queued clip and ignores its source range. Running stays
// true from Start until Cancel, so a preview never ends by itself in these tests.
struct FakePreview final : IJobPreview {
  bool Ready() override { return true; }
  bool QueueClip(const std::wstring& path, LONGLONG, LONGLONG, LONGLONG start) override {
    queued.push_back({path, start});
    return true;
  }
  bool Start() override {
    running = true;
    return true;
  }
  void Cancel() override {
    running = false;
    ++cancels;
  }
  bool Running() override { return running; }
  std::vector<std::pair<std::wstring, LONGLONG>> queued;
  bool running = false;
  int cancels = 0;
};

// A job whose result lists are made by the test: one per selected block.
struct FakeLink final : IPluginEditLink {
  // Turns each unit into one result list, also when it has no clips, so the results stay one per
  // selected block. Clips are inserted at time 0 of the list, and Window().from carries the
  // block's start tick.
  void ApplyAndSave(pluginclients::CPluginItem&,
                    std::vector<std::unique_ptr<pluginclients::CLockedEventList>>& results) override {
    ++runs;
    for (const auto& [blockStart, clips] : units) {
      auto list = std::make_unique<pluginclients::CLockedEventList>(nullptr);
      list->Window().from = blockStart;
      for (const wchar_t* path : clips) {
        tagMPEVENT wave{};
        wave.eStatus = MPWAVE;
        // pzPath is a writable pointer in the event structure, but the test's literals are only to
        // be read, hence the cast.
        wave.MPWaveFile.pzPath = const_cast<OLECHAR*>(path);
        // One second in 100-ns units.
        wave.MPWaveFile.rtSampleEnd = 10'000'000;
        list->EventList()->MPInsertEvent(0, &wave);
      }
      // Folds in the inserts before the list is handed over as a finished result.
      list->FoldPending();
      results.push_back(std::move(list));
    }
  }
  std::vector<std::pair<LONGLONG, std::vector<const wchar_t*>>> units;
  int runs = 0;
};

class JobAudition : public ::testing::Test {
 protected:
  void SetUp() override {
    m_item.clsid = "{5A0E4000-0000-4000-8000-000000000001}";
    m_item.type = kTypeAudioJob | 0x2;
    m_item.plugin = com::ComPtr<IMPInitialise>(
        com::MakeObject<pagetest::PagedPlugin>(std::vector{m_page.Clsid()}).Get());
    const song::Position track = m_doc.FindTrackPosition(1);
    ASSERT_TRUE(m_doc.BeginUndo("Blocks"));
    // Makes and selects two adjoining blocks, at ticks 3840 to 7680 and 7680 to 11520. The first
    // one's start is where the preview begins.
    for (std::int32_t start : {3840, 7680}) {
      song::SongBlockInfo info;
      info.start = start;
      info.end = start + 3840;
      const song::Position block = m_doc.InsertBlock(track, info, true, 0);
      m_doc.SelectBlock(track, block);
    }
    m_doc.EndUndo(true);
  }
  std::unique_ptr<CPluginJobDlg> Open() {
    auto dialog = std::make_unique<CPluginJobDlg>(m_item, nullptr, m_link, &m_doc, &m_preview,
                                                  m_app, m_newPaths);
    EXPECT_TRUE(dialog->OnInitDialog());
    return dialog;
  }

  pagetest::PageClass m_page{pagetest::PageKind{}};
  pluginclients::CPluginItem m_item;
  song::test::FakeSongServices m_services;
  song::CVelmoDoc m_doc{&m_services};
  effecttest::FakeDialogHost m_app;
  FakePreview m_preview;
  FakeLink m_link;
  std::set<std::wstring> m_newPaths;
};

// The first block gives no clip but still fixes the preview's start at tick 3840. The clip in the
// block at 7680 is therefore queued at 7680 - 3840 = 3840 ticks, converted to reference time.
TEST_F(JobAudition, AClipOfTheSecondBlockStartsOneBarAfterThePreview) {
  m_link.units = {{3840, {}}, {7680, {L"/takes/echo.wav"}}};
  auto dialog = Open();
  dialog->OnAudition();
  ASSERT_EQ(m_preview.queued.size(), 1u);
  EXPECT_EQ(m_preview.queued[0].first, L"/takes/echo.wav");
  EXPECT_EQ(m_preview.queued[0].second, m_doc.TickToRefTime(3840));
  EXPECT_TRUE(dialog->Previewing());
  EXPECT_EQ(dialog->Button(kIdAudition)->text(), QStringLiteral("Stop"));
  EXPECT_EQ(m_newPaths, std::set<std::wstring>{L"/takes/echo.wav"}) << "a file the song does not use";

  dialog->OnAudition();
  EXPECT_FALSE(dialog->Previewing()) << "the second press stops the preview";
  EXPECT_EQ(m_preview.cancels, 1);
  EXPECT_EQ(dialog->Button(kIdAudition)->text(), QStringLiteral("Audition"));
}

TEST_F(JobAudition, AJobThatQueuesNothingDoesNotPreview) {
  m_link.units = {{3840, {}}, {7680, {}}};
  auto dialog = Open();
  dialog->OnAudition();
  // The job did run; it is the empty result lists that keep the preview from starting.
  EXPECT_EQ(m_link.runs, 1);
  EXPECT_FALSE(m_preview.running);
  EXPECT_FALSE(dialog->Previewing());
  EXPECT_EQ(dialog->Button(kIdAudition)->text(), QStringLiteral("Audition"));
}

// Audition needs the bit 0x1 of the mode. With 0x3 the dialog sends toggle 2 when it opens and
// again when it closes; with 0x1 alone or with 0 it leaves the mode as it is.
TEST_F(JobAudition, TheAudioModeDecidesTheButtonAndComesBack) {
  struct Case {
    const char* name;
    DWORD mode;
    bool enabled;
    std::vector<DWORD> toggles;
  } cases[] = {{"audio off", 0x0, false, {}},
               {"audio only while playing", 0x3, true, {2, 2}},
               {"audio always", 0x1, true, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_app.mode = c.mode;
    m_app.toggles.clear();
    {
      // The inner scope destroys the dialog before the toggles are compared, since the second
      // toggle comes with closing.
      auto dialog = Open();
      EXPECT_EQ(dialog->Button(kIdAudition)->isEnabled(), c.enabled);
    }
    EXPECT_EQ(m_app.toggles, c.toggles);
  }
}

TEST_F(JobAudition, TheButtonShowsOnlyForAudioJobs) {
  for (DWORD type : {DWORD{kTypeAudioJob}, DWORD{0x2}}) {
    SCOPED_TRACE(type);
    m_item.type = type;
    auto dialog = Open();
    // isVisible is true only for a widget whose parents are shown too, so the dialog has to be
    // shown before the check.
    dialog->show();
    EXPECT_EQ(dialog->Button(kIdAudition)->isVisible(), (type & kTypeAudioJob) != 0);
    const QRect ok = dialog->Button(pluginpages::kIdOk)->geometry();
    if (type & kTypeAudioJob) {
      // QRect::right() is the last pixel inside the button, so a value of ok.left() - 3 leaves a
      // gap of 2 pixels between the buttons.
      EXPECT_EQ(dialog->Button(kIdAudition)->geometry().right(), ok.left() - 3);
    }
  }
}

} // namespace
} // namespace pluginui
