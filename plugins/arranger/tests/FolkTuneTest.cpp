// Two folk tunes written in ABC, made into Standard MIDI Files by abc2midi and imported into a
// song connected to the arranger document through the player: the whole analysis in every
// mode, key areas from the K: field or from the analysis, and the written chords seen through
// the player, undone in one step.
#include "platform/com/ComObject.h"
#include "platform/sys/tests/TestFolder.h"
#include "plugins/arranger/analysis/ChordWriter.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/editor/CAaBase.h"
#include "plugins/arranger/tests/ArrangementChecks.h"
#include "plugins/arranger/tests/ArrangerSong.h"
#include "song/files/CFileManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace arranger;
using namespace arrangertest;

namespace {

// Each tune runs through an external converter, a scratch MIDI file and the song importer, which
// leaves its melody blocks in the editor's selection. The test then puts a new engine over that
// same editor for both key sources and modes 0 to 7, so one selection serves sixteen runs. The
// chords are written in one of those runs only and undone before the next, which leaves the song
// as the import made it for the modes that follow.
struct Tune {
  const char* file;
  // Counted in semitones from C: 7 for the reel in G, 2 for the jig in D.
  int tonic;         ///< of the K: field
  // Upper number of the meter expected at the first analysed measure: 4 for the reel, 6 for the
  // jig.
  std::uint32_t numerator;
};

/// Imports the tune and selects the blocks of the first track after the master that holds notes.
bool ImportTune(ArrangerSong& s, CAutoAccompDocument& doc, const Tune& tune) {
  const sys::test::TestFolder scratch;
  const std::filesystem::path mid = std::filesystem::path(scratch.Path()) / "tune.mid";
  const std::string command = std::string("abc2midi ") + ZOLM_TEST_DATA + "/" + tune.file + " -o " +
                              mid.string() + " >/dev/null 2>&1";
  // The converter's output is discarded, so its exit status is the one sign of failure looked at
  // here.
  if (std::system(command.c_str()) != 0) return false;
  songfiles::CFileManager files(&s.doc);
  std::int32_t type = 0;
  std::uint32_t smpte = 0, sub = 0;
  if (!files.ImportSongFile(mid, type, smpte, sub)) return false;
  CEditor& editor = doc.GetEditor();
  // Taken once the import is over and held to the end of the function, so the whole walk over
  // tracks and blocks runs under one lock.
  SharedSongLock lock(editor.GetSongData());
  DWORD track = 0, cursor = 0;
  _MPTRACKINFO info{};
  // The first track the walk returns is taken as the master and skipped, even if it has blocks.
  bool master = true;
  for (int ok = editor.GetFirstTrk(&track, &info, &cursor, 31); ok && track; ok = editor.GetNextTrk(&track, &info, &cursor, 31)) {
    if (master) {
      master = false;
      continue;
    }
    std::vector<_SEL_BLOCK_INFO> blocks;
    DWORD block = 0, blockCursor = 0;
    _MPBLOCKINFO blockInfo{};
    for (int okb = editor.GetFirstBlk(track, &block, &blockInfo, &blockCursor, 31); okb && block;
         okb = editor.GetNextBlk(track, &block, &blockInfo, &blockCursor, 31))
      blocks.push_back({track, block});
    // One block is enough to choose a track; its events are not read here. The assignment replaces
    // the whole selection, and the walk ends, so the blocks of later tracks are never added.
    if (!blocks.empty()) {
      editor.GetSelBlockList() = blocks;
      return true;
    }
  }
  return false;
}

} // namespace

