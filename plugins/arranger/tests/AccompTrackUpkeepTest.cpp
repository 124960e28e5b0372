// The accompaniment tracks following the user's changes after set-up: a named user track that
// takes an accompaniment channel, renames, rescans, switches and the rhythm tracks' flag.
#include "platform/com/ComPtr.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/editor/TrackWalk.h"
#include "plugins/arranger/tests/ArrangerSong.h"
#include "song/CExtData.h"

#include <gtest/gtest.h>

namespace {

using namespace arranger;
using arrangertest::ArrangerSong;

constexpr DWORD kBassChannel = 10;

class AccompTrackUpkeep : public testing::Test {
 protected:
  AccompTrackUpkeep() {
    DWORD flags = 0;
    EXPECT_EQ(doc->MPConnect(song.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  }
  ~AccompTrackUpkeep() override { doc->MPDisconnect(); }

  CEditor& Editor() { return doc->GetEditor(); }
  AccompTracks& Tracks() { return doc->GetAccompTracks(); }
  /// The track of `number`, of any kind (33 to 48 and 65 to 80 are audio tracks).
  DWORD Track(DWORD number) { return Editor().GetTrkPos(number); }

  /// Writes the fields of `mask` (0x200 name, 0x20 channel, 0x2000 second switch) of a track.
  void SetTrack(DWORD number, const std::string& name, DWORD channel, DWORD mask, DWORD flags = 0) {
    ASSERT_TRUE(song.Edit([&] {
      std::wstring wide = com::FromUtf8(name);
      _MPTRACKINFO info{};
      info.pszName = wide.data();
      info.dwCh = channel;
      info.dwFlags = flags;
      tagMPID id{Track(number), 0, 0};
      ASSERT_EQ(song.song->MPSet(&id, MPDATA_TRACK, &info, mask), S_OK);
    }));
  }
  std::string NameOf(DWORD number) {
    _MPTRACKINFO info{};
    std::string name;
    EXPECT_TRUE(ReadTrack(Editor(), Track(number), &info, &name));
    return name;
  }
  std::int32_t RhythmFlagOf(DWORD number) {
    _MPTRACKINFO info{};
    tagMPID id{Track(number), 0, 0};
    SharedSongLock lock(song.song.Get());
    if (song.song->MPGet(&id, MPDATA_TRACK, &info, MPINFO_EXTDATA | 2) != S_OK || !info.pUnkExtData) return -1;
    auto carrier = com::ComPtr<IUnknown>::Attach(info.pUnkExtData);
    com::ComPtr<song::ITrackExtData> extension;
    if (FAILED(info.pUnkExtData->QueryInterface(song::ITrackExtData::kIid, extension.PutVoid()))) return -1;
    song::SongTrackInfo record;
    extension->GetData(&record);
    return record.transposeEnabled;
  }

  ArrangerSong song;
  com::ComPtr<CAutoAccompDocument> doc = com::MakeObject<CAutoAccompDocument>();
};

TEST_F(AccompTrackUpkeep, ANamedUserTrackKeepsItsChannelFromTheArranger) {
  SetTrack(3, "My bass", kBassChannel, 0x220);
  ASSERT_TRUE(doc->SetUpAccompTracks());
  EXPECT_EQ(Editor().GetChTrk(kBassChannel), 0u);
  EXPECT_EQ(NameOf(27), "") << "a track that gets no channel keeps its name";
  EXPECT_EQ(NameOf(26), "Vusk_Rhythm2");

  // The user clears the name: track 27 takes channel 10 back and everything is sent again.
  SetTrack(3, "", kBassChannel, 0x200);
  std::deque<TrackChange> changes{{Track(3), kTrackNameChanged}};
  int invalidated = 0;
  Tracks().ApplyTrackChanges(changes, true, [&] { ++invalidated; });
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(invalidated, 0);
  EXPECT_EQ(Editor().GetChTrk(kBassChannel), Track(27));
  EXPECT_EQ(NameOf(27), "Vusk_Bass");
  ResendState resend;
  ASSERT_TRUE(Editor().Resend().TryTake(resend));
  for (int word : resend.channels) EXPECT_EQ(word, 1);
  EXPECT_EQ(resend.kinds, kFullResendKinds);

  // Named again: track 27 gives the channel up and loses its name.
  SetTrack(3, "My bass again", kBassChannel, 0x200);
  changes = {{Track(3), kTrackNameChanged}};
  Tracks().ApplyTrackChanges(changes, true, [&] { ++invalidated; });
  EXPECT_EQ(Editor().GetChTrk(kBassChannel), 0u);
  EXPECT_EQ(NameOf(27), "");
}

TEST_F(AccompTrackUpkeep, ARescanGivesUpTheChannelsNamedUserTracksTook) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  SetTrack(5, "Lead", kBassChannel, 0x220);
  std::deque<TrackChange> changes{{Track(5), kTrackPlaceChanged}};
  Tracks().ApplyTrackChanges(changes, true, {});
  EXPECT_EQ(Editor().GetChTrk(kBassChannel), 0u);
  EXPECT_EQ(NameOf(27), "");
  EXPECT_EQ(Editor().GetChTrk(11), Track(28)) << "other channels stay";
  EXPECT_EQ(NameOf(28), "Vusk_Chord1");
}

TEST_F(AccompTrackUpkeep, TrackNumbersOutsideTheUsersRangesNeverBlockAChannel) {

  for (const DWORD number : {40u, 70u}) {
    SetTrack(number, "Elsewhere", kBassChannel, 0x220);
    ASSERT_TRUE(Tracks().CheckChannelFree(kBassChannel));
    EXPECT_TRUE(Tracks().IsChannelFree(kBassChannel)) << number;
  }
  SetTrack(49, "Blocks", kBassChannel, 0x220);
  ASSERT_TRUE(Tracks().CheckChannelFree(kBassChannel));
  EXPECT_FALSE(Tracks().IsChannelFree(kBassChannel));
}

TEST_F(AccompTrackUpkeep, RenamingAnAccompanimentTrackTakesItOffItsChannelAndInvalidates) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  SetTrack(27, "Not the bass", kBassChannel, 0x200);
  std::deque<TrackChange> changes{{Track(27), kTrackNameChanged}};
  int invalidated = 0;
  Tracks().ApplyTrackChanges(changes, true, [&] { ++invalidated; });
  EXPECT_EQ(invalidated, 1);
  EXPECT_EQ(Editor().GetChTrk(kBassChannel), 0u);

