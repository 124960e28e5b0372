// The Voice cell's click: the dialog runner gets the track's voice, OK caches the choice,
// Cancel changes nothing, and differing tone generators give message 3036.
#include "views/model/columns/tests/ColumnSongFixture.h"
#include "views/model/tests/ViewsTestSupport.h"
#include "views/ui/columns/CVoiceColumn.h"
#include "views/ui/columns/TrackColumnFactory.h"

#include <gtest/gtest.h>

namespace views {
namespace {

using test::ColumnSong;
using test::Content;

// Installs a runner for its lifetime that records the choice and answers `ok` with program
// `program`.
class FakeVoiceDialog {
 public:
  FakeVoiceDialog(bool ok, std::uint8_t program) {
    // The runner holds `this`, so the object must outlive its installation; the destructor ends
    // that by putting the previous runner back.
    m_previous = SetTrackVoiceDialogRunner([this, ok, program](QWidget*, const VoiceChoice& choice, tagMPEVENT& chosen) {
      ++runs;
      opened = choice;
      // Starts from the offered voice and changes only the program byte, which the column caches
      // as `program`: 40 here is 40 there.
      chosen = choice.voice;
      chosen.byPost3 = program;
      return ok;
    });
  }
  ~FakeVoiceDialog() { SetTrackVoiceDialogRunner(std::move(m_previous)); }
  int runs = 0;
  VoiceChoice opened;

 private:
  TrackVoiceDialogRunner m_previous;
};

struct VoiceCell {
  VoiceCell() {
    song.AllChannelsOn(test::kSynthDevice);
    test::MakeTracks(*song.doc, 2, [](song::SongTrackInfo& info, int) { info.port = 1; });
    column = CreateTrackColumn(TrackColumnKind::Voice);
    column->SetSong(song.doc.get());
    // EXPECT, since gtest's fatal ASSERT cannot be used in a constructor.
    EXPECT_TRUE(song.doc->GetTrackInfo(song.doc->FindTrackPosition(1), info));
  }
  // Declared before the column, and so destroyed after it: the column was handed a bare pointer to
  // the document.
  ColumnSong song;
  std::unique_ptr<CTrkColumn> column;
  song::SongTrackInfo info;
};

TEST(CVoiceColumn, OkCachesTheChosenVoiceAndCancelChangesNothing) {
  VoiceCell cell;
  EXPECT_EQ(cell.column->Caption(), "Voice");
  EXPECT_EQ(cell.column->Width(), 79);
  const song::SongTrackInfo before = cell.info;
  {
    FakeVoiceDialog cancel(false, 40);
    // Set before the cancelled run, so the empty text after it shows that Cancel did not cache the
    // name.
    Content().selectedText = L"Choir";
    EXPECT_FALSE(cell.column->OnClick(nullptr, 0, 0, cell.info));
    EXPECT_EQ(cancel.runs, 1);
    EXPECT_EQ(cancel.opened.port, 1);
    EXPECT_EQ(cancel.opened.voice.eStatus, MPPATCH);
  }
  EXPECT_EQ(cell.column->GetText(cell.info), "") << "no first program and nothing cached";
  {
    FakeVoiceDialog ok(true, 40);
    // False even after OK, as the choice goes into the column's cache.
    EXPECT_FALSE(cell.column->OnClick(nullptr, 0, 0, cell.info)) << "the track info never changes";
    EXPECT_EQ(ok.runs, 1);
  }
  EXPECT_EQ(cell.column->GetText(cell.info), "Choir");
  EXPECT_EQ(cell.info.name, before.name);
  auto& voice = static_cast<CVoiceColumn&>(*cell.column);
  const song::Position track = cell.song.doc->FindTrackPosition(1);
  const song::Position other = cell.song.doc->FindTrackPosition(2);
  // The entry moves and is not copied: afterwards the second track has program 40 and the first
  // has no entry.
  voice.MoveCacheEntry(track, other);
  ASSERT_NE(voice.Voice().Cached(other), nullptr);
  EXPECT_EQ(voice.Voice().Cached(other)->voice.program, 40);
  EXPECT_EQ(voice.Voice().Cached(track), nullptr);
}

TEST(CVoiceColumn, DifferingToneGeneratorsShowAMessageInsteadOfTheDialog) {
  VoiceCell cell;
  cell.info.channel = -1;
  // Index 15 alone now names another device, and that one difference is enough to keep the dialog
  // from opening.
  cell.song.Port().channelToneMap[15] = test::kOtherDevice;
  FakeVoiceDialog dialog(true, 1);
  EXPECT_FALSE(cell.column->OnClick(nullptr, 0, 0, cell.info));
  EXPECT_EQ(dialog.runs, 0);
  EXPECT_EQ(cell.song.services.shown, std::vector<std::uint32_t>{3036});
}

TEST(CVoiceColumn, WithoutARunnerAClickOpensNothing) {
  VoiceCell cell;
  // Kept and put back by hand: the checks in between are EXPECT, which go on after a failure, so
  // the restore below is still reached.
  const TrackVoiceDialogRunner previous = SetTrackVoiceDialogRunner(nullptr);
  EXPECT_FALSE(cell.column->OnClick(nullptr, 0, 0, cell.info));
  EXPECT_EQ(cell.column->GetText(cell.info), "");
  SetTrackVoiceDialogRunner(previous);
}

} // namespace
} // namespace views
