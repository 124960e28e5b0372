// The track map over songs of the mixer's layout on the plug-in host's real player: the
// layout check, the groups and their sounding track, the parts, mutes and solos carried onto
// the song's tracks, the record-arm retry, the undo steps and the saved form.
#include "plugins/mixer/tests/DocumentRig.h"

#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "plugins/mixer/MixerStorage.h"
#include "platform/sys/FakeMessageTarget.h"
#include "plugins/mixer/MixerSongSettings.h"
#include "player/ProjectValues.h"

#include <functional>
#include <algorithm>
#include <tuple>
#include "song/CTrack.h"

#include <gtest/gtest.h>

using namespace mixer;
using namespace mixertest;

namespace {

/// Keeps the name of the undo step open while the song changes.
struct StepWatcher : song::ISongObserver {
  // The song is held by reference and the watcher is its registered observer, so it must end
  // before the song does. The destructor removes it, which keeps the song from calling a dead
  // object.
  explicit StepWatcher(song::CVelmoDoc& doc) : song(doc) { song.AddObserver(this); }
  ~StepWatcher() override { song.RemoveObserver(this); }
  void OnSongMessage(const tagMPMSG&) override {
    std::string name;
    // Steps are indexed from 0, so the newest is UndoStepCount() - 1; with three steps that is
    // index 2. A zero undo depth, or a name that cannot be read, leaves the last known name in
    // place.
    if (song.UndoDepth() > 0 && song.GetUndoStepName(static_cast<std::int32_t>(song.UndoStepCount()) - 1, name))
      last = name;
  }
  song::CVelmoDoc& song;
  // It outlives the step it came from, so a test that must prove a new step was opened clears it
  // first.
  std::string last;
};

// Puts a layout song, a started document and a watcher together, but does not load the track map.
// Each test first names the tracks it needs and then calls LoadTrackMap, since the names decide
// which parts come about. The watcher is the last member, so it is destroyed first, while the song
// in the base still exists.
struct TrackMapRig : DocumentRig {
  com::ComPtr<CNerbMixerDocument> doc = NewDocument();
  StepWatcher steps{song};

  explicit TrackMapRig(int last = 96) {
    // The song gets its tracks before Start, so the document meets a finished layout. The default
    // of 96 includes the partner tracks 81 to 96.
    MakeLayoutSong(last);
    Start(*doc);
  }
  CTrackMap& Map() { return doc->TrackMap(); }
  // The lookup result is dereferenced unchecked, so the map must already hold a track of this
  // number. Number 0 is the control track.
  DWORD Id(int number) { return Map().FindEntryByNumber(static_cast<DWORD>(number))->trackId; }
  int Mute(int number) { return Track(number).Info().mute; }
  /// The step open during the last change of the song.
  std::string UndoName() { return steps.last; }
};

}  // namespace

TEST(CTrackMap, TheLayoutDecidesWhetherASongLoads) {
  TrackMapRig rig(80);  // no partner tracks: they may be missing
  rig.SetTrack(1, "Piano");
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  EXPECT_EQ(rig.Map().GetGuidePartCount(), 1);

  // A song read from a plain MIDI file: its master track and 16 MIDI tracks, each a part.
  rig.MakeLayoutSong(16);
  for (int n = 1; n <= 16; ++n) rig.SetTrack(n, "Part " + std::to_string(n));
  ASSERT_EQ(rig.doc->ReloadTrackMap(), 1);
  EXPECT_EQ(rig.Map().GetGuidePartCount(), 16);
  EXPECT_EQ(rig.Map().GetGuidePart(15)->name, "Part 16");

  // A MIDI track among the partner numbers breaks the layout; the groups and parts stay.
  rig.MakeLayoutSong(96);
  // Track 85 lies in the partner range 81 to 96. The name is empty, so it is the track's kind
  // alone that makes the reload fail.
  rig.SetTrack(85, "", -1, song::kTrackKindMidi);
  // A refused layout returns 0 and leaves the earlier load as it was: the 16 parts of the MIDI
  // file song are still there although the song now has other tracks. The check therefore has to
  // come before anything in the map is cleared.
  EXPECT_EQ(rig.doc->ReloadTrackMap(), 0);
  EXPECT_EQ(rig.Map().GetGuidePartCount(), 16);
  EXPECT_EQ(rig.Map().GetMidiGroup(0).name, "Part 1");
}

