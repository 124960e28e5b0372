// A song played with the real-time guard on, through the real device core on the offline
// device, by the song's own transport and audio engine: track 1's notes and the arranger's
// accompaniment (a style section laid over the song, played by the arranger's document as a
// song plug-in of the plug-in host) on Sonarch through Patchyard, with a lyric, a tempo change
// and a system-exclusive message on every beat, and 32 audio tracks each
// playing a clip, mixed by Fadeboard, the mixer plug-in that the song's engine opens through
// the plug-in host from the registered plug-ins, as in the program. For 500 blocks, while the user interface thread changes the tempo and mutes,
// unmutes and solos tracks, the audio blocks (the engine, the sequencer, the instrument, the
// clips' mixers and the mixer plug-in with its mixing engine) allocate nothing, take no waiting
// lock and make no blocking call. The offline device writes what it plays to a wave file; in
// the second row the song also records the offline input on two armed tracks, and in the third
// the device core plays on the ports of a JACK server of the test's own (jackd -d dummy).
#include "core/tests/ChildProcess.h"
#include "core/tests/DummyJackServer.h"
#include "engine/audio/CDocAudioEngine.h"
#include "engine/audio/tests/EngineRig.h"
#include "engine/audio/tests/OfflineDeviceCore.h"
#include "engine/transport/CAudioTake.h"
#include "engine/transport/PlayerStages.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "engine/transport/tests/TransportRig.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/rt/tests/RealTimeGuard.h"
#include "platform/sys/tests/TestFolder.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/ManagerFactory.h"
#include "pluginhost/PluginApplication.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/tests/LaidStyle.h"
#include "plugins/synthhost/CMyDoc.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

// Mixer input states: the device input it records, and mono or stereo.
constexpr DWORD kMixerInputAssign = 0x80000001;
constexpr DWORD kMixerInputMode = 0x80000004;

using song::test::EventBuilder;
using transport::testing::TransportRig;

constexpr int kBlocks = 500;
constexpr std::int32_t kClipTracks = 32;
constexpr std::int32_t kSongTicks = 40 * 3840;
// The arranger plays its accompaniment on tracks 25 to 32; the clips take the tracks around them.
constexpr std::int32_t kFirstAccompTrack = 25;
constexpr std::int32_t kAccompTracks = 8;

/// The song track of clip `clip` (0 .. kClipTracks - 1).
std::int32_t ClipTrack(std::int32_t clip) {
  const std::int32_t track = 2 + clip;
  return track < kFirstAccompTrack ? track : track + kAccompTracks;
}

/// Connects Patchyard as the player does and returns the port of its default instrument, or 0.
DWORD ConnectPatchyard(song::CVelmoDoc& doc) {
  pluginhost::CPluginManager* manager = doc.PluginManager();
  if (!manager) return 0;
  pluginhost::PluginTableInfo info;
  info.clsid = com::GuidToString(synthhost::kClsidPatchyard);
  info.type = 66;
  auto* entry = new pluginhost::CPluginTable(manager);
  entry->SetInfo(info);
  manager->Plugins().AddTail(entry);
  if (!entry->Connect(CLSCTX_INPROC_SERVER, MPMODE_PLAY)) return 0;
  for (const auto& [id, port] : doc.MidiOutputPorts()->Ports())
    if (port->Settings().name == "Sonarch") return id;
  return 0;
}

/// The arranger's document joined to the song as a song plug-in, as the host's loading does,
/// with its accompaniment tracks on `port` and "Main A" laid over the whole song; the style
/// block, or null.
arranger::CStyleBlk* ConnectArranger(TransportRig& rig, arranger::CAutoAccompDocument& arranger, DWORD port) {
  for (std::int32_t track = kFirstAccompTrack; track < kFirstAccompTrack + kAccompTracks; ++track) {
    song::SongTrackInfo info = rig.doc.GetTrack(rig.Track(track))->Info();
    info.port = static_cast<std::int32_t>(port);
    if (!rig.doc.SetTrackInfo(rig.Track(track), info, false)) return nullptr;
  }
  pluginhost::CPluginManager& manager = *rig.doc.PluginManager();
  DWORD queueFlags = 0;
  if (arranger.MPConnect(manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &queueFlags) != S_OK) return nullptr;
  auto* entry = new pluginhost::CPluginTable(&manager);
  pluginhost::PluginTableInfo info;
  info.clsid = "{00000000-0000-0000-0000-000000000079}";
  info.type = transport::kStageSong;
  info.queueFlags = queueFlags;
  info.processing = com::ComPtr<IMPFormatSelect>(static_cast<IMPFormatSelect*>(&arranger));
  entry->SetInfo(info);
  manager.Plugins().AddTail(entry);
  if (!arranger.SetUpAccompTracks()) return nullptr;
  return arrangertest::LayStyleSection(arranger, 0, 0, kSongTicks);
}