TEST(FolkTunes, ArrangedThroughTheRealLibrariesAndWrittenAsChords) {
  // A machine without the converter skips the test instead of failing it.
  if (std::system("command -v abc2midi >/dev/null 2>&1") != 0) GTEST_SKIP() << "abc2midi is not installed";
  for (const Tune& tune : {Tune{"reel-in-g.abc", 7, 4}, Tune{"jig-in-d.abc", 2, 6}}) {
    SCOPED_TRACE(tune.file);
    ArrangerSong s;
    com::ComPtr<CAutoAccompDocument> doc = com::MakeObject<CAutoAccompDocument>();
    DWORD flags = 0;
    // The editor reaches the song through this connection, so it has to be made before the import
    // selects its blocks.
    ASSERT_EQ(doc->MPConnect(s.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
    ASSERT_TRUE(ImportTune(s, *doc, tune));
    CEditor& editor = doc->GetEditor();

    for (int keySource : {1, 0}) {
      for (int mode = 0; mode <= 7; ++mode) {
        // The trace number joins both loop values: key source 1 with mode 3 shows as 13, key
        // source 0 with mode 3 as 3.
        SCOPED_TRACE(keySource * 10 + mode);
        AA_INFO options;
        options.values[AA_INFO::kKeySource] = keySource;
        options.values[AA_INFO::kDetectionMode] = mode;
        // A new engine for each run, so no score, key area or chord of the mode before can carry
        // over.
        CAaEngine engine(&editor, &options);
        FakeJobPanel panel;
        const JobOutcome run = RunJob(engine, panel);
        // A hard assertion, because the checks below read the score and the keys that only a
        // finished job provides.
        ASSERT_EQ(run.result, 0);
        EXPECT_EQ(run.step, kLastJobStep);
        EXPECT_EQ(engine.GetScorePtr()->MeterAt(engine.GetStartMeasure()).GetNumerator(), tune.numerator);
        if (keySource == 1) {
          ASSERT_EQ(engine.GetKeyPtr()->Areas().size(), 1u);
          EXPECT_EQ(engine.GetKeyPtr()->Areas()[0]->tonic, tune.tonic) << "the K: field";
        } else {
          EXPECT_FALSE(engine.GetKeyPtr()->Areas().empty()) << "keys from the analysis";
        }
        CheckChosenChords(engine, mode);
        // The write and undo part runs once, with keys from the analysis and mode 1.
        if (keySource != 0 || mode != 1) continue;

        const std::vector<CAaChdSpan*>* spans = nullptr;
        ASSERT_TRUE(engine.GetSelectBoxPtrList(&spans));
        const std::vector<ChordToWrite> expected = ChordsOfSpans(editor, *spans);
        // The end is exclusive: it is beat 1 of the measure after the engine's last, so with a
        // last measure of 16 it is the start of 17.
        const std::int64_t end = editor.MeasToTime({static_cast<std::int32_t>(engine.GetEndMeasure() + 1), 1, 0});
        // The edit bracket gathers all written chords into one step, which the single undo below
        // relies on.
        ASSERT_TRUE(doc->BeginEdit(L"Chords"));
        EXPECT_EQ(WriteChords(editor, *spans, 0, end), static_cast<int>(expected.size()));
        doc->EndEdit();
        CAaBase lookup;
        lookup.Attach(&editor);
        // Equal counts rule out extra chords; the loop then proves that each expected one is
        // there.
        ASSERT_EQ(lookup.Entries().size(), expected.size());
        for (const ChordToWrite& chord : expected) {
          CAaBase::ChordAt at;
          ASSERT_TRUE(lookup.GetChord(chord.tick, &at));
          EXPECT_EQ(at.start, chord.tick);
          // The chord type sits in bits 16 to 23 of the code, so 0x00050000 would give type 5.
          EXPECT_EQ((at.code >> 16) & 0xFF, static_cast<std::uint32_t>(chord.type));
        }
        ASSERT_EQ(s.song->MPUndo(FALSE), S_OK);
        // Makes the lookup gather its entries again, now that the undo has changed the song
        // beneath it.
        lookup.InitEvent();
        EXPECT_TRUE(lookup.Entries().empty());
      }
    }
    doc->MPDisconnect();
  }
}
