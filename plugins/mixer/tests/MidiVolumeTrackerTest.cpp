// The player's event lists as the mixer rewrites and watches them: backing volumes scaled,
// master volumes after system-on messages on external ports only, the drum part's parameters
// on soft-synthesizer ports, meters raised by the notes played, volumes followed or sent
// again, followed volumes stored in the song, and the chase of a track's volumes.
#include "plugins/mixer/MidiVolumeTracker.h"
#include "plugins/mixer/tests/DocumentRig.h"
#include "player/tests/FakeEventList.h"
#include "plugins/mixer/tests/FakeTrackMapHost.h"

#include "platform/sys/FakeMessageTarget.h"
#include "plugins/mixer/MixerSongSettings.h"
#include "player/ProjectValues.h"
#include "player/tests/PlayerEvents.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace mixer;
using namespace mixertest;
using player::testing::FakeEventList;
using player::testing::ShortPlayerEvent;

namespace {

constexpr DWORD kExternal = 1;
constexpr DWORD kSoftSynth = 2;
const std::vector<BYTE> kGmOn = {0x7E, 0x7F, 0x09, 0x01, 0xF7};

MidiVolumeTracker Tracker() {
  MidiVolumeTracker tracker;
  tracker.Load({{kExternal, false, {}}, {kSoftSynth, true, {}}});
  return tracker;
}

/// Overwrites the stack below the caller, where a returned call kept its locals.
[[gnu::noinline]] void ScribbleOnTheStack() {
  volatile BYTE bytes[4096];
  for (BYTE& b : const_cast<BYTE(&)[4096]>(bytes)) b = 0xA5;
}

}  // namespace

TEST(MidiVolumeTracker, ThePortFilterAListKeepsStillNamesTheSongsPortsAfterTheHandlerReturned) {
  CTrackMap map;
  MidiVolumeTracker tracker = Tracker();
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watch" : "rewrite");
    auto list = com::MakeObject<FakeEventList>();
    list->AddControl(kExternal, 2, 7, 100);
    ASSERT_EQ(watch ? tracker.WatchEventList(list.Get(), map) : tracker.RewriteEventList(list.Get(), map), S_OK);
    ScribbleOnTheStack();
    EXPECT_EQ(list->FilteredPorts(), (std::vector<DWORD>{kExternal, kSoftSynth}));
  }
}

TEST(MidiVolumeTracker, BackingVolumesAreScaled) {
  CTrackMap map;
  map.GetBackingPart().channels = {2};
  MidiVolumeTracker tracker = Tracker();
  for (auto [scale, sent] : {std::pair{150, 127}, std::pair{50, 50}}) {
    map.GetBackingPart().volumeScale = scale;
    auto list = com::MakeObject<FakeEventList>();
    list->AddControl(kExternal, 2, 7, 100);
    list->AddControl(kExternal, 3, 7, 100);  // not a backing channel
    list->AddControl(9, 2, 7, 100);          // not a song port
    ASSERT_EQ(tracker.RewriteEventList(list.Get(), map), S_OK);
    EXPECT_EQ(list->events[0].byPost2, sent) << scale;
    EXPECT_EQ(list->events[1].byPost2, 100);
    EXPECT_EQ(list->events[2].byPost2, 100);
    EXPECT_EQ(tracker.SongChannelVolume(0, 2), 100);
    EXPECT_EQ(map.GetMidiGroup(2).volume, sent);
  }

  // A part whose volume the user set keeps it.
  map.GetMidiGroup(3).userVolume = 1;
  map.GetMidiGroup(3).volume = 70;
  auto list = com::MakeObject<FakeEventList>();
  list->AddControl(kExternal, 3, 7, 100);
  tracker.RewriteEventList(list.Get(), map);
  EXPECT_EQ(list->events[0].byPost2, 70);

  MidiVolumeTracker none;
  EXPECT_EQ(none.RewriteEventList(list.Get(), map), E_FAIL);
}

