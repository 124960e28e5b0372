// End to end: a reel written in ABC made a Standard MIDI File by abc2midi and imported by our
// reader; its melody copied through the player into track 1 of a default song and the track
// named; Create clicked on the panel. The song then holds chords over the melody, the parts'
// tracks and the style blocks with their markers; the events the document sends while the
// song plays, saved as a format 1 file by our writer, are read back by a second MIDI reader.
#include "platform/com/tests/TestProcess.h"
#include "platform/sys/tests/TestFolder.h"
#include "plugins/arranger/editor/AccompTracks.h"
#include "plugins/arranger/editor/ChordEvent.h"
#include "plugins/arranger/editor/TrackWalk.h"
#include "plugins/arranger/panel/CAaBitmapButton.h"
#include "plugins/arranger/panel/CAaComboBox.h"
#include "plugins/arranger/panel/StyleLaying.h"
#include "plugins/arranger/styles/CStyleBlk.h"
#include "plugins/arranger/styles/StylePartTable.h"
#include "plugins/arranger/tests/RecordingEventList.h"
#include "plugins/arranger/tests/panel/PanelRig.h"
#include "song/files/CFileManager.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

using namespace arranger;
using arrangertest::kPanelBar;
using arrangertest::PanelRig;

struct Note {
  std::int64_t time;
  int key;
  LONG length;
};

/// The notes of the first track after the master that holds notes, in song ticks.
std::vector<Note> TuneNotes(arrangertest::ArrangerSong& tune) {
  std::vector<Note> notes;
  CEditor& editor = tune.editor;
  SharedSongLock lock(editor.GetSongData());
  DWORD track = 0, cursor = 0;
  _MPTRACKINFO info{};
  bool master = true;
  for (int ok = editor.GetFirstTrk(&track, &info, &cursor, 31); ok && track && notes.empty();
       ok = editor.GetNextTrk(&track, &info, &cursor, 31)) {
    if (std::exchange(master, false)) continue;
    DWORD block = 0, blockCursor = 0;
    _MPBLOCKINFO blockInfo{};
    for (int b = editor.GetFirstBlk(track, &block, &blockInfo, &blockCursor, 31); b && block;
         b = editor.GetNextBlk(track, &block, &blockInfo, &blockCursor, 31))
      editor.ForEachEvent(track, block, MPNOTE_ON, [&](DWORD, const tagMPEVENT& e) {
        notes.push_back({blockInfo.rtStart + e.rtTime, e.byPost1, e.lLength});
        return true;
      });
  }
  return notes;
}

