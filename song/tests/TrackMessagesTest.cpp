// What observers and the transport are told when tracks change: the messages of deleting every
// track (with and without the master track) and the audio refresh that a change of an audio
// track of the song asks for while the song plays.
#include "song/CVelmoDoc.h"
#include "song/PositionHandles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using song::CVelmoDoc;
using song::Position;

struct TrackMessage {
  GUID type;
  DWORD flags;
  DWORD srcTrack;
  DWORD dstTrack;
  bool operator==(const TrackMessage&) const = default;
};

// Records the messages it receives, all of them about tracks.
struct TrackMessageRecorder : song::ISongObserver {
  std::vector<TrackMessage> messages;
  void OnSongMessage(const tagMPMSG& m) override {
    EXPECT_EQ(m.eType, MPDATA_TRACK);
    EXPECT_EQ(m.SrcId.dwBlockID | m.SrcId.dwEventID | m.DstId.dwBlockID | m.DstId.dwEventID, 0u);
    messages.push_back({m.guidType, m.dwFlags, m.SrcId.dwTrackID, m.DstId.dwTrackID});
  }
};

TEST(TrackMessages, DeletingEveryTrackTellsEachTrackInOrder) {
  for (const bool includingMaster : {true, false}) {
    SCOPED_TRACE(includingMaster ? "with the master track" : "keeping the master track");
    CVelmoDoc doc;
    const std::size_t count = doc.GetTrackCount();
    ASSERT_GT(count, 1u);
    const DWORD masterHandle = song::PositionHandles::HandleOf(doc.GetFirstTrackPosition());
    TrackMessageRecorder recorder;
    doc.AddObserver(&recorder);
    doc.DeleteAllTracks(includingMaster);
    doc.RemoveObserver(&recorder);

    EXPECT_EQ(doc.GetTrackCount(), includingMaster ? 0u : 1u);
    // The kept master becomes the current track and is told deleted and inserted again under
    // the handle it had; every other track once, deleted, in track order, each under a handle
    // of its own.
    const std::size_t expected = includingMaster ? count : count + 2;
    ASSERT_EQ(recorder.messages.size(), expected);
    std::size_t i = 0;
    if (!includingMaster) {
      EXPECT_EQ(recorder.messages[0], (TrackMessage{MPMSG_SELECTION_CHANGED, 0, masterHandle, 0}));
      EXPECT_EQ(recorder.messages[1], (TrackMessage{MPMSG_DATA_CHANGED, MPFLAG_DELETED, masterHandle, 0}));
      EXPECT_EQ(recorder.messages[2], (TrackMessage{MPMSG_DATA_CHANGED, MPFLAG_INSERTED, 0, masterHandle}));
      i = 3;
    }
    std::vector<DWORD> handles;
    for (; i < recorder.messages.size(); ++i) {
      const TrackMessage& m = recorder.messages[i];
      EXPECT_EQ(m.type, MPMSG_DATA_CHANGED);
      EXPECT_EQ(m.flags, MPFLAG_DELETED);
      EXPECT_NE(m.srcTrack, 0u);
      EXPECT_EQ(m.dstTrack, 0u);
      handles.push_back(m.srcTrack);
    }
    std::sort(handles.begin(), handles.end());
    EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());
  }
}

TEST(TrackMessages, ChangesOfAudioTracksInTheSongAskForAnAudioRefreshWhilePlaying) {
  // The default song: MIDI tracks 1 to 32, audio tracks 33 to 48.
  constexpr std::int32_t kMidiTrack = 1;
  constexpr std::int32_t kAudioTrack = 33;
  enum class Change { RenameTrack, DeleteEveryTrack };
  struct Case {
    const char* name;
    std::uint32_t transport;
    std::int32_t track;
    Change change;
    std::int32_t refresh;
  };
  const Case cases[] = {
      {"audio track renamed while playing", song::kPlaying, kAudioTrack, Change::RenameTrack, 1},
      {"audio track renamed while stopped", 0, kAudioTrack, Change::RenameTrack, 0},
      {"MIDI track renamed while playing", song::kPlaying, kMidiTrack, Change::RenameTrack, 0},
      // Each track is told after it left the song: no audio track of the song changed.
      {"every track deleted while playing", song::kPlaying, kAudioTrack, Change::DeleteEveryTrack, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVelmoDoc doc;
    const Position track = doc.FindTrackPosition(c.track);
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(doc.GetTrack(track)->Info().kind,
              c.track == kAudioTrack ? song::kTrackKindAudio : song::kTrackKindMidi);
    doc.SetTransportBits(c.transport);
    doc.AudioRefreshRequest().store(0);
    if (c.change == Change::RenameTrack) {
      song::SongTrackInfo info = doc.GetTrack(track)->Info();
      info.name = "renamed";
      ASSERT_EQ(doc.SetTrackInfo(track, info, false), track);
    } else {
      doc.DeleteAllTracks(true);
    }
    EXPECT_EQ(doc.AudioRefreshRequest().load(), c.refresh);
    doc.SetTransportBits(0);
  }
}

} // namespace
