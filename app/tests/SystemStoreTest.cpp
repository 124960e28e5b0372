// The system store: item stream formats, system.stg as a whole (read back by olefile), the
// defaults for a missing or partial file, and the shortcut list built from the menu, the
// command strings and the default keys.
#include "app/store/CSystemStore.h"
#include "app/tests/StoreTestSupport.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using test::StoredBytes;

// Takes ints so that characters, lengths and values such as 0xFF can stand in one list without
// narrowing errors; each is cut to its low eight bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// A group of the right name that lacks the entry does not end the search, as a later group may
// bear the same name. The result points at the store's own entry and is null when nothing matches.
const CShortcut* FindEntry(CSystemStore& store, std::string_view group, std::string_view name) {
  for (auto& g : store.Shortcuts())
    if (g->Name() == group)
      if (CShortcut* e = g->FindByName(name)) return e;
  return nullptr;
}

TEST(CShortcutGroup, StreamHoldsNameCountAndEntries) {
  CShortcutGroup group("&Edit");
  group.Entries().push_back({FVIRTKEY | FNOINVERT | FCONTROL, 'Z', 57643, "&Undo "});
  // The flags add up to 1 + 2 + 8 = 0x0B. Key and command take two bytes each, low byte first:
  // 57643 is 0xE12B, hence 0x2B, 0xE1. The trailing blank of "&Undo " counts towards its length of
  // 6.
  const std::vector<std::uint8_t> expected = Bytes({
      5, '&', 'E', 'd', 'i', 't',  // name
      1, 0, 0, 0,                  // entry count as a plain 32-bit value
      0x0B, 'Z', 0, 0x2B, 0xE1,    // flags, key, command 57643
      6, '&', 'U', 'n', 'd', 'o', ' '});
  EXPECT_EQ(StoredBytes(group), expected);
  CShortcutGroup read;
  ASSERT_TRUE(test::LoadFromBytes(read, expected));
  EXPECT_EQ(read.Name(), "&Edit");
  EXPECT_EQ(read.Entries(), group.Entries());
}

// The name "&F" is complete in the stream before the count fails, so the group must take over
// nothing until the whole read has succeeded.
TEST(CShortcutGroup, CountPastTheStreamFailsAndKeepsTheGroup) {
  CShortcutGroup group("Kept");
  // "&F", then a count of 1000 entries that the four remaining bytes cannot hold.
  EXPECT_FALSE(test::LoadFromBytes(group, Bytes({2, '&', 'F', 0xE8, 3, 0, 0, 1, 2, 3, 4})));
  EXPECT_EQ(group.Name(), "Kept");
}

TEST(CWindowLayout, StreamHoldsNamePlacementCountAndRecords) {
  CWindowLayout layout;
  layout.name = "L";
  layout.mainPlacement = {44, 0, 1, -1, -1, -1, -1, 10, 20, 300, 400};
  LayoutWindowRecord record;
  record.clsid = com::GuidLiteral("{01020304-0506-0708-090A-0B0C0D0E0F10}");
  record.placement = {44, 2, 3, 0, 0, 0, 0, 1, 2, 3, 4};
  layout.windows.push_back(record);
  const std::vector<std::uint8_t> bytes = StoredBytes(layout);
  // Name: a length byte and one character. Placement: eleven 32-bit values, 44 bytes. Then the
  // two-byte count and one record of a 16-byte class id plus another 44-byte placement. The
  // offsets below follow from this: the placement starts at 2, so its fourth value lies at 2 + 12
  // = 14, the count at 46 and the class id at 48.
  ASSERT_EQ(bytes.size(), 2u + 44 + 2 + 60);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 'L');
  EXPECT_EQ(bytes[2], 44);                      // placement length
  EXPECT_EQ(bytes[14], 0xFF) << "minimised x -1";
  EXPECT_EQ(bytes[46], 1) << "record count as a framework count (WORD)";
  EXPECT_EQ(bytes[47], 0);
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 48, bytes.begin() + 56)),
            Bytes({4, 3, 2, 1, 6, 5, 8, 7})) << "Data1, Data2, Data3 little-endian";
  CWindowLayout read;
  ASSERT_TRUE(test::LoadFromBytes(read, bytes));
  EXPECT_EQ(read.name, "L");
  EXPECT_EQ(read.mainPlacement, layout.mainPlacement);
  EXPECT_EQ(read.windows, layout.windows);
}

