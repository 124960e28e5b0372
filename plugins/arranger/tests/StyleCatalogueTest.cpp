// The style catalogue over a Style folder the test makes (copies of our generated styles), the
// default-style table, the style texts and the song's starting meter.
#include "platform/registry/PrivateProfile.h"
#include "platform/registry/tests/TestHome.h"
#include "plugins/arranger/catalogue/BandkitPaths.h"
#include "plugins/arranger/catalogue/StyleCatalogue.h"
#include "plugins/arranger/catalogue/StyleTexts.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/tests/ArrangerSong.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using namespace arranger;
namespace fs = std::filesystem;

// Checks how the style list is put together from profile entries and from a scan of genre folders,
// and how meters, tempos and default styles become text. Fixture tests fill a folder with Put, add
// list lines with List, then call Build and inspect the entries. The remaining tests need no style
// folder: they call the text functions directly, write a small table file, or place meter events
// in a fresh song.
const std::string kPop = std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/vusk-pop-44.stx";
const std::string kWaltz = std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/vusk-waltz-34.stx";

// FormatMeterText takes the denominator as a power of two, so (6, 3) gives 2^3 = 8, while
// MeterText takes the denominator itself. Tempos are three big-endian bytes of microseconds per
// quarter note: 0x07A120 is 500000, and 60000000 / 500000 = 120.
TEST(StyleTexts, MetersAndTempos) {
  EXPECT_EQ(FormatMeterText(6, 3), "06/08");
  EXPECT_EQ(FormatMeterText(4, 2), "04/04");
  EXPECT_EQ(FormatMeterText(3, 3), "03/08");
  EXPECT_EQ(MeterText(12, 8), "12/08");
  EXPECT_EQ(DenominatorOf(0), 1u);
  EXPECT_EQ(DenominatorOf(1), 2u);
  EXPECT_EQ(DenominatorOf(4), 16u);
  EXPECT_EQ(FormatTempo({0x07, 0xA1, 0x20}), "120");
  EXPECT_EQ(FormatTempo({0x0F, 0x42, 0x40}), "060");
  // A tempo of zero has its own result, as the division has no answer for it.
  EXPECT_EQ(FormatTempo({0, 0, 0}), "000");
}

class StyleCatalogue : public testing::Test {
 protected:
  // The member home is declared last but is still constructed before this body runs, so it is in
  // place when the folder is created.
  StyleCatalogue() { fs::create_directories(StyleFolder()); }

  // Paths are joined by plain concatenation, which relies on StyleFolder() ending in a separator.
  void Put(const std::string& genre, const std::string& name, const std::string& from = kPop) {
    fs::create_directories(StyleFolder() + genre);
    fs::copy_file(from, StyleFolder() + genre + "/" + name, fs::copy_options::overwrite_existing);
  }
  // The value has the form "genre:name:file:", closing colon included, and n numbers the key
  // within the section.
  void List(int n, const std::string& value) {
    ASSERT_TRUE(WritePrivateProfileString("StyleFileName", ("StyleFile" + std::to_string(n)).c_str(), value.c_str(),
                                          StyleListPath().c_str()));
  }
  // The flag from BuildStyleFileList is separate from the entries, so a test can tell an empty
  // list with genre folders from one without them.
  std::vector<StyleListEntry> Build(bool* anyGenre = nullptr) {
    std::vector<StyleListEntry> styles;
    const bool built = BuildStyleFileList(StyleListPath(), StyleFolder(), 960, &styles);
    if (anyGenre) *anyGenre = built;
    return styles;
  }
  // Directory iteration has no fixed order, so the paths are sorted before comparison. Capitals
  // sort ahead of small letters, which puts "Rock" before "rock".
  static std::vector<std::string> Files(const std::vector<StyleListEntry>& styles) {
    std::vector<std::string> files;
    for (const auto& s : styles) files.push_back(s.folder + "/" + s.fileName);
    std::sort(files.begin(), files.end());
    return files;
  }

  registry::testing::TestHome home;
};

TEST_F(StyleCatalogue, ListedStylesComeFirstThenTheScannedOnes) {
  Put("Rock", "Beat.stx");
  Put("Rock", "Beat.sta"); // not a style file
  Put("Ballad", "Slow.STY", kWaltz);
  List(1, "Rock:Listed beat:beat.STX:");
  bool anyGenre = false;
  const auto styles = Build(&anyGenre);
  EXPECT_TRUE(anyGenre);
  // Three files and one list line give two entries: the .sta file is passed over, and Beat.stx is
  // already covered by the listed beat.STX.
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[0].folder, "Rock");
  EXPECT_EQ(styles[0].styleName, "Listed beat");
  EXPECT_EQ(styles[0].fileName, "beat.STX");
  EXPECT_EQ(styles[0].tempoText, "") << "three fields leave the tempo and meter empty";
  EXPECT_EQ(styles[1].folder, "Ballad") << "Beat.stx differs from the listed name only in case";
  EXPECT_EQ(styles[1].fileName, "Slow.STY");
  // The scanned entry has its meter from the waltz file itself, whereas the listed one shows just
  // what its line says.
  EXPECT_EQ(styles[1].meterText, "03/04");
  EXPECT_EQ(styles[1].tempoText.size(), 3u);
  EXPECT_FALSE(styles[1].styleName.empty());
}

