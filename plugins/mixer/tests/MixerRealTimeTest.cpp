// The mixer's real-time paths allocate nothing: this binary counts every operator new while a
// few hundred host blocks run through the session (block translation, the controller's
// try-lock, the engine) with sends, a linked pair, meters and the extra buses, and while
// played control changes reach the units' automation and the remote control map, and while
// the volume handlers rewrite, watch and send and the part meters are read.
#include "plugins/mixer/MidiVolumeTracker.h"
#include "plugins/mixer/MixerSession.h"
#include "player/tests/FakeEventList.h"
#include "plugins/mixer/tests/FakeHost.h"
#include "plugins/mixer/tests/FakeTrackMapHost.h"
#include "plugins/mixer/tests/MixerFixture.h"

#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/CountingNew.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mixer;
using namespace mixertest;
using player::testing::FakeEventList;

TEST(MixerRealTime, HostBlocksAndPlayedEventsAllocateNothing) {
  registry::testing::TestHome home;
  EngineClassRegistration registration;
  com::ComPtr<FakeMixerHost> host = com::MakeObject<FakeMixerHost>();
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>(host.Get());
  MixerSession session(nullptr, home.Folder() + "/");
  session.Parameters().inputUnitCount = 16;
  ASSERT_EQ(session.ConnectServices(player->Unknown()), S_OK);
  const DWORD format[11] = {31, kRate, 0, kFrames, 0, 8, 0, 8, 0, 2, 0};
  ASSERT_EQ(session.SetFormat(format), S_OK);
  ASSERT_EQ(session.Activate(), S_OK);
  CMixer& mixer = *session.Mixer();
  mixer.SetLink(kUnitCh, 2, true);
  const DWORD input0[2] = {0, 1};
  const DWORD on[2] = {1, 0};
  session.SetInputState(0, kInputAssign, input0);
  session.SetInputState(0, kInputSwitch, on);
  mixer.FindUnit(kUnitCh, 0)->SetSendLevel(kUnitEff, 1, 90);
  mixer.FindUnit(kUnitCh, 3)->SetSendLevel(kUnitAux, 0, 60);
  session.SetMeterKind(kAllUnitKinds, true);

  HostBlock hostBlock(16, 0.1f);
  BlockBuffers& buffers = hostBlock.buffers;
  AudioBlockRecord& record = hostBlock.record;
  std::vector<float> click(kFrames, 0.05f);
  AudioBusRecord buses[kAudioBusCount] = {{0, click.data(), click.data(), 100}, {}};
  std::vector<float> recordLeft(kFrames), recordRight(kFrames);
  record.buses = buses;
  record.recordLeft = recordLeft.data();
  record.recordRight = recordRight.data();

  com::ComPtr<FakeEventList> played = com::MakeObject<FakeEventList>();
  played->AddControl(mixer.FindUnit(kUnitCh, 5)->AutomationId(), 0, 7, 80);
  played->AddControl(mixer.FindUnit(kUnitCh, 5)->AutomationId(), 0, 83, 10);
  for (int i = 0; i < kFrames; ++i) buffers.inputs[0][i] = 0.3f * std::sin(0.01f * i);
  ASSERT_EQ(session.Process(&record), S_OK);  // the first block warms up

  sys::test::g_allocationCount = 0;
  sys::test::g_countAllocations = true;
  HRESULT worst = S_OK;
  for (int block = 0; block < 300; ++block) {
    const HRESULT hr = session.Process(&record);
    if (FAILED(hr)) worst = hr;
    if (block % 50 == 0) {
      bool applied = false;
      session.ApplyTrackControlChanges(played.Get(), applied);
      session.ApplyRemoteEvents(played.Get(), applied);
    }
  }
  sys::test::g_countAllocations = false;
  EXPECT_EQ(worst, S_OK);
  EXPECT_EQ(sys::test::g_allocationCount.load(), 0);
  EXPECT_EQ(mixer.FindUnit(kUnitCh, 5)->GetFader(), 80);
  float peak = 0;
  for (float v : buffers.outputs[0]) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.01f);
}

TEST(MixerRealTime, VolumeTrackingAndMetersAllocateNothing) {
  // A guide part with a volume of the user's on channel 3: the watch sends it again.
  CTrackMap map;
  FakeTrackMapHost host(1);
  host.Number(4).name = L"Melody";
  map.SetHost(&host);
  ASSERT_EQ(map.LoadFromSong(), 1);
  map.SetPartVolume(kGuidePart, 0, 60);
  map.GetBackingPart().channels = {1, 2};
  map.GetBackingPart().volumeScale = 150;
  host.volumes.reserve(10000);  // what the fake records is not the mixer's
  host.masterVolumes.reserve(10000);
  MidiVolumeTracker tracker;
  tracker.Load({{1, false, {}}});
  com::ComPtr<FakeEventList> list = com::MakeObject<FakeEventList>();
  for (DWORD c = 0; c < 16; ++c) list->AddControl(1, c, 7, 100);
  list->AddSysEx(1, {0x7F, 0x7F, 0x04, 0x01, 0x00, 100, 0xF7});
  tagMPEVENT note{};
  note.eStatus = MPNOTE_ON;
  note.dwPortID = 1;
  note.byPost2 = 90;
  list->Add(note, {});
  map.GetMasterPart().volume = 57;  // the master volume gets rewritten
  ASSERT_EQ(tracker.RewriteEventList(list.Get(), map), S_OK);  // warms the tables
  // The watch sees the song's master volume, not the mixer's: it sends the mixer's again.
  com::ComPtr<FakeEventList> played = com::MakeObject<FakeEventList>();
  played->AddSysEx(1, {0x7F, 0x7F, 0x04, 0x01, 0x00, 100, 0xF7});
  played->AddControl(1, 3, 7, 100);

  sys::test::g_allocationCount = 0;
  sys::test::g_countAllocations = true;
  for (int i = 0; i < 100; ++i) {
    tracker.RewriteEventList(list.Get(), map);
    tracker.WatchEventList(list.Get(), map);
    tracker.WatchEventList(played.Get(), map);
    map.GetPartLevel(kBackingPart, -1);
    int left = 0, right = 0;
    map.GetAudioPartLevels(kPlayAudioPart, 0, left, right);
    map.GetMasterLevel();
  }
  sys::test::g_countAllocations = false;
  EXPECT_EQ(sys::test::g_allocationCount.load(), 0);
  EXPECT_FALSE(host.volumes.empty());
  EXPECT_FALSE(host.masterVolumes.empty());
  EXPECT_EQ(list->events[1].byPost2, 127);
  EXPECT_EQ(map.GetMidiGroup(0).meterLevel, 90);
}
