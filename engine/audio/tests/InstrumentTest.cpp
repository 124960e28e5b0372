// Song events reaching a software instrument through the engine's audio-clocked sequencer: the
// instrument is a plug-in of the document's plug-in manager that keeps every event it is
// handed, with the block it came in and its sample offset there.
#include "engine/audio/CDocAudioEngine.h"
#include "engine/audio/tests/EngineRig.h"
#include "platform/com/ComObject.h"
#include "song/PositionHandles.h"
#include "platform/sys/CriticalSection.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/ManagerFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace audioengine::testing {
namespace {

// One event as the instrument got it. The defaulted comparison covers all four members, so
// comparing two vectors of these checks block, offset, data, status and order of arrival at once.
struct Heard {
  int block;             ///< count of blocks rendered before it
  LONGLONG offset;       ///< samples from the block's start
  BYTE data1;            ///< the controller or the note
  DWORD status = MPCNTRL_CHNG;
  friend bool operator==(const Heard&, const Heard&) = default;
};

// GoogleTest prints a failed comparison through this. The cast makes the byte show as a number,
// since a stream would write it as a character.
std::ostream& operator<<(std::ostream& out, const Heard& h) {
  return out << "{block " << h.block << ", offset " << h.offset << ", data " << int(h.data1) << ", status "
             << h.status << "}";
}

/// An instrument that reads the block's events when it is handed the list and counts the
/// blocks it renders.
class FakeInstrument final : public com::ComObject<IMPFormatSelect, ISynthRender> {
 public:
  // Events are tagged with the count of blocks rendered so far. This works because the list is
  // handed over before the same block's Render raises that count, so an event of the first block
  // gets 0.
  HRESULT MPProcess(IMPEventList* list, void*) override {
    DWORD position = 0, cursor = 0;
    tagMPEVENT event{};
    for (HRESULT hr = list->MPGetFirst(&position, &event, &cursor, MPEVENT_ALL_MASK); SUCCEEDED(hr) && position != 0;
         hr = list->MPGetNext(&position, &event, &cursor, MPEVENT_ALL_MASK)) {
      heard.push_back({rendered, event.rtTime, event.byPost1, event.eStatus});
    }
    return S_OK;
  }
  HRESULT MPGetFormats(DWORD* current, DWORD* defaultFormat, DWORD* supported) override {
    *current = *defaultFormat = *supported = MPTIME_MUSIC;
    return S_OK;
  }
  HRESULT MPSetFormat(DWORD) override { return S_OK; }
  HRESULT SetFormat(const SynthFormat* format) override {
    lastFormat = *format;
    return S_OK;
  }
  HRESULT Render(void*) override {
    ++rendered;
    return S_OK;
  }

  std::vector<Heard> heard;
  int rendered = 0;
  SynthFormat lastFormat{};
};

/// Lists `instrument` as a connected instrument plug-in of `doc`'s plug-in manager.
void AddInstrument(song::CVelmoDoc& doc, FakeInstrument* instrument) {
  pluginhost::PluginTableInfo info;
  info.type = 0x2;
  info.timeFormat = MPTIME_MUSIC;
  info.queueFlags = pluginhost::kQueueFlagsPlay;
  info.processing = com::ComPtr<IMPFormatSelect>(instrument);
  info.renderer = com::ComPtr<ISynthRender>(instrument);
  pluginhost::CPluginManager* manager = doc.PluginManager();
  auto* entry = new pluginhost::CPluginTable(manager);
  // The entry gets its info before it joins the list, so nobody walking the list meets it half set
  // up.
  entry->SetInfo(info);
  manager->Plugins().AddTail(entry);
}

/// The engine over a document whose plug-in manager lists the fake instrument, the sequencer
/// set up with it.
class InstrumentRig {
 public:
  InstrumentRig() {
    AddInstrument(rig.doc, instrument.Get());
    // The device opens again: the new sequencer tells the instruments the format.
    rig.engine->OpenDevice();
    rig.AllTracksSound();
  }

  /// A controller event at `tick`, timed or for immediate queue A.
  int Send(std::int32_t tick, BYTE controller, std::uint32_t flags) {
    tagMPEVENT event{};
    event.eStatus = MPCNTRL_CHNG;
    event.rtTime = tick;
    event.eTimeFormat = MPTIME_MUSIC;
    event.byPost1 = controller;
    return rig.engine->SendMidiEvent(&event, flags);
  }

