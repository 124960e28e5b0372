// The style file reader against our generated style set (read a second time by another MIDI
// file reader) and against small files built byte by byte.
#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/styles/StyleScramble.h"
#include "plugins/arranger/tests/StyleFixture.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using arranger::CStyleFile;
using namespace arrangertest;

// Loads style files with CStyleFile and compares what it reports with fixed expectations, with a
// listing made by a separate MIDI reader, and with files assembled from the fixture's byte
// helpers. The generated styles cover whole, valid files, one of them scrambled. The assembled
// ones each isolate one rule: a reason for refusal, the rounding of lengths, the time-zero
// properties, the layout choice or the channel map. Several tests load into the same object again,
// so the state left by one load must not leak into the next.
const std::string kStyleDir = std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/";

// The meter is kept as in the file, with the denominator as a power of two. The main clock is in
// ticks: 2 * 2880 is two measures, as 3/4 gives 3 * 960 and 6/8 gives 6 * 480.
struct GeneratedStyle {
  const char* file;
  const char* name;
  int layout;
  std::uint8_t numerator;
  std::uint8_t exponent;
  std::uint32_t mainClock; // at resolution 960
  bool scrambled;
};

constexpr GeneratedStyle kGenerated[] = {
    {"vusk-pop-44.stx", "Vusk Pop", arranger::kLayoutTwoMain, 4, 2, 4 * 3840, false},
    {"vusk-waltz-34.stx", "Vusk Waltz", arranger::kLayoutFourMain, 3, 2, 2 * 2880, false},
    {"vusk-shuffle-68.stx", "Vusk Shuffle", arranger::kLayoutTwoMainFills, 6, 3, 2 * 2880, true},
};