TEST(MidiVolumeTracker, SystemOnIsFollowedByTheMasterVolumeOnExternalPortsOnly) {
  CTrackMap map;
  map.GetMasterPart().volume = 57;  // -10 dB on the master fader
  MidiVolumeTracker tracker = Tracker();
  auto list = com::MakeObject<FakeEventList>();
  list->AddSysEx(kExternal, kGmOn);
  list->AddSysEx(kSoftSynth, kGmOn);
  ASSERT_EQ(tracker.RewriteEventList(list.Get(), map), S_OK);
  ASSERT_EQ(list->events.size(), 3u);
  const BYTE effective = tracker.EffectiveMasterVolume(map);
  EXPECT_EQ(list->data[1], (std::vector<BYTE>{0x7F, 0x7F, 0x04, 0x01, 0x00, effective, 0xF7}));
  EXPECT_EQ(list->events[1].dwPortID, kExternal);
  EXPECT_LT(effective, 127);

  // A master volume of the song is rewritten with the fader; at 0 dB it stays.
  list = com::MakeObject<FakeEventList>();
  list->AddSysEx(kExternal, {0x7F, 0x7F, 0x04, 0x01, 0x11, 100, 0xF7});
  tracker.RewriteEventList(list.Get(), map);
  EXPECT_EQ(list->data[0][4], 0);
  EXPECT_LT(list->data[0][5], 100);
  map.GetMasterPart().volume = 101;
  list = com::MakeObject<FakeEventList>();
  list->AddSysEx(kExternal, {0x7F, 0x7F, 0x04, 0x01, 0x11, 100, 0xF7});
  tracker.RewriteEventList(list.Get(), map);
  EXPECT_EQ(list->data[0], (std::vector<BYTE>{0x7F, 0x7F, 0x04, 0x01, 0x11, 100, 0xF7}));
}

TEST(MidiVolumeTracker, DrumVoicesOnSoftSynthPortsAddPartParameters) {
  DocumentRig rig;
  rig.MakeLayoutSong();
  com::ComPtr<CNerbMixerDocument> doc = rig.NewDocument();
  rig.Start(*doc);
  ASSERT_EQ(doc->LoadTrackMap(), 1);
  MidiVolumeTracker tracker = Tracker();
  auto list = com::MakeObject<FakeEventList>();
  list->Add(ShortPlayerEvent(MPCNTRL_CHNG, kSoftSynth, 9, 0, 8), {});  // bank select MSB on the drum channel
  list->Add(ShortPlayerEvent(MPPROG_CHNG, kSoftSynth, 3, 5), {});      // another channel
  list->Add(ShortPlayerEvent(MPCNTRL_CHNG, kExternal, 9, 0, 8), {});   // an external port
  ASSERT_EQ(tracker.RewriteEventList(list.Get(), doc->TrackMap()), S_OK);
  ASSERT_EQ(list->events.size(), 4u);
  EXPECT_EQ(list->data[1], (std::vector<BYTE>{0x43, 0x10, 0x4C, 0x08, 9, 1, 8, 0xF7}));
  EXPECT_EQ(list->events[1].dwTrackID, doc->TrackMap().ControlTrack());

  list = com::MakeObject<FakeEventList>();
  list->Add(ShortPlayerEvent(MPPATCH, kSoftSynth, 9, 1, 2, 3), {});
  tracker.RewriteEventList(list.Get(), doc->TrackMap());
  ASSERT_EQ(list->events.size(), 4u);
  EXPECT_EQ(list->data[3][5], 3);
  EXPECT_EQ(list->data[3][6], 3);
  doc->MPDisconnect();
}

TEST(MidiVolumeTracker, NotesRaiseTheMeters) {
  CTrackMap map;
  MidiVolumeTracker tracker = Tracker();
  auto list = com::MakeObject<FakeEventList>();
  list->Add(ShortPlayerEvent(MPNOTE_ON, kExternal, 4, 60, 90), {});
  list->Add(ShortPlayerEvent(MPNOTE_ON, kExternal, 4, 62, 40), {});
  ASSERT_EQ(tracker.WatchEventList(list.Get(), map), S_OK);
  EXPECT_EQ(map.GetMidiGroup(4).meterLevel, 90);
}

namespace {

/// What the tracker reported.
struct RecordingSink : VolumeTrackerSink {
  std::vector<int> followed;
  int changes = 0;
  void PartVolumeFollowed(int part) override { followed.push_back(part); }
  void MidiVolumesChanged() override { ++changes; }
};

const std::vector<BYTE> kMasterVolume100 = {0x7F, 0x7F, 0x04, 0x01, 0x00, 100, 0xF7};

}  // namespace

