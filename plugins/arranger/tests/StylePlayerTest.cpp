// The style section loader and its playback: what a section's lists hold after loading, the
// chord transposition cases, and the events a rendered section sends.
#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/styles/CStylePlayer.h"
#include "plugins/arranger/styles/StyleTransposition.h"
#include "plugins/arranger/styles/StyleWriter.h"
#include "plugins/arranger/tests/RecordingEventList.h"
#include "plugins/arranger/tests/StyleFixture.h"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace {

using namespace arranger;
using namespace arrangertest;

// The tests turn style data into sound in steps: bytes from disk or from a described or
// hand-written track are parsed by CStyleFile, and LoadSection fills a player's setup and pattern
// lists for one section. Some tests stop there and read the lists. Others call Play and then
// Render over tick ranges, and read back what the recording sink received. The transposition tests
// call the free functions directly, without a player. At resolution 960 a 4/4 measure is 3840
// ticks.
const std::string kStylePlayerStyleDir = std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/";
// Indexed by channel, so channel 10 gives track 27 and port 7. The jump from 8 to 25 keeps a track
// number from being mistaken for channel plus one in the checks on channels 8 to 15.
constexpr DWORD kTracks[16] = {1, 2, 3, 4, 5, 6, 7, 8, 25, 26, 27, 28, 29, 30, 31, 32};
constexpr DWORD kStylePlayerPorts[16] = {0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7, 7, 7};

// Packs one value per byte with the root on top: Chord(2, 8) is 0x02087F7F. Each argument must fit
// in 0 to 255, or it spills into its neighbour. The default 127 lies outside the twelve note
// classes, so it names no bass note.
constexpr std::uint32_t Chord(int root, int type, int bass = 127, int bassType = 127) {
  return static_cast<std::uint32_t>(root) << 24 | static_cast<std::uint32_t>(type) << 16 |
         static_cast<std::uint32_t>(bass) << 8 | static_cast<std::uint32_t>(bassType);
}

/// A player that follows a fixed list of chords (start tick, packed chord).
class ChordedPlayer : public CStylePlayer {
 public:
  // Must be in ascending order of start tick, because the lookup stops at the first chord that
  // starts later.
  std::vector<std::pair<DWORD, std::uint32_t>> chords;
  // The base runs first, so the listed chord overrides whatever it set. The last chord that has
  // started wins: with chords at 0 and 100, tick 50 gives the first chord and next change 100,
  // while tick 100 already gives the second. Before the first start, the base's values stand.
  void QueryChord(DWORD time) override {
    CStylePlayer::QueryChord(time);
    for (std::size_t i = 0; i < chords.size() && chords[i].first <= time; ++i) {
      m_chord = chords[i].second;
      m_chordStart = chords[i].first;
      // Zero stands for no further change after the last chord.
      m_nextChordTime = i + 1 < chords.size() ? chords[i + 1].first : 0;
    }
  }
  // Uses the same lookup as a query, so both paths agree on the chord in force at a tick.
  void OnChordChange(DWORD time) override { QueryChord(time); }
};

/// A one-part style of one 4/4 measure at division 960 whose part sits on source channel 10.
StyleDescription OnePartStyle(StylePartDescription part) {
  // The part's channels are overwritten below whatever the caller set, which is why the tests
  // expect track 27, the entry for channel 10.
  StyleDescription style;
  style.name = "Test";
  style.division = 960;
  style.layout = kLayoutTwoMain;
  style.mainMeasures = 1;
  part.sourceChannel = 10;
  part.destination = 10;
  style.parts = {std::move(part)};
  return style;
}

/// Loads "Main A" of `style` over [0, end) at resolution 960.
void LoadMainA(const StyleDescription& style, CStylePlayer* player, DWORD end = 3840, double factor = 1.0) {
  // The file object ends with this function while the callers go on to Play and Render, so
  // playback relies on what LoadSection left in the player.
  CStyleFile file;
  ASSERT_TRUE(file.LoadBytes(WriteStyleFile(style), 960)) << file.GetError();
  ASSERT_TRUE(player->LoadSection(&file, 0, 0, end, 960, kTracks, kStylePlayerPorts, factor));
}

