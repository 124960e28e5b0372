#include "shared/chords/MusicSpelling.h"

#include <gtest/gtest.h>

#include <vector>

using namespace chords;

namespace {

constexpr int C = 0, D = 1, E = 2, F = 3, G = 4, A = 5, B = 6;

KeySignature Key(int sharps, bool minor = false) {
  return KeySignature{sharps, static_cast<std::uint8_t>(minor ? 1 : 0)};
}

} // namespace

TEST(KeySignature, DecodesTheEventBytes) {
  struct Row {
    std::uint8_t first, second;
    int sharps;
    bool minor;
    NoteName tonic;
  };
  const Row rows[] = {
      {0xF9, 0x01, -7, true, {A, -1}},  // A-flat minor
      {0x07, 0x00, 7, false, {C, 1}},   // C-sharp major
      {0x09, 0x00, -3, false, {E, -1}}, // 9 folds to -3
      {0xF7, 0x00, 3, false, {A, 0}},   // -9 folds to +3
      {0x0C, 0x05, 0, true, {A, 0}},    // 12 is a whole turn; any non-zero mode byte is minor
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "bytes " << int(row.first) << " " << int(row.second));
    const std::uint8_t data[] = {row.first, row.second};
    KeySignature key;
    ASSERT_TRUE(DecodeKeyEvent(key, data, sizeof data));
    EXPECT_EQ(key.sharpsOrFlats, row.sharps);
    EXPECT_EQ(key.minor != 0, row.minor);
    const NoteName tonic = KeyTonic(key);
    EXPECT_EQ(tonic.letter, row.tonic.letter);
    EXPECT_EQ(tonic.accidental, row.tonic.accidental);
  }
}

TEST(KeySignature, ShortEventLeavesTheKey) {
  KeySignature key = Key(2, true);
  const std::uint8_t data[] = {0x05};
  EXPECT_FALSE(DecodeKeyEvent(key, data, 1));
  EXPECT_FALSE(DecodeKeyEvent(key, nullptr, 2));
  EXPECT_FALSE(KeysDiffer(key, Key(2, true)));
  EXPECT_TRUE(KeysDiffer(key, Key(2, false)));
  EXPECT_TRUE(KeysDiffer(key, Key(3, true)));
}

TEST(KeySignature, TransposeKeepsTheSideOfTheOldKey) {
  struct Row {
    KeySignature from;
    int semitones;
    int expected;
  };
  const Row rows[] = {
      {Key(0), 1, 7},       // C up 1: C-sharp major
      {Key(-1), 1, -6},     // F up 1: G-flat major, a flat key stays on the flat side
      {Key(1), 6, 7},       // G up 6: C-sharp major
      {Key(3), 36, 3},      // whole octaves leave the key
      {Key(-4), -36, -4},
      {Key(0, true), 1, 7},    // A minor up 1: A-sharp minor from the sharp row
      {Key(-3, true), -2, -5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.from.sharpsOrFlats << " by " << row.semitones);
    KeySignature key = row.from;
    TransposeKey(key, row.semitones);
    EXPECT_EQ(key.sharpsOrFlats, row.expected);
    EXPECT_EQ(key.minor, row.from.minor);
  }
}

TEST(KeySignature, EveryKeyRoundTripsThroughItsTonic) {
  for (int minor = 0; minor < 2; ++minor) {
    for (int sharps = -7; sharps <= 7; ++sharps) {
      SCOPED_TRACE(testing::Message() << sharps << (minor ? " minor" : " major"));
      KeySignature key = Key(sharps, minor != 0);
      const int pitch = KeyPitchClass(key);
      ASSERT_GE(pitch, 0);
      ASSERT_LT(pitch, 12);
      // A move by zero looks the tonic up again on the key's own side.
      TransposeKey(key, 0);
      EXPECT_EQ(key.sharpsOrFlats, sharps);
      EXPECT_EQ(KeyPitchClass(key), pitch);
    }
  }
}

