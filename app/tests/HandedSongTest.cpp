// A song that a plug-in hands over through the song's host actions, in the program: it merges
// into the song as the request's word says, and the song's undo history stays unless the merge
// deleted some of the song.
#include "app/tests/StartupRig.h"
#include "platform/storage/MemoryStream.h"
#include "player/HandedSongFlags.h"
#include "player/PlayerInterfaces.h"
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace app {
namespace {

using test::StartupRig;

// A format 1 file at 960 ticks a quarter: a conductor track with the tempo, and one track
// with a note of a quarter at tick 0.
const std::string kHandedFile = std::string("MThd\0\0\0\6\0\1\0\2\x03\xC0", 14) +
                                std::string("MTrk\0\0\0\x0B\0\xFF\x51\x03\x07\xA1\x20\0\xFF\x2F\0", 19) +
                                std::string("MTrk\0\0\0\x17\0\xFF\x03\x06Handed\0\x90\x3C\x64\x87\x40\x80\x3C\0\0\xFF\x2F\0", 31);

com::ComPtr<IStream> StreamOf(const std::string& bytes) {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage::CreateMemoryStream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), stream.Put()), S_OK);
  return stream;
}

TEST(PluginHandedSong, MergesAsTheWordSaysAndKeepsTheHistoryItCan) {
  struct Case {
    const char* what;
    DWORD word;
    bool songTracksStay;  ///< the song's own tracks are there after the merge
    bool historyStays;
  };
  const Case cases[] = {
      {"the handed master is merged, its tracks follow the song's", kHandedSongMergeMaster, true, true},
      {"no options: the master track takes the handed master's blocks", 0, true, false},
      {"the song is replaced", kHandedSongDeleteAllFirst, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartupRig rig({});
    CVelmoApp velmo(rig.shell, {}, std::filesystem::current_path().string());
    ASSERT_TRUE(velmo.InitInstance());
    song::CVelmoDoc& doc = *velmo.CurrentDocument();
    com::ComPtr<IHostActions> actions;
    ASSERT_EQ(doc.PluginManager()->QueryInterface(IHostActions::kIid, actions.PutVoid()), S_OK);

    // One step of the user's before the plug-in hands its song over: a block on track 1.
    ASSERT_TRUE(doc.BeginUndo("Block"));
    song::SongBlockInfo block;
    block.start = 3840;
    block.end = 7680;
    ASSERT_NE(doc.InsertBlock(doc.FindTrackPosition(1), block, true, 0), nullptr);
    doc.EndUndo(true);
    const std::size_t songTracks = doc.GetTrackCount();
    const std::size_t steps = doc.UndoStepCount();
    ASSERT_GE(steps, 1u);

    EXPECT_EQ(actions->LoadSongFromStream(StreamOf("not a song").Get(), c.word), E_FAIL);
    EXPECT_EQ(doc.GetTrackCount(), songTracks) << "a stream that does not read changes nothing";

    ASSERT_EQ(actions->LoadSongFromStream(StreamOf(kHandedFile).Get(), c.word), S_OK);
    // The reader lays the file out as its master track and 16 tracks.
    EXPECT_EQ(doc.GetTrackCount(), c.songTracksStay ? songTracks + 16 : 17u);
    const song::CTrack& first = *doc.GetTrack(doc.FindTrackPosition(1));
    EXPECT_EQ(!first.Blocks().IsEmpty() && first.Blocks().GetAt(first.Blocks().GetHeadPosition())->Info().start == 3840,
              c.songTracksStay)
        << "the user's block";
    EXPECT_EQ(doc.UndoStepCount(), c.historyStays ? steps : 0u);
    if (c.historyStays) {
      EXPECT_TRUE(doc.Undo()) << "the user's step still goes back";
      EXPECT_TRUE(doc.GetTrack(doc.FindTrackPosition(1))->Blocks().IsEmpty());
    }
    actions.Reset();  // the song's plug-in manager goes with the program
    velmo.ExitInstance();
  }
}

} // namespace
} // namespace app