/// What /usr/bin/python3 with mido prints for the file (tests/data/read_style.py).
std::string ReadWithMido(const std::string& path) {
  const std::string command = "/usr/bin/python3 " + std::string(ZOLM_TEST_DATA) + "/read_style.py '" + path + "'";
  // The pointer closes the pipe on return and skips pclose when popen gave null. In that case the
  // function returns an empty string and the comparison in the test fails.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

/// The same listing from our reader: name, then per section its marker and note-on count.
std::string ReadWithOurs(const CStyleFile& style) {
  // The listing has to match the script's output character for character, so the file type and the
  // two markers ahead of the first section are written as fixed text.
  std::ostringstream out;
  out << "tracks 1 type 0\nname " << style.GetStyleName() << "\nmarker SFF1\nnotes 0\nmarker SInt\nnotes 0\n";
  const auto file = style.GetBuffer();
  const auto& sections = style.GetSections();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    // A section runs up to the next section's offset, and the last one up to the end of the track.
    const std::uint32_t end = i + 1 < sections.size() ? sections[i + 1].offset : style.GetTrackEnd();
    // Note ons behind the marker: status 0x9n (or running status) with velocity above 0.
    int notes = 0;
    std::uint8_t status = 0;
    std::uint32_t at = sections[i].offset;
    while (at < end) {
      while (file[at] & 0x80) ++at; // delta
      // The loop above passes the delta bytes with the high bit set, and this step passes the
      // final one, which has it clear.
      ++at;
      // A byte below 0x80 is already data, so the previous status stays in force and the position
      // does not move.
      if (file[at] & 0x80) status = file[at++];
      if (status == 0xFF) {
        // For a meta event the position is at the type and the length follows it, so type, length
        // and data are skipped together. The length is read as one byte, which covers data up to
        // 127 bytes.
        at += 2 + file[at + 1];
        continue;
      }
      // A note on with velocity 0 means note off in MIDI and is not counted.
      if ((status & 0xF0) == 0x90 && file[at + 1] > 0) ++notes;
      // Program change and channel pressure carry one data byte, the other channel messages two. A
      // wrong step here would make the walk read data as deltas.
      at += (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
    }
    out << "marker " << sections[i].name << "\nnotes " << notes << "\n";
  }
  return out.str();
}

TEST(CStyleFile, GeneratedStylesLoadWithTheirLayoutMeterAndParts) {
  for (const GeneratedStyle& expected : kGenerated) {
    SCOPED_TRACE(expected.file);
    CStyleFile style;
    ASSERT_TRUE(style.Load(kStyleDir + expected.file, 960)) << style.GetError();
    EXPECT_EQ(style.GetStyleName(), expected.name);
    EXPECT_EQ(style.GetLayout(), expected.layout);
    EXPECT_EQ(style.GetNumerator(), expected.numerator);
    EXPECT_EQ(style.GetDenominatorExponent(), expected.exponent);
    const auto names = arranger::StyleLayoutNames(expected.layout);
    // The count is asserted first, because the loop below indexes names with the section number.
    ASSERT_EQ(style.GetSectionCount(), static_cast<int>(names.size()));
    for (int i = 0; i < style.GetSectionCount(); ++i) EXPECT_EQ(style.GetSectionName(i), names[i]);
    EXPECT_EQ(style.GetSectionClock(0), expected.mainClock);
    // Parts sit on channels 8 to 15 and map to themselves, and the lower eight have no part.
    for (int channel = 0; channel < 16; ++channel)
      EXPECT_EQ(style.GetChannelMap()[channel], channel >= 8 ? channel : arranger::kNoPart) << channel;
  }
}

TEST(CStyleFile, AnotherReaderSeesTheSameTrackInThePlainFiles) {
  for (const GeneratedStyle& generated : kGenerated) {
    // The other reader expects plain MIDI bytes, so the scrambled style is left out of this
    // comparison.
    if (generated.scrambled) continue;
    SCOPED_TRACE(generated.file);
    CStyleFile style;
    ASSERT_TRUE(style.Load(kStyleDir + generated.file, 480));
    EXPECT_EQ(ReadWithMido(kStyleDir + generated.file), ReadWithOurs(style));
  }
}

TEST(CStyleFile, RefusesBrokenFilesWithTheirReason) {
  const Track good = Track::Sections({"Main A"}, 100);
  Bytes formatOne = StyleBytes(good, {}, 1);
  Bytes twoTracks = StyleBytes(good, {}, 0, 2);
  Track noSff1 = Track::Sections({"Main A"}, 100);
  // Index 4 is the first letter of the marker, behind delta, 0xFF, type and length. The track data
  // starts at file offset 22, which gives the 26 in the expected message.
  noSff1.bytes[4] = 'X'; // first marker "XFF1"
  Track noSection;
  noSection.Marker(0, "SFF1").Marker(0, "SInt").Raw({0, 0x9A, 36, 100});
  Bytes trackPastEnd = StyleBytes(good);
  // The header chunk takes 14 bytes and the track ID 4, so bytes 18 to 21 hold the track length
  // and 21 is its low byte.
  trackPastEnd[21] += 1; // the track claims one byte more than the file has
  Track varlenPastEnd = Track::Sections({"Main A"}, 100);
  varlenPastEnd.Raw({0x81}); // a delta whose continuation never comes
  Track sysexPastEnd = Track::Sections({"Main A"}, 100);
  sysexPastEnd.Raw({0, 0xF0, 0x7F, 1, 2}); // 127 bytes announced, 2 there
  Track undefinedStatus = Track::Sections({"Main A"}, 100);
  undefinedStatus.Raw({0, 0xF4});
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"format 1", formatOne, "format 1 at offset 8, expected 0"},
      {"two tracks", twoTracks, "2 tracks at offset 10, expected 1"},
      {"no MTrk", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0, 'X', 'T', 'r', 'k', 0, 0, 0, 0},
       "expected 'MTrk' at offset 14"},
      {"no SFF1", StyleBytes(noSff1), "expected marker 'SFF1' at offset 26"},
      {"no section", StyleBytes(noSection), "no section"},
      {"track past the end", trackPastEnd, "track past the end at offset 18"},
      {"varlen past the end", StyleBytes(varlenPastEnd), "varlen past the end at offset"},
      {"sysex past the end", StyleBytes(sysexPastEnd), "event past the end at offset"},
      {"undefined status", StyleBytes(undefinedStatus), "undefined status at offset"},
      {"empty", Bytes{}, "expected 'MThd' at offset 0"},
      {"truncated header", Bytes{'M', 'T', 'h', 'd', 0, 0}, "header past the end at offset 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStyleFile style;
    EXPECT_FALSE(style.LoadBytes(c.bytes, 480));
    // The reason is searched for as a part of the message, so cases whose offset depends on the
    // track length can leave the number out.
    EXPECT_NE(style.GetError().find(c.reason), std::string::npos) << style.GetError();
  }
}

