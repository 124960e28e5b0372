// The mixer document on the plug-in host's player: the narrowed queue flags, the mixer
// interface, the saved state (its tree read by an outside reader, and loaded back on another
// document), the settings in the registry, and the module's registration.
#include "plugins/mixer/CNerbMixerDocument.h"
#include "plugins/mixer/tests/DocumentRig.h"
#include "player/tests/FakeEventList.h"
#include "plugins/mixer/tests/FakeHost.h"
#include "plugins/mixer/tests/MixerFixture.h"

#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/registry/Registry.h"
#include "platform/sys/FakeMessageTarget.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace mixer;
using namespace mixertest;
using player::testing::FakeEventList;

namespace {

// Takes a snapshot of the settings of the units in the order the mixer visits them. Comparing two
// snapshots therefore checks the number of units, their order and their contents at once.
std::vector<UnitSettings> CollectAll(const CMixer& mixer) {
  std::vector<UnitSettings> all;
  mixer.ForEachUnit([&](CMixerUnit& unit) {
    all.emplace_back();
    unit.Collect(all.back());
  });
  return all;
}

}  // namespace

TEST(CNerbMixerDocument, ConnectNarrowsTheQueueFlags) {
  DocumentRig rig;
  com::ComPtr<CNerbMixerDocument> doc = rig.NewDocument();
  // 0x40 is one of the bits that connecting removes, so no usable flag is left and the connection
  // is refused.
  DWORD flags = 0x40;
  EXPECT_EQ(doc->MPConnect(rig.player.Get(), nullptr, MPMODE_PLAY, 0, &flags), E_FAIL);
  EXPECT_FALSE(doc->IsConnected()) << "nothing is held";
  EXPECT_EQ(doc->Session().Mixer(), nullptr);
  EXPECT_EQ(doc->MPConnect(rig.player.Get(), nullptr, MPMODE_PLAY, 0, nullptr), E_POINTER);

  // The flags go in and come out through the same variable: 0x77 returns as 0x35, which drops the
  // bits 0x02 and 0x40.
  flags = 0x77;
  ASSERT_EQ(doc->MPConnect(rig.player.Get(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  EXPECT_EQ(flags, 0x35u);
  EXPECT_TRUE(doc->IsConnected());
  // The notification window lives as long as the connection: MPConnect provides it and
  // MPDisconnect takes it away, together with the mixer of the session.
  EXPECT_NE(doc->NotifyWindow(), nullptr);
  EXPECT_EQ(doc->MPDisconnect(), S_OK);
  EXPECT_EQ(doc->NotifyWindow(), nullptr);
  EXPECT_EQ(doc->Session().Mixer(), nullptr);
}

TEST(CNerbMixerDocument, AnswersTheMixerInterfaceTheHostDrives) {
  DocumentRig rig;
  com::ComPtr<CNerbMixerDocument> doc = rig.NewDocument();
  rig.Start(*doc);
  com::ComPtr<IAudioMixerProcess> mixer;
  ASSERT_EQ(doc->QueryInterface(IAudioMixerProcess::kIid, mixer.PutVoid()), S_OK);
  com::ComPtr<IMixerIdentity> identity;
  EXPECT_EQ(doc->QueryInterface(IMixerIdentity::kIid, identity.PutVoid()), S_OK);
  const DWORD input0[2] = {0, 1};
  const DWORD on[2] = {1, 0};
  // Commands 1 and 2 assign the device input and switch it on, here through the interface that a
  // host uses and not through the controller.
  ASSERT_EQ(mixer->SetInputState(0, 1, input0), S_OK);
  ASSERT_EQ(mixer->SetInputState(0, 2, on), S_OK);
  DWORD info[4] = {};
  ASSERT_EQ(mixer->GetInputInfo(0, info), S_OK);
  EXPECT_EQ(info[2], 1u);

  BlockBuffers buffers;
  AudioBlockRecord record;
  record.inputCount = 8;
  record.inputs = buffers.inputPointers.data();
  record.outputCount = 8;
  record.outputs = buffers.outputPointers.data();
  buffers.inputs[0].assign(kFrames, 0.25f);
  for (int n = 0; n < 10; ++n) ASSERT_EQ(mixer->Process(&record), S_OK);
  // Only a lower bound, because fader and pan laws shape the level. The controller test compares
  // the exact level with the bare engine. Equal sides show that a CH unit starts at centre pan.
  EXPECT_GT(buffers.outputs[0][kFrames - 1], 0.05f);
  EXPECT_FLOAT_EQ(buffers.outputs[0][kFrames - 1], buffers.outputs[1][kFrames - 1]);
  EXPECT_EQ(mixer->Stop(), S_OK);
  doc->MPDisconnect();
}

TEST(CNerbMixerDocument, SavedStateHasItsTreeAndLoadsBackOnAnotherDocument) {
  DocumentRig rig;
  com::ComPtr<CNerbMixerDocument> saved = rig.NewDocument();
  rig.Start(*saved);
  // The reference points into the session of the saved document, so that document must stay
  // connected until the snapshots are compared below.
  CMixer& mixer = *saved->Session().Mixer();
  // A link, a fader, a send and an output are changed, so the round trip covers several sorts of
  // setting on different kinds of unit.
  mixer.SetLink(kUnitCh, 2, true);
  mixer.FindUnit(kUnitCh, 0)->SetFader(70);
  mixer.FindUnit(kUnitCh, 1)->SetSendLevel(kUnitAux, 2, 33);
  mixer.FindUnit(kUnitMaster, 0)->SetOutput(4);
  CSettingInfosCurrent settings;
  settings.switches = {1, 0, 1, 90};
  settings.settingName = "Stage";
  saved->SetCurrentSettings(settings);

  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  EXPECT_EQ(saved->IsDirty(), S_OK);
  ASSERT_EQ(saved->Save(stream.Get(), TRUE), S_OK);
  EXPECT_EQ(saved->IsDirty(), S_OK) << "the mixer always asks to be saved";
  ULONGLONG size = 0;
  ASSERT_EQ(saved->GetSizeMax(&size), S_OK);
  // The header of a compound file alone takes 512 bytes, so a state with content has to be larger.
  EXPECT_GT(size, 512u);

  const std::string tree = OlefileTree(Bytes(stream.Get()));
  // GTEST_SKIP returns from the test, so without the reader the loading back below does not run
  // either.
  if (tree.empty()) GTEST_SKIP() << "python3-olefile is missing";
  // Element names count from 1, so CH8 is the unit with index 7. The line break added to each name
  // in the search makes it match to its end: CH1 is not found merely because a CH10 exists.
  for (const char* element : {"DOCPARAMS", "MIXER0/MIXERCONFIG", "MIXER0/CH1", "MIXER0/CH8",
                              "MIXER0/EFF4", "MIXER0/MASTER", "SettingInfo"})
    EXPECT_NE(tree.find(std::string(element) + "\n"), std::string::npos) << element << " in\n" << tree;

  com::ComPtr<CNerbMixerDocument> loaded = rig.NewDocument();
  // Started with 4 where the saved document used the default. The snapshots must still be equal,
  // so the loaded state decides which units there are.
  rig.Start(*loaded, 4);
  // Load only keeps the stream. The settings reach the mixer in LoadDeferredSettings, which
  // returns 1 when it has applied them and then lets the stream go.
  ASSERT_EQ(loaded->Load(stream.Get()), S_OK);
  EXPECT_TRUE(loaded->HasKeptSettings());
  ASSERT_EQ(loaded->LoadDeferredSettings(), 1);
  EXPECT_FALSE(loaded->HasKeptSettings());
  EXPECT_EQ(loaded->LoadDeferredSettings(), 0) << "the kept stream is used once";
  EXPECT_TRUE(CollectAll(mixer) == CollectAll(*loaded->Session().Mixer()));
  CSettingInfosCurrent read;
  loaded->GetCurrentSettings(read);
  // The parentheses keep the commas inside the braces from being read as separate macro arguments.
  EXPECT_EQ(read.switches, (MixerSwitches{1, 0, 1, 90}));
  EXPECT_EQ(read.settingName, "Stage");
  saved->MPDisconnect();
  loaded->MPDisconnect();
}

TEST(CNerbMixerDocument, AnotherDeviceDropsTheStoredPorts) {
  DocumentRig rig;
  com::ComPtr<CNerbMixerDocument> saved = rig.NewDocument();
  rig.Start(*saved);
  saved->Session().Mixer()->FindUnit(kUnitBus, 0)->SetOutput(3);
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  ASSERT_EQ(saved->Save(stream.Get(), TRUE), S_OK);

  DocumentRig other;
  // The name is changed before the document starts, so that the state saved under the first device
  // meets a different one when it is applied.
  other.host->deviceName = "Other device";
  com::ComPtr<CNerbMixerDocument> loaded = other.NewDocument();
  other.Start(*loaded);
  ASSERT_EQ(loaded->Load(stream.Get()), S_OK);
  ASSERT_EQ(loaded->LoadDeferredSettings(), 1);
  EXPECT_EQ(loaded->Session().Mixer()->FindUnit(kUnitCh, 0)->GetInput(), 0);
  // The stored output 3 belongs to the other device and is not carried over. -1 means that the bus
  // has no output.
  EXPECT_EQ(loaded->Session().Mixer()->FindUnit(kUnitBus, 0)->GetOutput(), -1);
  saved->MPDisconnect();
  loaded->MPDisconnect();
}

TEST(CNerbMixerDocument, ABrokenStateResetsTheSwitches) {
  DocumentRig rig;
  com::ComPtr<CNerbMixerDocument> doc = rig.NewDocument();
  rig.Start(*doc);
  CSettingInfosCurrent settings;
  // Values unlike the defaults are set first. Otherwise the comparison with a default
  // MixerSwitches below would pass without any reset.
  settings.switches = {0, 0, 0, 5};
  doc->SetCurrentSettings(settings);
  const std::uint8_t notACompoundFile[] = {1, 2, 3, 4, 5, 6, 7, 8};
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(notACompoundFile, stream.Put()), S_OK);
  // Load still succeeds, as it does not look into the stream. The broken content shows only when
  // LoadDeferredSettings returns 0.
  ASSERT_EQ(doc->Load(stream.Get()), S_OK);
  EXPECT_EQ(doc->LoadDeferredSettings(), 0);
  CSettingInfosCurrent read;
  doc->GetCurrentSettings(read);
  EXPECT_EQ(read.switches, MixerSwitches{});
  EXPECT_EQ(doc->Load(nullptr), E_POINTER);
  CLSID id{};
  EXPECT_EQ(doc->GetClassID(&id), S_OK);
  EXPECT_EQ(id, CLSID_NerbMixerDocument);
  doc->MPDisconnect();
}

TEST(MixerSwitchesRegistry, ReadsTheUsersDefaultsAndTheMachinesDebugSwitches) {
  // Set up before the first read, because the first expectations need a registry in which the
  // mixer has no key yet.
  registry::testing::TestHome home;
  EXPECT_EQ(ReadDefaultSwitches(), MixerSwitches{}) << "no key: built-in defaults";
  DebugSwitches debug = ReadDebugSwitches();
  EXPECT_FALSE(debug.disableAudioRecording || debug.enableAboutMenu);

  const std::string key = MixerSettingsKey();
  EXPECT_EQ(key, "Software\\Corvane\\Zolm\\Plugins\\{F4A32D01-0208-4A94-8078-8F8A590AB1DD}");
  // Stored values are brought into range when read: the balance 130 is cut to 127 and the 7 counts
  // as 1. The switch that is not written here keeps its built-in 1, which gives {0, 1, 1, 127}.
  registry::WriteBinary(HKEY_CURRENT_USER, key, "InternalSSVolumeBalance", {130});
  registry::WriteBinary(HKEY_CURRENT_USER, key, "EnableAudioRecording", {7});
  registry::WriteBinary(HKEY_CURRENT_USER, key, "EnableMIDIRecording", {0});
  EXPECT_EQ(ReadDefaultSwitches(), (MixerSwitches{0, 1, 1, 127}));

  ASSERT_TRUE(WriteDefaultSwitches({1, 0, 0, 64}));
  EXPECT_EQ(ReadDefaultSwitches(), (MixerSwitches{1, 0, 0, 64}));
  // The debug switches use the same key path but under the machine's root and as DWORD values,
  // whereas the defaults are binary values under the user's root.
  registry::WriteDword(HKEY_LOCAL_MACHINE, key, "DebugEnableAboutMenu", 1);
  registry::WriteDword(HKEY_LOCAL_MACHINE, key, "DebugDisableAudioRecording", 0);
  debug = ReadDebugSwitches();
  EXPECT_TRUE(debug.enableAboutMenu);
  EXPECT_FALSE(debug.disableAudioRecording);
}

TEST(Fadeboard, RegistersTheDocumentAsTheAudioMixer) {
  registry::testing::TestHome home;
  // The registered path is compared as text further down, so links and dots are resolved here
  // first.
  const std::string module = std::filesystem::canonical(std::string(ZOLM_BIN_DIR) + "/Fadeboard.so");
  // RTLD_NOW resolves the functions at once, so a missing symbol fails here with a readable
  // dlerror and not later in the middle of a call.
  void* handle = dlopen(module.c_str(), RTLD_NOW);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto reg = reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, "DllRegisterServer"));
  auto unreg = reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, "DllUnregisterServer"));
  ASSERT_TRUE(reg && unreg);
  ASSERT_EQ(reg(), S_OK);
  const std::string key = MixerSettingsKey();
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, key, "Type"), 322u);
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, key, "NativeType"), 0x80000002u);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT,
                                 "CLSID\\{F4A32D01-0208-4A94-8078-8F8A590AB1DD}\\InprocServer32", ""),
            module);
  ASSERT_EQ(unreg(), S_OK);
  // Unregistering must remove the whole key, not only the values read above.
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, key));
  // The module stays loaded, as the program keeps it: unloading a module that links Qt leaves
  // Qt's own small allocations behind, which the leak checker would report.
}

