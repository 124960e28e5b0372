// The track map's parts in the mixing engine: audio parts on their engine channels, the
// master part on the master bus, the internal synthesizer's balance, and the part meters read
// from the engine's peaks, through the document on the plug-in host's real player.
#include "plugins/mixer/tests/DocumentRig.h"

#include <array>
#include <functional>

using namespace mixer;
using namespace mixertest;

namespace {

struct EngineRig : DocumentRig {
  com::ComPtr<CNerbMixerDocument> doc = NewDocument();

  EngineRig() {
    MakeLayoutSong();
    SetTrack(33, "Drums", -1, -1, 2);      // playback part 0 on engine channel 2
    SetTrack(65, "Vocal", -1, -1, 4);      // recording part 0 on channel 4 ...
    SetTrack(81, "TempZolmM", -1, -1, 5);  // ... with its partner on channel 5
    SetTrack(66, "Mic", -1, -1, 6);        // recording part 1: no partner
    Start(*doc);
  }
  CMixerUnit& Unit(int kind, int index) { return *doc->Session().Mixer()->FindUnit(kind, index); }
  CTrackMap& Map() { return doc->TrackMap(); }
};

}  // namespace

TEST(CTrackMapEngine, AudioPartsAndTheMasterReachTheEngine) {
  EngineRig rig;
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  // Loading pushes every part: the audio parts' default volume reaches their channels.
  EXPECT_EQ(rig.Unit(kUnitCh, 2).GetFader(), 101);
  EXPECT_EQ(rig.Unit(kUnitCh, 5).GetFader(), 101);

  CNerbMixerDocument& doc = *rig.doc;
  struct Case {
    const char* what;
    std::function<int()> change;
    std::function<int()> engine;
    int expected;
  };
  const Case cases[] = {
      {"playback volume", [&] { return doc.SetAudioPartVolume(kPlayAudioPart, 0, 80); },
       [&] { return rig.Unit(kUnitCh, 2).GetFader(); }, 80},
      {"playback mute", [&] { return doc.SetAudioPartMute(kPlayAudioPart, 0, 1); },
       [&] { return rig.Unit(kUnitCh, 2).GetMute(); }, 1},
      {"recording solo on its own channel", [&] { return doc.SetAudioPartSolo(kRecAudioPart, 0, 1); },
       [&] { return rig.Unit(kUnitCh, 4).GetSolo(); }, 1},
      {"recording solo on its partner's", [] { return 1; }, [&] { return rig.Unit(kUnitCh, 5).GetSolo(); }, 1},
      {"recording volume on its partner's", [&] { return doc.SetAudioPartVolume(kRecAudioPart, 0, 70); },
       [&] { return rig.Unit(kUnitCh, 5).GetFader(); }, 70},
      {"master mute", [&] { return doc.SetMasterMute(1); }, [&] { return rig.Unit(kUnitMaster, 0).GetMute(); }, 1},
      {"master unmute", [&] { return doc.SetMasterMute(0); }, [&] { return rig.Unit(kUnitMaster, 0).GetMute(); }, 0},
      {"master volume", [&] { return doc.SetMasterVolume(90); }, [&] { return rig.Unit(kUnitMaster, 0).GetFader(); },
       90},
      {"synth balance", [&] { return doc.SetInternalSynthBalance(200); },
       [&] { return rig.Unit(kUnitCh, 0).GetFader(); }, 127},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.change(), 1) << c.what;
    EXPECT_EQ(c.engine(), c.expected) << c.what;
  }
  CSettingInfosCurrent settings;
  doc.GetCurrentSettings(settings);
  EXPECT_EQ(settings.switches.synthBalance, 127);
}

TEST(CTrackMapEngine, AnInputMonitorNeedsAPartnerAndAllowedRecording) {
  EngineRig rig;
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  CNerbMixerDocument& doc = *rig.doc;
  // Without a partner the change is refused and nothing is kept.
  const int before = doc.TrackMap().GetAudioPartInput(kRecAudioPart, 1);
  EXPECT_EQ(doc.SetAudioPartInput(kRecAudioPart, 1, before ? 0 : 1), 0);
  EXPECT_EQ(doc.TrackMap().GetAudioPartInput(kRecAudioPart, 1), before);
  EXPECT_EQ(doc.SetAudioPartInput(kPlayAudioPart, 0, 1), 0);

  // The partner group keeps the monitor; the engine hears the input only while audio
  // recording is allowed.
  rig.Map().audioRecording = 0;
  EXPECT_EQ(doc.SetAudioPartInput(kRecAudioPart, 0, 1), 1);
  EXPECT_EQ(rig.Map().GetAudioGroup(32).inputMode, 1);
  EXPECT_EQ(rig.Unit(kUnitCh, 5).GetInputOn(), 0);
  // Allowing recording lets the kept monitor be heard; input off stays off.
  ASSERT_EQ(doc.SetAudioRecordingEnabled(true), 1);
  EXPECT_EQ(rig.Unit(kUnitCh, 5).GetInputOn(), 1);
  EXPECT_EQ(doc.SetAudioPartInput(kRecAudioPart, 0, 0), 1);
  EXPECT_EQ(rig.Unit(kUnitCh, 5).GetInputOn(), 0);
  EXPECT_EQ(doc.SetAudioPartInput(kRecAudioPart, 0, 1), 1);
  EXPECT_EQ(rig.Unit(kUnitCh, 5).GetInputOn(), 1);
  ASSERT_EQ(doc.SetAudioRecordingEnabled(false), 1);
  EXPECT_EQ(rig.Unit(kUnitCh, 5).GetInputOn(), 0);

  // The recording input whose second channel feeds the partner keeps its values.
  std::array<CTrackMap::InputDescriptor, kRecSetupCount> inputs{};
  inputs[0] = {"Vocal", 4, 5, 0, 1};
  ASSERT_EQ(rig.Map().SetupRecordingInputs(inputs), 1);
  EXPECT_EQ(doc.SetAudioPartInput(kRecAudioPart, 0, 0), 1);
  EXPECT_EQ(rig.Map().InputChannel(0).monitor, 0);
  EXPECT_EQ(doc.SetAudioPartVolume(kRecAudioPart, 0, 70), 1);
  EXPECT_EQ(rig.Map().InputChannel(0).volume, 70);
  EXPECT_EQ(doc.SetAudioPartMute(kRecAudioPart, 0, 1), 1);
  EXPECT_EQ(rig.Map().InputChannel(0).mute, 1);
}

