// The player's outgoing event lists as the mixer rewrites them: backing volumes scaled,
// master volumes after system-on messages on external ports only, the drum part's parameters
// on soft-synthesizer ports, and meters raised by the notes played.
#include "plugins/mixer/MidiVolumeTracker.h"
#include "plugins/mixer/tests/DocumentRig.h"
#include "plugins/mixer/tests/FakeEventList.h"

#include <gtest/gtest.h>

using namespace mixer;
using namespace mixertest;

namespace {

constexpr DWORD kExternal = 1;
constexpr DWORD kSoftSynth = 2;
const std::vector<BYTE> kGmOn = {0x7E, 0x7F, 0x09, 0x01, 0xF7};

MidiVolumeTracker Tracker() {
  MidiVolumeTracker tracker;
  tracker.Load({{kExternal, false, {}}, {kSoftSynth, true, {}}});
  return tracker;
}

tagMPEVENT Short(_MPEVENT_TYPE kind, DWORD port, DWORD channel, BYTE one, BYTE two = 0, BYTE three = 0) {
  tagMPEVENT e{};
  e.eStatus = kind;
  e.dwPortID = port;
  e.dwCh = channel;
  e.byPost1 = one;
  e.byPost2 = two;
  e.byPost3 = three;
  return e;
}

}  // namespace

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
  list->Add(Short(MPCNTRL_CHNG, kSoftSynth, 9, 0, 8), {});  // bank select MSB on the drum channel
  list->Add(Short(MPPROG_CHNG, kSoftSynth, 3, 5), {});      // another channel
  list->Add(Short(MPCNTRL_CHNG, kExternal, 9, 0, 8), {});   // an external port
  ASSERT_EQ(tracker.RewriteEventList(list.Get(), doc->TrackMap()), S_OK);
  ASSERT_EQ(list->events.size(), 4u);
  EXPECT_EQ(list->data[1], (std::vector<BYTE>{0x43, 0x10, 0x4C, 0x08, 9, 1, 8, 0xF7}));
  EXPECT_EQ(list->events[1].dwTrackID, doc->TrackMap().ControlTrack());

  list = com::MakeObject<FakeEventList>();
  list->Add(Short(MPPATCH, kSoftSynth, 9, 1, 2, 3), {});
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
  list->Add(Short(MPNOTE_ON, kExternal, 4, 60, 90), {});
  list->Add(Short(MPNOTE_ON, kExternal, 4, 62, 40), {});
  ASSERT_EQ(tracker.WatchEventList(list.Get(), map), S_OK);
  EXPECT_EQ(map.GetMidiGroup(4).meterLevel, 90);
}
