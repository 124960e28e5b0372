// The editor's melody searches over a real default song: by named track, by channel, by the
// song's melody marker, and the melody range checked before an arrangement starts.
#include "platform/com/WideText.h"
#include "plugins/arranger/editor/CEditor.h"
#include "plugins/arranger/tests/ArrangerSong.h"

#include <gtest/gtest.h>

namespace {

using namespace arranger;
using arrangertest::ArrangerSong;

// Tracks are named and given one-measure blocks in a song, then a search of the editor runs and
// its result is read back from the editor's list of selected blocks. The searches leave their
// answer in that shared list, and the range check takes its input from it. Times are in ticks with
// 960 to a beat, so a bar of four beats is 3840.
constexpr DWORD kMelodySelectionBar = 3840;

// The test framework builds a new fixture for each test, so the tracks, blocks and selection of
// one test never reach another.
class MelodySelection : public testing::Test {
 protected:
  DWORD Track(DWORD number) { return song.editor.GetTrkPos(number); }

  /// Names a track and puts it on `channel`.
  void SetTrack(DWORD number, const std::string& name, DWORD channel) {
    ASSERT_TRUE(song.Edit([&] {
      // The track record only points at this text, so the string has to live until MPSet has
      // returned.
      std::wstring wide = com::FromUtf8(name);
      _MPTRACKINFO info{};
      info.pszName = wide.data();
      info.dwCh = channel;
      tagMPID id{Track(number), 0, 0};
      ASSERT_EQ(song.song->MPSet(&id, MPDATA_TRACK, &info, 0x220), S_OK);
    }));
  }
  /// A block of one measure at `start` on the track, with a note unless `withNote` is false.
  DWORD AddBlock(DWORD number, std::int64_t start, bool withNote = true) {
    // Stays 0 if the insertion fails, and 0 is then what the caller gets.
    DWORD block = 0;
    song.Edit([&] {
      tagMPID id{Track(number), 0, 0};
      _MPBLOCKINFO info{};
      info.dwKind = 2;
      info.rtStart = start;
      info.rtLength = kMelodySelectionBar;
      info.eTimeFormat = MPTIME_MUSIC;
      if (song.song->MPInsert(&id, MPDATA_BLOCK, &info) != S_OK) return;
      block = id.dwBlockID;
      tagMPEVENT e{};
      // Without a note the block still gets one event, a control change, so it tests a block that
      // has events but no notes rather than an empty one. The event time is left at 0, the start
      // of the block.
      e.eStatus = withNote ? MPNOTE_ON : MPCNTRL_CHNG;
      e.eTimeFormat = MPTIME_MUSIC;
      e.lLength = 480;
      e.byPost1 = 60;
      e.byPost2 = 100;
      id.dwBlockID = block;
      song.song->MPInsert(&id, MPDATA_EVENT, &e);
    });
    return block;
  }
  // Puts the type byte 0x07, a cue point in Standard MIDI Files, before the text: the eight
  // characters of "$Lyrc:5:" become nine bytes.
  std::vector<BYTE> Cue(const std::string& text) {
    std::vector<BYTE> bytes(text.size() + 1, 0x07);
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
  }