TEST(MidiVolumeTracker, WatchedVolumesAreFollowedOrSentAgain) {
  FakeTrackMapHost host(kExternal);
  host.Number(1).name = L"Melody";  // guide part 0 on channel 0
  host.Number(2).name = L"Bass";    // guide part 1 on channel 1
  CTrackMap map;
  map.SetHost(&host);
  ASSERT_EQ(map.LoadFromSong(), 1);
  ASSERT_EQ(map.GetGuidePartCount(), 2);
  map.GetMidiGroup(0).volume = 90;  // as the rewrite left it: the song's volume
  map.SetPartVolume(kGuidePart, 1, 70);  // the user's
  host.volumes.clear();
  MidiVolumeTracker tracker = Tracker();
  RecordingSink sink;
  tracker.SetSink(&sink);

  auto list = com::MakeObject<FakeEventList>();
  list->AddControl(kExternal, 0, 7, 90);
  list->AddControl(kExternal, 1, 7, 100);  // the device got another volume than the user's
  ASSERT_EQ(tracker.WatchEventList(list.Get(), map), S_OK);
  EXPECT_EQ(map.GetGuidePart(0)->volume, 90);
  EXPECT_EQ(sink.followed, std::vector<int>{0});
  EXPECT_EQ(map.GetGuidePart(1)->volume, 70);
  EXPECT_EQ(host.volumes, (std::vector<std::tuple<DWORD, DWORD, BYTE>>{{kExternal, 1, 70}}));

  // A master volume other than the effective one goes out again to the control track's
  // device, not for a soft synthesizer's port; an equal one does not.
  const struct {
    DWORD port;
    BYTE value;
    std::size_t sent;
  } masters[] = {{kExternal, 100, 1}, {kSoftSynth, 100, 0}, {kExternal, 127, 0}};
  for (const auto& m : masters) {
    host.masterVolumes.clear();
    map.GetMasterPart().volume = 101;  // 0 dB: the effective value is the song's, 127
    list = com::MakeObject<FakeEventList>();
    std::vector<BYTE> bytes = kMasterVolume100;
    bytes[5] = m.value;
    list->AddSysEx(m.port, bytes);
    ASSERT_EQ(tracker.WatchEventList(list.Get(), map), S_OK);
    EXPECT_EQ(host.masterVolumes, std::vector<DWORD>(m.sent, kExternal)) << m.port << " " << int{m.value};
  }

  // The rewrite of a song volume asks for the song-stored setting to be written.
  list = com::MakeObject<FakeEventList>();
  list->AddControl(kExternal, 0, 7, 80);
  ASSERT_EQ(tracker.RewriteEventList(list.Get(), map), S_OK);
  EXPECT_GT(sink.changes, 0);
  EXPECT_EQ(map.GetMidiGroup(0).volume, 80);
}

TEST(MidiVolumeTracker, AChaseKeepsTheLastVolumeUpToThePosition) {
  MidiVolumeTracker tracker = Tracker();
  auto control = [](DWORD channel, BYTE value) { return ShortPlayerEvent(MPCNTRL_CHNG, 0, channel, 7, value); };
  BYTE master[7] = {0x7F, 0x7F, 0x04, 0x01, 0x00, 40, 0xF7};
  tagMPEVENT masterEvent{};
  masterEvent.eStatus = MPSYS_EX1;
  masterEvent.dwSize = sizeof master;
  masterEvent.pData = master;
  const struct {
    tagMPEVENT event;
    LONGLONG time;
  } events[] = {
      {control(3, 50), 100}, {control(3, 60), 480},  // the last one before the position wins
      {control(3, 70), 960},                         // after the position
      {control(3, 20), 200},                         // earlier than the one known
      {control(4, 10), 100},                         // another channel
      {masterEvent, 300},
  };
  for (const auto& e : events) tracker.ChaseEvent(e.event, e.time, 3, kExternal, 480);
  EXPECT_EQ(tracker.SongChannelVolume(0, 3), 60);
  EXPECT_EQ(tracker.SongChannelVolume(0, 4), 100);
  EXPECT_EQ(tracker.MasterVolume(), 40);
  // A port not in the list takes nothing.
  tracker.ChaseEvent(control(3, 5), 480, 3, 77, 480);
  EXPECT_EQ(tracker.SongChannelVolume(0, 3), 60);
  // A system on forgets what was chased.
  tracker.ResetVolumeState();
  tracker.ChaseEvent(control(3, 20), 10, 3, kExternal, 480);
  EXPECT_EQ(tracker.SongChannelVolume(0, 3), 20);
}

