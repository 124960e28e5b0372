// ICoreMain as the main program calls it, on loopback devices and a virtual clock: device
// names, port tables, selections, limits, and audio clock following with a fake audio device.
#include "core/CVelmoCoreMain.h"
#include "core/tests/ChildProcess.h"
#include "core/tests/CoreRig.h"
#include "core/tests/FakeAudioDevice.h"
#include "core/internal/ControlFlags.h"
#include "platform/com/TaskMemory.h"

#include <gtest/gtest.h>

namespace {

using core::testing::CoreRig;
using core::testing::FakeAudioDevice;

// A core object on the rig's three loopback devices and virtual clock. The services carry plain
// pointers into the rig, so rig is declared before coreMain: it is built first and destroyed last.
struct CoreMainRig {
  explicit CoreMainRig(core::AudioDeviceFactory audio = nullptr) {
    core::CoreServices services;
    services.midi = rig.midiSystem.get();
    services.clock = &rig.clock;
    services.audioDevice = audio;
    coreMain = com::MakeObject<core::CVelmoCoreMain>(services);
  }
  CoreRig rig{3};
  com::ComPtr<core::CVelmoCoreMain> coreMain;
};

TEST(CVelmoCoreMain, DeviceNamesAreTaskMemoryWideStrings) {
  CoreMainRig r;
  LONG count = 0;
  ASSERT_EQ(r.coreMain->GetMidiOutCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  LPOLESTR name = nullptr;
  // Indices count from 0 while the names count from 1, so index 2 is the third input.
  ASSERT_EQ(r.coreMain->GetMidiInName(2, &name), S_OK);
  EXPECT_EQ(std::wstring(name), L"Loopback In 3");
  CoTaskMemFree(name);
  // With three devices, 3 is the first index past the end.
  EXPECT_EQ(r.coreMain->GetMidiOutName(3, &name), E_FAIL);
  EXPECT_EQ(r.coreMain->GetMidiOutName(-1, &name), E_FAIL);
  EXPECT_EQ(r.coreMain->GetMidiOutName(0, nullptr), E_POINTER);
  EXPECT_EQ(r.coreMain->GetMidiInCount(nullptr), E_POINTER);
}

TEST(CVelmoCoreMain, PortCountsSelectionsAndLimits) {
  CoreMainRig r;
  core::CVelmoCoreMain& c = *r.coreMain.Get();
  EXPECT_EQ(c.SetMidiOutPortCount(0), S_OK);
  EXPECT_EQ(c.SetMidiOutPortCount(4), E_FAIL) << "more than the devices";
  EXPECT_EQ(c.SetMidiOutPortCount(3), S_OK);
  // This port stays open for the rest of the test, which the last settings check relies on.
  EXPECT_EQ(c.OpenMidiOut(2), S_OK);
  EXPECT_EQ(c.OpenMidiOut(3), E_FAIL);
  EXPECT_EQ(c.SetMidiInPortCount(4), E_FAIL);

  core::CoreThruSelection thru;
  thru.port = -1;
  EXPECT_EQ(c.SetOutputPortSelection(&thru), S_OK);
  thru.port = 5;
  EXPECT_EQ(c.SetOutputPortSelection(&thru), E_FAIL);
  // The refused port 5 must not have replaced the earlier selection; the call overwrites thru with
  // what the core holds.
  ASSERT_EQ(c.GetOutputPortSelection(&thru), S_OK);
  EXPECT_EQ(thru.port, -1);

  core::CoreSyncSettings sync;
  sync.syncInPort = 7;
  EXPECT_EQ(c.SetSyncSettings(&sync), E_FAIL) << "a bad sync input port fails the whole call";
  sync.syncInPort = -1;
  sync.syncOutPort = 2;
  EXPECT_EQ(c.SetSyncSettings(&sync), S_OK);

  // A tempo of 100000 is accepted but reads back as 200000, so the value is adjusted rather than
  // the call refused.
  EXPECT_EQ(c.SetTempo(100000), S_OK);
  LONG tempo = 0;
  ASSERT_EQ(c.GetTempo(&tempo), S_OK);
  EXPECT_EQ(tempo, 200000);

  core::CoreMidiEvent event;
  EXPECT_EQ(c.ReadMidiInput(&event), E_FAIL) << "an empty input queue";
  EXPECT_EQ(c.SetTransportState(9, 0), E_FAIL);
  EXPECT_EQ(c.SetTrackState(0, 1), E_FAIL) << "no track table yet";
  const DWORD words[] = {0, 0};
  // Two words set up the track table, which makes index 1 valid for the single-track call that
  // failed before.
  EXPECT_EQ(c.SetTrackStates(2, words), S_OK);
  EXPECT_EQ(c.SetTrackState(1, 1), S_OK);
  EXPECT_EQ(c.SetTrackStates(2, nullptr), E_POINTER);

  core::CoreMidiSettings settings;
  ASSERT_EQ(c.GetMidiSettings(&settings), S_OK);
  EXPECT_EQ(settings.scheduledRecords, 128);
  EXPECT_EQ(settings.outputBufferBytes, 4096);
  EXPECT_EQ(settings.inputRecords, 512);
  EXPECT_EQ(settings.inputBuffers, 8);
  // The record count can still change while a port is open. As 16 is already in force afterwards,
  // the buffer size is the only difference in the refused call.
  settings.immediateRecords = 16;
  EXPECT_EQ(c.SetMidiSettings(&settings), S_OK);
  settings.outputBufferBytes = 8192;
  EXPECT_EQ(c.SetMidiSettings(&settings), E_FAIL) << "a port is open";
}

TEST(CVelmoCoreMain, AudioClockSyncNeedsAnAudioDevice) {
  CoreMainRig r;
  EXPECT_EQ(r.coreMain->SetAudioClockSync(1), E_FAIL);
  // Turning the sync off succeeds even when there is no device to follow.
  EXPECT_EQ(r.coreMain->SetAudioClockSync(0), S_OK);
}

TEST(CVelmoCoreMain, AudioClockFollowingTakesTheSampleClockReports) {
  FakeAudioDevice::Reset();
  CoreMainRig r(&FakeAudioDevice::Create);
  // Last() gives the device created most recently, so this reference is taken before the test
  // creates the second one.
  FakeAudioDevice& device = *FakeAudioDevice::Last();
  core::CoreTimebase& timebase = r.rig.engines->timebase;
  // The core object's own engines are behind its interfaces; the rig's engines serve the
  // timebase checks, following the same device.
  device.running = false;
  EXPECT_EQ(r.coreMain->SetAudioClockSync(1), E_FAIL) << "no stream position while stopped";
  device.running = true;
  // The position is stamped with the virtual clock's present time.
  device.position = {r.rig.clock.NowMs(), 44100, 44100, 0};
  ASSERT_EQ(r.coreMain->SetAudioClockSync(1), S_OK);
  // Turning the sync on hands the device an event, which it signals when its sample clock has
  // news.
  EXPECT_NE(device.clockEvent, nullptr);

  // A second device for the rig's engines, held by a plain pointer: this test owns the reference
  // and releases it once the engines have let go of the device.
  ICoreAudio* audio = nullptr;
  ASSERT_EQ(FakeAudioDevice::Create(&audio), S_OK);
  FakeAudioDevice& second = *FakeAudioDevice::Last();
  r.rig.engines->StartThreads(audio);
  r.rig.StartClock();
  second.position = {r.rig.clock.NowMs(), 44100, 44100, 0};
  ASSERT_EQ(r.rig.engines->SetAudioClockSync(audio, 1), S_OK);
  r.rig.Run(10);
  // The audio runs fast and ahead: the clock speeds up to meet it.
  second.position = {r.rig.clock.NowMs(), 44100, 45000, 5};
  // The fake does not signal by itself, so the test sets the event after changing the position.
  sys::SetEvent(second.clockEvent);
  // The report is picked up outside this thread, so the test waits for the flag before running the
  // clock; otherwise the next tick could pass without a report to take.
  ASSERT_TRUE(core::testing::WaitFor(
      [&] { return (timebase.ControlFlags() & core::control::kAudioReport) != 0; }));
  r.rig.Run(1);
  EXPECT_GT(timebase.CurrentAudioRate(), 44100);
  // The sync goes off first, which takes the event back from the device, then the threads stop,
  // and only then is the device released.
  ASSERT_EQ(r.rig.engines->SetAudioClockSync(audio, 0), S_OK);
  EXPECT_EQ(second.clockEvent, nullptr);
  r.rig.engines->StopThreads(audio);
  audio->Release();

  // The core object followed the first device all along, so it has to give back its own event
  // separately.
  EXPECT_EQ(r.coreMain->SetAudioClockSync(0), S_OK);
  EXPECT_EQ(device.clockEvent, nullptr);
}

} // namespace