// The pop style shows the scaling: its bass volume is 100 at factor 1.0 and 80 at factor 0.8.
TEST(CStylePlayer, LoadsTheGeneratedSectionsWithScaledVolumes) {
  struct Case {
    const char* file;
    double factor;
    BYTE bassVolume;
  } cases[] = {{"vusk-pop-44.stx", 0.8, 80}, {"vusk-pop-44.stx", 1.0, 100}, {"vusk-shuffle-68.stx", 0.8, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CStyleFile file;
    ASSERT_TRUE(file.Load(kStylePlayerStyleDir + c.file, 960));
    CStylePlayer player;
    ASSERT_TRUE(player.LoadSection(&file, 0, 0, 4 * 3840, 960, kTracks, kStylePlayerPorts, c.factor));
    for (int channel = 8; channel < 16; ++channel) {
      EXPECT_FALSE(player.PatternList(channel).empty()) << channel;
      EXPECT_EQ(player.PartTable(channel).destination, channel);
    }
    const StyleEventList& bassSetup = player.SetupList(10);
    // Controller 7 is the MIDI channel volume; other setup events on the channel are passed over.
    const auto volume = std::find_if(bassSetup.begin(), bassSetup.end(), [](const StylePlayerEvent& e) {
      return e.event.eStatus == MPCNTRL_CHNG && e.event.byPost1 == 7;
    });
    // Fatal, because the iterator is dereferenced right after.
    ASSERT_NE(volume, bassSetup.end());
    EXPECT_EQ(volume->event.byPost2, c.bassVolume);
    EXPECT_EQ(volume->event.dwTrackID, 27u);
    EXPECT_EQ(volume->event.dwPortID, 7u);
    for (const StylePlayerEvent& note : player.PatternList(10)) EXPECT_GE(note.event.lLength, 1);
  }
}

// The track is written by hand so that delta times and status bytes are exact. Every Raw group
// begins with a delta, and the sum of the deltas gives the ticks expected below.
TEST(CStylePlayer, LoaderKeepsRunningStatusNotesAndDropsSystemOnMessages) {
  Track track;
  track.Marker(0, "SFF1").Marker(0, "SInt");
  // After the delta and 0xF0 comes the byte count, here 5, which includes the closing 0xF7.
  track.Raw({0, 0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7});   // General MIDI System On: dropped
  track.Raw({0, 0xF0, 3, 0x43, 0x10, 0xF7});               // another message: kept on channel 0
  track.Marker(0, "Main A");
  // 0x9A is note on for channel 10, counted from zero. Later notes leave the status out, so the
  // deltas put 36 at tick 0, 38 at 10 and 40 at 20.
  track.Raw({0, 0x9A, 36, 100, 10, 38, 90, 10, 40, 80});   // three notes by running status
  track.Raw({20, 0x8A, 36, 0, 0, 38, 0});                  // 36 and 38 end; 40 never does
  // The delta of 30 from tick 40 puts the marker at 70. The second 50 has velocity 0, which under
  // running status is a note off, so "Main B" holds one note of length 5.
  track.Marker(30, "Main B").Raw({0, 0x9A, 50, 100, 5, 50, 0});
  const Bytes casm = Chunk("CASM", Segment("Main A,Main B", {PartTable(10, 10)}));
  CStyleFile file;
  ASSERT_TRUE(file.LoadBytes(StyleBytes(track, casm, 0, 1, 960), 960)) << file.GetError();

  CStylePlayer player;
  ASSERT_TRUE(player.LoadSection(&file, 0, 0, 3840, 960, kTracks, kStylePlayerPorts, 1.0));
  ASSERT_EQ(player.SetupList(0).size(), 1u);
  // Neither 0xF0 nor the byte count is part of the stored data.
  EXPECT_EQ(player.SetupList(0)[0].data, (std::vector<BYTE>{0x43, 0x10, 0xF7}));
  EXPECT_EQ(player.SetupList(0)[0].event.dwTrackID, 1u);
  const StyleEventList& notes = player.PatternList(10);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].event.lLength, 40);  // 0 to the note off at 40
  EXPECT_EQ(notes[1].event.lLength, 30);  // 10 to 40
  EXPECT_EQ(notes[2].event.lLength, 50);  // 20 to the next marker at 70
  EXPECT_EQ(notes[2].event.dwCh, 10u);

  CStylePlayer second;
  ASSERT_TRUE(second.LoadSection(&file, 1, 0, 3840, 960, kTracks, kStylePlayerPorts, 1.0));
  EXPECT_EQ(second.PatternList(10).size(), 1u); // "Main B" is served by the joined list

  // The track has sections 0 and 1 only, so index 2 is refused.
  CStylePlayer outOfRange;
  EXPECT_FALSE(outOfRange.LoadSection(&file, 2, 0, 3840, 960, kTracks, kStylePlayerPorts, 1.0));
  EXPECT_EQ(outOfRange.GetPort(8), 7u); // the ports were copied before the check
}