TEST(CNerbMixerDocument, SongOperationsGoThroughThePlayer) {
  DocumentRig rig;
  com::ComPtr<CNerbMixerDocument> doc = rig.NewDocument();
  // Before Start the document has no player. Its song operations must then answer 0 or false and
  // not rely on one.
  EXPECT_EQ(doc->GetMidiThru(), 0u) << "no player";
  EXPECT_FALSE(doc->LockSong(nullptr));
  rig.Start(*doc);
  EXPECT_EQ(doc->MakeModuleFilePath("amixrc.stg"), rig.home.Folder() + "/amixrc.stg");
  // Switched on and then off, so the test does not depend on the state in which the player starts.
  ASSERT_TRUE(doc->SetClickEnabled(true));
  EXPECT_TRUE(doc->IsClickEnabled());
  ASSERT_TRUE(doc->SetClickEnabled(false));
  EXPECT_FALSE(doc->IsClickEnabled());
  ASSERT_TRUE(doc->LockSong(nullptr));
  EXPECT_TRUE(doc->UnlockSong(0));
  doc->MPDisconnect();
}

TEST(CNerbMixerDocument, NoticesAndPlayedListsReachTheUnitsAndThePage) {
  DocumentRig rig;
  com::ComPtr<CNerbMixerDocument> doc = rig.NewDocument();
  rig.Start(*doc);
  auto page = std::make_shared<sys::FakeMessageTarget>();
  sys::HWND frame = sys::RegisterMessageTarget(page);
  doc->SetPageFrame(frame);

  // The host's transport notice carries its bits in the value (bit 1 recording).
  tagMPMSG transport = InitMPMsg();
  transport.guidType = MPMSG_TRANSPORT_CHANGED;
  // The value 2 sets only bit 1, so the recording flag (A) is on and the playing flag (B) stays
  // off.
  transport.dwValue = 2;
  ASSERT_EQ(doc->MPNotify(&transport), S_OK);
  EXPECT_TRUE(doc->DisplayFlagA());
  EXPECT_FALSE(doc->DisplayFlagB());

  tagMPMSG undo = InitMPMsg();
  undo.guidType = MPMSG_UNDO_CHANGED;
  ASSERT_EQ(doc->MPNotify(&undo), S_OK);
  ASSERT_FALSE(page->Messages().empty());
  // Only the last message is compared, because the transport notice before it may have told the
  // page something too.
  EXPECT_EQ(page->Messages().back(), (sys::RecordedMessage{kPageUpdate, 31, static_cast<LPARAM>(-1), false}));

  // A played list of the watched queue (flag bit 2 in the queue word at byte 24).
  CMixerUnit* ch = doc->Session().Mixer()->FindUnit(kUnitCh, 1);
  ASSERT_NE(ch->AutomationId(), 0u) << "the host's player gave the unit a port";
  com::ComPtr<FakeEventList> played = com::MakeObject<FakeEventList>();
  played->AddControl(ch->AutomationId(), 0, 7, 33);
  played->AddControl(ch->AutomationId() + 1000, 0, 7, 99);  // no unit's port
  BYTE queue[32] = {};
  // The byte at offset 24 is the lowest of the little-endian queue word, so 4 sets bit 2. Bit 0,
  // which asks for the rewriting of a list, stays clear.
  queue[24] = 4;
  // Counted beforehand because the page already holds earlier messages. The list has two events,
  // but only the one on the port of a unit moves a fader, so exactly one message is added.
  const std::size_t before = page->Messages().size();
  ASSERT_EQ(doc->FormatSlot3(played.Get(), queue), S_OK);
  EXPECT_EQ(ch->GetFader(), 33);
  EXPECT_EQ(page->Messages().size(), before + 1);

  // The document lets go of the handle before the target is unregistered, so it cannot send to a
  // window that no longer exists.
  doc->SetPageFrame(nullptr);
  sys::UnregisterMessageTarget(frame);
  doc->MPDisconnect();
}