TEST(CStyleFile, ScrambledFileLoadsAndAFailedLoadCanBeRepeated) {
  Bytes bytes = StyleBytes(Track::Sections({"Main A", "Fill In AB"}, 100));
  arranger::ScrambleStyleBytes(bytes);
  CStyleFile style;
  // Three bytes cannot hold a header. The failure comes first so that the next load shows the
  // object still works and that its error text is emptied.
  EXPECT_FALSE(style.LoadBytes(Bytes{1, 2, 3}, 480));
  ASSERT_TRUE(style.LoadBytes(bytes, 480)) << style.GetError();
  EXPECT_EQ(style.GetSectionCount(), 2);
  EXPECT_TRUE(style.GetError().empty());
  EXPECT_FALSE(style.Load("", 480));
  EXPECT_FALSE(style.Load("/nonexistent/style.stx", 480));
  // The path is kept even though the file could not be opened.
  EXPECT_EQ(style.GetPath(), "/nonexistent/style.stx");
}

TEST(CStyleFile, SectionLengthsRoundUpToWholeMeasuresOfTheResolution) {
  // The length is converted to the wanted resolution and rounded up to whole measures. In the
  // third case 289 ticks at division 96 exceed the 288 of one 3/4 measure, so two measures of 2880
  // give 5760.
  struct Case {
    std::uint8_t numerator, exponent;
    std::uint16_t division;
    std::uint32_t ticks, resolution, expected;
  } cases[] = {
      {4, 2, 480, 7 * 480, 480, 3840},  // 7 beats in 4/4: two measures
      {4, 2, 480, 4 * 480, 960, 3840},  // one measure converted to 960
      {3, 2, 96, 3 * 96 + 1, 960, 5760}, // one tick over a 3/4 measure
      {6, 3, 480, 6 * 240, 480, 1440},   // one 6/8 measure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    Track track;
    // The meter comes at time zero, before the markers, so it sets the measure used for rounding.
    // The delta that follows is split into 7-bit halves: 3360 becomes 0x9A, 0x20.
    track.Raw({0, 0xFF, 0x58, 4, c.numerator, c.exponent, 24, 8}).Marker(0, "SFF1").Marker(0, "SInt").Marker(0, "Main A");
    // The section's time as a two-byte varlen delta before the end of track.
    track.Raw({static_cast<std::uint8_t>(0x80 | (c.ticks >> 7)), static_cast<std::uint8_t>(c.ticks & 0x7F), 0xFF, 0x2F, 0});
    CStyleFile style;
    ASSERT_TRUE(style.LoadBytes(StyleBytes(track, {}, 0, 1, c.division), c.resolution)) << style.GetError();
    EXPECT_EQ(style.GetSectionClock(0), c.expected);
    // There is one section, so index 1 and index -1 are out of range and give 0 and an empty name.
    EXPECT_EQ(style.GetSectionClock(1), 0u);
    EXPECT_EQ(style.GetSectionName(-1), "");
  }
}

TEST(CStyleFile, PropertiesComeFromTimeZeroOnly) {
  Track track;
  // Both name events are at time zero and together give "Vusk Beat", with no trace of the 0x01
  // byte.
  track.Meta(0, 0x03, "Vusk\x01").Meta(0, 0x03, "Beat").Raw({0, 0xFF, 0x51, 3, 0x09, 0x27, 0xC0});
  track.Marker(0, "SFF1").Marker(0, "SInt").Marker(0, "Main A").Meta(10, 0x03, "Late");
  // The delta is 0, but "Late" already moved the time to tick 10, so this 3/4 is ignored and the
  // numerator stays 4.
  track.Raw({0, 0xFF, 0x58, 4, 3, 2, 24, 8});
  CStyleFile style;
  ASSERT_TRUE(style.LoadBytes(StyleBytes(track), 480)) << style.GetError();
  EXPECT_EQ(style.GetStyleName(), "Vusk Beat");
  EXPECT_EQ(style.GetTempo(), (std::array<std::uint8_t, 3>{0x09, 0x27, 0xC0}));
  EXPECT_EQ(style.GetNumerator(), 4);

  CStyleFile unnamed;
  ASSERT_TRUE(unnamed.LoadBytes(StyleBytes(Track::Sections({"Main A"}, 10)), 480));
  EXPECT_EQ(unnamed.GetStyleName(), "no name");
}