// A channel c, counted from 0, owns the track numbers 1 + c, 17 + c and 49 + c for the sources 1,
// 2 and 3. Channel 0 has all three named here and channel 1 only the last, which shows both the
// choice between tracks and the case where nothing sounds.
TEST(CTrackMap, ThePriorityChoosesTheSoundingTrack) {
  TrackMapRig rig;
  rig.SetTrack(1, "Song");   // channel 0, source 1
  rig.SetTrack(17, "Acmp");  // source 2
  rig.SetTrack(49, "User");  // source 3
  rig.SetTrack(50, "Only user");  // channel 1: only its recording-set track is named
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  CTrackMap& map = rig.Map();

  struct Case {
    std::vector<std::int32_t> priority;
    int channel0, channel1;  // the sounding track's number, 0 none
  };
  // Source 3 in second place does not help channel 1: under {1, 3, 2} it has no sounding track
  // although track 50 is named. Only with source 3 in front does track 50 sound.
  const Case cases[] = {{{3, 2, 1}, 49, 50}, {{1, 3, 2}, 1, 0}, {{2, 1, 3}, 17, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(map.SetSourcePriority(c.priority), 1);
    // The table's 0 must not go through Id, which would return the control track's id; the map
    // reports a channel without a sounding track as id 0.
    EXPECT_EQ(map.SoundingTrack(0), c.channel0 ? rig.Id(c.channel0) : 0u) << c.priority[0];
    EXPECT_EQ(map.SoundingTrack(1), c.channel1 ? rig.Id(c.channel1) : 0u) << c.priority[0];
  }
  // A priority has to be a permutation of 1, 2 and 3. The first call repeats a source and the
  // second holds one out of range; both return 0 and the last accepted order {2, 1, 3} stays.
  EXPECT_EQ(map.SetSourcePriority({1, 1, 2}), 0);
  EXPECT_EQ(map.SetSourcePriority({0, 1, 2}), 0);
  EXPECT_EQ(map.SourcePriority(), (std::vector<std::int32_t>{2, 1, 3}));
  // Through the document the priority reaches the song's tracks in its step.
  EXPECT_EQ(rig.doc->SetRecordingFirst(false), 1);
  EXPECT_EQ(rig.UndoName(), "Priority change");
  // The choice is carried out through mutes: the channel's sounding track is open and its other
  // named tracks are muted. Here track 17 sounds, and after SetRecordingFirst(true) it is track
  // 49.
  EXPECT_EQ(std::make_tuple(rig.Mute(1), rig.Mute(17), rig.Mute(49)), std::make_tuple(1, 0, 1));
  EXPECT_EQ(rig.doc->SetRecordingFirst(true), 1);
  EXPECT_EQ(map.SourcePriority(), (std::vector<std::int32_t>{3, 2, 1}));
  EXPECT_EQ(std::make_tuple(rig.Mute(1), rig.Mute(17), rig.Mute(49)), std::make_tuple(1, 1, 0));
}

TEST(CTrackMap, GroupsBecomeGuidePartsBackingChannelsOrFree) {
  TrackMapRig rig;
  rig.SetTrack(1, "Melody");   // channel 0: guide part
  rig.SetTrack(18, "Bass");    // channel 1: accompaniment only
  rig.SetTrack(19, "Drums");   // channel 2: accompaniment only
  rig.SetTrack(36, "Vocal");   // playback audio group 3
  rig.SetTrack(66, "Mic");     // recording audio group 17
  rig.SetTrack(82, "Mic R");   // its partner, group 33
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  CTrackMap& map = rig.Map();
  EXPECT_EQ(map.GetGuidePartCount(), 1);
  EXPECT_EQ(map.GetBackingPart().channels, (std::list<std::int32_t>{1, 2}));
  // 16 channels less one guide part and two backing channels leave 13.
  EXPECT_EQ(map.FreeChannels().size(), 13u);
  EXPECT_EQ(map.GetMidiGroup(0).guideRole, 5);
  EXPECT_EQ(map.GetMidiGroup(1).guideRole, 0);
  ASSERT_EQ(map.GetPlayAudioPartCount(), 1);
  // Playback tracks start at number 33 with group 0, so track 36 is group 3. Recording and partner
  // tracks use number minus 49: track 66 is group 17 and track 82 is group 33, which puts a
  // partner 16 groups above its recording track.
  EXPECT_EQ(map.GetPlayAudioPart(0)->group, 3);
  ASSERT_EQ(map.GetRecAudioPartCount(), 1);
  EXPECT_EQ(map.GetRecAudioPart(0)->partnerGroup, 33);
  EXPECT_EQ(map.GetSongKind(), 1);
  EXPECT_EQ(map.GetMasterPart().name, "Master     ");

  // A name on channel 1's song track turns the backing channel into a guide part; the
  // partner losing its name leaves the recording part without one.
  rig.SetTrack(2, "Bass line");
  rig.SetTrack(82, "");
  ASSERT_EQ(rig.doc->ReloadTrackMap(), 1);
  EXPECT_EQ(map.GetGuidePartCount(), 2);
  EXPECT_EQ(map.GetBackingPart().channels, (std::list<std::int32_t>{2}));
  EXPECT_EQ(map.GetRecAudioPart(0)->partnerGroup, -1);
}

// Muting and unmuting are not mirror images. Opening all three tracks again would let several
// sources of one channel play at once, so the unmute goes to the sounding track alone.
TEST(CTrackMap, AGuideMuteMutesEveryNamedTrackAndUnmutesOnlyTheSoundingOne) {
  TrackMapRig rig;
  rig.SetTrack(1, "Song");
  rig.SetTrack(17, "Acmp");
  rig.SetTrack(49, "User");
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  ASSERT_EQ(rig.doc->SetMidiPartMute(kGuidePart, 0, 1), 1);
  EXPECT_EQ(rig.UndoName(), "Trackmute change");
  // The flags are 0 or 1, so a sum of 3 means that all three tracks are muted.
  EXPECT_EQ(rig.Mute(1) + rig.Mute(17) + rig.Mute(49), 3);
  ASSERT_EQ(rig.doc->SetMidiPartMute(kGuidePart, 0, 0), 1);
  EXPECT_EQ(rig.Mute(49), 0);  // the sounding track under {3, 2, 1}
  EXPECT_EQ(rig.Mute(1) + rig.Mute(17), 2);
  // The song has one guide part, so index 5 does not exist and the call returns 0.
  EXPECT_EQ(rig.doc->SetMidiPartMute(kGuidePart, 5, 1), 0);
}

TEST(CTrackMap, TheBackingPartMutesOnlyWithAllItsTracks) {
  TrackMapRig rig;
  rig.SetTrack(18, "Bass");
  rig.SetTrack(19, "Drums");
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  CTrackMap& map = rig.Map();
  // SetTrack changes the song directly and not through the document, so the test reports the
  // change itself with OnTrackMuteChanged.
  rig.SetTrack(18, "Bass", 1);
  rig.doc->OnTrackMuteChanged(rig.Id(18));

  // One muted track out of two is not enough; the part's own mute turns to 1 when the last of its
  // tracks is muted.
  EXPECT_EQ(map.GetBackingPart().mute, 0);
  rig.SetTrack(19, "Drums", 1);
  rig.doc->OnTrackMuteChanged(rig.Id(19));
  EXPECT_EQ(map.GetBackingPart().mute, 1);

  // While the master mute is on, the song's switches are not followed.
  map.SetMasterMute(1);
  rig.SetTrack(19, "Drums", 0);
  rig.doc->OnTrackMuteChanged(rig.Id(19));
  // Track 19 is channel 2. The song has it open again, but the group keeps the mute it had before
  // the master mute, so the user's own switches are not overwritten by what the master mute does
  // to the tracks.
  EXPECT_EQ(map.GetMidiGroup(2).mute, 1);
}

TEST(CTrackMap, SoloingAGuidePartClearsTheOtherSolos) {
  TrackMapRig rig;
  rig.SetTrack(1, "One");
  rig.SetTrack(2, "Two");
  rig.SetTrack(66, "Mic");
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  CTrackMap& map = rig.Map();
  // This solo is set on the map itself, before the first document call, so that the MIDI solo has
  // an audio solo to clear.
  ASSERT_EQ(map.SetAudioPartSolo(kRecAudioPart, 0, 1), 1);
  ASSERT_EQ(rig.doc->SetMidiPartSolo(kGuidePart, 0, 1), 1);
  EXPECT_EQ(rig.UndoName(), "Tracksolo change");
  ASSERT_EQ(rig.doc->SetMidiPartSolo(kGuidePart, 1, 1), 1);
  EXPECT_EQ(map.GetPartSolo(kGuidePart, 0), 0);
  // The solo is exclusive across kinds of parts: a guide solo also ends the solo of a recording
  // part, in the map and on the song's track 66.
  EXPECT_EQ(map.GetRecAudioPart(0)->solo, 0);
  EXPECT_EQ(rig.Track(2).Info().solo, 1);
  EXPECT_EQ(rig.Track(1).Info().solo, 0);
  EXPECT_EQ(rig.Track(66).Info().solo, 0);
}

TEST(CTrackMap, AnArmRefusedDuringPlaybackIsAppliedAfterStop) {
  TrackMapRig rig;
  rig.SetTrack(49, "Take");
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  rig.song.SetTransportBits(song::kPlaying);
  // The call returns 1 although the track is not armed yet. During playback the request is queued,
  // and the song's track keeps 0 until a retry gets through.
  ASSERT_EQ(rig.doc->SetMidiPartRecArm(kGuidePart, 0, 1), 1);
  EXPECT_EQ(rig.Track(49).Info().extWords[1], 0);
  // The retry returns 1 while the arm is still waiting and 0 once nothing is left, so a caller can
  // repeat it until it returns 0.
  EXPECT_EQ(rig.doc->RetryQueuedTrackParams(), 1);  // still playing: kept
  rig.song.SetTransportBits(0);
  EXPECT_EQ(rig.doc->RetryQueuedTrackParams(), 0);
  EXPECT_EQ(rig.Track(49).Info().extWords[1], 1);
  ASSERT_EQ(rig.doc->SetMidiPartRecArm(kGuidePart, 0, 0), 1);
  EXPECT_EQ(rig.UndoName(), "Trackrec change");
  EXPECT_EQ(rig.Track(49).Info().extWords[1], 0);
}

TEST(CTrackMap, TheSavedFormReadsBackAndSavesTheSameBytes) {
  TrackMapRig rig;
  rig.SetTrack(1, "Melody");
  rig.SetTrack(18, "Bass");
  rig.SetTrack(66, "Mic");
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  // 200 is above the largest volume. The second document reads 127 below, so the value is limited
  // before it reaches the saved form.
  rig.doc->TrackMap().SetPartVolume(kGuidePart, 0, 200);
  // The current settings say what the map holds (recording off, no hand marks), so that the
  // document that loads them has nothing to apply.
  CSettingInfosCurrent settings;
  rig.doc->GetCurrentSettings(settings);
  settings.switches.midiRecording = settings.switches.audioRecording = settings.switches.rightLeftIndication = 0;
  rig.doc->SetCurrentSettings(settings);

  com::ComPtr<IStream> first, second;
  ASSERT_EQ(storage::CreateMemoryStream(first.Put()), S_OK);
  ASSERT_EQ(rig.doc->Save(first.Get(), FALSE), S_OK);
  const std::vector<std::uint8_t> bytes = Bytes(first.Get());

  const std::string tree = OlefileTree(bytes);
  // The newline added to each name makes the search run to the end of a line, so a name cannot
  // match as the mere beginning of a longer one.
  for (const char* name : {"Trackmap", "MIDIGroupInfo0", "MIDIGroupInfo15", "AudioGroupInfo47",
                           "GuidePartInfo0", "BackingPartInfo", "RecAudioPartInfo0", "MasterPartInfo",
                           "RightPickup", "RecSetupInfo15", "AudioTemplate", "InputAudioChInfo15",
                           "SettingInfo"})
    EXPECT_NE(tree.find(std::string(name) + "\n"), std::string::npos) << name;

  // The class header, then the 14 fields with each counted list followed by its words.
  const std::string fields = OlefileRun(bytes, R"py(d = o.openstream('Trackmap').read()
tag, schema, n = struct.unpack_from('<HHH', d, 0)
print(hex(tag), schema, d[6:6+n].decode())
w = list(struct.unpack_from('<%dI' % ((len(d) - 6 - n) // 4), d, 6 + n))
print(w[:8])
i = 8
for _ in range(4):
    c = w[i]; print(w[i+1:i+1+c]); i += 1 + c
print(w[i:]))py");
  // The 14 fields are 8 words, 4 counted lists and 2 closing words. The first list is the free
  // channels: 0 has the melody and 1 the bass, so it starts at 2. The third list lacks 17, the
  // audio group of track 66, and the fourth is the source priority. A change of field order or
  // width shows here even if Save and Load still agree with each other.
  EXPECT_EQ(fields,
            "0xffff 1 CTrackMap\n[0, 0, 0, 1, 0, 1, 0, 1]\n"
            "[2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]\n[]\n"
            "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, "
            "25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47]\n"
            "[3, 2, 1]\n[0, 0]\n");

  // Loaded into a second document on the same song, it saves the same bytes.
  com::ComPtr<CNerbMixerDocument> other = rig.NewDocument();
  rig.Start(*other);
  // Saving and reading the bytes moved the stream's position, so it goes back to the start before
  // the load.
  ASSERT_EQ(first->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(other->Load(first.Get()), S_OK);
  ASSERT_EQ(other->LoadDeferredSettings(), 1);
  EXPECT_EQ(other->TrackMap().IsLoaded(), 1);
  ASSERT_EQ(other->TrackMap().GetGuidePartCount(), 1);
  EXPECT_EQ(other->TrackMap().GetGuidePart(0)->volume, 127);
  // Both documents work on the same song, so the track id from the first document's map is also
  // right for the second.
  EXPECT_EQ(other->TrackMap().GetMidiGroup(0).namedTracks[0], rig.Id(1));
  ASSERT_EQ(storage::CreateMemoryStream(second.Put()), S_OK);
  ASSERT_EQ(other->Save(second.Get(), FALSE), S_OK);
  EXPECT_EQ(Bytes(second.Get()), bytes);
  // This document was started by hand, so the test disconnects it before the rig and its song go
  // away.
  other->MPDisconnect();
}

namespace {

// Builds the host's message for a changed track. The rest of the structure is zeroed, so the field
// bits passed in are what decides how the document routes the message.
tagMPMSG TrackChange(DWORD track, DWORD fields) {
  tagMPMSG message{};
  message.guidType = MPMSG_DATA_CHANGED;
  message.eType = MPDATA_TRACK;
  message.dwFlags = MPFLAG_CHANGED | fields;
  message.SrcId.dwTrackID = track;
  return message;
}

// Gives the document a window whose messages can be read back. The destructor first takes the
// window from the document and then unregisters it, so the document holds no handle to a target
// that is gone.
struct NotifyRig : TrackMapRig {
  std::shared_ptr<sys::FakeMessageTarget> target = std::make_shared<sys::FakeMessageTarget>();
  sys::HWND window = sys::RegisterMessageTarget(target);

  NotifyRig() { doc->SetNotifyWindow(window); }
  ~NotifyRig() {
    doc->SetNotifyWindow(nullptr);
    sys::UnregisterMessageTarget(window);
  }
  /// The track map's messages posted so far.
  std::vector<UINT> Posted() {
    std::vector<UINT> codes;
    // Messages outside this range of codes are dropped. The list is not emptied by reading, so
    // each expectation repeats the codes of the steps before it.
    for (const auto& m : target->Messages())
      if (m.message >= kNotifyTrackSolo && m.message <= kNotify1051) codes.push_back(m.message);
    return codes;
  }
  void Send(const tagMPMSG& message) {
    // MPNotify takes a pointer to a message it may change, so it gets a copy and the caller's
    // message can be sent again.
    tagMPMSG copy = message;
    doc->MPNotify(&copy);
  }
};

}  // namespace

TEST(CNerbMixerDocumentMessages, TrackChangesAreCoalesced) {
  NotifyRig rig;
  // Before the parts exist a change asks for one full reload.
  rig.Send(TrackChange(5, 0x200));
  rig.Send(TrackChange(6, 0x200));
  // Two changes give one message, because a reload that is already pending covers the second. The
  // ids 5 and 6 need not be known to the map at this point.
  EXPECT_EQ(rig.Posted(), (std::vector<UINT>{kNotifyReload}));
  EXPECT_TRUE(rig.doc->IsReloadPending());

  rig.SetTrack(1, "Melody");
  rig.SetTrack(2, "Bass");
  ASSERT_EQ(rig.doc->ReloadTrackMap(), 1);
  EXPECT_FALSE(rig.doc->IsUpdateBlocked());
  const DWORD one = rig.Id(1), two = rig.Id(2), three = rig.Id(3);
  // Four changes on three tracks, one of them sent twice, lead to a single posted message. The
  // queue keeps each track once, in the order of first arrival.
  for (DWORD track : {one, two, two, three}) rig.Send(TrackChange(track, 0x200));
  EXPECT_EQ(rig.Posted(), (std::vector<UINT>{kNotifyReload, kNotifyPendingTracks}));
  EXPECT_EQ(rig.doc->PendingTracks(), (std::vector<DWORD>{one, two, three}));

  // The name changes after track two was queued. The update takes it from the song when it runs,
  // so the queue needs to hold no more than track ids.
  rig.SetTrack(2, "Bass line");
  EXPECT_EQ(rig.doc->UpdatePendingTracks(), 1);
  EXPECT_TRUE(rig.doc->PendingTracks().empty());
  EXPECT_EQ(rig.doc->TrackMap().GetMidiGroup(1).name, "Bass line");

  // A refresh of all tracks silences every single update until the window reloads.
  rig.Send(TrackChange(one, 0x100));
  rig.Send(TrackChange(one, 0x2000));
  rig.Send(TrackChange(two, 0x200));
  EXPECT_EQ(rig.Posted(), (std::vector<UINT>{kNotifyReload, kNotifyPendingTracks, kNotifyRefreshAll}));
  // Neither the 0x2000 change nor the 0x200 change after the refresh posted anything. The block
  // stays on until a reload; ReloadTrackMap above left it off.
  EXPECT_TRUE(rig.doc->IsUpdateBlocked());
}

TEST(CNerbMixerDocumentMessages, SwitchesSettingsAndBlockChangesAreRouted) {
  NotifyRig rig;
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  // Two field bits in one message post two codes, the mute before the solo.
  rig.Send(TrackChange(rig.Id(1), 0x2000 | 0x1000));
  tagMPMSG setting{};
  setting.guidType = kSettingsKeyBase;
  // A settings key is the base GUID with its index added to Data1. Index 16 arrives in the posted
  // message's wParam, and a GUID not built on the base gives index -1.
  setting.guidType.Data1 += 16;
  rig.Send(setting);
  // A block change on a track other than the control track posts nothing; on it, an update.
  tagMPMSG block{};
  block.guidType = MPMSG_DATA_CHANGED;
  block.eType = MPDATA_BLOCK;
  block.dwFlags = MPFLAG_INSERTED;
  block.SrcId.dwTrackID = rig.Id(4);
  rig.Send(block);
  block.SrcId.dwTrackID = rig.Id(0);
  rig.Send(block);
  EXPECT_EQ(rig.Posted(), (std::vector<UINT>{kNotifyTrackMute, kNotifyTrackSolo, kNotifySettingChanged,
                                             kNotifyPendingTracks}));
  // Messages() is the unfiltered list, so index 2 is the settings message only while the mute and
  // solo messages alone come before it.
  EXPECT_EQ(rig.target->Messages()[2].wParam, 16u);
  EXPECT_EQ(SettingsKeyIndex(MPMSG_DATA_CHANGED), -1);
}

namespace {

// The test moves time by hand. The clock function takes no argument, so its value, in
// milliseconds, is kept at namespace scope.
DWORD g_now = 1000;
DWORD TestClock() { return g_now; }

}  // namespace

TEST(CTrackMap, MetersFallOneStepPerFifteenMilliseconds) {
  TrackMapRig rig;
  rig.SetTrack(1, "Melody");
  rig.SetTrack(18, "Bass");
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  CTrackMap& map = rig.Map();
  map.SetClock(&TestClock);
  map.GetMidiGroup(0).meterLevel = 100;
  map.GetMidiGroup(1).meterLevel = 60;
  // A reading returns the level as it stood and lowers it afterwards by one for each whole 15 ms
  // since the previous reading. That is why 100 is returned here while the group is left with 100
  // - 66 = 34.
  EXPECT_EQ(map.GetPartLevel(kGuidePart, 0), 100);
  EXPECT_EQ(map.GetMidiGroup(0).meterLevel, 100 - 1000 / 15);  // no reading since time 0
  map.GetMidiGroup(0).meterLevel = 100;
  // 14 ms is less than one step: 14 / 15 is 0 in whole numbers and the level stays at 100.
  g_now += 14;
  EXPECT_EQ(map.GetPartLevel(kGuidePart, 0), 100);
  EXPECT_EQ(map.GetMidiGroup(0).meterLevel, 100);
  g_now += 150;
  EXPECT_EQ(map.GetPartLevel(kGuidePart, 0), 100);
  // 150 ms make 10 steps, so 100 falls to 90. Counting the earlier 14 ms as well gives 164 / 15,
  // which is also 10.
  EXPECT_EQ(map.GetMidiGroup(0).meterLevel, 90);
  EXPECT_EQ(map.GetMasterPart().meterPeak, 100);

  // A muted part reads 0; the backing part reads its loudest channel.
  map.GetGuidePart(0)->mute = 1;
  EXPECT_EQ(map.GetPartLevel(kGuidePart, 0), 0);
  // There is a single backing part, so it is addressed with index -1 and not with a position in a
  // list.
  EXPECT_EQ(map.GetPartLevel(kBackingPart, -1), 60);
  g_now -= 100;  // a clock that went backwards clears the level
  map.GetPartLevel(kBackingPart, -1);
  EXPECT_EQ(map.GetMidiGroup(1).meterLevel, 0);
}

TEST(CNerbMixerDocumentParts, EachChangeOpensItsStepAndWritesTheSongBack) {
  TrackMapRig rig;
  rig.SetTrack(1, "Melody");
  rig.SetTrack(36, "Vocal");
  rig.SetTrack(66, "Mic");  // no partner
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  com::ComPtr<IMPParameters> parameters;
  ASSERT_EQ(rig.player->QueryInterface(IMPParameters::kIid, reinterpret_cast<void**>(parameters.Put())), S_OK);
  CNerbMixerDocument& doc = *rig.doc;

  struct Case {
    const char* step;
    std::function<int()> change;
    int key;  // the song-stored setting written back
  };
  // The order matters: the audio solo comes before the MIDI solo, so that the last case has
  // something to clear for the check after the loop.
  const Case cases[] = {
      {"Trackmute change", [&] { return doc.SetMidiPartMute(kGuidePart, 0, 1); }, 6},
      {"Trackmute change", [&] { return doc.SetAudioPartMute(kPlayAudioPart, 0, 1); }, 10},
      {"Tracksolo change", [&] { return doc.SetAudioPartSolo(kPlayAudioPart, 0, 1); }, 11},
      {"Tracksolo change", [&] { return doc.SetMidiPartSolo(kGuidePart, 0, 1); }, 7},
  };
  for (const Case& c : cases) {
    // Neighbouring cases share a step name. Without the clearing, a change that opened no step
    // would pass on the name left by the case before it.
    rig.steps.last.clear();
    EXPECT_EQ(c.change(), 1) << c.step;
    EXPECT_EQ(rig.UndoName(), c.step);
    VARIANT value{};
    EXPECT_EQ(ReadProjectValue(parameters.Get(), SettingsKey(c.key), value), S_OK) << c.key;
  }
  // The MIDI solo cleared the audio part's solo.
  EXPECT_EQ(doc.TrackMap().GetPlayAudioPart(0)->solo, 0);
  EXPECT_EQ(rig.Track(36).Info().solo, 0);

  // A volume the user set goes back to the default once; then there is nothing to restore.
  EXPECT_EQ(doc.SetMidiPartVolume(kGuidePart, 0, 90), 1);
  EXPECT_EQ(doc.RestoreMidiPartVolume(kGuidePart, 0), 1);
  EXPECT_EQ(doc.TrackMap().GetGuidePart(0)->volume, 100);
  // The second call returns 0 because the first one also ended the volume's state as set by the
  // user, not just its value.
  EXPECT_EQ(doc.RestoreMidiPartVolume(kGuidePart, 0), 0);

  // A recording part without a partner cannot be armed.
  EXPECT_EQ(doc.SetAudioPartRecArm(kRecAudioPart, 0, 1), 0);
  EXPECT_EQ(doc.TrackMap().GetRecAudioPart(0)->recordArm, 0);
  // Group 16 is track 65, which has no name in this song and so belongs to no part.
  EXPECT_EQ(doc.TrackMap().SetAudioGroupRecord(16, 1), 0);
}

TEST(CTrackMap, ATemplateBecomesTheRecordingInputs) {
  TrackMapRig rig;
  for (int k = 0; k < 3; ++k) {
    rig.SetTrack(65 + k, "", -1, -1, 34 + 2 * k);
    // One partner track already has the name and two have none; all three must end with the same
    // one.
    rig.SetTrack(81 + k, k == 1 ? "TempZolmM" : "", -1, -1, 66 + 2 * k);
  }
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  AudioInputSetting setting;
  setting.monitor = 1;
  // An entry needs a 1 in its second field and a name to become an input. Entry 2 has no name and
  // entry 3 has a 0, so entries 0, 1 and 4 are used.
  setting.channels = {{0, 1, "Vox"}, {1, 1, "Keys"}, {1, 1, ""}, {0, 0, "off"}, {0, 1, "Bass"}};
  ASSERT_EQ(rig.doc->SetAudioTemplate("Studio", setting), 1);
  CTrackMap& map = rig.Map();
  const struct {
    std::int32_t recording, partner, entry;
    const char* name;
  } expected[] = {{34, 66, 0, "Vox"}, {36, 68, 1, "Keys"}, {38, 70, 4, "Bass"}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(map.RecSetup(k).recordingChannel, expected[k].recording);
    // The inputs fill the slots without gaps, but templateEntry keeps the position in the
    // template: slot 2 comes from entry 4. Slot 3 gets nothing and stays at -1.
    EXPECT_EQ(map.RecSetup(k).partnerChannel, expected[k].partner);
    EXPECT_EQ(map.RecSetup(k).templateEntry, expected[k].entry);
    EXPECT_EQ(map.InputChannel(k).valid, 1);
    EXPECT_EQ(rig.Track(65 + k).Info().name, expected[k].name);
    EXPECT_EQ(rig.Track(81 + k).Info().name, "TempZolmM");
  }
  EXPECT_EQ(map.RecSetup(3).recordingChannel, -1);
  EXPECT_EQ(map.InputChannel(3).valid, 0);
  EXPECT_EQ(map.AudioTemplate().name, "Studio");
  EXPECT_EQ(map.inputMode, 1);
}

TEST(CTrackMap, PickupMetaEventsNameTheirTracks) {
  // The tag matches in upper or lower case. Numbers in the text count from 1 and the result from
  // 0, so 1, 3 and 5 become 0, 2 and 4; 17 is beyond the 16 channels and is dropped.
  EXPECT_EQ(ParseMelodyPickups(reinterpret_cast<const BYTE*>("\x07$LyRc:1,3,5,17:x"), 17),
            (std::vector<std::int32_t>{0, 2, 4}));
  EXPECT_TRUE(ParseMelodyPickups(reinterpret_cast<const BYTE*>("\x07$LYRX:1"), 8).empty());
  std::int32_t right = 0, left = 0;
  const BYTE hands[] = {127, 0x43, 0x7B, 0x0C, 4, 4};
  ASSERT_TRUE(ParseHandPickups(hands, sizeof hands, right, left));
  EXPECT_EQ(right, 3);
  EXPECT_EQ(left, -1);

  TrackMapRig rig;
  for (int n : {1, 3, 5}) rig.SetTrack(n, "Part " + std::to_string(n));
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  {
    // A change of the song needs the lock with 1 and a step name, while reading uses 0 and no
    // name. The braces end this scope before ApplyPickupNames does its own work on the song.
    pluginsdk::CMPLockScope scope(rig.doc->GetSongData(), 1, "meta");
    const DWORD control = rig.doc->TrackMap().ControlTrack();
    _MPBLOCKINFO block{};
    DWORD blockId = 0, cursor = 0;
    ASSERT_TRUE(rig.doc->GetFirstBlk(control, blockId, block, &cursor, 0x1F));  // the master defaults
    // The block information comes with a reference to its extra data that the caller has to
    // release.
    if (block.pUnkExtData) block.pUnkExtData->Release();
    // The event points into this string, so it must live until InsertEvnt has returned. dwSize is
    // the text without its terminating zero.
    std::string cue = "\x07$LYRC:1,3,5:x";
    tagMPEVENT meta{};
    meta.eStatus = MPMETA;
    meta.eTimeFormat = MPTIME_MUSIC;
    meta.dwSize = static_cast<DWORD>(cue.size());
    meta.pData = reinterpret_cast<BYTE*>(cue.data());
    ASSERT_TRUE(rig.doc->InsertEvnt(control, blockId, meta, nullptr));
  }
  ASSERT_EQ(rig.doc->ApplyPickupNames(), 1);
  EXPECT_EQ(rig.Track(1).Info().name, "Melody(1)");
  EXPECT_EQ(rig.Track(3).Info().name, "Melody(2)");
  EXPECT_EQ(rig.Track(5).Info().name, "Melody(3)");
  // Track 3 is channel 2, the second number in the cue text.
  EXPECT_EQ(rig.doc->TrackMap().GetMidiGroup(2).guideRole, 1);

  // Without the meta event the pickups go and the names come back.
  rig.song.GetTrack(rig.song.GetFirstTrackPosition())->Clear(true);
  ASSERT_EQ(rig.doc->ApplyPickupNames(), 1);
  EXPECT_EQ(rig.Track(1).Info().name, "Part 1");
  EXPECT_EQ(rig.Track(5).Info().name, "Part 5");
  EXPECT_EQ(rig.doc->TrackMap().GetMidiGroup(2).guideRole, 0);
}

namespace {

/// The first-measure events of track `number` as {time, kind, program or controller}.
std::vector<std::tuple<LONGLONG, DWORD, int>> SetupEventsOf(TrackMapRig& rig, int number) {
  // The events are gathered under a read lock and copied into plain tuples, so nothing of the
  // host's list is used after the lock ends.
  pluginsdk::CMPLockScope scope(rig.doc->GetSongData(), 0, nullptr);
  CTrackMap::SetupEventList list;
  rig.Map().GatherSetupEvents(rig.Id(number), list);
  std::vector<std::tuple<LONGLONG, DWORD, int>> out;
  for (const auto& r : list) out.emplace_back(r->time, r->event.Event().eStatus, r->event.Event().byPost1);
  // Events of one time come in the host's order.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(CTrackMap, SetupEventsAreWrittenOnceAndUndoneWithTheVoice) {
  TrackMapRig rig;
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  // Channel 0 in the recording set is track 49. The last number is the program, which returns in
  // the expected rows as 5.
  ASSERT_EQ(rig.doc->CreatePartTrack(0, 0, 0, 5, "Take"), 1);
  EXPECT_EQ(rig.Track(49).Info().name, "Take");
  LONGLONG start = 0, second = 0;
  {
    pluginsdk::CMPLockScope scope(rig.doc->GetSongData(), 0, nullptr);
    ASSERT_TRUE(rig.doc->MeasureToTime(1, 1, 0, start));
    ASSERT_TRUE(rig.doc->MeasureToTime(2, 1, 0, second));
  }
  // The times below are fractions of the first measure, taken from the song itself, so they do not
  // depend on its resolution or meter.
  const LONGLONG length = second - start;
  using Row = std::tuple<LONGLONG, DWORD, int>;
  const std::vector<Row> made = {{0, MPSYS_EX1, 0},          {length / 4, MPSYS_EX1, 0}, {length / 2, MPCNTRL_CHNG, 0},
                                 {length / 2, MPCNTRL_CHNG, 32}, {length / 2, MPPROG_CHNG, 5}};
  // SetupEventsOf sorts its rows, so this table must be in the same order. Rows of equal time are
  // ordered by event kind and then by the first byte.
  ASSERT_TRUE(std::is_sorted(made.begin(), made.end()));
  EXPECT_EQ(SetupEventsOf(rig, 49), made);

  // Written a second time, nothing is inserted.
  ASSERT_EQ(rig.doc->CreatePartTrack(0, 0, 0, 5, "Take"), 1);
  EXPECT_EQ(SetupEventsOf(rig, 49).size(), made.size());

  // A voice change rewrites the voice; undoing it brings the old one back.
  ASSERT_EQ(rig.doc->ReloadTrackMap(), 1);
  ASSERT_EQ(rig.Map().GetGuidePartCount(), 1);
  ASSERT_EQ(rig.doc->SetMidiPartVoice(kGuidePart, 0, 0, 0, 24, ""), 1);
  std::vector<Row> changed = SetupEventsOf(rig, 49);
  ASSERT_FALSE(changed.empty());
  EXPECT_NE(std::find(changed.begin(), changed.end(), Row{length / 2, MPPROG_CHNG, 24}), changed.end());
  // Checking that 24 is there is not enough; the old program must be gone, or two program changes
  // would stand at the same time.
  EXPECT_EQ(std::find(changed.begin(), changed.end(), Row{length / 2, MPPROG_CHNG, 5}), changed.end());
  {
    pluginsdk::CMPLockScope scope(rig.doc->GetSongData(), 0, nullptr);
    BYTE msb = 0, lsb = 0, program = 0;
    ASSERT_EQ(rig.Map().VoiceOfTrack(rig.Id(49), 0, msb, lsb, program), 1);
    EXPECT_EQ(program, 24);
    // Track 58 is 49 + 9, the recording track of channel 9. The call returns 0 but still writes
    // its outputs, and 255 lies outside MIDI's program range of 0 to 127.
    EXPECT_EQ(rig.Map().VoiceOfTrack(rig.Id(58), 9, msb, lsb, program), 0);  // the drum channel
    EXPECT_EQ(msb, 127);
    EXPECT_EQ(program, 255);
  }
  // One undo restores every row, so the whole rewrite of the voice has to be in a single step. The
  // read lock above has already ended here.
  ASSERT_TRUE(rig.song.Undo());
  EXPECT_EQ(SetupEventsOf(rig, 49), made);
}

namespace {

com::ComPtr<IStorage> NewStorage(com::ComPtr<IStream>& stream) {
  com::ComPtr<IStorage> root;
  // The checks are EXPECT because gtest's ASSERT macros return without a value and cannot be used
  // in a function that returns one.
  EXPECT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  EXPECT_EQ(storage::StgCreateDocfileOnStream(stream.Get(), kCreateMode, root.Put()), S_OK);
  return root;
}

}  // namespace

TEST(CTrackMapStorage, OtherSchemasAddNoPartsAndAPickupWithoutTrackStopsTheRest) {
  com::ComPtr<IStream> stream;
  com::ComPtr<IStorage> root = NewStorage(stream);
  // A "Trackmap" of schema 2 that claims five guide parts.
  std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 2, 0, 9, 0};
  for (char c : std::string("CTrackMap")) bytes.push_back(static_cast<std::uint8_t>(c));
  // Word 5 is the guide part count. The words are written low byte first, as the loader expects
  // them.
  for (std::uint32_t word : {0u, 0u, 0u, 1u, 0u, 5u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
  com::ComPtr<IStream> trackmap = CreateChildStream(root.Get(), "Trackmap");
  ULONG written = 0;
  ASSERT_EQ(trackmap->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
  trackmap = nullptr;
  CTrackMap map;
  // An unknown schema is not an error: the load returns S_OK and ignores the claimed count.
  EXPECT_EQ(map.LoadFromStorage(root.Get()), S_OK);
  EXPECT_EQ(map.GetGuidePartCount(), 0);

  // A melody pickup whose group has no named track stops the loading of the pickups there.
  CTrackMap saved;
  // A fresh map has no named tracks, so channel 5 cannot be resolved on loading. That pickup
  // itself is kept, but the right-hand pickup saved with channel 3 is not reached and keeps its
  // initial -1.
  saved.MelodyPickups().push_back(std::make_unique<CGuidePartPickup>());
  saved.MelodyPickups().back()->channel = 5;
  saved.RightPickup().channel = 3;
  saved.RightPickup().trackId = 77;
  com::ComPtr<IStream> second;
  com::ComPtr<IStorage> other = NewStorage(second);
  ASSERT_EQ(saved.SaveToStorage(other.Get()), S_OK);
  CTrackMap loaded;
  ASSERT_EQ(loaded.LoadFromStorage(other.Get()), S_OK);
  ASSERT_EQ(loaded.MelodyPickups().size(), 1u);
  EXPECT_EQ(loaded.MelodyPickups()[0]->channel, 5);
  EXPECT_EQ(loaded.RightPickup().channel, -1);

  // A part count beyond any song is a broken stream.
  bytes[6 + 9 + 5 * 4] = 200;
  bytes[6 + 9 + 5 * 4 + 1] = 1;
  bytes[2] = 1;
  com::ComPtr<IStream> third;
  com::ComPtr<IStorage> broken = NewStorage(third);
  trackmap = CreateChildStream(broken.Get(), "Trackmap");
  ASSERT_EQ(trackmap->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
  trackmap = nullptr;
  EXPECT_EQ(CTrackMap().LoadFromStorage(broken.Get()), E_FAIL);
}

TEST(CTrackMap, APartnerRecordingMovesIntoItsRecordingTrack) {
  TrackMapRig rig;
  rig.SetTrack(65, "Mic", -1, -1, 34);
  rig.SetTrack(81, "TempZolmM", -1, -1, 66);
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  ASSERT_EQ(rig.Map().GetRecAudioPart(0)->partnerGroup, 32);
  // By default the arm of a pair is carried by its second channel, so a take arrives on the
  // partner track 81. The block inserted below stands for such a take.
  ASSERT_EQ(rig.doc->SetAudioPartRecArm(kRecAudioPart, 0, 1), 1);
  {
    pluginsdk::CMPLockScope scope(rig.doc->GetSongData(), 1, "recorded");
    _MPBLOCKINFO block{};
    block.dwKind = 2;
    block.rtStart = 1920;
    block.rtLength = 960;
    block.eTimeFormat = MPTIME_MUSIC;
    DWORD id = 0;
    ASSERT_TRUE(rig.doc->InsertBlk(rig.Id(81), id, block));
  }
  ASSERT_EQ(rig.doc->MergeSetupInfoEvent(), 1);
  song::SongLockHold hold(rig.song.Lock(), song::CSongLock::Shared);
  EXPECT_EQ(rig.song.GetTrackBlockCount(rig.PositionOf(65)), 1u);
  // The block is moved and not copied: the partner is empty again and keeps its name, ready for
  // the next take.
  EXPECT_EQ(rig.song.GetTrackBlockCount(rig.PositionOf(81)), 0u);
  EXPECT_EQ(rig.Track(81).Info().name, "TempZolmM");
}

TEST(CNerbMixerDocumentParts, DeletingAGuideRecordingEmptiesItsTrack) {
  TrackMapRig rig;
  // Both parts get a recording, but only the part on channel 1 also has a song track. That is the
  // difference that makes its recording refuse deletion.
  rig.SetTrack(2, "Song part");  // channel 1 also has a named song track
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  ASSERT_EQ(rig.doc->CreatePartTrack(0, 0, 0, 5, "Take"), 1);
  ASSERT_EQ(rig.doc->CreatePartTrack(1, 0, 0, 5, "Take 2"), 1);
  ASSERT_EQ(rig.doc->ReloadTrackMap(), 1);
  ASSERT_EQ(rig.Map().GetGuidePartCount(), 2);
  EXPECT_EQ(rig.doc->CanDeleteMidiRecording(kGuidePart, 0), 1);
  EXPECT_EQ(rig.doc->CanDeleteMidiRecording(kGuidePart, 1), 0);
  rig.steps.last.clear();
  ASSERT_EQ(rig.doc->DeleteMidiRecording(kGuidePart, 0), 1);
  EXPECT_EQ(rig.UndoName(), "delete recording data");
  EXPECT_EQ(rig.Track(49).Info().name, "");
  song::SongLockHold hold(rig.song.Lock(), song::CSongLock::Shared);
  EXPECT_EQ(rig.song.GetTrackBlockCount(rig.PositionOf(49)), 0u);
  // Track 50 still has the block that CreatePartTrack gave it, so the deletion did not reach the
  // neighbouring channel.
  EXPECT_EQ(rig.song.GetTrackBlockCount(rig.PositionOf(50)), 1u);
}

TEST(CNerbMixerDocumentParts, SelectingAGuidePartMakesItsRecordingTrackCurrent) {
  TrackMapRig rig;
  rig.SetTrack(1, "Melody");
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  ASSERT_EQ(rig.doc->SelectGuidePartTrack(kGuidePart, 0), 1);
  // The part's named track is 1, yet the selection goes to track 49, its channel's track in the
  // recording set, which has no name here.
  EXPECT_EQ(rig.song.CurrentTrack(), rig.PositionOf(49));
  EXPECT_EQ(rig.Map().CurrentTrackNumber(), 49);
  // The song keeps the channel of a recording-set track as its current track (key 2).
  com::ComPtr<IMPParameters> parameters;
  ASSERT_EQ(rig.player->QueryInterface(IMPParameters::kIid, reinterpret_cast<void**>(parameters.Put())), S_OK);
  VARIANT value{};
  ASSERT_EQ(ReadProjectValue(parameters.Get(), SettingsKey(2), value), S_OK);
  // The type is checked before the value, since ulVal is one member of a union. Track 49 is stored
  // as 1 and not as 49.
  EXPECT_EQ(value.vt, VT_UI4);
  EXPECT_EQ(value.ulVal, 1u);
}

TEST(CTrackMap, RenamingAPartRenamesItsFirstNamedTrack) {
  TrackMapRig rig;
  rig.SetTrack(1, "Song");
  rig.SetTrack(17, "Acmp");
  rig.SetTrack(36, "Vocal");
  rig.SetTrack(66, "Mic");
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  CTrackMap& map = rig.Map();
  ASSERT_EQ(rig.doc->SetMidiPartName(kGuidePart, 0, "Lead"), 1);
  EXPECT_EQ(rig.UndoName(), "Trackname change");
  EXPECT_EQ(map.GetPartName(kGuidePart, 0), "Lead");
  EXPECT_EQ(map.GetMidiGroup(0).name, "Lead");
  // The rename does not follow the source priority: under {3, 2, 1} track 17 comes before track 1,
  // but the name still goes to track 1.
  EXPECT_EQ(rig.Track(1).Info().name, "Lead") << "the song part comes first";
  EXPECT_EQ(rig.Track(17).Info().name, "Acmp");

  ASSERT_EQ(rig.doc->SetAudioPartName(kPlayAudioPart, 0, "Voice"), 1);
  EXPECT_EQ(map.GetAudioPartName(kPlayAudioPart, 0), "Voice");
  EXPECT_EQ(rig.Track(36).Info().name, "Voice");
  ASSERT_EQ(rig.doc->SetAudioPartName(kRecAudioPart, 0, "Guitar"), 1);
  EXPECT_EQ(rig.Track(66).Info().name, "Guitar");

  // The accompaniment and the master only keep their names; missing parts change nothing.
  EXPECT_EQ(map.SetPartName(kBackingPart, -1, "Band"), 1);
  EXPECT_EQ(map.GetPartName(kBackingPart, -1), "Band");
  EXPECT_EQ(map.SetMasterName("Main"), 1);
  EXPECT_EQ(map.GetMasterName(), "Main");
  EXPECT_EQ(rig.doc->SetMidiPartName(kGuidePart, 5, "None"), 0);
  EXPECT_EQ(rig.doc->SetAudioPartName(kRecAudioPart, 3, "None"), 0);
  EXPECT_EQ(map.GetAudioPartName(kPlayAudioPart, 4), "");
}

TEST(CTrackMap, ThePairTargetMovesTheArmWithinAStereoRecordingPair) {
  TrackMapRig rig;
  rig.SetTrack(65, "Mic L");  // recording group 16, partner group 32
  rig.SetTrack(81, "Mic R");
  rig.SetTrack(66, "Gtr L");  // an unarmed pair: group 17, partner 33
  rig.SetTrack(82, "Gtr R");
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  CTrackMap& map = rig.Map();
  ASSERT_EQ(map.GetRecAudioPartCount(), 2);
  // Number minus 49 gives the audio group for recording and partner tracks alike: 65 is group 16
  // and 81 is group 32.
  auto armed = [&](int number) { return map.GetAudioGroup(number - 49).recordArm; };
  ASSERT_EQ(map.SetAudioPartRecord(kRecAudioPart, 0, 1), 1);
  EXPECT_EQ(armed(65), 0);
  EXPECT_EQ(armed(81), 1) << "the second channel carries the arm by default";

  map.SetPairTarget(0);
  EXPECT_EQ(map.GetPairTarget(), 0);
  EXPECT_EQ(armed(65), 1);
  EXPECT_EQ(armed(81), 0);
  EXPECT_EQ(armed(66) + armed(82), 0) << "an unarmed pair stays unarmed";
  // Setting the same target again must not toggle the arm or drop it.
  map.SetPairTarget(0);
  EXPECT_EQ(armed(65), 1);
  map.SetPairTarget(2);  // any non-zero flag names the second channel
  EXPECT_EQ(armed(65), 0);
  EXPECT_EQ(armed(81), 1);
  EXPECT_EQ(armed(66) + armed(82), 0);

  // Without an armed part the flag is only stored; the next arm follows it.
  ASSERT_EQ(map.SetAudioPartRecord(kRecAudioPart, 0, 0), 1);
  // With no arm to move, the call leaves both tracks at 0, and the stored choice decides which of
  // them the next arm goes to.
  map.SetPairTarget(0);
  EXPECT_EQ(armed(65) + armed(81), 0);
  ASSERT_EQ(map.SetAudioPartRecord(kRecAudioPart, 0, 1), 1);
  EXPECT_EQ(armed(65), 1);
  EXPECT_EQ(armed(81), 0);
}

TEST(CTrackMap, ARecordingPartIsAStereoPairWhenOneInputTakesBothItsChannels) {
  TrackMapRig rig;
  rig.SetTrack(65, "Mic", -1, -1, 34);
  rig.SetTrack(81, "Mic R", -1, -1, 66);
  rig.SetTrack(66, "Gtr", -1, -1, 36);
  rig.SetTrack(82, "Gtr R", -1, -1, 99);  // no input takes this channel
  rig.SetTrack(67, "Solo", -1, -1, 38);   // no second channel
  ASSERT_EQ(rig.doc->LoadTrackMap(), 1);
  CTrackMap& map = rig.Map();
  ASSERT_EQ(map.GetRecAudioPartCount(), 3);
  EXPECT_EQ(map.IsAudioPartStereoPair(kRecAudioPart, 0), 0) << "no recording inputs yet";
  std::array<CTrackMap::InputDescriptor, kRecSetupCount> inputs{};
  // A pair needs one input whose two channels equal the part's two tracks in the same roles. 34
  // and 66 fit the first part; the second has 36 right but 99 where the input has 68.
  inputs[0] = {"Mic", 34, 66, 0, 1};
  inputs[1] = {"Gtr", 36, 68, 1, 1};
  inputs[2] = {"Swapped", 38, 34, 2, 1};
  ASSERT_EQ(map.SetupRecordingInputs(inputs), 1);
  EXPECT_EQ(map.IsAudioPartStereoPair(kRecAudioPart, 0), 1);
  EXPECT_EQ(map.IsAudioPartStereoPair(kRecAudioPart, 1), 0);
  // The third part has no partner track, so it is no pair even though an input takes its channel
  // 38.
  EXPECT_EQ(map.IsAudioPartStereoPair(kRecAudioPart, 2), 0);
  EXPECT_EQ(map.IsAudioPartStereoPair(kPlayAudioPart, 0), 0);
  EXPECT_EQ(map.IsAudioPartStereoPair(kRecAudioPart, 7), 0);
}
