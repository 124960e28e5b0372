// A software instrument of the song played through the real device core on the offline
// device, by the song's own transport and audio engine, ten plays in a row: the instrument is
// also a song-stage plug-in that takes its time over each of the transport's windows, so the
// transport holds the song's plug-in list while the audio thread asks the instrument for its
// blocks. The instrument renders every block of every play all the same: the sequencer's
// window moves on by exactly one block from each rendered block to the next.
#include "engine/audio/CAudioClockSequencer.h"
#include "engine/audio/CDocAudioEngine.h"
#include "engine/audio/tests/EngineRig.h"
#include "engine/audio/tests/OfflineDeviceCore.h"
#include "engine/transport/tests/TransportRig.h"
#include "platform/com/ComObject.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/ManagerFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using transport::testing::TransportRig;
using song::test::EventBuilder;

/// How long the instrument's song stage keeps a window of the transport, with the plug-in
/// list held: a few milliseconds of a busy plug-in.
constexpr auto kStageTime = std::chrono::milliseconds(4);
constexpr auto kPlayTime = std::chrono::milliseconds(1200);
constexpr int kPlays = 10;
constexpr std::size_t kMaxBlocks = 4096;

/// Records, for each block it renders, where the sequencer's window stands after that block.
class WindowInstrument final : public com::ComObject<IMPFormatSelect, ISynthRender> {
 public:
  explicit WindowInstrument(audioengine::CAudioEngine& engine) : m_engine(engine) {}

  HRESULT MPProcess(IMPEventList*, void*) override {
    if (std::this_thread::get_id() != audioThread.load()) std::this_thread::sleep_for(kStageTime);
    return S_OK;
  }
  HRESULT MPGetFormats(DWORD* current, DWORD* defaultFormat, DWORD* supported) override {
    *current = *defaultFormat = *supported = MPTIME_MUSIC;
    return S_OK;
  }
  HRESULT MPSetFormat(DWORD) override { return S_OK; }
  HRESULT SetFormat(const SynthFormat*) override { return S_OK; }
  HRESULT Render(void*) override {
    audioThread.store(std::this_thread::get_id());
    const std::size_t n = count.load();
    if (n < kMaxBlocks && recording.load()) {
      windows[n] = m_engine.Sequencer()->WindowStart();
      count.store(n + 1);
    }
    return S_OK;
  }

  std::atomic<std::thread::id> audioThread{};
  std::atomic<bool> recording{false};
  std::atomic<std::size_t> count{0};
  std::int64_t windows[kMaxBlocks] = {};

 private:
  audioengine::CAudioEngine& m_engine;
};

void AddInstrument(song::CVelmoDoc& doc, WindowInstrument* instrument) {
  pluginhost::PluginTableInfo info;
  info.type = transport::kStageSong;  // the same bit makes it an instrument of the sequencer
  info.timeFormat = MPTIME_MUSIC;
  info.queueFlags = pluginhost::kQueueFlagsPlay;
  info.processing = com::ComPtr<IMPFormatSelect>(instrument);
  info.renderer = com::ComPtr<ISynthRender>(instrument);
  pluginhost::CPluginManager* manager = doc.PluginManager();
  auto* entry = new pluginhost::CPluginTable(manager);
  entry->SetInfo(info);
  manager->Plugins().AddTail(entry);
}

TEST(OfflineInstrumentPlays, TheInstrumentRendersEveryBlockOfTenPlaysWhileTheTransportHoldsThePluginList) {
  pluginhost::ScopedManagerFactory managers;  // the song gets its plug-in manager
  registry::testing::TestHome home;
  sys::test::ScopedEnv offlineWave{"ZOLM_OFFLINE_WAVE", home.PathOf("played.wav")};
  audioengine::testing::OfflineDeviceCore device;
  ASSERT_TRUE(device.Open());
  TransportRig::Setup setup;
  setup.core = device.Core();
  setup.periodicTimer = true;
  setup.songAudio = true;
  // No mixer plug-in is registered here: the test's mixer takes the engine's blocks. It
  // outlives the song, whose engine stops it when the song goes.
  audioengine::testing::CopyingMixer mixer;
  TransportRig rig(setup);
  audioengine::CAudioEngine* engine = audioengine::EngineOf(rig.doc);
  ASSERT_NE(engine, nullptr);
  mixer.keep = false;
  mixer.frames = engine->BlockSize();
  engine->SetInputBuffers(&mixer, 4);
  // A note on every beat, so every window of the transport has events for the song stage.
  for (std::int32_t beat = 0; beat < 16; ++beat) rig.Add(1, EventBuilder::Note(beat * 960, 60, 480));
  const com::ComPtr<WindowInstrument> instrument = com::MakeObject<WindowInstrument>(*engine);
  AddInstrument(rig.doc, instrument.Get());

  for (int play = 0; play < kPlays; ++play) {
    SCOPED_TRACE(play);
    instrument->count = 0;
    instrument->recording = true;
    ASSERT_TRUE(rig.doc.SetTransportState(song::kPlaying));
    std::this_thread::sleep_for(kPlayTime);
    rig.doc.SetTransportState(0);
    rig.Settle();
    instrument->recording = false;

    // A running block moves the window on by one block; idle blocks leave it, and the start
    // of play sets it back to 0.
    const std::int64_t block = engine->BlockSize();
    std::size_t running = 0, skipped = 0;
    for (std::size_t i = 1; i < instrument->count.load(); ++i) {
      const std::int64_t step = instrument->windows[i] - instrument->windows[i - 1];
      running += step == block;
      skipped += step > 0 && step != block;
    }
    ASSERT_GT(running, 40u) << "the song played";
    EXPECT_EQ(skipped, 0u) << "times the instrument missed blocks, in " << running << " running blocks";
  }
}

} // namespace