// A count that does not fit below 0xFFFF is written as that word followed by the full 32-bit
// value. 70000 is 0x00011170, stored as 70 11 01 00. The empty name takes one length byte and the
// placement 44, so the count starts at offset 45.
TEST(CWindowLayout, SeventyThousandRecordsUseTheEscapedCount) {
  CWindowLayout layout;
  layout.windows.resize(70000);
  const std::vector<std::uint8_t> bytes = StoredBytes(layout);
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 45, bytes.begin() + 51)),
            Bytes({0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
  CWindowLayout read;
  ASSERT_TRUE(test::LoadFromBytes(read, bytes));
  EXPECT_EQ(read.windows.size(), 70000u);
}

// One length byte reaches up to 254; 0xFF announces a 16-bit length instead. 300 is 0x012C, low
// byte first.
TEST(CWindowLayout, LongNameIsWrittenWithAWordLength) {
  CWindowLayout layout;
  layout.name.assign(300, 'x');
  const std::vector<std::uint8_t> bytes = StoredBytes(layout);
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 3)), Bytes({0xFF, 0x2C, 0x01}));
}

TEST(CSystemStore, FreshStartGivesTheDefaultShortcuts) {
  registry::testing::TestHome home;
  CSystemStore store;
  // False tells that no file was read; the store is usable all the same, filled with the defaults
  // checked below.
  EXPECT_FALSE(store.Load(home.Folder() + "/"));
  const CShortcut* undo = FindEntry(store, "&Edit", "&Undo ");
  ASSERT_NE(undo, nullptr) << "the menu text before the tab, trailing blank kept";
  EXPECT_EQ(undo->key, 'Z');
  EXPECT_EQ(undo->flags, FVIRTKEY | FNOINVERT | FCONTROL);
  const CShortcut* play = FindEntry(store, "Transport Bar", "Play Stop");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->key, 32);
  // Only the modifier bits are passed, without FVIRTKEY and FNOINVERT, although the entries carry
  // those flags too. The result is the command, or 0 when no entry has that key.
  EXPECT_EQ(store.TranslateAccelerator(0, 32), 50012);
  EXPECT_EQ(store.TranslateAccelerator(FSHIFT, 117), 0) << "F6 commands are in no group";
  EXPECT_EQ(store.GetShortcutText(57643), "Ctrl+Z");
  const CShortcut* device = FindEntry(store, "&Setup", "MIDI-Device...");
  EXPECT_NE(device, nullptr) << "a nested popup prefixes its own text only";
}

