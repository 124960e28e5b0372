// The document's engine calls with the engine factory installed, over the test core.
#include "engine/audio/CDocAudioEngine.h"
#include "engine/audio/tests/EngineRig.h"
#include "pluginhost/CPluginManager.h"
#include "player/PlayerInterfaces.h"
#include "pluginhost/ManagerFactory.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace audioengine::testing {
namespace {

// Stands in for the application's message boxes: each request is answered with kIdOk at once, and
// its string id is appended to shown, so a test can check which messages came up and in what
// order.
class Services final : public song::ISongServices {
 public:
  std::vector<std::uint32_t> shown;
  int ShowMessage(std::uint32_t stringId, std::uint32_t) override {
    shown.push_back(stringId);
    return song::kIdOk;
  }
};

// The core and the services are declared outside the inner scope because the document keeps using
// them until it is destroyed. TestCore's AddRef and Release count nothing, so only this order of
// lifetimes keeps the pointers valid.
TEST(DocumentAudioEngine, AttachingTheCoreStartsTheEngineAndDetachingReleasesIt) {
  EngineEnvironment environment;
  InstallAudioEngineFactory(&environment);
  Services services;
  TestCore core;
  {
    song::CVelmoDoc doc(&services);
    EXPECT_EQ(doc.StartWaveRecording("x.wav"), E_FAIL) << "no engine yet";
    // The installed factory makes the engine here, and the engine registers itself through
    // TestCore::SetClient, which fills core.client.
    doc.AttachCore(&core);
    ASSERT_NE(doc.AudioEngine(), nullptr);
    ASSERT_NE(core.client, nullptr) << "the engine is the core's audio client";
    std::uint32_t first = 9, block = 0;
    ASSERT_TRUE(doc.GetAudioFormat(first, block));
    // The 512 is TestCore::blockFrames, which the engine received from the core's Open.
    EXPECT_EQ(block, 512u);
    const auto folder = std::filesystem::temp_directory_path();
    // The process id keeps two test runs on one machine from writing the same file.
    const auto path = folder / ("zolm-doc-engine-" + std::to_string(::getpid()) + ".wav");
    EXPECT_EQ(doc.StartWaveRecording(path), S_OK);
    // The second start is refused while the first recording is open, and it shows no message: the
    // list below still holds the single 4015.
    EXPECT_EQ(doc.StartWaveRecording(path), E_FAIL);
    EXPECT_EQ(services.shown, (std::vector<std::uint32_t>{4015})) << "Executing Mixdown";
    EXPECT_EQ(doc.StopWaveRecording(), S_OK);
    std::filesystem::remove(path);
    doc.OnAudioDeviceMessage(1, 0x80000000);
    EXPECT_EQ(services.shown.back(), 3038u);
    doc.OnAudioDeviceMessage(2, 0x40000000);
    // The two entries are 4015 from the recording and 3038 from the device message above.
    EXPECT_EQ(services.shown.size(), 2u) << "an overload while stopped shows nothing";
    EXPECT_TRUE(doc.SetAudioMode(song::kAudioOn | song::kAudioSuspended));
    EXPECT_EQ(doc.PostEngineNotice(false), S_OK);
    // A null core detaches: the document drops its engine, and core.client is null again because
    // ReleaseClient was called.
    doc.AttachCore(nullptr);
    EXPECT_EQ(doc.AudioEngine(), nullptr);
    EXPECT_EQ(core.client, nullptr) << "released as the core's client";
    EXPECT_FALSE(doc.SetAudioMode(song::kAudioOn)) << "no engine";
    EXPECT_EQ(doc.PostEngineNotice(true), E_FAIL);
  }
  // The factory was given the address of the local environment, so it is taken out before that
  // object goes out of scope.
  InstallAudioEngineFactory(nullptr);
}

TEST(DocumentAudioEngine, ArmedAudioTracksRecordOnlyWithAudioOn) {
  EngineEnvironment environment;
  InstallAudioEngineFactory(&environment);
  Services services;
  TestCore core;
  {
    song::CVelmoDoc doc(&services);
    doc.AttachCore(&core);
    ASSERT_NE(doc.AudioEngine(), nullptr);
    EXPECT_FALSE(doc.HasArmedAudioTrack());
    ASSERT_TRUE(doc.SetAudioMode(0));
    EXPECT_TRUE(doc.StartRecorder()) << "nothing armed: MIDI recording needs no audio";
    doc.StopRecorder();

    song::SongTrackInfo info;
    // The record is read first so that writing it back changes just the two fields set below.
    ASSERT_TRUE(doc.GetTrackInfo(doc.FindTrackPosition(3), info));
    info.kind = song::kTrackKindAudio;
    // This word arms the track: HasArmedAudioTrack is false before the change and true after it.
    info.extWords[1] = 1;
    ASSERT_TRUE(doc.BeginUndo("Arm"));
    ASSERT_NE(doc.SetTrackInfo(doc.FindTrackPosition(3), info, true), nullptr);
    doc.EndUndo(true);
    EXPECT_TRUE(doc.HasArmedAudioTrack());
    // The same call succeeded above with audio off. The armed audio track is what makes it fail
    // now, and no recorder is left behind.
    EXPECT_FALSE(doc.StartRecorder());
    EXPECT_FALSE(doc.HasRecorder());
    EXPECT_EQ(services.shown, (std::vector<std::uint32_t>{4017})) << "Audio Device is disabled";
    // Switching audio on is the only change before the retry, so the success below depends on it
    // alone.
    ASSERT_TRUE(doc.SetAudioMode(song::kAudioOn));
    EXPECT_TRUE(doc.StartRecorder());
    EXPECT_EQ(doc.StopRecorder(), 1);
    doc.AttachCore(nullptr);
  }
  InstallAudioEngineFactory(nullptr);
}

/// Registers `mixer` as the song's audio mixer plug-in.
void AddMixer(song::CVelmoDoc& doc, CopyingMixer& mixer) {
  // The fixture's tests call this before AttachCore, so the mixer is already in the plug-in list
  // when the engine is made and looks for it.
  pluginhost::PluginTableInfo info;
  info.type = 0x1;
  info.nativeType = pluginhost::kNativeAudioMixer;
  // The mixer belongs to the test. Its Release does not count or delete, so dropping this pointer
  // leaves the object alone.
  info.mixer = com::ComPtr<IAudioMixerProcess>(&mixer);
  auto* entry = new pluginhost::CPluginTable(doc.PluginManager());
  entry->SetInfo(info);
  doc.PluginManager()->Plugins().AddTail(entry);
}

// A stereo port that is both present and enabled. Ports of one device share the name and differ by
// index.
std::unique_ptr<song::CAudioPort> DocAudioEnginePort(const std::string& name, std::uint32_t index) {
  auto port = std::make_unique<song::CAudioPort>();
  port->record.channels = 2;
  port->record.index = index;
  port->record.name = name;
  port->record.present = port->record.enabled = 1;
  return port;
}

/// A song's engine with the engine factory installed, over the test core, and a mixer plug-in.
class DocumentMixer : public ::testing::Test {
 protected:
  void SetUp() override { InstallAudioEngineFactory(&environment); }
  void TearDown() override { InstallAudioEngineFactory(nullptr); }