/// The application's list of the registered plug-ins, read from the registry as the program
/// reads it at start-up, installed while it lives; there is no main frame.
class RegisteredPlugins final : public pluginhost::IPluginApplication {
 public:
  RegisteredPlugins() : m_previous(pluginhost::SetPluginApplication(this)) {}
  ~RegisteredPlugins() override { pluginhost::SetPluginApplication(m_previous); }
  pluginhost::CPluginList* Enumerator() override { return &m_registered; }

 private:
  pluginhost::CPluginEnumrater m_registered;
  pluginhost::IPluginApplication* m_previous;
};

struct GuardRow {
  const char* name;
  bool record;  ///< two armed tracks record the offline input while the song plays
  bool jack;    ///< the device core plays on a JACK server instead of the offline device
};

void PrintTo(const GuardRow& row, std::ostream* out) { *out << row.name; }

class SongRealTimeGuard : public ::testing::TestWithParam<GuardRow> {
 protected:
  void SetUp() override {
    if (!rt::test::Available()) GTEST_SKIP() << "the sanitizer replaces the allocator itself";
    if (!std::filesystem::exists(core::testing::ModuleBinDir() + "/vst/sonarchbinp1.tbl"))
      GTEST_SKIP() << "no voice data (Debian fluid-soundfont-gm missing at build time)";
    ASSERT_TRUE(core::testing::RegisterModule("Patchyard.so"));
    // The mixer plug-in and the mixing engine it runs.
    ASSERT_TRUE(core::testing::RegisterModule("Fadeboard.so"));
    ASSERT_TRUE(core::testing::RegisterModule("zolmblend.so"));
    m_plugins.emplace();  // the song's engine opens the default mixer plug-in from this list
    // The default instrument from the build's own instrument folder, never the machine's.
    const std::string instruments = core::testing::ModuleBinDir() + "/vst";
    settings::WriteSetting(L"FileLocations", L"vstpluginsfolder", std::wstring(instruments.begin(), instruments.end()).c_str());
    settings::WriteSetting(L"FileLocations", L"defaultvstplugin", L"Sonarch");
    if (GetParam().record) {
      std::vector<std::int16_t> input;
      for (std::size_t i = 0; i < 10 * 44100; ++i) {
        input.push_back(audioengine::testing::TestSample(i, 0));
        input.push_back(audioengine::testing::TestSample(i, 1));
      }
      const std::string inputPath = m_home.PathOf("input.wav");
      audioengine::testing::WriteWave(inputPath, 2, 44100, input);
      m_offlineInput.emplace("ZOLM_OFFLINE_INPUT", inputPath);
    }
    if (GetParam().jack) {
      m_server.emplace(core::testing::DummyJackServer::Options{44100, 512, false, m_home.PathOf("jackd.log")});
      if (!m_server->Running()) GTEST_SKIP() << "no JACK server for this row: " << m_server->Why();
      ASSERT_TRUE(m_device.OpenJack(&transport::AudioTakes()));
      return;
    }
    ASSERT_TRUE(m_device.Open({&transport::AudioTakes(), GetParam().record}));
  }