  // Declared first, so it exists before `rig` builds its document and is destroyed after that
  // document is gone.
  pluginhost::ScopedManagerFactory managers;
  EngineRig rig;
  com::ComPtr<FakeInstrument> instrument = com::MakeObject<FakeInstrument>();
};

// Each event must turn up in block sample / 512, rounded down, with the remainder as its offset.
// Tick 500 gives 500 x 22050 / 960 = 11484.375, cut to 11484; 22 blocks take 11264 samples, which
// leaves offset 220 in block 22.
TEST(AudioEngineInstruments, TimedEventsArriveInOrderInTheirBlockAtTheirSampleOffset) {
  InstrumentRig r;
  ASSERT_NE(r.rig.engine->Sequencer(), nullptr);
  EXPECT_EQ(r.instrument->lastFormat.words[1], 44100u);
  EXPECT_EQ(r.instrument->lastFormat.words[3], 512u);
  CAudioEngine& engine = *r.rig.engine;
  engine.ResetPosition();
  ASSERT_EQ(engine.QueueSequencerEvent(0), 1);
  // 120 beats a minute, 960 ticks a beat: tick t falls on sample t x 22050 / 960, truncated.
  struct Case {
    std::int32_t tick;
    BYTE controller;
    Heard expected;
  };
  const Case cases[] = {
      {0, 1, {0, 0, 1}},       {0, 2, {0, 0, 2}},         // equal times keep their order
      {10, 3, {0, 229, 3}},    {22, 4, {0, 505, 4}},      // 229.7 and 505.3 samples
      {23, 5, {1, 16, 5}},     {100, 6, {4, 248, 6}},     // 528.3: the next block; 2296.9
      {500, 7, {22, 220, 7}},  {1920, 8, {86, 68, 8}},    // 11484.4; 44100 = 86 x 512 + 68
  };
  for (const Case& c : cases) ASSERT_EQ(r.Send(c.tick, c.controller, kSeqTimed), 1) << c.tick;
  // The window is 2 seconds in units of 100 ns, or 88200 samples, so the last event, one second in
  // at sample 44100, lies well within it.
  engine.ScheduleWindow(0, 20'000'000, true);
  while (engine.RenderTracks() && engine.RenderedBlocks() < engine.RingBlocks()) {
  }
  engine.SetModeFlags(kModeRunning | kModeStartCommand1);
  // Block 86 holds the last event, so 90 blocks reach past it. That is more than the ring holds in
  // advance, so each turn first waits until the worker has a block ready; asking sooner would fail
  // the block, not delay it.
  for (int b = 0; b < 90; ++b) {
    while (engine.RenderedBlocks() <= engine.PlayedBlocks()) std::this_thread::yield();
    ASSERT_EQ(r.rig.Block(), S_OK) << b;
  }
  std::vector<Heard> expected;
  for (const Case& c : cases) expected.push_back(c.expected);
  EXPECT_EQ(r.instrument->heard, expected);
  EXPECT_EQ(r.instrument->rendered, 90) << "the instrument renders every block";
}

// Playback is not started and no window is scheduled, yet both events are heard at offset 0 of the
// next block. The block numbers 0 and 1 are the instrument's own count, which rises while the
// engine's stays at 0.
TEST(AudioEngineInstruments, ImmediateEventsPlayInTheNextBlockWhileStopped) {
  InstrumentRig r;
  ASSERT_EQ(r.Send(5000, 9, kSeqImmediateA), 1);
  ASSERT_EQ(r.rig.Block(), S_OK);
  ASSERT_EQ(r.Send(0, 10, kSeqImmediateB), 1);
  ASSERT_EQ(r.rig.Block(), S_OK);
  EXPECT_EQ(r.instrument->heard, (std::vector<Heard>{{0, 0, 9}, {1, 0, 10}})) << "at once, whatever their tick";
  EXPECT_EQ(r.rig.engine->PlayedBlocks(), 0) << "idle blocks move no counter";
}

// The other thread lets go of the list after the block has returned, so a block that waited for
// the list's lock would hang the test instead of failing a check.
TEST(AudioEngineInstruments, WhileAnotherThreadHoldsThePluginListTheInstrumentsRenderTheBlock) {
  InstrumentRig r;
  pluginhost::CPluginList& plugins = r.rig.doc.PluginManager()->Plugins();
  std::atomic<bool> held{false}, release{false};
  // As the transport holds the list through a window's pass.
  std::thread passing([&] {
    sys::CriticalSectionLock lock(plugins.Section());
    held.store(true);
    while (!release.load()) std::this_thread::yield();
  });
  while (!held.load()) std::this_thread::yield();
  ASSERT_EQ(r.Send(0, 11, kSeqImmediateA), 1);
  ASSERT_EQ(r.rig.Block(), S_OK);
  release.store(true);
  passing.join();
  EXPECT_EQ(r.instrument->heard, (std::vector<Heard>{{0, 0, 11}}));
  EXPECT_EQ(r.instrument->rendered, 1);
}

/// An instrument whose block takes until the test lets it end.
class HeldInstrument final : public com::ComObject<ISynthRender> {
 public:
  HRESULT SetFormat(const SynthFormat*) override { return S_OK; }
  HRESULT Render(void*) override {
    // Raised before the wait, so a test that sees it knows the block is under way and stays so
    // until `release` is set.
    rendering.store(true);
    while (!release.load()) std::this_thread::yield();
    rendering.store(false);
    return S_OK;
  }
  std::atomic<bool> rendering{false}, release{false};
};

// Removal has to wait for a running block, or the renderer could go while its Render is still
// executing.
TEST(AudioEngineInstruments, AnInstrumentRemovedDuringItsBlockGoesOnceTheBlockEnds) {
  InstrumentRig r;
  pluginhost::CPluginList& plugins = r.rig.doc.PluginManager()->Plugins();
  const com::ComPtr<HeldInstrument> held = com::MakeObject<HeldInstrument>();
  pluginhost::PluginTableInfo info;
  info.type = 0x2;
  info.timeFormat = MPTIME_MUSIC;
  info.queueFlags = pluginhost::kQueueFlagsPlay;
  info.processing = com::ComPtr<IMPFormatSelect>(r.instrument.Get());
  info.renderer = com::ComPtr<ISynthRender>(held.Get());
  auto* entry = new pluginhost::CPluginTable(r.rig.doc.PluginManager());
  entry->SetInfo(info);
  plugins.AddTail(entry);

  std::thread audio([&] { EXPECT_EQ(r.rig.Block(), S_OK); });
  while (!held->rendering.load()) std::this_thread::yield();
  std::atomic<bool> removed{false};
  std::thread closing([&] {
    plugins.RemoveEntry(plugins.Find(entry));
    removed.store(true);
  });
  // Right after the thread starts, `removed` is false in any case. The pause gives a removal that
  // does not wait the time to finish and so to fail the check below.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(removed.load()) << "the entry went while its block ran";
  // This has to come before the joins: the closing thread waits for the block to end, and the
  // audio thread is inside it.
  held->release.store(true);
  closing.join();
  audio.join();
  EXPECT_TRUE(removed.load());
  EXPECT_EQ(plugins.GetCount(), 1);
}

// The document makes its own engine through the installed factory here, so SetTranspose reaches
// that engine by way of the document. Note 60 sounds in the first block; after a transposition by
// 5, the second block starts with its note-off, followed by a note-on for 65.
TEST(AudioEngineInstruments, TheDocumentsTranspositionRepitchesAHeldNote) {
  pluginhost::ScopedManagerFactory managers;
  EngineEnvironment environment;
  InstallAudioEngineFactory(&environment);
  TestCore core;
  CopyingMixer mixer;
  auto instrument = com::MakeObject<FakeInstrument>();
  {
    song::CVelmoDoc doc;
    doc.BuildTrackIndexMap();
    AddInstrument(doc, instrument.Get());
    doc.AttachCore(&core);
    auto* link = dynamic_cast<CDocAudioEngine*>(doc.AudioEngine());
    ASSERT_NE(link, nullptr);
    CAudioEngine& engine = link->Engine();
    engine.SetInputBuffers(&mixer, 2);
    // One word for each track; zero lets the track sound.
    const std::vector<std::uint32_t> sounding(doc.GetTrackCount(), 0);
    engine.SetTrackStates(static_cast<std::uint32_t>(sounding.size()), sounding.data());
    engine.ResetPosition();
    engine.QueueSequencerEvent(0);
    tagMPEVENT note{};
    note.eStatus = MPNOTE_ON;
    note.dwTrackID = song::PositionHandles::HandleOf(doc.FindTrackPosition(1));
    note.eTimeFormat = MPTIME_MUSIC;
    // 9600 ticks are ten beats, or 5 seconds at 120 beats a minute, so the note's own end cannot
    // fall into the two blocks played.
    note.lLength = 9600;
    note.byPost1 = 60;
    note.byPost2 = 100;
    ASSERT_EQ(engine.SendMidiEvent(&note, kSeqTimed), 1);
    engine.ScheduleWindow(0, 20'000'000, true);
    while (engine.RenderTracks() && engine.RenderedBlocks() < engine.RingBlocks()) {
    }
    engine.SetModeFlags(kModeRunning | kModeStartCommand1);
    float left[512], right[512];
    float* outputs[2] = {left, right};
    const auto block = [&] { return core.client->ProcessBlock(0, 0, nullptr, nullptr, 2, outputs, 1000, 0); };
    ASSERT_EQ(block(), S_OK);
    ASSERT_TRUE(doc.SetTranspose(5));
    ASSERT_EQ(block(), S_OK);
    EXPECT_EQ(instrument->heard, (std::vector<Heard>{{0, 0, 60, MPNOTE_ON}, {1, 0, 60, MPNOTE_OFF}, {1, 0, 65, MPNOTE_ON}}));
    // The core is detached while it, the mixer and the document all still exist.
    doc.AttachCore(nullptr);
  }
  // The factory was given a pointer to the local `environment`, so it is taken out before that
  // goes.
  InstallAudioEngineFactory(nullptr);
}

} // namespace
} // namespace audioengine::testing