  // Keeping the part's own name changes nothing once something else changed in the run.
  SetTrack(5, "Lead", 3, 0x220);
  changes = {{Track(28), kTrackNameChanged}};
  Tracks().ApplyTrackChanges(changes, true, [&] { ++invalidated; });
  EXPECT_EQ(invalidated, 1);
  EXPECT_EQ(Editor().GetChTrk(11), Track(28));
}

TEST_F(AccompTrackUpkeep, RhythmTracksAreFlaggedWhileTheArrangerHoldsThem) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  Tracks().SetRhythmFlag(8, Track(25), 0);
  EXPECT_EQ(RhythmFlagOf(25), 0);
  Tracks().SetRhythmFlag(8, Track(25), 1);
  EXPECT_EQ(RhythmFlagOf(25), 1);
  Tracks().SetRhythmFlag(kBassChannel, Track(27), 0);
  EXPECT_EQ(RhythmFlagOf(27), 1) << "only the rhythm channels carry the flag";

  SetTrack(2, "Drums", 8, 0x220);
  std::deque<TrackChange> changes{{Track(2), kTrackPlaceChanged}};
  Tracks().SetRhythmFlag(8, Track(25), 0);
  Tracks().ApplyTrackChanges(changes, true, {});
  EXPECT_EQ(Editor().GetChTrk(8), 0u);
  EXPECT_EQ(RhythmFlagOf(25), 1) << "a released rhythm track is flagged as the user's";
}

TEST_F(AccompTrackUpkeep, UnmutingAnAccompanimentTrackSendsItsChannelAgain) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  std::vector<DWORD> listed{Track(27)};
  SetTrack(27, "", kBassChannel, 0x2000, 0x2); // muted
  std::vector<ResendState> chased;
  const auto chase = [&](const ResendState& state) {
    chased.push_back(state);
    return true;
  };
  EXPECT_FALSE(Tracks().OnSwitch2Changes(listed, chase));
  EXPECT_EQ(listed.size(), 1u) << "the list stays while no listed track is unmuted";

  SetTrack(27, "", kBassChannel, 0x2000, 0); // unmuted
  ASSERT_TRUE(Tracks().OnSwitch2Changes(listed, chase));
  EXPECT_TRUE(listed.empty());
  ASSERT_EQ(chased.size(), 1u);
  for (DWORD channel = 0; channel < 16; ++channel) EXPECT_EQ(chased[0].channels[channel], channel == kBassChannel ? 1 : 0);
  EXPECT_EQ(chased[0].kinds, static_cast<DWORD>(MPCNTRL_CHNG | MPPROG_CHNG));
  EXPECT_EQ(chased[0].controllers[7], 0) << "the volume waits for the next window";
  EXPECT_EQ(chased[0].controllers[10], 1);
  ResendState later;
  ASSERT_TRUE(Editor().Resend().TryTake(later));
  EXPECT_EQ(later.channels[kBassChannel], 1);
  EXPECT_EQ(later.controllers[7], 1);
  EXPECT_EQ(later.controllers[10], 0);
}

TEST_F(AccompTrackUpkeep, ASoloTurnedOffSendsTheUnmutedChannelsAgain) {
  ASSERT_TRUE(doc->SetUpAccompTracks());
  std::vector<ResendState> chased;
  const auto chase = [&](const ResendState& state) {
    chased.push_back(state);
    return true;
  };
  std::vector<DWORD> listed{Track(27)};
  SetTrack(27, "", kBassChannel, 0x1000, 0x1); // soloed: nothing to do
  EXPECT_FALSE(Tracks().OnSwitch1Changes(listed, chase));
  EXPECT_TRUE(listed.empty()) << "the list is emptied either way";
  EXPECT_TRUE(chased.empty());

  SetTrack(27, "", kBassChannel, 0x1000, 0); // solo off: every unlisted unmuted channel
  listed = {Track(27)};
  ASSERT_TRUE(Tracks().OnSwitch1Changes(listed, chase));
  ASSERT_EQ(chased.size(), 1u);
  EXPECT_EQ(chased[0].channels[kBassChannel], 0) << "the listed track has its solo off";
  EXPECT_EQ(chased[0].channels[8], 1);
  EXPECT_EQ(chased[0].channels[15], 1);
}

} // namespace
