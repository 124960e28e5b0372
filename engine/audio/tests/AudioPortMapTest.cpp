/*
 * Checks how a port map gives out ids, how a stored map is merged with the device's live one, and
 * how a map is laid out as a port table. Expected ids follow from the order in which each test
 * adds its ports. Tables made from a map are freed by the test.
 */
#include "song/CAudioPortMap.h"

#include <gtest/gtest.h>

namespace song {
namespace {

// The enabled flag follows `present`, so passing 0 gives a port that is both absent and disabled.
std::unique_ptr<CAudioPort> Port(const std::string& name, std::uint32_t index, std::uint32_t present = 1) {
  auto port = std::make_unique<CAudioPort>();
  port->record.channels = 2;
  port->record.index = index;
  port->record.name = name;
  port->record.present = present;
  port->record.enabled = present;
  return port;
}

TEST(CAudioPortMap, IdsCountFromOneAndNamesakesKeepTheirId) {
  CAudioPortMap map;
  EXPECT_EQ(map.AddPort(Port("Card", 0)), 1) << "an empty map gives id 1";
  EXPECT_EQ(map.AddPort(Port("Card", 1)), 2);
  EXPECT_EQ(map.AddPort(Port("Card", 1)), 2) << "same name and index replaces under its id";
  EXPECT_EQ(map.AddPort(Port("card", 1)), 3) << "names compare exactly";
  // Ids start at 1, which leaves 0 free to say that nothing was added.
  EXPECT_EQ(map.AddPort(nullptr), 0);
  CAudioPortMap copy;
  copy.CopyFrom(map);
  ASSERT_NE(copy.Find(3), nullptr);
  EXPECT_EQ(copy.Find(3)->GetName(), "card");
}

TEST(CAudioPortMap, MergeKeepsStoredIdsAndMarksMissingPortsAbsent) {
  CAudioPortMap song;
  song.AddPort(Port("Old card", 0));
  // "Card" has id 2 here but id 1 in the live map, so finding it under 2 after the merge shows
  // that the stored id won.
  song.AddPort(Port("Card", 1));
  CAudioPortMap live;
  live.AddPort(Port("Card", 1));
  live.AddPort(Port("New card", 0));
  song.MergeFrom(live);
  ASSERT_EQ(song.GetCount(), 3u);
  EXPECT_EQ(song.Find(2)->GetName(), "Card") << "the live port took its stored id";
  EXPECT_EQ(song.Find(2)->record.present, 1u);
  EXPECT_EQ(song.Find(1)->record.present, 0u) << "gone from the device";
  EXPECT_EQ(song.Find(1)->record.enabled, 0u);
  EXPECT_EQ(song.Find(3)->GetName(), "New card");
  AudioPortRecord info;
  ASSERT_TRUE(song.GetPortInfo(1, info));
  EXPECT_EQ(info.name, "Card");
  EXPECT_FALSE(song.GetPortInfo(3, info)) << "index not below the port count";
}

TEST(AudioPortTable, ListsThePortsByIndexWithTheFirstPortsName) {
  // The count starts at 7 so that the later check for 0 proves the call wrote the record.
  AudioPortTableRecord record{7, nullptr};
  EXPECT_EQ(MakeAudioPortTable(nullptr, 44100, 512, nullptr), E_FAIL);
  ASSERT_EQ(MakeAudioPortTable(nullptr, 44100, 512, &record), S_OK) << "a song without input ports";
  EXPECT_EQ(record.count, 0u);
  EXPECT_EQ(record.table, nullptr);

  CAudioPortMap map;
  map.AddPort(Port("Line In", 1));
  map.AddPort(Port("Line In", 0, 0));  // gone from the device
  map.AddPort(Port("Mic", 7));         // an index past the port count
  ASSERT_EQ(MakeAudioPortTable(&map, 48000, 256, &record), S_OK);
  ASSERT_EQ(record.count, 1u);
  const AudioPortTable& table = *record.table;
  EXPECT_EQ(table.kind, 1u);
  EXPECT_EQ(std::wstring(table.name), L"Line In") << "the port with the lowest id";
  EXPECT_EQ(table.format, 3u);
  EXPECT_EQ(table.count, 3u);
  EXPECT_EQ(table.sampleRate, 48000u);
  EXPECT_EQ(table.blockSize, 256u);
  // Three ports make three entries. Index 0 belongs to the absent port and is disabled, index 1 is
  // the live "Line In", and index 2 has no port because "Mic" sits at 7, outside the table; it
  // still gets its own index.
  const std::pair<DWORD, DWORD> expected[] = {{0, 0}, {1, 1}, {0, 2}};
  for (DWORD i = 0; i < 3; ++i) {
    EXPECT_EQ(table.entries[i].enabled, expected[i].first) << i;
    EXPECT_EQ(table.entries[i].index, expected[i].second) << i;
  }
  FreeAudioPortTable(record);
  EXPECT_EQ(record.table, nullptr);

  // An empty map differs from a null one: it yields a table with no entries, which must be freed
  // as well.
  CAudioPortMap empty;
  ASSERT_EQ(MakeAudioPortTable(&empty, 44100, 512, &record), S_OK);
  ASSERT_EQ(record.count, 1u);
  EXPECT_EQ(record.table->count, 0u);
  EXPECT_EQ(record.table->name, nullptr) << "no port, no name";
  FreeAudioPortTable(record);
}

} // namespace
} // namespace song