TEST(ChordSymbol, DecodesTheEventBytes) {
  const std::uint8_t data[] = {0x35, 0x0A, 0x7F, 0x7F};
  ChordSymbol chord;
  ASSERT_TRUE(DecodeChordEvent(chord, data, sizeof data));
  EXPECT_EQ(chord.root.letter, G);
  EXPECT_EQ(chord.root.accidental, 0);
  EXPECT_EQ(chord.type, 10);
  EXPECT_EQ(chord.bass.letter, kNoLetter);
  EXPECT_EQ(chord.bassType, kNoChordType);

  const std::uint8_t odd[] = {0x27, 0x23, 0x51, 0x22};  // Bb, type 35 -> 0, C##, bass type 34
  ChordSymbol other;
  ASSERT_TRUE(DecodeChordEvent(other, odd, sizeof odd));
  EXPECT_EQ(other.root.letter, B);
  EXPECT_EQ(other.root.accidental, -1);
  EXPECT_EQ(other.type, 0);
  EXPECT_EQ(other.bass.letter, C);
  EXPECT_EQ(other.bass.accidental, 2);
  EXPECT_EQ(other.bassType, 34);
}

TEST(ChordSymbol, BytesWithoutANoteLeaveTheNote) {
  for (std::uint8_t value : {0x7F, 0x30, 0x38, 0x3F, 0x80, 0xB5, 0x00}) {
    SCOPED_TRACE(int(value));
    NoteName note{D, 1};
    NoteFromChordByte(note, value);
    EXPECT_EQ(note.letter, D);
    EXPECT_EQ(note.accidental, 1);
  }
  ChordSymbol chord;
  const std::uint8_t shortData[] = {0x35, 0x0A};
  EXPECT_FALSE(DecodeChordEvent(chord, shortData, sizeof shortData));
  EXPECT_EQ(chord.root.letter, kNoLetter);
  EXPECT_EQ(chord.type, kNoChordType);
}

TEST(ChordSymbol, TransposedNotesKeepTheirCharacter) {
  struct Row {
    NoteName from;
    int key;
    int semitones;
    NoteName expected;
  };
  const Row rows[] = {
      {{B, -1}, 0, 2, {C, 0}},    // Bb up 2: C
      {{E, -1}, 0, -2, {D, -1}},  // Eb down 2: Db
      {{F, 1}, 0, 11, {E, 1}},    // F# up 11: E#
      {{E, 0}, 4, 1, {E, 1}},     // natural E up 1 with 4 sharps: E#
      {{E, 0}, 3, 1, {F, 0}},     // ... with 3 sharps: F
      {{C, 0}, -5, -1, {C, -1}},  // natural C down 1 with 5 flats: Cb
      {{C, 0}, 6, -1, {B, 0}},
      {{B, -2}, 0, 0, {A, 0}},    // B double flat is A on the flat table
      {{F, 2}, 0, 0, {G, 0}},     // F## is G on the sharp table
      {{A, 0}, 0, 24, {A, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.from.letter << "/" << row.from.accidental << " key "
                                    << row.key << " by " << row.semitones);
    NoteName note = row.from;
    TransposeNote(note, row.key, row.semitones);
    EXPECT_EQ(note.letter, row.expected.letter);
    EXPECT_EQ(note.accidental, row.expected.accidental);
  }
}

TEST(ChordSymbol, TransposeChordMovesTheBassOnlyWhenThereIsOne) {
  ChordSymbol chord;
  chord.root = {D, 0};
  chord.type = 8;
  TransposeChord(chord, 2, 2);
  EXPECT_EQ(chord.root.letter, E);
  EXPECT_EQ(chord.bass.letter, kNoLetter);

  chord.bass = {G, 0};
  TransposeChord(chord, 2, 2);
  EXPECT_EQ(chord.root.letter, F);
  EXPECT_EQ(chord.root.accidental, 1);
  EXPECT_EQ(chord.bass.letter, A);
  EXPECT_EQ(chord.type, 8);
}