TEST(CNerbMixerDocument, TheTransportNoticeTellsThePageViewAndMergesTheTakeWhenRecordingEnds) {
  DocumentRig rig;
  com::ComPtr<CNerbMixerDocument> doc = rig.NewDocument();
  rig.Start(*doc);
  auto notifier = std::make_shared<sys::FakeMessageTarget>();
  auto view = std::make_shared<sys::FakeMessageTarget>();
  sys::HWND notifyWindow = sys::RegisterMessageTarget(notifier);
  sys::HWND viewWindow = sys::RegisterMessageTarget(view);
  // Replaces the window that connecting set up, so that the requests to merge are recorded here.
  doc->SetNotifyWindow(notifyWindow);
  doc->SetPageView(viewWindow);
  auto count = [](const sys::FakeMessageTarget& target, UINT message) {
    std::size_t n = 0;
    for (const auto& m : target.Messages()) n += m.message == message;
    return n;
  };
  // The host's bits in turn (bit 0 playing, bit 1 recording): what the page view and the
  // notification window have received after each.
  struct Step {
    DWORD bits;
    bool playing, recording;
    std::size_t viewTold, mergesAsked;
  };
  // The counts are running totals. The view is told when either bit differs from the previous
  // notice, so a repeated 1 or 2 adds nothing. A merge is asked for only when the recording bit
  // falls: from 3 to 0 in the fourth step and from 2 to 0 in the last.
  const Step steps[] = {
      {1, true, false, 1, 0},  // play
      {1, true, false, 1, 0},  // the same again: no news
      {3, true, true, 2, 0},   // recording starts while playing
      {0, false, false, 3, 1}, // stop: the take's set-up events are merged
      {2, false, true, 4, 1},  // recording armed without playing
      {2, false, true, 4, 1},
      {0, false, false, 5, 2},
  };
  for (const Step& step : steps) {
    tagMPMSG transport = InitMPMsg();
    transport.guidType = MPMSG_TRANSPORT_CHANGED;
    transport.dwValue = step.bits;
    ASSERT_EQ(doc->MPNotify(&transport), S_OK);
    SCOPED_TRACE(step.bits);
    EXPECT_EQ(doc->DisplayFlagB(), step.playing);
    EXPECT_EQ(doc->DisplayFlagA(), step.recording);
    EXPECT_EQ(count(*view, kTransportChanged), step.viewTold);
    EXPECT_EQ(count(*notifier, kNotifyDisplayOff), step.mergesAsked);
  }
  // A view that went is told nothing more; another view's handle is kept.
  doc->ReleasePageView(notifyWindow);
  // The document compares the handle it is given with its own, so only this call detaches the
  // view.
  doc->ReleasePageView(viewWindow);
  tagMPMSG play = InitMPMsg();
  play.guidType = MPMSG_TRANSPORT_CHANGED;
  // Playing after a stop is a change that would have raised the total to 6. It stays at 5 because
  // no view is attached any more.
  play.dwValue = 1;
  ASSERT_EQ(doc->MPNotify(&play), S_OK);
  EXPECT_EQ(count(*view, kTransportChanged), 5u);

  doc->SetNotifyWindow(nullptr);
  sys::UnregisterMessageTarget(notifyWindow);
  sys::UnregisterMessageTarget(viewWindow);
  doc->MPDisconnect();
}