TEST(CStyleFile, LayoutIsTheFirstNameListTheSectionsMatch) {
  // The lists are tried in order. "Fill In AA" alone leads to the four-main layout, but together
  // with "Fill In AB" to the two-main one with fills. An unknown name such as "Main X" does not
  // prevent a layout, and it counts as a main section.
  struct Case {
    std::vector<std::string> sections;
    int layout;
    int mains;
  } cases[] = {
      {{"Main A", "Fill In AB"}, arranger::kLayoutTwoMain, 1},
      {{"Main A", "Fill In AA"}, arranger::kLayoutFourMain, 1},
      {{"Main A", "Fill In AA", "Fill In AB"}, arranger::kLayoutTwoMainFills, 1},
      {{"Main A", "Main X"}, arranger::kLayoutTwoMain, 2},
      {{"Main A", "Fill In AB", "Intro A", "Ending A", "Main B", "Fill In BA", "Main C"}, arranger::kLayoutTwoMain, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sections.back());
    CStyleFile style;
    ASSERT_TRUE(style.LoadBytes(StyleBytes(Track::Sections(c.sections, 10)), 480));
    EXPECT_EQ(style.GetLayout(), c.layout);
    EXPECT_EQ(style.CountMainSections(), c.mains);
  }
}

TEST(CStyleFile, ChannelMapTakesTheFirstTableOfEachSourceAndStopsAtDamage) {
  // The low four bits of both bytes count: 0x12 is source channel 2, and 0x1B is destination 11.
  const Bytes first = Segment("Main A", {PartTable(0x12, 0x1B), PartTable(0x03, 0x04)});
  const Bytes second = Segment("Fill In AB", {PartTable(0x02, 0x05), PartTable(0x06, 0x07)});
  Bytes casmData = first;
  casmData.insert(casmData.end(), second.begin(), second.end());
  const Track track = Track::Sections({"Main A", "Fill In AB"}, 10);
  CStyleFile style;
  ASSERT_TRUE(style.LoadBytes(StyleBytes(track, Chunk("CASM", casmData)), 480));
  EXPECT_EQ(style.GetChannelMap()[2], 11); // source byte 0x12 maps channel 2; the later 0x02 does not
  EXPECT_EQ(style.GetChannelMap()[3], 4);
  EXPECT_EQ(style.GetChannelMap()[6], 7);
  EXPECT_EQ(style.GetChannelMap()[0], arranger::kNoPart);

  // The second segment's ID is broken: the file loads, the tables behind it are not read.
  Bytes damaged = casmData;
  // This index is the first letter of the second segment's ID. The same object is loaded again, so
  // channel 6 having no part also shows that the earlier map was cleared.
  damaged[first.size()] = 'X';
  ASSERT_TRUE(style.LoadBytes(StyleBytes(track, Chunk("CASM", damaged)), 480));
  EXPECT_EQ(style.GetChannelMap()[2], 11);
  EXPECT_EQ(style.GetChannelMap()[6], arranger::kNoPart);

  // A chunk length past the end of the file is damage too.
  Bytes overlong = Chunk("CASM", casmData);
  // Index 7 is the low byte of the chunk length. The data is 188 bytes long, so adding 40 gives
  // 228 without overflowing the byte.
  overlong[7] += 40;
  ASSERT_TRUE(style.LoadBytes(StyleBytes(track, overlong), 480));
  EXPECT_EQ(style.GetChannelMap()[2], arranger::kNoPart);
}

} // namespace
