// The Edit menu's effects: which of the core's effects the menu offers for the selection's
// channels and where, and how the commands reach the effect command.
#include "app/CVelmoApp.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/EffectCommandHost.h"
#include "engine/audio/CDocAudioEngine.h"
#include "engine/audio/tests/EngineRig.h"
#include "app/ui/EffectCommands.h"
#include "app/ui/FrameMenu.h"
#include "audiofiles/WaveFormat.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "song/CSongLock.h"
#include "song/CVelmoDoc.h"

#include "app/ui/tests/TestApp.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace app {
namespace {

namespace fs = std::filesystem;
using testing::App;

constexpr CLSID kUnknownEffect = com::GuidLiteral("{0D7A52F4-3B1E-4C55-9A60-21E7F3C8B902}");

/// The texts of `menu`: items by name, a pop-up as "name:" followed by its items.
std::vector<std::string> Texts(const QMenu& menu) {
  std::vector<std::string> texts;
  for (QAction* action : menu.actions()) {
    if (QMenu* popup = action->menu()) {
      texts.push_back(popup->title().toStdString() + ":");
      for (const std::string& inner : Texts(*popup)) texts.push_back(" " + inner);
    } else {
      texts.push_back(action->text().toStdString());
    }
  }
  return texts;
}

TEST(EffectCommands, TheMenuOffersTheEffectsForTheMaterialRegisteredOnesDirectly) {
  App();
  const std::vector<pluginui::EffectDevice> effects = {
      {kUnknownEffect, 0x80000001u, "Echo"},       // registered, mono
      {kUnknownEffect, 0x00000008u, "Widen"},      // stereo, under "Plug-in"
      {kUnknownEffect, 0x80000009u, "Gain"},       // registered, both
      {kUnknownEffect, 0x00000001u, "Mono Only"},  // mono, under "Plug-in"
      {kUnknownEffect, 0x80000000u, "Neither"},    // takes no material
  };
  struct Case {
    const char* name;
    bool stereo;
    std::vector<std::string> texts;
  } cases[] = {
      {"stereo", true, {"Gain", "Plug-in:", " Widen"}},
      {"mono", false, {"Echo", "Gain", "Plug-in:", " Mono Only"}},
  };
  QMenu menu;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildEffectMenu(&menu, effects, c.stereo);  // each case rebuilds the one before
    EXPECT_EQ(Texts(menu), c.texts);
  }
  EXPECT_EQ(CommandOf(menu.actions().at(1)), kEffectFirst + 2) << "first id plus the device index";

  // Ids end at 33321: the effect at device index 201 gets no item; no pop-up without others.
  std::vector<pluginui::EffectDevice> many(202, {kUnknownEffect, 0x80000008u, "Effect"});
  BuildEffectMenu(&menu, many, true);
  ASSERT_EQ(menu.actions().size(), 201);
  EXPECT_EQ(CommandOf(menu.actions().back()), 33321);
}

/// A song whose first audio track has a block playing `channels`-channel `source.wav`.
struct SongWithAudio {
  explicit SongWithAudio(std::uint16_t channels) {
    App();
    doc = velmo.CreateSongDocument();
    source = fs::path(folder.Path()) / "source.wav";
    audiofiles::testing::WriteTestWave(source, audiofiles::MakeWaveFormat(1, channels, 44100, 16),
                                       audiofiles::testing::Sine(4410 * channels, 440, 44100));
    track = doc->FindTrackPosition(1);
    song::SongTrackInfo audio;
    doc->GetTrackInfo(track, audio);
    audio.kind = song::kTrackKindAudio;
    doc->SetTrackInfo(track, audio, false);
    song::SongBlockInfo info;
    info.end = 1920;
    doc->BeginUndo("Record");
    block = doc->InsertBlock(track, info, true, 0);
    std::wstring path = source.wstring();
    song::SongWaveRecord wave{path.data(), 0, 1'000'000};
    song::SongEventData event;
    event.type = MPWAVE;
    event.longSize = sizeof wave;
    event.longData = reinterpret_cast<std::uint8_t*>(&wave);
    doc->InsertEvent(track, block, event, true, 0);
    doc->EndUndo(true);
  }
  registry::testing::TestHome home;
  sys::test::TestFolder folder;
  IAppShell shell;
  CVelmoApp velmo{shell, {}, "/"};
  song::CVelmoDoc* doc = nullptr;
  fs::path source;
  song::Position track = nullptr;
  song::Position block = nullptr;
};