TEST(CTrackMapEngine, AudioAndMasterMetersShowTheEnginePeaks) {
  EngineRig rig;
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  rig.doc->Session().SetMeterKind(kUnitCh | kUnitMaster, true);
  CTrackMap& map = rig.Map();

  HostBlock block;
  auto play = [&](float drums, float partner) {
    block.channels[2].assign(kFrames, drums);
    block.channels[5].assign(kFrames, partner);
    for (int n = 0; n < 4; ++n) ASSERT_EQ(rig.doc->Process(&block.record), S_OK);
  };

  play(0.5f, 0.25f);
  int left = -1, right = -1;
  ASSERT_EQ(rig.doc->GetAudioLevels(kPlayAudioPart, 0, left, right), 1);
  EXPECT_GT(left, 0);
  EXPECT_EQ(left, right) << "an unlinked channel shows on both sides";
  const int drums = left;
  ASSERT_EQ(map.GetAudioPartLevels(kRecAudioPart, 0, left, right), 1);
  EXPECT_GT(left, 0);
  EXPECT_LT(left, drums) << "the partner's quieter signal";
  EXPECT_GT(rig.doc->GetMasterLevel(), 0);
  // Each reading takes the peaks: without new blocks the meters read 0.
  ASSERT_EQ(map.GetAudioPartLevels(kPlayAudioPart, 0, left, right), 1);
  EXPECT_EQ(left, 0);

  // The MIDI parts' raised level counts for an external device, once.
  map.GetMasterPart().meterPeak = 120;
  EXPECT_EQ(map.GetMasterLevel(), 120);
  EXPECT_EQ(map.GetMasterLevel(), 0);

  // While the master mute is set the master and the playback meters read 0 and a
  // recording meter shows only its partner.
  ASSERT_EQ(rig.doc->SetMasterMute(1), 1);
  play(0.5f, 0.25f);
  map.GetMasterPart().meterPeak = 120;
  ASSERT_EQ(map.GetAudioPartLevels(kPlayAudioPart, 0, left, right), 1);
  EXPECT_EQ(left, 0);
  ASSERT_EQ(map.GetAudioPartLevels(kRecAudioPart, 0, left, right), 1);
  EXPECT_GT(left, 0);
  EXPECT_EQ(map.GetMasterLevel(), 0);
  EXPECT_EQ(map.GetAudioPartLevels(kRecAudioPart, 7, left, right), 0);
}

TEST(CTrackMapEngine, OneTracksPartsArePushedAgain) {
  EngineRig rig;
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  CTrackMap& map = rig.Map();
  // The units were changed behind the map's back; pushing a track's part puts its values back.
  rig.doc->Session().SetUnitFader(kUnitCh, 2, 10, false);
  rig.doc->Session().SetUnitFader(kUnitCh, 5, 10, false);
  const struct {
    int number;
    int channel;
  } cases[] = {{33, 2}, {81, 5}};  // a playback track; a recording part's partner track
  for (const auto& c : cases) {
    const TrackMapEntry* entry = map.FindEntryByNumber(static_cast<DWORD>(c.number));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(map.ApplyTrackParts(entry->trackId), 1) << c.number;
    EXPECT_EQ(rig.Unit(kUnitCh, c.channel).GetFader(), 101) << c.number;
  }
  // A track that no part shows.
  EXPECT_EQ(map.ApplyTrackParts(map.FindEntryByNumber(40)->trackId), 0);

  // A track named in the song becomes a part whose settings reach its channel.
  rig.doc->Session().SetUnitFader(kUnitCh, 3, 10, false);
  rig.SetTrack(34, "Bass", -1, -1, 3);
  tagMPMSG change{};
  change.guidType = MPMSG_DATA_CHANGED;
  change.eType = MPDATA_TRACK;
  change.dwFlags = MPFLAG_CHANGED | 0x200;
  change.SrcId.dwTrackID = map.FindEntryByNumber(34)->trackId;
  ASSERT_EQ(rig.doc->MPNotify(&change), S_OK);
  ASSERT_EQ(rig.doc->UpdatePendingTracks(), 1);
  ASSERT_EQ(map.GetPlayAudioPartCount(), 2);
  EXPECT_EQ(rig.Unit(kUnitCh, 3).GetFader(), 101);
}
