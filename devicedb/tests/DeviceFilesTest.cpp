// The readers of the device folder files: the voice tree with its select orders, Fallback and
// Default, the controller lists, the Sysex.ini message walk and the template tree.
#include "devicedb/rigbook/ControllerIniReader.h"
#include "devicedb/rigbook/PatchIniReader.h"
#include "devicedb/rigbook/SysexIniReader.h"
#include "devicedb/rigbook/SysexTemplateIniReader.h"

#include <gtest/gtest.h>

namespace devicedb {
namespace {

// A three-level tree over the numbers 0..3: First Select key x names section S_x, S_x key y
// names S_x_y, S_x_y key z names the voice "V x y z".
std::string ThreeLevelPatchIni(int selectMode, bool drum) {
  // The names spell out their own path: a result such as "V 2 3 1" or S_1_3 shows which numbers
  // were looked up and in which order, so the tests need no other trace of the walk.
  std::string text = "[Device Name]\nName=Tree\nID={00000000-0000-0000-0000-000000000001}\n";
  text += "SelectMode=" + std::to_string(selectMode) + "\nIsDrum=" + (drum ? "1" : "0") + "\n";
  // Entry 0 has a name but no section of its own, so a result of Zero means that the walk ended at
  // First Select with number 0.
  text += "[First Select]\n0=Zero\n";
  for (int x = 1; x <= 3; ++x) text += std::to_string(x) + "=S_" + std::to_string(x) + "\n";
  for (int x = 1; x <= 3; ++x) {
    text += "[S_" + std::to_string(x) + "]\n";
    for (int y = 1; y <= 3; ++y)
      text += std::to_string(y) + "=S_" + std::to_string(x) + "_" + std::to_string(y) + "\n";
    for (int y = 1; y <= 3; ++y) {
      text += "[S_" + std::to_string(x) + "_" + std::to_string(y) + "]\n";
      for (int z = 1; z <= 3; ++z)
        text += std::to_string(z) + "=V " + std::to_string(x) + " " + std::to_string(y) + " " +
                std::to_string(z) + "\n";
    }
  }
  return text;
}

// The three patch bytes differ, so each expected name gives away the byte order of its mode. Mode
// 2 ends at "V 2 3 1": LSB 2 picks S_2, program 3 picks S_2_3, MSB 1 picks the voice. Modes 6 to 9
// use two bytes and modes 10 to 12 one, so they stop at a section name. Modes 13, 14 and -1 use
// none and give entry 0.
TEST(PatchIniReader, EverySelectModeOrdersTheLevels) {
  // MSB 1, LSB 2, program 3.
  struct Case {
    int mode;
    // With this set, mode 10 uses the program first and then the MSB, its first unused byte, which
    // gives S_3_1 in place of S_3. Mode 13 stays at Zero even for a drum device.
    bool drum;
    const char* name;
  } cases[] = {
      {0, false, "V 1 2 3"}, {1, false, "V 2 1 3"}, {2, false, "V 2 3 1"},
      {3, false, "V 1 3 2"}, {4, false, "V 3 1 2"}, {5, false, "V 3 2 1"},
      {6, false, "S_1_3"},   {7, false, "S_3_1"},   {8, false, "S_2_3"},
      {9, false, "S_3_2"},   {10, false, "S_3"},    {11, false, "S_1"},
      {12, false, "S_2"},    {13, false, "Zero"},   {14, false, "Zero"},
      {-1, false, "Zero"},
      // A drum device goes one level deeper with the first byte its mode leaves unused.
      {6, true, "V 1 3 2"},  {10, true, "S_3_1"},   {12, true, "S_2_1"},
      {13, true, "Zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.drum ? " drum" : ""));
    const PatchIniReader reader(IniSource::FromText(ThreeLevelPatchIni(c.mode, c.drum)));
    EXPECT_EQ(reader.ResolveVoiceSection({1, 2, 3}), c.name);
  }
}

// SelectBytes lists the patch bytes in level order and SetSelectByte writes one back by the same
// order, so both must agree on what a level means. Levels count from 0: in mode 2 they are LSB,
// program, MSB.
TEST(PatchIniReader, SelectBytesAndStoringByLevel) {
  const PatchIniReader mode2(IniSource::FromText(ThreeLevelPatchIni(2, false)));
  EXPECT_EQ(mode2.SelectBytes({1, 2, 3}), (std::vector<std::uint8_t>{2, 3, 1}));
  const PatchBytes stored = mode2.SetSelectByte(1, {1, 2, 3}, 9);  // level 1 is the program
  EXPECT_EQ(stored.program, 9);
  EXPECT_EQ(stored.msb, 1);
  // Mode 10 has a single select level, level 0, so storing at level 1 must hand back the patch
  // unchanged.
  const PatchBytes beyond = PatchIniReader(IniSource::FromText(ThreeLevelPatchIni(10, false)))
                                .SetSelectByte(1, {1, 2, 3}, 9);
  EXPECT_EQ(beyond.msb, 1);
  EXPECT_EQ(beyond.lsb, 2);
  EXPECT_EQ(beyond.program, 3);
  EXPECT_TRUE(PatchIniReader(IniSource::FromText(ThreeLevelPatchIni(13, false)))
                  .SelectBytes({1, 2, 3})
                  .empty());
}

// FirstEntry and LastEntry are both inside the range. Of the four keys, 0 and 2 are listed: key 1
// has an empty text and key 7 lies past LastEntry. The text is cut at its comma, so "Piano,3" is
// listed as Piano.
TEST(PatchIniReader, LevelListsShowTheEntriesOfTheirRange) {
  const PatchIniReader reader(IniSource::FromText(R"([Device Name]
ID={00000000-0000-0000-0000-000000000001}
[First Select]
FirstEntry=0
LastEntry=2
0=Piano,3
1=
2=Organ
7=Beyond the range
)"));
  const std::vector<SectionEntry> entries = reader.ListSection("First Select");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Piano");
  EXPECT_EQ(entries[0].number, 0);
  EXPECT_EQ(entries[1].name, "Organ");
  // The number is the key in the file, not the place in the list: the second entry keeps 2
  // although 1 was skipped.
  EXPECT_EQ(entries[1].number, 2);
  // Levels 0 to 2 cover the three bytes of a patch, so level 3 has nothing to list.
  EXPECT_TRUE(reader.ListLevel(3, {}).empty());
}

// Lookup tries the number in the section, then follows Fallback, and uses a Default entry when
// that finds nothing. Section names match in any letter case, as "Fallback=self" in [Self] and the
// lookup of "cyclea" show. The cycle cases also guard against an endless walk.
TEST(PatchIniReader, FallbackAndDefaultLookups) {
  const PatchIniReader reader(IniSource::FromText(R"([Bank]
0=Zero of Bank
Fallback=Other
[Other]
5=Five of Other
[Default0]
0=Zero
Default=0
[Default5]
Default=5
[Self]
Fallback=self
Default=1
1=One of Self
[CycleA]
Fallback=CycleB
[CycleB]
Fallback=CycleA
Default=9
[Empty]
)"));
  struct Case {
    const char* section;
    int number;
    const char* text;
  } cases[] = {
      {"Bank", 5, "Five of Other"},  // the Fallback names it
      {"Bank", 0, "Zero of Bank"},
      {"Default0", 5, "Zero"},       // the Default's entry stands for it
      {"Default5", 5, ""},           // a Default equal to the number is no help
      {"Self", 4, "One of Self"},    // a Fallback naming its own section is not followed
      {"CycleA", 7, ""},             // the chain returns to CycleA and ends
      {"cyclea", 9, ""},
      {"Empty", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.section << " " << c.number);
    EXPECT_EQ(reader.Lookup(c.section, c.number), c.text);
  }
}

// A drum device resolves to a kit section, and the key number is then looked up there with the
// same Fallback rule as other sections. Mode 10 takes the program first and, for drums, the MSB
// next: program 0 names Kit A, whose entry 0 names Std Kit.
TEST(PatchIniReader, DrumKeysAreNamedInTheKitSection) {
  const PatchIniReader reader(IniSource::FromText(R"([Device Name]
ID={00000000-0000-0000-0000-000000000001}
IsDrum=1
SelectMode=10
[First Select]
0=Kit A
[Kit A]
0=Std Kit
[Std Kit]
36=Kick
38=Snare
Fallback=Base Keys
[Base Keys]
42=Closed Hat
)"));
  EXPECT_EQ(reader.ResolveVoiceSection({0, 0, 0}), "Std Kit");
  EXPECT_EQ(reader.DrumKeyName({0, 0, 0}, 36), "Kick");
  // Std Kit has no key 42, so the name comes from its Fallback, Base Keys. Key 50 is in neither
  // section and stays empty.
  EXPECT_EQ(reader.DrumKeyName({0, 0, 0}, 42), "Closed Hat");
  EXPECT_EQ(reader.DrumKeyName({0, 0, 0}, 50), "");
  // First Select has no entry for program 1, so there is no kit to search, and even key 36 gets no
  // name.
  EXPECT_EQ(reader.DrumKeyName({0, 0, 1}, 36), "");
}

// Control changes come first, then RPNs, then NRPNs. Within [CC] the order is by number: 7 is
// listed before 10 although the text has them the other way round. An RPN or NRPN number names a
// section whose keys are the LSBs, while a starred entry names the controller directly.
TEST(ControllerIniReader, ListsInFileOrderWithRangesAndStarredNrpns) {
  const ControllerIniReader reader(IniSource::FromText(R"([CC]
10=Pan
7=Volume
[RPN]
FirstEntry=0
LastEntry=0
0=RPN0
[RPN0]
FirstEntry=0
LastEntry=2
0=Bend Range
1=
2=Coarse Tune
[Bend Range]
RangeMin=0
RangeMax=24
DefVal=2
[Coarse Tune]
RangeMin=-24
RangeMax=24
UseDataLsb=
[NRPN]
FirstEntry=1
LastEntry=26
1=NR1
26=*Drum Level
30=*Out of Range
[NR1]
FirstEntry=8
LastEntry=9
8=Vibrato Rate
[Drum Level]
RangeMax=127
DefVal=64
)"));
  const std::vector<ControllerEntry> entries = reader.Entries();
  struct Expected {
    const char* name;
    ControllerEntry::Type type;
    // An lsb of 255 marks a starred entry, which stands for all LSBs of its number. Range values
    // the text leaves out are 0, and dataLsb is 1 as soon as the UseDataLsb key is present, even
    // with an empty value as in [Coarse Tune].
    int number, lsb, min, max, def, dataLsb;
  } expected[] = {
      {"Volume", ControllerEntry::ControlChange, 7, 0, 0, 0, 0, 0},
      {"Pan", ControllerEntry::ControlChange, 10, 0, 0, 0, 0, 0},
      {"Bend Range", ControllerEntry::Rpn, 0, 0, 0, 24, 2, 0},
      {"Coarse Tune", ControllerEntry::Rpn, 0, 2, -24, 24, 0, 1},
      {"Vibrato Rate", ControllerEntry::Nrpn, 1, 8, 0, 0, 0, 0},
      {"Drum Level", ControllerEntry::Nrpn, 26, 255, 0, 127, 64, 0},
  };
  // A wrong count must stop the test here, since the loop indexes the expected table by the
  // position in the list.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    const ControllerEntry& e = entries[i];
    EXPECT_EQ(e.name, expected[i].name);
    EXPECT_EQ(e.type, expected[i].type);
    EXPECT_EQ(e.number, expected[i].number);
    EXPECT_EQ(e.lsb, expected[i].lsb);
    EXPECT_EQ(e.rangeMin, expected[i].min);
    EXPECT_EQ(e.rangeMax, expected[i].max);
    EXPECT_EQ(e.defVal, expected[i].def);
    EXPECT_EQ(e.useDataLsb, expected[i].dataLsb);
  }
  // Name looks up one controller directly, and an unknown one gives an empty text.
  EXPECT_EQ(reader.Name(ControllerEntry::ControlChange, 7, 0), "Volume");
  EXPECT_EQ(reader.Name(ControllerEntry::Rpn, 0, 2), "Coarse Tune");
  EXPECT_EQ(reader.Name(ControllerEntry::Nrpn, 26, 40), "Drum Level");  // every LSB
  EXPECT_EQ(reader.Name(ControllerEntry::Nrpn, 30, 1), "Out of Range");  // ranges do not limit
  EXPECT_EQ(reader.Name(ControllerEntry::Rpn, 5, 0), "");
}

// The maker byte picks a section from [ID], and each section's key, built from masked message
// bytes, leads to a further section or to a starred name. For 43 12 4C 81 05 F7, 12 under mask 240
// gives key 10, and 4C 81 under mask 127 gives key 4C01. The result joins the section's Name and
// the starred text with a colon. Without the closing F7 the starred text comes back as it stands.
TEST(SysexIniReader, WalksTheMessageTree) {
  const SysexIniReader reader(IniSource::FromText(R"([ID]
43=Maker43
81=MakerLong
5=Maker5
[Maker43]
Mask=240
10=Sec43
[Sec43]
Bytes=2
Mask=127
Name=Part
4C01=*Volume
AB=*Short
[MakerLong]
33=LongSec
[LongSec]
Bytes=1
44=*Thing
[Maker5]
20=Sec5
21=Loop
[Sec5]
Bytes=1
[Loop]
Bytes=1
01=Loop
)"));
  struct Case {
    const char* what;
    // This is a std::string with an explicit length where needed because a message may hold zero
    // bytes, which would end a plain C string early.
    std::string message;
    const char* name;
  } cases[] = {
      {"mask on maker section and key", "\x43\x12\x4C\x81\x05\xF7", "Part:Volume"},
      {"no closing F7 keeps the value", std::string("\x43\x12\x4C\x01\x05", 5), "*Volume"},
      {"%X keys after %02X", "\x43\x10\x0A\x0B\x05\xF7", "Part:Short"},
      {"three-byte maker: m[1] x 129", std::string("\x00\x01\x02\x33\x44\x01\xF7", 7),
       ":Thing"},
      {"three-byte maker too short", std::string("\x00\x01", 2), ""},
      {"%X maker key, a key the section lacks", "\x05\x20\x01\xF7", ""},
      {"key would take the last byte", "\x05\x20\xF7", ""},
      {"a key that only the last byte completes", std::string("\x43\x12\x4C\x01", 4), ""},
      {"section chain returns", "\x05\x21\x01\x01\x01\x01\xF7", ""},
      {"unknown maker", "\x11\x01\xF7", ""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reader.Name(c.message), c.name);
  }
}

// Node=1 makes the entries of a section name subfolders. Without it they are templates, split at
// the comma into name and data.
TEST(SysexTemplateIniReader, ReadsFoldersAndContiguousTemplates) {
  const SysexTemplateIniReader reader(IniSource::FromText(R"([Templates]
Node=1
0=Folder A
1=Folder B
[Folder A]
0=GM On,F0 7E 7F 09 01 F7
1=Reset,F0 43 10 4C 00 00 7E 00 F7
3=Skipped,00
[Folder B]
Node=1
0=Folder B
)"));
  const TemplateNode root = reader.Read();
  ASSERT_EQ(root.children.size(), 2u);
  const TemplateNode& a = root.children[0];
  EXPECT_EQ(a.name, "Folder A");
  ASSERT_EQ(a.children.size(), 2u);  // keys 0, 1 and 3: the missing 2 ends the list
  EXPECT_EQ(a.children[0].name, "GM On");
  EXPECT_EQ(a.children[0].data, "F0 7E 7F 09 01 F7");
  const TemplateNode& b = root.children[1];
  // Folder B appears once as its own child, and the walk does not enter it again.
  ASSERT_EQ(b.children.size(), 1u);
  EXPECT_TRUE(b.children[0].children.empty()) << "a folder naming itself stops there";
}

// Hex digits pair up in either letter case, and a space ends a byte early, so "1 2 A" gives 01 02
// 0A. Other characters are passed over without ending the byte: "4x3" gives 43, and the lone 5 at
// the end gives 05.
TEST(SysexTemplateIniReader, ParsesTemplateText) {
  EXPECT_EQ(ParseTemplateData("F0 7e 7F"), "\xF0\x7E\x7F");
  EXPECT_EQ(ParseTemplateData("1 2 A"), std::string("\x01\x02\x0A", 3));
  EXPECT_EQ(ParseTemplateData("4x3,gG5"), std::string("\x43\x05", 2));
  EXPECT_EQ(ParseTemplateData(""), "");
}

} // namespace
} // namespace devicedb