TEST(CStylePlayer, PartWithoutTableForItsSectionPlaysNoPattern) {
  const Track track = Track::Sections({"Main A", "Main B "}, 10);
  const Bytes casm = Chunk("CASM", Segment("Main A,Main B", {PartTable(10, 10)}));
  CStyleFile file;
  ASSERT_TRUE(file.LoadBytes(StyleBytes(track, casm), 480));
  CStylePlayer player;
  // A section whose name matches no table still loads; only its pattern stays empty.
  ASSERT_TRUE(player.LoadSection(&file, 1, 0, 3840, 960, kTracks, kStylePlayerPorts, 1.0));
  EXPECT_TRUE(player.PatternList(10).empty()); // "Main B " with a blank is not "Main B"
}

TEST(StyleTransposition, MovesNotesToTheChordInForce) {
  StylePartTable part;
  // With every root and chord type enabled no case is silenced, so a false return in the loop is a
  // failure.
  part.rootFlags.fill(1);
  part.typeFlags.fill(1);
  part.highLimit = 127;
  part.highKey = 11;
  // Two examples: E over D minor is 64 + 2 for the root, less 1 for the minor third, giving 65.
  // Over G it is 64 + 7 = 71, but with high key 5 the root 7 lies above it and the result drops an
  // octave to 59. Limits also shift by octaves: 74 passes 62, still above 60, and ends at 50.
  struct Case {
    const char* what;
    BYTE rule, table, highKey, low, high;
    std::uint32_t chord;
    int note;
    bool placement;
    int expected;
  } cases[] = {
      {"E over D minor", 0, 1, 11, 0, 127, Chord(2, 8), 64, false, 65},
      {"E over G", 0, 1, 11, 0, 127, Chord(7, 0), 64, false, 71},
      {"E over G, high key 5", 0, 1, 5, 0, 127, Chord(7, 0), 64, false, 59},
      {"bass over C/E", 0, 3, 11, 0, 127, Chord(0, 0, 4), 36, false, 40},
      {"bass G placed on the F root", 0, 3, 11, 0, 127, Chord(5, 0), 43, true, 41},
      {"bass G moved to F's fifth", 0, 3, 11, 0, 127, Chord(5, 0), 43, false, 48},
      {"C kept over A minor", 1, 1, 11, 0, 127, Chord(9, 8), 60, false, 60},
      {"E kept over A minor", 1, 1, 11, 0, 127, Chord(9, 8), 64, false, 64},
      {"G up to A over A minor", 1, 1, 11, 0, 127, Chord(9, 8), 67, false, 69},
      {"74 under the high limit 60", 2, 0, 11, 48, 60, Chord(0, 0), 74, false, 50},
      {"40 over the low limit 48", 2, 0, 11, 48, 60, Chord(0, 0), 40, false, 52},
      {"rhythm keeps its keys", 0, 0, 11, 0, 127, Chord(0, 0), 38, false, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    part.rule = c.rule;
    part.table = c.table;
    part.highKey = c.highKey;
    part.lowLimit = c.low;
    part.highLimit = c.high;
    // Starts at a value no case expects, so a result that was never written cannot pass.
    int out = -1;
    ASSERT_TRUE(TransposeStyleNote(part, c.chord, c.note, c.placement, &out));
    EXPECT_EQ(out, c.expected);
  }
  // Type 8 is the minor chord of the cases above. The same note and chord gave 60 there, so the
  // cleared flag alone makes the difference.
  part.typeFlags[8] = 0;
  int out = 0;
  EXPECT_FALSE(TransposeStyleNote(part, Chord(9, 8), 60, false, &out)); // silent for minor chords
}

TEST(StyleTransposition, TellingRowsOfTheOffsetTable) {
  // Each offset is in semitones, picked by the last argument. Index 4 of row 1/0/8 is -1, the step
  // that lowers the third for a minor chord.
  struct Row {
    // The row with empty braces gets twelve zeros, so chord type 34 is expected to move nothing
    // there.
    int table, noteClass, type;
    std::array<int, 12> offsets;
  } rows[] = {
      {1, 0, 0, {0, -1, -2, 1, 0, -1, 1, 0, -1, -2, 2, 1}},  {1, 0, 8, {0, -1, 1, 0, -1, -2, 1, 0, -1, -2, 2, 1}},
      {1, 0, 19, {0, -1, -2, 1, 0, -1, 1, 0, -1, 1, 0, -1}}, {1, 1, 0, {0, -1, 0, -1, 0, -1, 1, 0, -1, 0, -1, 1}},
      {1, 1, 8, {0, -1, 0, 0, -1, 0, -1, 0, -1, -2, 2, 1}},  {3, 2, 0, {-1, 0, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0}},
      {2, 2, 8, {-1, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, 0}},    {2, 7, 5, {0, -1, -2, -3, -4, -5, -6, 5, 4, 3, 2, 1}},
      {2, 5, 31, {0, -1, -2, -3, 3, 2, 1, 0, -1, -2, 2, 1}}, {1, 0, 34, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.table << "/" << row.noteClass << "/" << row.type);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(TranspositionOffset(row.table, row.noteClass, row.type, i), row.offsets[i]) << i;
  }
  // Class, type and index are equal in these two calls; only the table turns the offset from -1 to
  // 1.
  EXPECT_EQ(TranspositionOffset(2, 1, 26, 6), -1);
  EXPECT_EQ(TranspositionOffset(1, 1, 26, 6), 1);
  EXPECT_EQ(TranspositionClass(4, 0, 4), 0);
  EXPECT_EQ(TranspositionClass(5, 8, 8), 3);
  EXPECT_EQ(TranspositionClass(5, 34, 4), 1);
}

// The chord starts at tick 0. At 481 the G, 43, is still placed on the F root, 41; one tick later
// it is moved by the root instead, 43 + 5 = 48.
TEST(CStylePlayer, RootPlacementReachesTo481TicksAfterTheChord) {
  StylePartDescription bass;
  bass.table = 3;
  bass.highKey = 11;
  bass.notes = {{481, 43, 100, 1}, {482, 43, 100, 1}};
  ChordedPlayer player;
  player.chords = {{0, Chord(5, 0)}};
  LoadMainA(OnePartStyle(bass), &player);
  RecordingEventList sink;
  player.Play(0, &sink, FALSE, FALSE);
  // The end tick is inclusive, so 3839 completes the measure.
  player.Render(0, 3839, &sink, TRUE);
  const auto notes = sink.NoteOns();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].byPost1, 41);
  EXPECT_EQ(notes[0].rtTime, 481);
  EXPECT_EQ(notes[1].byPost1, 48);
  EXPECT_EQ(notes[1].dwTrackID, 27u);
}