  /// Arms tracks `first` and `first + 1` to record the input's left and right channels into
  /// files in the test's home: their mixer inputs 0 and 1 take device inputs 0 and 1, mono, as
  /// the track's input column sets them.
  void ArmTwoTracks(TransportRig& rig, std::int32_t first) {
    const std::filesystem::path folder = m_home.PathOf("takes");
    std::filesystem::create_directories(folder);
    song::RecordSettings settings = rig.doc.Player().record;
    settings.mode = 0;
    settings.audioFolder = folder.wstring();
    settings.audioFileName = L"Take.wav";
    ASSERT_TRUE(rig.doc.SetRecordSettings(settings));
    for (std::uint32_t input = 0; input < 2; ++input) {
      auto port = std::make_unique<song::CAudioPort>();
      port->record = {1, 1, input, "Offline input", 1, 1};
      m_inputPorts.AddPort(std::move(port));
    }
    rig.doc.SetAppAudioPortMaps(nullptr, &m_inputPorts);
    auto* engine = dynamic_cast<audioengine::CDocAudioEngine*>(rig.doc.AudioEngine());
    ASSERT_NE(engine, nullptr);
    engine->ConnectMixer();  // the mixer hears the song's inputs
    IAudioMixerProcess* mixer = engine->MixerConnection().Mixer();
    ASSERT_NE(mixer, nullptr) << "the song's mixer plug-in takes the inputs";
    for (std::int32_t channel = 0; channel < 2; ++channel) {
      const DWORD assign[2] = {static_cast<DWORD>(channel), 1};  // the device input, alone
      const DWORD mono[2] = {0, 4};
      ASSERT_EQ(mixer->SetInputState(static_cast<DWORD>(channel), kMixerInputAssign, assign), S_OK);
      ASSERT_TRUE(SUCCEEDED(mixer->SetInputState(static_cast<DWORD>(channel), kMixerInputMode, mono)));
      const song::Position track = rig.Track(first + channel);
      ASSERT_NE(track, nullptr) << first + channel;
      song::SongTrackInfo info = rig.doc.GetTrack(track)->Info();
      info.kind = song::kTrackKindAudio;
      info.extWords[1] = 1;
      info.channel = channel;
      ASSERT_NE(rig.doc.SetTrackInfo(track, info, true), nullptr);
    }
    rig.SetLeadIn(0, 0);  // recording starts with the song
  }

  /// Track `index` made an audio track with one block over the whole song playing `wave`.
  void AddClipTrack(TransportRig& rig, std::int32_t index, const std::wstring& wave) {
    ASSERT_NE(rig.Track(index), nullptr) << index;
    ASSERT_NE(rig.AddWaveBlock(index, 0, kSongTicks, wave, 0, 300'000'000), nullptr);
  }

  /// What the user does while the song plays, step `step`: a new tempo, a track muted or
  /// unmuted, a track soloed or not.
  static void ChangeSomething(TransportRig& rig, int step) {
    if (step % 3 == 0) {
      rig.doc.SetTempo(step % 2 ? 400000 : 600000, false);
      return;
    }
    const std::int32_t clip = step % (kClipTracks + 1);
    const std::int32_t index = clip == kClipTracks ? 1 : ClipTrack(clip);
    song::SongTrackInfo info = rig.doc.GetTrack(rig.Track(index))->Info();
    if (step % 3 == 1)
      info.mute = !info.mute;
    else
      info.solo = !info.solo;
    rig.doc.SetTrackInfo(rig.Track(index), info, false);
  }

  pluginhost::ScopedManagerFactory m_managers;  // the song gets its plug-in manager
  std::optional<RegisteredPlugins> m_plugins;
  registry::testing::TestHome m_home;
  sys::test::ScopedEnv m_offlineWave{"ZOLM_OFFLINE_WAVE", m_home.PathOf("played.wav")};
  std::optional<sys::test::ScopedEnv> m_offlineInput;
  /// The device's two inputs as the application lists them for its songs.
  song::CAudioPortMap m_inputPorts;
  std::optional<core::testing::DummyJackServer> m_server;  // outlives the device core's client
  audioengine::testing::OfflineDeviceCore m_device;
};

