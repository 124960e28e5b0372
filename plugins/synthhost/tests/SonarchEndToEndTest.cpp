// A song through the player's plug-in list, the audio-clocked sequencer and Patchyard into the
// tone generator, on the device core's offline device: what the instrument writes into the
// engine's channels equals, sample for sample, the tone generator fed the same events directly.
#include "core/tests/ChildProcess.h"
#include "core/tests/CoreModule.h"
#include "engine/audio/CAudioDriverItem.h"
#include "engine/audio/CAudioClockSequencer.h"
#include "engine/audio/tests/EngineRig.h"
#include "platform/audio/OfflineBackend.h"
#include "platform/vst2/Vst2Types.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/ManagerFactory.h"
#include "plugins/synthhost/CMyDoc.h"
#include "shared/settings/Settings.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

namespace synthhost::test {
namespace {

using namespace audioengine;
using namespace audioengine::testing;

// A short song is played twice, once through the whole player chain and once by calling the tone
// generator directly, and the two recordings must be equal. The test registers the modules,
// connects Patchyard to a document, queues kSong in the engine and lets the offline device run
// while a mixer copies the channels. RenderDirectly then replays the same events at the samples
// that SampleOf computes, with the same block size and number of blocks. The number of idle blocks
// before the song is known only to within a few, so several values are tried.
constexpr std::uint32_t kRate = 44100;

// Both paths read the same records: the engine gets the tick and kind, the direct rendering a
// sample offset and a MIDI status byte.
struct SongEvent {
  std::int32_t tick;
  _MPEVENT_TYPE kind;
  BYTE data1, data2;
};
// 120 beats a minute: tick t plays at sample t x 22050 / 960.
const SongEvent kSong[] = {
    {0, MPPROG_CHNG, 0, 0},      {0, MPNOTE_ON, 60, 100},    {240, MPCNTRL_CHNG, 7, 90},
    {480, MPNOTE_ON, 64, 90},    {960, MPNOTE_OFF, 60, 0},   {1200, MPNOTE_ON, 67, 110},
    {1440, MPNOTE_OFF, 64, 0},   {1920, MPNOTE_OFF, 67, 0},
};
// A beat of 960 ticks lasts half a second, 22050 samples. The product is formed in 64 bits before
// the division, so only the final fraction is dropped: tick 240 gives 5512.5 and plays at 5512.
constexpr std::int64_t SampleOf(std::int32_t tick) { return std::int64_t{tick} * 22050 / 960; }

// Registration runs in a child process and counts as done when it exits with 0. `canonical` yields
// an absolute path and throws if the module does not exist.
bool Registered(const std::string& module) {
  const std::string command = core::testing::ModuleBinDir() + "/zolm-regsvr '" +
                              std::filesystem::canonical(module).string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Reports VST version 2.4 and answers 0 to every other request, so the instrument gets no further
// help from its host.
intptr_t PlainHost(vst2::AEffect*, std::int32_t opcode, std::int32_t, intptr_t, void*, float) {
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

/// The tone generator fed directly: `idle` empty blocks, then the song at its samples, for
/// `blocks` blocks in all; the left and right channels one block after the other.
std::pair<std::vector<float>, std::vector<float>> RenderDirectly(std::int64_t idle, std::int64_t blocks,
                                                                 std::uint32_t blockSize) {
  // Returned empty if the module or its entry point fails, which cannot match the non-empty
  // recording.
  std::pair<std::vector<float>, std::vector<float>> out;
  void* module = dlopen((core::testing::ModuleBinDir() + "/vst/Sonarch.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return out;
  auto main = reinterpret_cast<vst2::PluginEntryProc>(dlsym(module, "main"));
  vst2::AEffect* effect = main ? main(&PlainHost) : nullptr;
  if (!effect) {
    dlclose(module);
    return out;
  }
  const auto dispatch = [&](std::int32_t op, intptr_t value, void* ptr, float opt) {
    return effect->dispatcher(effect, op, 0, value, ptr, opt);
  };
  // The rate travels in the float argument and the block size in the integer one; both are set
  // before effMainsChanged switches processing on.
  dispatch(vst2::effSetSampleRate, 0, nullptr, static_cast<float>(kRate));
  dispatch(vst2::effSetBlockSize, blockSize, nullptr, 0);
  dispatch(vst2::effOpen, 0, nullptr, 0);
  dispatch(vst2::effMainsChanged, 1, nullptr, 0);
  std::vector<float> left(blockSize), right(blockSize);
  float* outputs[2] = {left.data(), right.data()};
  // Sized for the whole song up front, because `list` keeps pointers to the elements and a
  // reallocation would leave them dangling.
  std::vector<vst2::VstMidiEvent> midi(std::size(kSong));
  // Laid out as a VstEvents record: the first two pointer-sized slots stand for the event count
  // and the reserved field, and the event pointers follow.
  std::vector<void*> list(2 + std::size(kSong));
  for (std::int64_t b = 0; b < blocks; ++b) {
    int count = 0;
    // First song sample of this block, negative during the idle ones. With 512-sample blocks and
    // `idle` 2, sample 5512 falls in block 12, which starts at 5120, at offset 392.
    const std::int64_t from = (b - idle) * blockSize;
    for (const SongEvent& e : kSong) {
      const std::int64_t at = SampleOf(e.tick);
      // The range is half-open, so an event on a block boundary belongs to the later block and is
      // sent exactly once.
      if (b < idle || at < from || at >= from + blockSize) continue;
      vst2::VstMidiEvent& m = midi[static_cast<std::size_t>(count)];
      m = {};
      m.type = vst2::kMidiType;
      m.byteSize = 24;
      m.deltaFrames = static_cast<std::int32_t>(at - from);
      // Whatever is not one of the three named kinds becomes a program change, so a new kind in
      // kSong needs its own case here.
      const BYTE status = e.kind == MPNOTE_ON ? 0x90 : e.kind == MPNOTE_OFF ? 0x80 : e.kind == MPCNTRL_CHNG ? 0xB0 : 0xC0;
      m.midiData[0] = static_cast<char>(status);
      m.midiData[1] = static_cast<char>(e.data1);
      m.midiData[2] = static_cast<char>(e.data2);
      list[2 + static_cast<std::size_t>(count++)] = &m;
    }
    list[0] = reinterpret_cast<void*>(static_cast<intptr_t>(count));
    // Events go in before the block they belong to is rendered, since their offsets count from its
    // start. Blocks without events send a count of 0.
    dispatch(vst2::effProcessEvents, 0, list.data(), 0);
    effect->processReplacing(effect, nullptr, outputs, static_cast<std::int32_t>(blockSize));
    out.first.insert(out.first.end(), left.begin(), left.end());
    out.second.insert(out.second.end(), right.begin(), right.end());
  }
  // The effect is closed while its code is still mapped; after dlclose the dispatcher could no
  // longer be called.
  dispatch(vst2::effClose, 0, nullptr, 0);
  dlclose(module);
  return out;
}

TEST(PatchyardOnTheDeviceCore, PlaysASongIntoTheToneGeneratorSampleForSample) {
  if (!std::filesystem::exists(core::testing::ModuleBinDir() + "/vst/sonarchbinp1.tbl"))
    GTEST_SKIP() << "no voice data (Debian fluid-soundfont-gm missing at build time)";
  registry::testing::TestHome home;
  setenv("ZOLM_OFFLINE_WAVE", home.PathOf("played.wav").c_str(), 1);
  ASSERT_TRUE(core::testing::RegisterCoreModule());
  ASSERT_TRUE(Registered(core::testing::ModuleBinDir() + "/Patchyard.so"));
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE,
                                "Software\\Corvane\\Zolm\\PluginsNative\\{F4EB6540-9973-45FB-B903-28F612A63B56}", "Type"),
            66u);
  // The default instrument from the build's own instrument folder, never the machine's.
  const std::string instruments = core::testing::ModuleBinDir() + "/vst";
  // Each byte of the path becomes one wide character, which is right only for ASCII paths. Both
  // settings must be in place before the entry connects and makes its default instrument.
  settings::WriteSetting(L"FileLocations", L"vstpluginsfolder", std::wstring(instruments.begin(), instruments.end()).c_str());
  settings::WriteSetting(L"FileLocations", L"defaultvstplugin", L"Sonarch");

  com::ComPtr<ICoreMain> core = core::testing::FindCore();
  ASSERT_TRUE(core) << com::LastLoadError();
  com::ComPtr<ICoreAudio> audio;
  core->QueryInterface(IID_ICoreAudio, reinterpret_cast<void**>(audio.Put()));
  ASSERT_TRUE(audio);
  CAudioDevSettings saved;
  saved.mmeOutDevice = ::audio::kOfflineDeviceName;
  saved.waveInEnabled = false;
  CAudioDriverItem driver(audio.Get(), &saved);
  ASSERT_EQ(driver.OpenDevice(true), 1);

  // Declared outside the inner scope, so the factory, like the mixer and the driver, outlives the
  // document and the engine.
  pluginhost::ScopedManagerFactory managers;
  CopyingMixer mixer;
  std::int64_t rendered = 0;
  std::int64_t idleBefore = 0;
  std::uint32_t block = 0;
  {
    song::CVelmoDoc doc;
    doc.BuildTrackIndexMap();
    // Patchyard as the player creates and connects a plug-in entry.
    pluginhost::CPluginManager* manager = doc.PluginManager();
    ASSERT_NE(manager, nullptr);
    pluginhost::PluginTableInfo info;
    info.clsid = com::GuidToString(kClsidPatchyard);
    info.type = 66;
    auto* entry = new pluginhost::CPluginTable(manager);
    entry->SetInfo(info);
    manager->Plugins().AddTail(entry);
    ASSERT_TRUE(entry->Connect(CLSCTX_INPROC_SERVER, MPMODE_PLAY)) << com::LastLoadError();
    ASSERT_NE(entry->Renderer(), nullptr);
    // The instrument's port in the song, and the host's word that a soft synth serves it.
    DWORD port = 0;
    // `port` stays 0 when no port has the instrument's name, and the next check treats 0 as not
    // found.
    for (const auto& [id, p] : doc.MidiOutputPorts()->Ports())
      if (p->Settings().name == "Sonarch") port = id;
    ASSERT_NE(port, 0u) << "the default instrument made its port";
    // The player asks the host whether a soft synth serves the port (the request of the main program).
    com::ComPtr<IMPParameters> parameters;
    ASSERT_EQ(manager->GetUnknown()->QueryInterface(IMPParameters::kIid, parameters.PutVoid()), S_OK);
    // The first element carries the port in and the second the answer out; it starts at 0, so a 1
    // can only come from the host.
    DWORD query[2] = {port, 0};
    ASSERT_EQ(parameters->MPGetParameter(MPPARAM_SOFTSYNTH_QUERY, 0, nullptr, sizeof(query), query), S_OK);
    EXPECT_EQ(query[1], 1u);

    auto engine = std::make_unique<CAudioEngine>(&doc, kRate, 64);
    ASSERT_EQ(engine->ConnectCore(core.Get()), 1);
    ASSERT_EQ(engine->OpenDevice(), 1);
    // The engine decides the block size, and the direct rendering must use the same one for its
    // blocks to line up.
    block = engine->BlockSize();
    ASSERT_NE(engine->Sequencer(), nullptr);
    ASSERT_EQ(engine->Sequencer()->BlockSize(), block);
    mixer.frames = block;
    engine->SetInputBuffers(&mixer, 2);
    const std::vector<std::uint32_t> sounding(doc.GetTrackCount(), 0);
    engine->SetTrackStates(static_cast<std::uint32_t>(sounding.size()), sounding.data());
    ASSERT_EQ(engine->StartStreaming(), 1);

    engine->ResetPosition();
    ASSERT_EQ(engine->QueueSequencerEvent(0), 1);
    // All events are queued before the start, each stamped with its tick, so their timing rests on
    // the sequencer and not on how fast this loop runs.
    for (const SongEvent& e : kSong) {
      tagMPEVENT event{};
      event.eStatus = e.kind;
      event.dwPortID = port;
      event.rtTime = e.tick;
      event.eTimeFormat = MPTIME_MUSIC;
      event.lLength = e.kind == MPNOTE_ON ? 960 : 0;
      event.byPost1 = e.data1;
      event.byPost2 = e.data2;
      ASSERT_EQ(engine->SendMidiEvent(&event, kSeqTimed), 1);
    }
    engine->ScheduleWindow(0, 30'000'000, true);
    // Fills the ring ahead of the start, until there is nothing more to render or it holds as many
    // blocks as it can.
    while (engine->RenderTracks() && engine->RenderedBlocks() < engine->RingBlocks()) {
    }
    // The device already plays idle blocks (the instrument renders them too): the song starts
    // in the first block after these.
    idleBefore = mixer.blocks.load();
    engine->SetModeFlags(kModeRunning | kModeStartCommand1);
    // The last event is at sample 44100; one more second leaves room for the release, and 8 blocks
    // are spare. With 512-sample blocks that is 88200 / 512 = 172, plus 8, so 180.
    const std::int64_t songBlocks = (SampleOf(1920) + kRate) / block + 8;
    ASSERT_TRUE(core::testing::WaitFor([&] { return engine->PlayedBlocks() >= songBlocks; }, 30'000))
        << engine->PlayedBlocks() << " of " << songBlocks << " blocks played";
    engine->SetModeFlags(0);
    engine->StopStreaming();
    engine->DisconnectCore();
    // Read only after streaming has stopped and the core is disconnected, so the count belongs to
    // the finished recording.
    rendered = mixer.blocks.load();
  }
  unsetenv("ZOLM_OFFLINE_WAVE");
  ASSERT_GE(mixer.channels.size(), 2u);
  const std::vector<float>& left = mixer.channels[0];
  const std::vector<float>& right = mixer.channels[1];
  // Ties the copied samples to the block count, which the direct rendering uses to produce the
  // same length.
  ASSERT_EQ(left.size(), static_cast<std::size_t>(rendered) * block);

  float peak = 0.0f;
  // Two silent recordings would also be equal, so the song has to be audible before the comparison
  // means anything.
  for (float v : left) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.01f) << "the song is heard, not a rounding residue";
  // A block or two may still have taken the idle path while the start request was on its way.
  std::optional<std::int64_t> matched;
  // The idle count was read just before the start request, so the true value may be slightly
  // higher. Up to four values are tried, each on a newly created effect so that no sound carries
  // over.
  for (std::int64_t idle = idleBefore; idle <= idleBefore + 3 && !matched; ++idle) {
    const auto direct = RenderDirectly(idle, rendered, block);
    // Exact float equality on both channels, with no tolerance: an event one sample off is enough
    // to fail.
    if (direct.first == left && direct.second == right) matched = idle;
  }
  EXPECT_TRUE(matched) << "no direct rendering equals what the host played (" << idleBefore << " idle blocks)";
}

} // namespace
} // namespace synthhost::test