TEST_F(StyleCatalogue, GenreNamesCompareExactly) {
  Put("Rock", "Beat.stx");
  List(1, "rock:Other:Beat.stx:");
  // The listed "rock" does not stand for the folder "Rock", so the scan adds the file again even
  // though the file names are equal.
  EXPECT_EQ(Files(Build()), (std::vector<std::string>{"Rock/Beat.stx", "rock/Beat.stx"}));
}

TEST_F(StyleCatalogue, AValueWithoutItsLastColonLeavesTheFileNameEmpty) {
  List(1, "Rock:Name:Beat.stx");
  List(2, "no colon at all");
  const auto styles = Build();
  // Both malformed lines still produce an entry, so the list keeps its length and the fields that
  // could not be read stay empty.
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[0].styleName, "Name");
  EXPECT_EQ(styles[0].fileName, "");
  EXPECT_EQ(styles[1].folder, "") << "a value without any colon gives an empty entry";
}

TEST_F(StyleCatalogue, NamesThatLeaveTheStyleFolderAreRefused) {
  List(1, "..:Escape:Beat.stx:");
  List(2, "Rock:Escape:../../secret.stx:");
  List(3, "Rock:Fine:Beat.stx:");
  const fs::path outside = fs::path(home.Folder()) / "outside";
  fs::create_directories(outside);
  fs::copy_file(kPop, outside / "Linked.stx");
  // A genre folder that is a symbolic link to a place outside is not scanned, so Linked.stx must
  // not appear.
  fs::create_directory_symlink(outside, StyleFolder() + "Linked");
  const auto styles = Build();
  // The third line survives although no Rock folder was made, so a listed file need not exist to
  // be kept.
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_EQ(styles[0].styleName, "Fine");
}

TEST_F(StyleCatalogue, FilesWithoutGenreFoldersGiveNothing) {
  fs::copy_file(kPop, StyleFolder() + "Loose.stx");
  // Starting from true makes sure that the false below was written by Build.
  bool anyGenre = true;
  EXPECT_TRUE(Build(&anyGenre).empty());
  EXPECT_FALSE(anyGenre);
  fs::remove_all(StyleFolder());
  EXPECT_TRUE(Build(&anyGenre).empty());
  EXPECT_FALSE(anyGenre);
}

TEST(DefaultStyles, TheMetersLineElseTheZeroLine) {
  registry::testing::TestHome home;
  fs::create_directories(BandkitFolder());
  {
    // The inner scope closes the stream, so the text is on disk before the table is loaded.
    std::ofstream ini(StyleTablePath());
    ini << "[DefaultStyle]\nDefaultStyle1=04/04:Pop\nDefaultStyle2=0:Ballad\nDefaultStyle3=broken\nDefaultStyle4=03/04:Waltz\n";
  }
  StyleTables tables;
  EXPECT_FALSE(tables.LoadDefaultStyles(StyleTablePath())) << "a line without a colon stops the reading";
  // Loading reports failure, yet the two lines ahead of the broken one remain usable. A meter with
  // no line of its own falls back to the line with key 0.
  EXPECT_EQ(tables.GetDefaultStyle("04/04"), "Pop");
  EXPECT_EQ(tables.GetDefaultStyle("03/04"), "Ballad") << "the line after the broken one was not read";
  EXPECT_FALSE(tables.LoadDefaultStyles(StyleTablePath() + ".missing"));
  // The failed load of a missing file also drops the earlier entries, otherwise "Pop" would still
  // be found.
  EXPECT_EQ(tables.GetDefaultStyle("04/04"), "");
}

TEST(SongMeter, TheMeterInForceAtTheSongsStart) {
  // Each call builds its own song, so cases cannot affect one another. The second meter byte is a
  // power of two: {6, 3} is 6/8. At 960 ticks a beat, 1920 is beat 3 of measure 1.
  const auto meter = [](std::initializer_list<std::pair<std::int64_t, std::array<BYTE, 2>>> events) {
    arrangertest::ArrangerSong song;
    for (const auto& [time, m] : events) EXPECT_TRUE(song.AddMeter(time, m[0], m[1]));
    song.editor.UpdateSongMeter();
    return song.editor.GetSongMeter();
  };
  // The song itself starts with 4/4 at tick 0.
  EXPECT_EQ(meter({}), "04/04");
  EXPECT_EQ(meter({{1920, {3, 2}}}), "03/04") << "a later meter of measure 1 replaces the first";
  EXPECT_EQ(meter({{1920, {3, 2}}, {4 * 3 * 960 + 1920, {4, 2}}}), "03/04") << "a later change ends the walk";
  EXPECT_EQ(meter({{4 * 960, {6, 3}}}), "06/08") << "measure 2, beat 1 still counts as the start";
  // Tick 7680 is two 4/4 measures in, and taking that event would have given "03/16".
  EXPECT_EQ(meter({{2 * 4 * 960, {3, 4}}}), "04/04") << "a change at measure 3 is not the start's";
}

} // namespace