TEST(CStylePlayer, SixtyFourSlotsHoldTheNotesOfOneTick) {
  StylePartDescription pad;
  pad.rule = 2; // keeps its keys
  // Keys 0 to 64 make 65 notes, and the length of 1000 keeps them all sounding past the rendered
  // range.
  for (BYTE key = 0; key < 65; ++key) pad.notes.push_back({0, key, 90, 1000});
  ChordedPlayer player;
  player.chords = {{0, Chord(0, 0)}};
  LoadMainA(OnePartStyle(pad), &player);
  RecordingEventList sink;
  player.Play(0, &sink, FALSE, FALSE);
  player.Render(0, 10, &sink, TRUE);
  const auto notes = sink.NoteOns();
  ASSERT_EQ(notes.size(), 64u); // the 65th is not played
  for (const tagMPEVENT& note : notes) EXPECT_EQ(note.rtTime, 0);
  // Stop must end each held note exactly once, at the tick it is given.
  player.Stop(11, &sink);
  EXPECT_EQ(std::count_if(sink.events.begin(), sink.events.end(), [](const RecordedEvent& e) {
              return e.event.eStatus == MPNOTE_OFF && e.event.rtTime == 11;
            }), 64);
}

// E, 64, starts over C and is still held when D minor begins at tick 100. Moving it gives 64 + 2 -
// 1 = 65; going to the root gives D, 62.
TEST(CStylePlayer, RetriggerRulesAtAChordChange) {
  struct Case {
    BYTE retrigger;
    std::vector<std::pair<DWORD, int>> expected; // after the change: note on (+) or off (-)
    bool glide;
  } cases[] = {
      {0, {{100, -64}}, false},                    // stop
      {1, {{100, -64}, {100, 65}}, true},          // pitch shift: off, then on
      {2, {{100, 62}, {100, -64}}, true},          // pitch shift to root: on first
      {3, {{100, -64}, {100, 65}}, false},         // retrigger
      {4, {{100, -64}, {100, 62}}, false},         // retrigger to root
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.retrigger));
    StylePartDescription chord;
    chord.table = 1;
    chord.highKey = 11;
    chord.retrigger = c.retrigger;
    chord.notes = {{0, 64, 90, 1000}};
    ChordedPlayer player;
    player.chords = {{0, Chord(0, 0)}, {100, Chord(2, 8)}};
    LoadMainA(OnePartStyle(chord), &player);
    RecordingEventList sink;
    player.Play(0, &sink, FALSE, FALSE);
    player.Render(0, 200, &sink, TRUE);
    std::vector<std::pair<DWORD, int>> seen;
    bool glided = false;
    for (const RecordedEvent& e : sink.events) {
      if (e.event.rtTime == 0) continue;
      // Controller 84 is MIDI portamento control, and its value names the key to glide from, here
      // the old note 64.
      if (e.event.eStatus == MPCNTRL_CHNG) glided = e.event.byPost1 == 84 && e.event.byPost2 == 64;
      if (e.event.eStatus == MPNOTE_ON) seen.push_back({static_cast<DWORD>(e.event.rtTime), e.event.byPost1});
      if (e.event.eStatus == MPNOTE_OFF) seen.push_back({static_cast<DWORD>(e.event.rtTime), -e.event.byPost1});
    }
    // Events are compared in the order sent, which separates rule 1, off before on, from rule 2,
    // on before off.
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(glided, c.glide);
  }
}

