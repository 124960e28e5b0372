// Chord and key names, the header texts and tags of a song, the default capo and the song
// information with its labels.
#include "plugins/lyrics/ChordDisplay.h"
#include "plugins/lyrics/SongTexts.h"
#include "plugins/lyrics/tests/LyricsTestSupport.h"

#include <gtest/gtest.h>

using namespace lyrics;
using namespace lyricstest;

namespace {

chords::ChordSymbol Chord(int letter, int accidental, int type, int bassLetter = chords::kNoLetter,
                          int bassAccidental = 0, int bassType = chords::kNoChordType) {
  chords::ChordSymbol c;
  c.root = {letter, accidental};
  c.type = type;
  c.bass = {bassLetter, bassAccidental};
  c.bassType = bassType;
  return c;
}

} // namespace

TEST(ChordDisplay, FormatsChordNames) {
  const std::pair<chords::ChordSymbol, const char*> cases[] = {
      {Chord(0, 0, 0), "C"},
      {Chord(3, 1, 10), "F#m7"},
      {Chord(2, -1, 19, 6, -1, 0), "Eb7/Bb"},
      {Chord(0, 0, 34), "N.C."},
      {Chord(0, 0, 34, 4, 0, 35), "N.C./G"},
      {Chord(0, -1, 2), "BM7"},
      {Chord(4, 0, 0, 0, -1, 8), "G/Bm"},
  };
  for (const auto& [chord, name] : cases) EXPECT_EQ(FormatChordName(chord), name);
}

TEST(ChordDisplay, ShiftsByTranspositionAndCapoWhereTheCapoCounts) {
  KeyList keys;
  const std::string g = ChordData(0x35, 0);
  const struct {
    ChordShift shift;
    const char* name;
  } cases[] = {
      {{0, 2, true, false}, "F"},    // guitar view, low position: capo 2 sounds G from F shapes
      {{0, 2, false, false}, "G"},   // lyrics only: no capo
      {{0, 2, true, true}, "G"},     // high position: no capo
      {{2, 0, false, false}, "A"},
      {{14, 0, false, false}, "A"},  // reduced by remainder of 12
  };
  for (const auto& c : cases) {
    chords::ChordSymbol chord;
    ASSERT_TRUE(TransposeChordForDisplay(keys, 0, g, c.shift, chord));
    EXPECT_EQ(FormatChordName(chord), c.name);
  }
  chords::ChordSymbol untouched;
  EXPECT_FALSE(TransposeChordForDisplay(keys, 0, g.substr(0, 7), {}, untouched)) << "cut short";
  EXPECT_EQ(KeyName({-3, 0}), "Eb");
  EXPECT_EQ(KeyName({3, 1}), "F#m");
}

TEST(SongTexts, ReadsHeaderTextsKeysAndTheDefaultCapo) {
  CSongEventList events;
  AddMeta(events, 0, MetaData(0x01, "Kvhd:a:b:c:d:e:f:Comp:Lyr:i:Perf"));
  AddMeta(events, 0, MetaData(0x01, "Kvln:JP::C3"));
  AddMeta(events, 0, MetaData(0x59, "\xFE\x01"));  // two flats, minor
  AddMeta(events, 0, MetaData(0x59, "\x02"));      // cut short: not a key
  AddMeta(events, 960, MetaData(0x59, std::string("\x01\x00", 2)));
  SongTexts texts;
  ASSERT_TRUE(InterpretEvents(events, texts));
  ASSERT_EQ(texts.songHeader.size(), 13u);
  EXPECT_EQ(texts.songHeader[7], "Comp");
  EXPECT_EQ(texts.songHeader[12], "");
  EXPECT_EQ(texts.lyricInfo[1], "JP");
  EXPECT_EQ(texts.lyricInfo[3], "C3");
  EXPECT_EQ(texts.defaultCapo, 3) << "two flats minor at 0";
  ASSERT_EQ(texts.keys.Records().size(), 3u);
  EXPECT_EQ(texts.keys.KeyAt(959).sharpsOrFlats, -2);
  EXPECT_EQ(texts.keys.KeyAt(960).sharpsOrFlats, 1);

  CSongEventList guitar;
  AddMeta(guitar, 0, std::string("\x7F\x43\x7B\x10\x00\x00\x05", 7));
  AddMeta(guitar, 0, MetaData(0x59, "\xFE\x01"));
  ASSERT_TRUE(InterpretEvents(guitar, texts));
  EXPECT_EQ(texts.defaultCapo, 5) << "a guitar event before the key overrides the table";
  EXPECT_TRUE(texts.guitarInfoSeen);
  EXPECT_FALSE(InterpretEvents(CSongEventList(), texts));
}

TEST(SongTexts, TagsAndTheSourcesOfTheSongInformation) {
  CSongEventList events;
  AddMeta(events, 0, MetaData(0x03, "Track"));
  AddLyric(events, 0, "{@LATIN}");
  AddLyric(events, 0, "{#TITLE=Tagged}");
  AddLyric(events, 0, "{#artist=Singer}");
  AddLyric(events, 10, "word");
  AddLyric(events, 20, "{#lyrics=Late}");
  SongTexts texts;
  InterpretEvents(events, texts);
  ReadSongTags(events, texts);
  EXPECT_EQ(texts.tags[kTagLanguage], "L1");
  EXPECT_EQ(texts.tags[kTagTitle], "Tagged");
  EXPECT_EQ(texts.tags[kTagLyricist], "") << "tags stop at the first lyric that is no tag";
  SongInformation info = BuildSongInformation(texts, 1252);
  EXPECT_EQ(info.title, "Tagged");
  EXPECT_EQ(info.performer, "Singer");
  EXPECT_EQ(info.lyricist, "Lyricist: ");
  EXPECT_EQ(info.composer, "Composer: ");
  EXPECT_EQ(BuildSongInformation(texts, 932).composer, "\x8D\xEC\x8B\xC8: ");
  EXPECT_EQ(BuildSongInformation(texts, 437).composer, "");

  // A lyric-information text wins even with an empty title field.
  AddMeta(events, 30, MetaData(0x01, "Kvln:L1::Comp"));
  InterpretEvents(events, texts);
  info = BuildSongInformation(texts, 1252);
  EXPECT_EQ(info.title, "");
  EXPECT_EQ(info.composer, "Composer: Comp");

  CSongEventList plain;
  AddLyric(plain, 0, "{@JP}");
  ReadSongTags(plain, texts);
  EXPECT_EQ(texts.tags[kTagLanguage], "JP");
  InterpretEvents(plain, texts);
  texts.haveTags = false;
  EXPECT_EQ(BuildSongInformation(texts, 1252).title, "") << "no source at all";
}

TEST(SongTexts, LyricChannelOfACue) {
  const std::pair<const char*, int> cases[] = {
      {"$:3:x:JP", 2}, {"$:1,4", 0}, {"$:32", 31}, {"$:33", -1}, {"$:0", -1}, {"$", -1}, {"$:x", -1},
  };
  for (const auto& [cue, channel] : cases) EXPECT_EQ(LyricChannelOfCue(cue), channel) << cue;
}