TEST(ArrangerEndToEnd, AReelArrangedOnThePanelPlaysItsStyleOnTheAccompanimentTracks) {
  if (std::system("command -v abc2midi >/dev/null 2>&1") != 0) GTEST_SKIP() << "abc2midi is not installed";
  if (std::system("/usr/bin/python3 -c 'import mido' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3-mido is missing";
  const sys::test::TestFolder scratch;
  const std::string mid = scratch.Path() + "/reel.mid";
  ASSERT_EQ(std::system(("abc2midi " + std::string(ZOLM_TEST_DATA) + "/reel-in-g.abc -o " + mid + " >/dev/null 2>&1").c_str()), 0);
  arrangertest::ArrangerSong tune;
  std::int32_t type = 0;
  std::uint32_t smpte = 0, sub = 0;
  ASSERT_TRUE(songfiles::CFileManager(&tune.doc).ImportSongFile(mid, type, smpte, sub));
  const std::vector<Note> notes = TuneNotes(tune);
  ASSERT_GT(notes.size(), 50u);

  PanelRig rig;
  rig.NameMelodyTrack("Reel");
  const std::int64_t end = notes.back().time + notes.back().length;
  const auto measures = static_cast<int>((end + kPanelBar - 1) / kPanelBar);
  const DWORD block = rig.song.AddBlock(0, measures * kPanelBar);
  for (const Note& n : notes) ASSERT_TRUE(rig.song.AddNote(block, n.time, n.key, n.length));
  rig.doc->EditSettings().introChoice = kChoiceOff;
  rig.doc->EditSettings().endingChoice = kChoiceOff;
  CAutoAccompView* panel = rig.Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->CreateButton()->isEnabled());
  EXPECT_EQ(panel->StyleList()->currentText(), "Vusk Pop") << "the default style of 04/04";
  QTest::mouseClick(panel->CreateButton(), Qt::LeftButton);
  ASSERT_EQ(panel->RunResult(), 0) << "step " << panel->RunStep();
  ASSERT_TRUE(rig.doc->IsArrangementPresent());

  // Chords over the melody range, none twice in a row.
  rig.doc->ReadChordEvents();
  const auto& chords = rig.doc->ChordList();
  ASSERT_GE(chords.size(), 4u);
  for (std::size_t i = 1; i < chords.size(); ++i) EXPECT_NE(chords[i].code, chords[i - 1].code) << i;
  EXPECT_LT(chords.back().time, measures * kPanelBar);

  // The parts' tracks, named and on their channels.
  CEditor& editor = rig.doc->GetEditor();
  for (DWORD channel = kFirstAccompChannel; channel <= kLastAccompChannel; ++channel) {
    const DWORD track = editor.GetChTrk(channel);
    ASSERT_NE(track, 0u) << channel;
    _MPTRACKINFO info{};
    std::string name;
    ASSERT_TRUE(ReadTrack(editor, track, &info, &name));
    EXPECT_EQ(info.dwTrackNumber, channel + 17);
    EXPECT_EQ(info.dwCh, channel);
    EXPECT_EQ(name, PartName(channel));
  }

  // Blocks one after the other over the melody, each with its marker.
  std::vector<const CStyleBlk*> blocks;
  rig.doc->GetStyles().ForEachShown([&](const CStyleBlk& b) { blocks.push_back(&b); });
  ASSERT_GE(blocks.size(), 2u);
  EXPECT_EQ(blocks.front()->GetTimeTop(), 0u);
  for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_EQ(blocks[i]->GetTimeTop(), blocks[i - 1]->GetTimeEnd());
  for (const CStyleBlk* b : blocks) {
    tagMPEVENT marker{};
    DWORD eventId = 0;
    EXPECT_TRUE(rig.doc->GetMarkers().FindMarker(b->GetBlockId(), &marker, &eventId)) << b->GetSectionName();
  }

  // The song plays: every event the document sends, paired into notes on the parts' tracks of
  // a song of their own, saved by our writer.
  arrangertest::RecordingEventList sink;
  const auto songEnd = static_cast<DWORD>(blocks.back()->GetTimeEnd());
  PanelRig::PlayWindows(*rig.doc, songEnd, sink);
  arrangertest::ArrangerSong out;
  std::map<DWORD, DWORD> blockOf;
  ASSERT_TRUE(out.Edit([&] {
    for (DWORD channel = kFirstAccompChannel; channel <= kLastAccompChannel; ++channel) {
      tagMPID id{out.editor.GetTrkPos(channel + 17), 0, 0};
      _MPTRACKINFO info{};
      info.dwCh = channel;
      out.song->MPSet(&id, MPDATA_TRACK, &info, 0x20);
      _MPBLOCKINFO b{};
      b.dwKind = 2;
      b.rtLength = songEnd;
      b.eTimeFormat = MPTIME_MUSIC;
      if (out.song->MPInsert(&id, MPDATA_BLOCK, &b) == S_OK) blockOf[channel] = id.dwBlockID;
    }
    std::map<std::pair<DWORD, int>, std::int64_t> sounding;
    for (const arrangertest::RecordedEvent& r : sink.events) {
      const tagMPEVENT& e = r.event;
      const auto key = std::make_pair(e.dwCh, int{e.byPost1});
      if (e.eStatus == MPNOTE_ON && e.byPost2 > 0) {
        sounding[key] = e.rtTime;
      } else if ((e.eStatus == MPNOTE_OFF || e.eStatus == MPNOTE_ON) && sounding.count(key) && blockOf.count(e.dwCh)) {
        tagMPEVENT note{};
        note.eStatus = MPNOTE_ON;
        note.rtTime = sounding[key];
        note.eTimeFormat = MPTIME_MUSIC;
        note.lLength = static_cast<LONG>(std::max<std::int64_t>(1, e.rtTime - sounding[key]));
        note.dwCh = e.dwCh;
        note.byPost1 = e.byPost1;
        note.byPost2 = 100;
        tagMPID id{out.editor.GetTrkPos(e.dwCh + 17), blockOf[e.dwCh], 0};
        out.song->MPInsert(&id, MPDATA_EVENT, &note);
        sounding.erase(key);
      }
    }
  }));
  const std::string saved = scratch.Path() + "/accompaniment.mid";
  ASSERT_TRUE(songfiles::CFileManager(&out.doc).ExportSong(saved, songfiles::kSaveSmf1, 0, 0));

  // What the second reader sees.
  const std::string seen =
      comtest::RunCommand("/usr/bin/python3 " + std::string(ZOLM_TEST_DATA) + "/read_accompaniment.py " + saved + " 4 1 10").output;
  std::istringstream lines(seen);
  std::string word;
  std::map<int, std::tuple<int, int, int>> tracks;  // channel -> notes, low, high
  std::map<int, int> firstBass;                     // measure -> pitch class
  while (lines >> word) {
    if (word == "type") {
      int format = 0;
      lines >> format;
      EXPECT_EQ(format, 1);
    } else if (word == "track") {
      std::string channels;
      int count = 0, low = 0, high = 0;
      lines >> channels >> count >> low >> high;
      EXPECT_EQ(channels.find(','), std::string::npos) << "one channel per track: " << channels;
      tracks[std::stoi(channels)] = {count, low, high};
    } else if (word == "bass") {
      int measure = 0, pitchClass = 0;
      lines >> measure >> pitchClass;
      firstBass[measure] = pitchClass;
    }
  }
  // Every part the style plays sounds, within its part's limits.
  int playing = 0;
  for (DWORD channel = kFirstAccompChannel; channel <= kLastAccompChannel; ++channel) {
    StylePartTable part;
    blocks.front()->GetPartTable(static_cast<int>(channel), &part);
    bool plays = false;
    for (const CStyleBlk* b : blocks) plays = plays || !b->PatternList(static_cast<int>(channel)).empty();
    if (!plays) continue;
    ++playing;
    SCOPED_TRACE(channel);
    ASSERT_TRUE(tracks.count(static_cast<int>(channel)));
    const auto [count, low, high] = tracks[static_cast<int>(channel)];
    EXPECT_GT(count, 0);
    if (IsRhythmChannel(channel)) continue;
    EXPECT_GE(low, part.lowLimit);
    EXPECT_LE(high, part.highLimit);
  }
  EXPECT_GE(playing, 4) << "the pop style plays drums, bass and chords at least";
  // Each measure's first bass note is the root of the chord in force there.
  ASSERT_FALSE(firstBass.empty());
  for (const auto& [measure, pitchClass] : firstBass) {
    if (measure > measures) continue;
    CAutoAccompDocument::ChordAt chord{};
    ASSERT_TRUE(rig.doc->GetChordAt((measure - 1) * kPanelBar, chord));
    EXPECT_EQ(pitchClass, static_cast<int>(chord.code >> 24)) << "measure " << measure;
  }
}

} // namespace
