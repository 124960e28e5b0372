// The chord timeline read through the program's own player from a Standard MIDI File imported
// by the song reader: the chords on the first part track (never the master track), the key
// and the song's capo. A stand-in device core reports the play position, as it does while the
// song plays.
#include "plugins/chordform/ChordFormModel.h"
#include "plugins/chordform/ChordNames.h"
#include "plugins/chordform/tests/ImportedSong.h"
#include "pluginhost/CPluginManager.h"
#include "song/tests/FakeCoreMain.h"

#include <gtest/gtest.h>

namespace chordform {
namespace {

using songfiles::testing::ByteVec;
using songfiles::testing::SmfFile;

using chordformtest::ChordAt;

/// A song imported into a document and read through the program's player by a connected
/// chord-form model; a stand-in device core reports the play position.
struct PlayedSong {
  /// Imports `file` (as channel tracks when `channelTracks`) and connects the model.
  void Import(const ByteVec& file, bool channelTracks) {
    doc.AttachCore(&core);
    std::string error;
    ASSERT_TRUE(chordformtest::ImportSong(doc, file, error, channelTracks)) << error;
    ASSERT_EQ(manager.QueryInterface(IMPSongData::kIid, songData.PutVoid()), S_OK);
    ASSERT_EQ(manager.QueryInterface(IMPParameters::kIid, parameters.PutVoid()), S_OK);
    ASSERT_EQ(manager.QueryInterface(IMPTimeConvert::kIid, timeConvert.PutVoid()), S_OK);
    model.Connect(timeConvert.Get(), songData.Get(), parameters.Get(), true, true, false, 0);
  }
  ~PlayedSong() {
    model.Disconnect();
    doc.AttachCore(nullptr);
  }

  song::CVelmoDoc doc;
  song::testing::FakeCoreMain core;
  pluginhost::CPluginManager manager{&doc, 0};
  com::ComPtr<IMPSongData> songData;
  com::ComPtr<IMPParameters> parameters;
  com::ComPtr<IMPTimeConvert> timeConvert;
  ChordFormModel model;
};

ByteVec Song() {
  // 480 ticks a quarter in the file, 960 in the song: a 4/4 measure is 1920 here.
  ByteVec conductor = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // 120 per minute
                       0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08};  // 4/4
  songfiles::testing::Append(conductor, ChordAt({0x87, 0x40}, 0x36, 0));  // an A on the master track, beat 3
  songfiles::testing::Append(conductor, {0x00, 0xFF, 0x2F, 0x00});
  ByteVec part = {0x00, 0xFF, 0x59, 0x02, 0x01, 0x00,  // G major
                  // capo information: capo 2
                  0x00, 0xFF, 0x7F, 0x0C, 0x43, 0x7B, 0x10, 0x05, 0x00, 0x02, 0, 0, 0, 0, 0, 0,
                  0x00, 0x90, 0x43, 0x40};
  songfiles::testing::Append(part, ChordAt({0}, 0x35, 0));          // G at 0
  songfiles::testing::Append(part, {0x8F, 0x00, 0x80, 0x43, 0x00});  // note off at 1920
  songfiles::testing::Append(part, ChordAt({0}, 0x32, 19));         // D7 at measure 2
  songfiles::testing::Append(part, ChordAt({0x8F, 0x00}, 0x33, 8));  // Em at measure 3
  songfiles::testing::Append(part, {0x00, 0xFF, 0x2F, 0x00});
  return SmfFile(1, 480, {conductor, part});
}

TEST(PlayerRead, FollowsTheChordsOfAnImportedSong) {
  PlayedSong played;
  ASSERT_NO_FATAL_FAILURE(played.Import(Song(), false));
  ChordFormModel& model = played.model;
  song::testing::FakeCoreMain& core = played.core;
  ASSERT_TRUE(model.State().active);
  EXPECT_EQ(model.State().songCapo, 2) << "from the song's capo information";
  EXPECT_EQ(model.State().capo, 2);

  // Played with capo 2 in G, the chords read two semitones lower: F, C7, Dm.
  const struct {
    std::int64_t position;
    const char* now;
    const char* next;
  } stops[] = {{100, "F", "C7"}, {3840 + 100, "C7", "Dm"}, {2 * 3840 + 10, "Dm", ""}, {50, "F", "C7"}};
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop.position);
    core.position.ticks = static_cast<LONG>(stop.position);
    model.FollowTime();
    model.State().PrepareDisplay();
    EXPECT_EQ(ChordName(model.State().Now().shownChord), stop.now);
    EXPECT_EQ(ChordName(model.State().Next().shownChord), stop.next);
    EXPECT_EQ(KeyName(model.State().playKey), "F");
    EXPECT_EQ(KeyName(model.State().soundingKey), "G");
  }
  // The F of the open-position table, frets 1 1 2 3 3 1 with the index across, under capo 2.
  const FretGrid& grid = model.State().Now().grid;
  EXPECT_EQ(grid.baseFret, 2);
  EXPECT_EQ(grid.strings[5].rows[0], 2);
  EXPECT_EQ(grid.strings[0].rows[0], kBarreEnd);
}

TEST(PlayerRead, ASongReadAsChannelTracksShowsTheChordsAndTheKeyItsMasterTrackHolds) {
  // The key signature and the chords of the part's chunk go to the master track; the first
  // channel track holds the notes alone.
  ByteVec conductor = {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08, 0x00, 0xFF, 0x2F, 0x00};
  ByteVec part = {0x00, 0xFF, 0x59, 0x02, 0x01, 0x00, 0x00, 0x90, 0x43, 0x40};  // G major
  songfiles::testing::Append(part, ChordAt({0}, 0x35, 0));            // G at 0
  songfiles::testing::Append(part, ChordAt({0x8F, 0x00}, 0x31, 0));    // C at measure 2
  songfiles::testing::Append(part, {0x00, 0x80, 0x43, 0x00, 0x00, 0xFF, 0x2F, 0x00});
  PlayedSong played;
  ASSERT_NO_FATAL_FAILURE(played.Import(SmfFile(1, 480, {conductor, part}), true));
  ChordFormModel& model = played.model;
  song::testing::FakeCoreMain& core = played.core;
  ASSERT_TRUE(model.State().active) << "the chords are found";
  for (const auto& [position, now] : {std::pair<std::int64_t, const char*>{100, "G"}, {3840 + 100, "C"}}) {
    SCOPED_TRACE(position);
    core.position.ticks = static_cast<LONG>(position);
    model.FollowTime();
    model.State().PrepareDisplay();
    EXPECT_EQ(ChordName(model.State().Now().shownChord), now);
    EXPECT_EQ(KeyName(model.State().soundingKey), "G");
  }
}

} // namespace
} // namespace chordform