TEST(Fadeboard, TheHostOpensItAsTheSongsAudioMixer) {
  registry::testing::TestHome home;
  std::vector<void*> modules;
  // Both modules must be registered before the manager opens the plug-in, as the class id is
  // looked up in the registry.
  for (const char* name : {"zolmblend.so", "Fadeboard.so"}) {
    void* handle = dlopen((std::string(ZOLM_BIN_DIR) + "/" + name).c_str(), RTLD_NOW);
    ASSERT_NE(handle, nullptr) << dlerror();
    ASSERT_EQ(reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, "DllRegisterServer"))(), S_OK) << name;
    modules.push_back(handle);
  }
  {
    // The inner scope ends the manager, the song and the application before the modules are closed
    // below. A destructor that ran after dlclose would jump into unloaded code.
    pluginhosttest::FakeApplication app;
    app.enumerator = std::make_unique<pluginhost::CPluginEnumrater>();
    pluginhosttest::RecordingSongServices services;
    song::CVelmoDoc song{&services};
    pluginhost::CPluginManager manager{&song, 0};
    ASSERT_TRUE(manager.OpenPluginByClsid(pluginhost::kMixerPluginClsid, false, false));
    // The pointer is borrowed: the manager keeps the mixer alive, so nothing is released here and
    // the pointer must not be used after the scope.
    IAudioMixerProcess* mixer = manager.GetMixer();
    ASSERT_NE(mixer, nullptr);
    DWORD version[3] = {};
    ASSERT_EQ(mixer->GetVersion(version), S_OK);
    EXPECT_EQ(version[0], 0x01000000u);
    // The host's order is format, activation, blocks and then stop.
    ASSERT_EQ(mixer->SetFormat(kHostFormat), S_OK);
    ASSERT_EQ(mixer->Activate(), S_OK);
    AudioMixerInfo info{};
    ASSERT_EQ(mixer->GetInfo(&info), S_OK);
    EXPECT_EQ(info.inputCount, 98u) << "a new document's CH units";
    // The name was allocated for the caller by the mixer, so it is freed with the task allocator
    // that both sides share.
    CoTaskMemFree(info.name);
    BlockBuffers buffers;
    AudioBlockRecord record;
    // The block offers 8 inputs although the mixer has 98 CH units. Processing must accept fewer
    // channels than there are units.
    record.inputCount = 8;
    record.inputs = buffers.inputPointers.data();
    record.outputCount = 8;
    record.outputs = buffers.outputPointers.data();
    EXPECT_EQ(mixer->Process(&record), S_OK);
    EXPECT_EQ(mixer->Stop(), S_OK);
  }
  CoFreeUnusedLibraries();
  for (void* handle : modules) dlclose(handle);
}