// Modifiers come out in the fixed order Ctrl, Shift, Alt, each with its plus sign, so key 0 leaves
// just the prefix. Keys 46 and 110 are both delete keys and need different names to tell the main
// one from the number pad.
TEST(CSystemStore, KeyNames) {
  struct Case {
    std::uint8_t flags;
    std::uint16_t key;
    const char* name;
  } cases[] = {
      {FCONTROL, 111, "Ctrl+Num /"},
      {FCONTROL | FSHIFT | FALT, 'A', "Ctrl+Shift+Alt+A"},
      {FSHIFT, 0, "Shift+"},
      {0, 117, "F6"},
      {0, 46, "Delete"},
      {0, 110, "Num Del"},
      {0, 32, "Space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    FormatShortcutKeyName(c.flags, c.key, text);
    EXPECT_EQ(text, c.name);
  }
}

TEST(CSystemStore, SaveAndLoadKeepUserKeysAndLayouts) {
  registry::testing::TestHome home;
  const std::string folder = home.Folder() + "/";
  {
    // This store lives in its own block, so what the second one finds can only have come through
    // the file.
    CSystemStore store;
    store.Load(folder);
    // The key is changed in a copy of the list, which then replaces the store's list as a whole.
    CShortcutList list;
    store.CopyShortcutList(list);
    for (auto& group : list)
      if (CShortcut* e = group->FindByCommand(32807)) e->key = 'T', e->flags = FVIRTKEY | FNOINVERT | FALT;
    EXPECT_TRUE(store.ReplaceShortcutList(list));
    auto layout = std::make_unique<CWindowLayout>();
    layout->name = "Mixing";
    layout->mainPlacement.left = 5;
    store.Layouts().layouts.push_back(std::move(layout));
    EXPECT_TRUE(store.Save(folder));
  }
  // Kept to compare with the second save: loading and saving without a change must give the same
  // bytes, so nothing in the file may vary from one save to the next.
  const std::string first = home.Read("system.stg");
  CSystemStore store;
  EXPECT_TRUE(store.Load(folder));
  EXPECT_EQ(store.TranslateAccelerator(FALT, 'T'), 32807);
  ASSERT_EQ(store.Layouts().layouts.size(), 1u);
  EXPECT_EQ(store.Layouts().layouts[0]->name, "Mixing");
  EXPECT_TRUE(store.Save(folder));
  EXPECT_EQ(home.Read("system.stg"), first) << "saving again writes the same file";

  // Python reports a missing module on standard error, so 2>&1 is needed for the skip below to see
  // it. The skip comes after the round trip, which is thus checked even without olefile.
  const std::string listing = test::RunCommand(
      "/usr/bin/python3 -c \"import olefile,sys\n"
      "o=olefile.OleFileIO(sys.argv[1])\n"
      "print(sorted('/'.join(e) for e in o.listdir(streams=True, storages=True)))\" '" +
      home.PathOf("system.stg") + "' 2>&1");
  if (listing.find("No module named") != std::string::npos) GTEST_SKIP() << "python3-olefile is not installed";
  // The quotes belong to the printed Python list and pin the whole path: 'Tone Map' is the storage
  // itself and would not match a stream inside it.
  EXPECT_NE(listing.find("'Window Layout/0'"), std::string::npos) << listing;
  EXPECT_NE(listing.find("'Accel/0'"), std::string::npos) << listing;
  EXPECT_NE(listing.find("'Tone Map'"), std::string::npos) << "an empty list leaves its storage: " << listing;
}

TEST(CSystemStore, PartialFilesKeepWhatTheyReadAndFillTheRest) {
  registry::testing::TestHome home;
  CShortcutGroup file("&File");
  file.Entries().push_back({FVIRTKEY | FNOINVERT | FALT, 'Q', 57000, "&New"});
  CShortcutGroup other("Mine");
  test::WriteStoreFile(home.PathOf("system.stg"),
                       {{L"Accel", L"0", StoredBytes(file)},
                        {L"Accel", L"2", StoredBytes(other)},  // no "1": reading stops
                        {L"Tone Map", L"", {}},                // no streams: defaults
                        {L"Window Layout", L"", {}, L"Nested"}});
  // One output port, so the default tone map list can be told by its single entry, named after the
  // port. The map is declared before the store that is given its address and therefore outlives
  // it.
  song::CMidiPortMap outputs;
  song::MidiPortSettings port;
  port.name = "Synth A";
  outputs.AddPort(std::make_unique<song::CMidiPort>(port));
  CSystemStore store(&outputs);
  EXPECT_TRUE(store.Load(home.Folder() + "/"));
  ASSERT_FALSE(store.Shortcuts().empty());
  EXPECT_EQ(store.Shortcuts()[0]->Name(), "&File");
  const CShortcut* added = FindEntry(store, "&File", "&New");
  ASSERT_NE(added, nullptr);
  // The file held &New with command 57000 on Alt+Q. After a partial read both the command and the
  // key are the default ones, 57600 on N.
  EXPECT_EQ(added->command, 57600) << "the default keys went over the list read";
  EXPECT_EQ(added->key, 'N');
  EXPECT_EQ(FindEntry(store, "Mine", ""), nullptr);
  ASSERT_EQ(store.ToneMaps().Entries().size(), 1u);
  EXPECT_EQ(store.ToneMaps().Entries()[0].GetName(), "Synth A");
  EXPECT_TRUE(store.Layouts().layouts.empty()) << "a nested storage is no stream";
}

// Here the stored list is read in full, so the user's key survives: Alt+Q stays and Ctrl+N is not
// added. The command number is still renewed, from the stored 57000 to 57600.
TEST(CSystemStore, StoredGroupGetsItsCommandBackAndKeepsItsKey) {
  registry::testing::TestHome home;
  CShortcutGroup file("&File");
  file.Entries().push_back({FVIRTKEY | FNOINVERT | FALT, 'Q', 57000, "&New"});
  test::WriteStoreFile(home.PathOf("system.stg"), {{L"Accel", L"0", StoredBytes(file)}});
  CSystemStore store;
  EXPECT_TRUE(store.Load(home.Folder() + "/"));
  const CShortcut* entry = FindEntry(store, "&File", "&New");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->command, 57600);
  EXPECT_EQ(entry->key, 'Q');
  EXPECT_EQ(store.TranslateAccelerator(FALT, 'Q'), 57600);
  EXPECT_EQ(store.TranslateAccelerator(FCONTROL, 'N'), 0) << "no default keys over a full read";
}

// An unreadable file ends like a missing one: Load returns false, and the default keys work, here
// Ctrl+N for 57600.
TEST(CSystemStore, DamagedFileGivesTheDefaults) {
  registry::testing::TestHome home;
  home.Write("system.stg", "not a compound file");
  CSystemStore store;
  EXPECT_FALSE(store.Load(home.Folder() + "/"));
  EXPECT_EQ(store.TranslateAccelerator(FCONTROL, 'N'), 57600);
}

} // namespace
} // namespace app