TEST(EffectCommands, TheSelectedAudiosChannelsDecideTheMaterial) {
  struct Case {
    const char* name;
    std::uint16_t channels;
    bool select;
    bool stereo;
  } cases[] = {{"mono selected", 1, true, false},
               {"stereo selected", 2, true, true},
               {"mono, nothing selected", 1, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SongWithAudio song(c.channels);
    if (c.select) song.doc->SelectBlock(song.track, song.block);
    EXPECT_EQ(SelectedAudioIsStereo(song.doc), c.stereo);
  }
  EXPECT_TRUE(SelectedAudioIsStereo(nullptr));
}

TEST(EffectCommands, ACommandNeedsSelectedAudioAndAnEffectAtItsIndex) {
  SongWithAudio song(2);
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scope(boxes);
  EffectCommandHost host(song.velmo);
  pluginui::RecordingTarget target;  // no recording folder: no new file can be named
  CommandDispatcher commands;
  InstallEffectCommands(commands, {[&] { return song.doc; },
                                   [] { return std::vector<pluginui::EffectDevice>{{kUnknownEffect, 0x80000008u, "Gain"}}; },
                                   [&] { return target; }, &host, nullptr});
  EXPECT_FALSE(commands.State(kEffectFirst).enabled) << "no block selected";
  song.doc->SelectBlock(song.track, song.block);
  EXPECT_TRUE(commands.State(kEffectFirst).enabled);

  // An index past the core's list and a request without a target both fail with 61705.
  EXPECT_TRUE(commands.Dispatch(kEffectFirst + 1));
  EXPECT_TRUE(commands.Dispatch(kEffectFirst));
  const std::vector<UINT> failures = {61705, 61705};
  EXPECT_EQ(boxes.ShownIds(), failures);
}

TEST(EffectCommandHost, AnswersFromTheApplication) {
  SongWithAudio song(2);
  song.velmo.SetCurrentDocument(song.doc);
  EffectCommandHost host(song.velmo);
  EXPECT_EQ(host.SongSampleRate(), song.doc->Player().sampleRate);
  EXPECT_EQ(host.AudioMode(), song.velmo.Settings().audioMode);
  host.NoteCreatedWave("/takes/Take.wav");
  EXPECT_EQ(song.velmo.AudioFiles().count("/takes/Take.wav"), 1u);
  EXPECT_FALSE(host.PreviewAudioFile(song.source)) << "the song has no audio engine";
}

/// The current song with the program's audio engine over a device core whose callback the
/// test runs block by block.
struct SongWithEngine : SongWithAudio {
  SongWithEngine() : SongWithAudio(2) {
    velmo.SetCurrentDocument(doc);
    audioengine::InstallAudioEngineFactory(&environment);
    doc->AttachCore(&core);
    started = doc->StartAudioEngine();
  }
  ~SongWithEngine() {
    doc->ReleaseAudioEngine();
    doc->AttachCore(nullptr);
    audioengine::InstallAudioEngineFactory(nullptr);
  }
  /// Runs blocks until the preview ends (at most `limit`); the blocks it took.
  int BlocksUntilIdle(EffectCommandHost& host, int limit) {
    int blocks = 0;
    std::vector<float> left(4096), right(4096);
    float* outputs[2] = {left.data(), right.data()};
    while (host.IsAudioPreviewBusy() && blocks < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the renderer works ahead
      core.client->ProcessBlock(0, 0, nullptr, nullptr, 2, outputs, 1000000, 0);
      ++blocks;
    }
    return blocks;
  }
  audioengine::EngineEnvironment environment;
  audioengine::testing::TestCore core;
  bool started = false;
};

TEST(EffectCommandHost, PreviewsAFileThroughTheSongsAudioEngineUntilItEndsOrIsStopped) {
  SongWithEngine song;
  ASSERT_TRUE(song.started);
  ASSERT_NE(song.core.client, nullptr);
  EffectCommandHost host(song.velmo);
  EXPECT_FALSE(host.PreviewAudioFile(fs::path(song.folder.Path()) / "missing.wav"));
  EXPECT_FALSE(host.IsAudioPreviewBusy());

  // A tenth of a second plays and ends by itself.
  ASSERT_TRUE(host.PreviewAudioFile(song.source));
  EXPECT_TRUE(host.IsAudioPreviewBusy());
  const int blocks = song.BlocksUntilIdle(host, 400);
  EXPECT_FALSE(host.IsAudioPreviewBusy());
  EXPECT_GT(blocks, 1);

  // Stopped, it ends at the next block; a new preview replaces one still playing.
  ASSERT_TRUE(host.PreviewAudioFile(song.source));
  ASSERT_TRUE(host.PreviewAudioFile(song.source));
  host.StopAudioPreview();
  EXPECT_LE(song.BlocksUntilIdle(host, 400), 2);
  song.velmo.SetCurrentDocument(nullptr);
  EXPECT_FALSE(host.PreviewAudioFile(song.source)) << "no current song";
}

} // namespace
} // namespace app