  // The fixture's members outlive the documents, which each test builds in an inner scope; the
  // environment must also stay alive while the factory points to it.
  pluginhost::ScopedManagerFactory managers;
  EngineEnvironment environment;
  Services services;
  TestCore core;
  CopyingMixer mixer;
};

TEST_F(DocumentMixer, TheMixerHearsTheSongsPortCountsAndPluginsReadItsInputPorts) {
  song::CAudioPortMap appInputs, appOutputs;
  for (std::uint32_t i = 0; i < 3; ++i) appInputs.AddPort(DocAudioEnginePort("Card", i));
  appOutputs.AddPort(DocAudioEnginePort("Card", 0));
  {
    song::CVelmoDoc doc(&services);
    doc.SetAppAudioPortMaps(&appOutputs, &appInputs);
    ASSERT_NE(doc.AudioInputPorts(), nullptr);
    EXPECT_EQ(doc.AudioInputPorts()->GetCount(), 3u) << "the song's copy of the application's map";
    AddMixer(doc, mixer);
    doc.AttachCore(&core);
    // Word 5 holds the three input ports added above; it is checked again below after a fourth is
    // added.
    EXPECT_EQ(mixer.format, (std::vector<DWORD>{31, 44100, 0, 512, 0, 3, 0, 1, 0, 2, 0}));

    CAudioEngine& engine = dynamic_cast<CDocAudioEngine*>(doc.AudioEngine())->Engine();
    // The 4 is CopyingMixer's default inputCount, which GetInfo reports; it does not follow from
    // the three ports.
    EXPECT_EQ(engine.ChannelCount(), 4u) << "one channel buffer per mixer input";
    // The last argument is the connection's owner, through which it finds the song's ports. The
    // ownerless connection below shows the call failing without one.
    CPluginConnection* connection = engine.AddDriverSink(nullptr, nullptr, doc.PluginManager());
    ASSERT_NE(connection, nullptr);
    song::AudioPortTableRecord record;
    ASSERT_EQ(connection->GetPortTable(&record), S_OK);
    // The three ports share the name Card, so they come back as one table with three entries.
    ASSERT_EQ(record.count, 1u);
    EXPECT_EQ(record.table->count, 3u);
    EXPECT_EQ(std::wstring(record.table->name), L"Card");
    EXPECT_EQ(record.table->blockSize, 512u);
    EXPECT_EQ(record.table->entries[2].enabled, 1u);
    // The table was allocated for the caller, who has to free it.
    song::FreeAudioPortTable(record);
    EXPECT_EQ(connection->GetPortTable(nullptr), E_FAIL);
    engine.RemoveDriverSink(connection);
    appInputs.AddPort(DocAudioEnginePort("Card", 3));
    // The song works on its own copy of the application's map. This call makes the copy anew and
    // sends the mixer another SetFormat, so word 5 goes from 3 to 4.
    ASSERT_TRUE(doc.AudioEngine()->ConnectMixer());
    EXPECT_EQ(mixer.format[5], 4u) << "a connected mixer hears the song's ports made anew";
    auto* ownerless = new CPluginConnection(nullptr, nullptr, nullptr);
    EXPECT_EQ(ownerless->GetPortTable(&record), E_FAIL) << "without an owner";
    // This connection was made with new and never added to the engine, so the test gives up its
    // reference itself instead of calling RemoveDriverSink.
    ownerless->Release();
    doc.AttachCore(nullptr);
  }
}

TEST_F(DocumentMixer, TheMixersReportOfNewInputsThroughThePluginHostReachesTheEngine) {
  {
    song::CVelmoDoc doc(&services);
    AddMixer(doc, mixer);
    doc.AttachCore(&core);
    CAudioEngine& engine = dynamic_cast<CDocAudioEngine*>(doc.AudioEngine())->Engine();
    ASSERT_EQ(engine.ChannelCount(), 4u);

    com::ComPtr<IMixerHost> host;
    ASSERT_EQ(doc.PluginManager()->QueryInterface(IMixerHost::kIid, host.PutVoid()), S_OK);
    // Changing the field alone tells the engine nothing; it learns of the six inputs through the
    // report that follows.
    mixer.inputCount = 6;
    EXPECT_EQ(host->OnInputsChanged(1, 0), S_OK) << "the input set changed";
    EXPECT_EQ(engine.ChannelCount(), 6u) << "one channel buffer per input again";
    EXPECT_EQ(host->OnInputsChanged(2, 5), S_OK) << "one input changed";
    // The interface belongs to the document's plug-in manager, so it is given back while the
    // document still exists.
    host.Reset();
    doc.AttachCore(nullptr);
  }
}

} // namespace
} // namespace audioengine::testing