TEST(MidiVolumeTracker, FollowedVolumesAreStoredInTheSongOnTheUiThread) {
  DocumentRig rig;
  rig.MakeLayoutSong();
  const DWORD port = rig.AddSongPort("Synth A");
  com::ComPtr<CNerbMixerDocument> doc = rig.NewDocument();
  rig.Start(*doc);
  ASSERT_EQ(doc->LoadTrackMap(), 1);
  auto target = std::make_shared<sys::FakeMessageTarget>();
  sys::HWND window = sys::RegisterMessageTarget(target);
  doc->SetNotifyWindow(window);

  // Two volumes on the player's thread: one request for the UI thread.
  auto list = com::MakeObject<FakeEventList>();
  list->AddControl(port, 0, 7, 77);
  list->AddControl(port, 1, 7, 66);
  BYTE queue[28] = {};
  const DWORD rewrite = 1;  // the queue word's bit 0
  std::memcpy(queue + 24, &rewrite, sizeof rewrite);
  ASSERT_EQ(doc->FormatSlot3(list.Get(), queue), S_OK);
  std::size_t requests = 0;
  for (const auto& m : target->Messages()) requests += m.message == kNotifyDeferredWork;
  EXPECT_EQ(requests, 1u);

  com::ComPtr<IMPParameters> parameters;
  ASSERT_EQ(rig.player->QueryInterface(IMPParameters::kIid, reinterpret_cast<void**>(parameters.Put())), S_OK);
  EXPECT_FALSE(doc->DoDeferredWork());
  VARIANT stored{};  // the player's own value: not cleared here
  ASSERT_EQ(ReadProjectValue(parameters.Get(), SettingsKey(5), stored), S_OK);
  ASSERT_EQ(stored.vt, VT_ARRAY | VT_UI1);
  const BYTE* bytes = static_cast<const BYTE*>(stored.parray->pvData);
  EXPECT_EQ(bytes[0], 77);
  EXPECT_EQ(bytes[1], 66);
  doc->SetNotifyWindow(nullptr);
  sys::UnregisterMessageTarget(window);
  doc->MPDisconnect();
}

TEST(MidiVolumeTracker, TheDocumentChasesATracksBlocks) {
  DocumentRig rig;
  rig.MakeLayoutSong();
  rig.SetTrack(1, "Melody");
  const DWORD port = rig.AddSongPort("Synth A");
  com::ComPtr<CNerbMixerDocument> doc = rig.NewDocument();
  rig.Start(*doc);
  ASSERT_EQ(doc->LoadTrackMap(), 1);
  const DWORD track = doc->TrackMap().FindEntryByNumber(1)->trackId;
  // Blocks at 480 and 1920; volumes at block times 0 and 480.
  for (LONGLONG start : {480, 1920}) {
    std::vector<tagMPEVENT> volumes;
    for (auto [time, value] : {std::pair<LONGLONG, BYTE>{0, 50}, {480, static_cast<BYTE>(start == 480 ? 60 : 90)}}) {
      volumes.push_back(ShortPlayerEvent(MPCNTRL_CHNG, 0, 0, 7, value));
      volumes.back().rtTime = time;
    }
    InsertBlockOf(*doc, track, start, 960, volumes);
  }
  const struct {
    LONGLONG position;
    int volume;
  } cases[] = {{700, 50}, {960, 60}, {1919, 60}};
  for (const auto& c : cases) {
    ASSERT_TRUE(doc->ChaseChannelVolume(0, port, track, c.position)) << c.position;
    EXPECT_EQ(doc->SongChannelVolume(port, 0), c.volume) << c.position;
  }
  doc->MPDisconnect();
  EXPECT_FALSE(doc->ChaseChannelVolume(0, port, track, 960)) << "without ports";
}

TEST(MidiVolumeTracker, AMasterFaderMovedOnTheEngineSendsTheDeviceItsMasterVolumeAsTheStripDoes) {
  FakeTrackMapHost host(kExternal);
  host.Number(1).name = L"Melody";
  CTrackMap map;
  map.SetHost(&host);
  ASSERT_EQ(map.LoadFromSong(), 1);
  ASSERT_EQ(map.SetMasterPartVolume(100), 1);  // the strip's fader
  ASSERT_EQ(host.masterVolumes, std::vector<DWORD>{kExternal});

  // A remote controller moved the engine's master bus; the track map follows it.
  const struct {
    int volume;
    std::size_t sent;
  } moves[] = {{80, 1}, {80, 0}, {127, 1}};
  for (const auto& m : moves) {
    host.masterVolumes.clear();
    host.engineValues[-1].volume = m.volume;
    map.FollowEngine();
    EXPECT_EQ(map.GetMasterPart().volume, m.volume);
    EXPECT_EQ(host.masterVolumes, std::vector<DWORD>(m.sent, kExternal)) << m.volume;
  }
}