// The pattern is one measure long and the section covers three, so it must start again at 3840 and
// 7680.
TEST(CStylePlayer, PatternRepeatsEverySectionClockAndSilentRenderSendsNothing) {
  StylePartDescription rhythm;
  rhythm.notes = {{0, 36, 100, 10}, {0, 42, 80, 10}, {1920, 38, 100, 10}};
  ChordedPlayer player;
  player.chords = {{0, Chord(0, 0)}};
  LoadMainA(OnePartStyle(rhythm), &player, 3 * 3840);
  RecordingEventList sink;
  player.Play(0, &sink, TRUE, TRUE);
  const std::size_t setupEvents = sink.events.size();
  EXPECT_EQ(setupEvents, 3u); // bank, program, volume
  // The silent pass covers the first measure; the next call continues from 3840 and yields two
  // passes of three notes.
  player.Render(0, 3839, &sink, FALSE);
  EXPECT_EQ(sink.events.size(), setupEvents);
  player.Render(3840, 3 * 3840 - 1, &sink, TRUE);
  const auto notes = sink.NoteOns();
  ASSERT_EQ(notes.size(), 6u);
  EXPECT_EQ(notes[0].rtTime, 3840);
  EXPECT_EQ(notes[1].rtTime, 3840); // both notes of one time in the same tick
  EXPECT_EQ(notes[2].rtTime, 3840 + 1920);
  EXPECT_EQ(notes[3].rtTime, 2 * 3840);
}

} // namespace
