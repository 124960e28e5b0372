// The values the settings and tag dialogs show and store: remote-control assignment words,
// the record folder and punch points, the record settings words and the ID3 genres.
#include "platform/registry/tests/TestHome.h"
#include "views/model/dialogs/Id3Tag.h"
#include "views/model/dialogs/RecordSettingsForm.h"
#include "views/model/dialogs/RemoteAssignments.h"

#include <gtest/gtest.h>

#include <ctime>

namespace views {
namespace {

// The low byte gives the text and the high byte the value: 0x4000 is controller 0 with value 64,
// so controller 0 is a real assignment and only 255 reads as none. 0x8013 keeps controller 0x13,
// which is 19, while its high byte 0x80 is reported as 127.
TEST(RemoteAssignments, WordsAndTheirTexts) {
  struct Case {
    std::uint16_t word;
    const char* controlChange;
    int value;
  } cases[] = {
      {0x7F72, "114", 127},  // "Rec On/Off" by default
      {0x7FFF, "---", 127},  // none
      {0x4000, "0", 64},
      {0x8013, "19", 127},  // bit 15 reads as 127
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(ControlChangeText(c.word), c.controlChange);
    EXPECT_EQ(AssignmentValue(c.word), c.value);
  }
  EXPECT_EQ(MakeAssignment(ParseControlChange("---"), 127), 0x7FFF);
  // 119 is 0x77 and goes into the low byte, 100 is 0x64 and goes into the high byte.
  EXPECT_EQ(MakeAssignment(ParseControlChange("119"), 100), 0x6477);
  EXPECT_EQ(ParseControlChange("128"), kNoControlChange) << "the spin's top is none";
  EXPECT_EQ(ParseControlChange("127"), 127);
  // The std::string makes this compare characters; two plain pointers would compare addresses.
  EXPECT_EQ(kRemoteCommandNames[1], std::string("Metoronome On/Off"));
}

// Both kinds of separator are removed, however many there are, on any platform. A text of
// separators alone ends up empty and takes the fallback just as an empty one does.
TEST(RecordSettingsForm, FolderLosesTrailingSeparatorsAndEmptyTakesTheDefault) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"/music/takes\\\\", "/music/takes"},
      {"C:\\Takes\\", "C:\\Takes"},
      {"/music/takes/", "/music/takes"},
      {"", "/home/rec"},
      {"\\\\", "/home/rec"},
      {"/music/takes", "/music/takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(RecordFolder(c.typed, "/home/rec"), c.stored);
  }
}

TEST(RecordSettingsForm, TheDefaultFolderLiesInTheUsersZolmFolder) {
  // Has to exist before the call below, which asks for the Zolm folder at that moment.
  registry::testing::TestHome home;
  EXPECT_EQ(DefaultRecordingsFolder(), home.PathOf("recordings"));
}

// The first two cases start from the same pair, 7680 and 3840, and differ only in the flag: it
// decides which value survives, 7680 for a changed punch in and 3840 for a changed punch out.
TEST(RecordSettingsForm, PunchPointsStayOrdered) {
  struct Case {
    const char* what;
    std::int32_t in, out;
    bool outChanged;
    std::int32_t wantIn, wantOut;
  } cases[] = {
      {"punch in raised past punch out moves it along", 7680, 3840, false, 7680, 7680},
      {"punch out lowered below punch in moves it along", 7680, 3840, true, 3840, 3840},
      {"equal points stay", 3840, 3840, false, 3840, 3840},
      {"an ordered pair stays", 0, 3840, true, 0, 3840},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // KeepPunchOrdered writes through its references, so it gets copies and the case stays const.
    std::int32_t in = c.in, out = c.out;
    KeepPunchOrdered(in, out, c.outChanged);
    EXPECT_EQ(in, c.wantIn);
    EXPECT_EQ(out, c.wantOut);
  }
}

// Nearly all fields differ from their defaults so that a forgotten copy shows up; `chase` stays
// false and checks the zero word. The lead-in switch is stored as the bit value 4, not as 1.
TEST(RecordSettingsForm, TheFormBecomesTheSongsRecordAndLeadInWords) {
  RecordForm form;
  form.mode = 1;
  form.type = 2;
  form.punchInTicks = 3840;
  form.punchOutTicks = 7680;
  form.folder = "/takes";
  form.fileName = "Take";
  form.keyboardVelocity = true;
  form.playDuringLeadIn = true;
  form.leadInMeasures = 2;
  const song::RecordSettings record = RecordSettingsOf(form);
  EXPECT_EQ(record.mode, 1u);
  EXPECT_EQ(record.type, 2u);
  EXPECT_EQ(record.punchIn, 3840);
  EXPECT_EQ(record.punchOut, 7680);
  EXPECT_EQ(record.audioFolder, L"/takes");
  EXPECT_EQ(record.audioFileName, L"Take");
  EXPECT_EQ(record.further, 1u) << "use keyboard velocity";
  const song::StepRecordSettings leadIn = LeadInSettingsOf(form);
  EXPECT_EQ(leadIn.words[0], kPlayDuringLeadIn);
  EXPECT_EQ(leadIn.words[1], 2u);
  EXPECT_EQ(leadIn.words[2], 0u) << "no MIDI sent on locate";
}

// Checks the first and the last index of the table, and index 16 for the spelling the dialog
// lists.
TEST(Id3Tag, GenresAndDefaults) {
  EXPECT_EQ(Id3GenreText(0), "0: Blues");
  EXPECT_EQ(Id3GenreText(16), "16: Reggea");
  EXPECT_EQ(Id3GenreText(125), "125: Dance Hall");
  const Id3Tag tag = NewId3Tag();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(tag.year, std::to_string(local.tm_year + 1900));
  EXPECT_EQ(tag.genre, 0);
  EXPECT_EQ(tag.track, 1);
  EXPECT_TRUE(tag.title.empty());
}

// Reads the fields back at fixed offsets, each the sum of the lengths before it: title 3, artist
// 33, album 63, year 93, comment 97, then the zero byte, track and genre at 125 to 127. A changed
// field length would shift all that follow.
TEST(Id3Tag, VersionOnePointOneBytes) {
  Id3Tag tag;
  tag.title = "A title longer than the thirty bytes of its field";
  tag.artist = "Artist";
  tag.album = "Album";
  tag.year = "2024";
  tag.comment = "Comment";
  tag.track = 7;
  tag.genre = 17;
  const auto bytes = Id3v1Bytes(tag);
  // Builds the string with an explicit length so that zero bytes are kept; from a pointer alone it
  // would end at the first zero and hide the padding.
  const auto text = [&](std::size_t at, std::size_t length) {
    return std::string(reinterpret_cast<const char*>(bytes.data()) + at, length);
  };
  EXPECT_EQ(text(0, 3), "TAG");
  EXPECT_EQ(text(3, 30), tag.title.substr(0, 30)) << "cut to its field";
  // 6 letters and 24 zeros make up the 30 bytes.
  EXPECT_EQ(text(33, 30), std::string("Artist") + std::string(24, '\0')) << "padded with zero bytes";
  EXPECT_EQ(text(63, 5), "Album");
  EXPECT_EQ(text(93, 4), "2024");
  EXPECT_EQ(text(97, 7), "Comment");
  EXPECT_EQ(bytes[125], 0) << "the comment ends before the track";
  EXPECT_EQ(bytes[126], 7);
  EXPECT_EQ(bytes[127], 17);
}

} // namespace
} // namespace views