TEST_P(SongRealTimeGuard, FiveHundredBlocksOfSonarchTheArrangerAndClipsWhileTheUserChangesTempoMuteAndSolo) {
  const std::filesystem::path wave = m_home.PathOf("tone.wav");
  std::vector<float> tone(10 * 44100);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.25f * float((i / 50) % 2 ? 1 : -1);
  audiofiles::testing::WriteTestWave(wave, audiofiles::MakeWaveFormat(1, 1, 44100, 16), tone);

  TransportRig::Setup setup;
  setup.core = m_device.Core();
  setup.periodicTimer = true;
  setup.songAudio = true;
  TransportRig rig(setup);
  audioengine::CAudioEngine* engine = audioengine::EngineOf(rig.doc);
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(rig.doc.PluginManager()->GetMixer(), nullptr) << "the song's engine opened the mixer plug-in";
  EXPECT_GT(engine->ChannelCount(), 0u) << "the engine's blocks go to the mixer's inputs";

  const DWORD port = ConnectPatchyard(rig.doc);
  ASSERT_NE(port, 0u) << "the default instrument made its port";
  song::SongTrackInfo notes = rig.doc.GetTrack(rig.Track(1))->Info();
  notes.port = static_cast<std::int32_t>(port);
  ASSERT_NE(rig.doc.SetTrackInfo(rig.Track(1), notes, false), nullptr);
  for (std::int32_t beat = 0; beat < kSongTicks / 960; ++beat) {
    rig.Add(1, EventBuilder::Note(beat * 960, static_cast<std::uint8_t>(48 + beat % 24), 480));
    // Long events on every beat, handed to the instrument with their data: a lyric, a tempo
    // change and a system-exclusive message.
    rig.Add(1, EventBuilder::Meta(beat * 960 + 10, {0x05, 'l', 'a', ' ', 'l', 'a'}));
    rig.Add(1, EventBuilder::Tempo(beat * 960 + 20, beat % 2 ? 500000 : 450000));
    EventBuilder sysex = EventBuilder::Meta(beat * 960 + 30, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
    sysex.data.type = MPSYS_EX1;
    rig.Add(1, std::move(sysex));
  }
  com::ComPtr<arranger::CAutoAccompDocument> arranger = com::MakeObject<arranger::CAutoAccompDocument>();
  arranger::CStyleBlk* style = ConnectArranger(rig, *arranger.Get(), port);
  ASSERT_NE(style, nullptr) << "the arranger laid its style over the song";
  for (std::int32_t t = 0; t < kClipTracks; ++t) AddClipTrack(rig, ClipTrack(t), wave.wstring());
  const bool record = GetParam().record;
  if (record) ArmTwoTracks(rig, ClipTrack(kClipTracks - 1) + 1);

  ASSERT_TRUE(rig.doc.SetTransportState(record ? song::kRecording | song::kPlaying : song::kPlaying));
  ASSERT_TRUE(core::testing::WaitFor([&] { return engine->PlayedBlocks() > 0; }, 10'000)) << "the song started";
  const std::int64_t first = engine->PlayedBlocks();
  rt::test::StartWatching();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int steps = 0;
  while (engine->PlayedBlocks() < first + kBlocks && std::chrono::steady_clock::now() < deadline) {
    ChangeSomething(rig, steps++);
    rig.HandleTakeNotices();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::vector<std::string> violations = rt::test::StopWatching();
  const std::int64_t played = engine->PlayedBlocks() - first;
  const std::size_t takeNotices = rig.HandleTakeNotices();
  bool accompanying = false;
  {
    std::lock_guard hold(arranger->GetStyles().Lock());
    accompanying = style->IsPlaying();
  }
  rig.doc.StopAndWait();
  rig.Settle();
  arranger->MPDisconnect();
  rig.FreePluginNotices();

  EXPECT_GE(played, kBlocks);
  EXPECT_GT(steps, kBlocks / 10) << "the user's changes came while the song played";
  EXPECT_TRUE(accompanying) << "the arranger's style block played while the song played";
  if (record) {
    EXPECT_GT(takeNotices, 0u) << "the take recorded while the song played";
  }
  std::string text;
  for (const std::string& line : violations) text += "\n  " + line;
  EXPECT_TRUE(violations.empty()) << violations.size() << " calls in a real-time scope:" << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, SongRealTimeGuard,
                         ::testing::Values(GuardRow{"Playing", false, false},
                                           GuardRow{"PlayingAndRecording", true, false},
                                           GuardRow{"PlayingOnJack", false, true}),
                         [](const ::testing::TestParamInfo<GuardRow>& info) { return info.param.name; });

} // namespace