  ArrangerSong song;
};

// Track 2 comes first by number but sits on channel 3, so track 5 on channel 0 wins. Both blocks
// of track 5 are selected, and the losing named track lands among the other tracks.
TEST_F(MelodySelection, TheNamedTrackOnTheLowestChannelIsTheMelody) {
  SetTrack(2, "Lead", 3);
  SetTrack(5, "Melody", 0);
  AddBlock(2, 0);
  AddBlock(5, 0);
  AddBlock(5, 2 * kMelodySelectionBar);
  song.editor.FindMelodyTrack();
  ASSERT_EQ(song.editor.GetSelBlockList().size(), 2u);
  for (const auto& b : song.editor.GetSelBlockList()) EXPECT_EQ(b.trackId, Track(5));
  EXPECT_TRUE(song.editor.HasMelody());
  const auto& others = song.editor.GetOtherTracks();
  EXPECT_NE(std::find(others.begin(), others.end(), Track(2)), others.end());
  EXPECT_EQ(std::find(others.begin(), others.end(), Track(5)), others.end());
  EXPECT_TRUE(song.editor.HasNamedUserTrack());
}

TEST_F(MelodySelection, TrackSixteenIsANamedMelodyButNeverAChannelMelody) {
  SetTrack(16, "High", 2);
  AddBlock(16, 0);
  // The track is on channel 2 and its block holds a note, so only its number keeps it out of the
  // channel search.
  song.editor.SelectChannelBlocks(2);
  EXPECT_TRUE(song.editor.GetSelBlockList().empty());
  song.editor.FindMelodyTrack();
  ASSERT_EQ(song.editor.GetSelBlockList().size(), 1u);
  EXPECT_EQ(song.editor.GetSelBlockList()[0].trackId, Track(16));
  EXPECT_FALSE(song.editor.HasNamedUserTrack()) << "only tracks 1 to 15 count as named user tracks";
}

// The first block of the track holds only a control change. The notes in its second block do not
// make up for that, neither in the search by name nor in the one by channel.
TEST_F(MelodySelection, AFirstBlockWithoutNotesKeepsATrackOut) {
  SetTrack(4, "Late", 1);
  AddBlock(4, 0, false);
  AddBlock(4, 2 * kMelodySelectionBar);
  song.editor.FindMelodyTrack();
  EXPECT_TRUE(song.editor.GetSelBlockList().empty());
  song.editor.SelectChannelBlocks(1);
  EXPECT_TRUE(song.editor.GetSelBlockList().empty());
}

TEST_F(MelodySelection, TheMelodyMarkerCountsOnlyAtTheSongsStart) {
  // The track has no name, so only the marker can lead to it. The marker's 5 counts channels from
  // one and meets the zero-based channel 4 here.
  SetTrack(3, "", 4);
  AddBlock(3, kMelodySelectionBar);
  ASSERT_TRUE(song.AddMeta(960, Cue("$Lyrc:5:"))); // measure 1, beat 2
  tagMPID marker{};
  song.editor.ScanMasterBlock(&marker);
  EXPECT_EQ(marker.dwEventID, 0u);
  EXPECT_TRUE(song.editor.GetSelBlockList().empty());

  ASSERT_TRUE(song.AddMeta(0, Cue("$Lyrc:5:")));
  const BYTE chord[] = {0x7F, 0x43, 0x7B, 0x01, 0x31, 0x00, 0x7F, 0x7F};
  // The chord is placed at the start of measure 5, well after the marker, to show that the scan
  // goes on once the marker is found.
  ASSERT_TRUE(song.AddMeta(4 * kMelodySelectionBar, std::vector<BYTE>(std::begin(chord), std::end(chord))));
  song.editor.ScanMasterBlock(&marker);
  EXPECT_NE(marker.dwEventID, 0u);
  ASSERT_EQ(song.editor.GetSelBlockList().size(), 1u);
  EXPECT_EQ(song.editor.GetSelBlockList()[0].trackId, Track(3));
  EXPECT_TRUE(song.editor.HasChords()) << "a chord after the marker still counts";
}

TEST_F(MelodySelection, TheMelodyRangeSpansTheSelectedNotes) {
  const DWORD empty = AddBlock(6, 0, false);
  song.editor.GetSelBlockList() = {{Track(6), empty}};
  EXPECT_FALSE(song.editor.CheckMelody());

  const DWORD early = AddBlock(6, kMelodySelectionBar);
  const DWORD late = AddBlock(6, 5 * kMelodySelectionBar);
  // The later block is listed first, so the range has to come from the times and not from the list
  // order. The notes start at ticks 3840 and 19200, which are measures 2 and 6.
  song.editor.GetSelBlockList() = {{Track(6), late}, {Track(6), early}};
  std::int32_t first = 0, last = 0;
  ASSERT_TRUE(song.editor.GetMelodyRange(&first, &last));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 6);
}

} // namespace
