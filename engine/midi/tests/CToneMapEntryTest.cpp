// Tone map entries: the archive form byte for byte, a count that runs past the data, the
// channel array, and the name rules of start-up (exact) and saving (ignoring case).
#include "engine/midi/CToneMapEntry.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CArchiveException.h"
#include "platform/archive/MemoryBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using hostmidi::CToneMapEntry;
using hostmidi::CToneMapList;

// A GUID with the same value in all 16 bytes is easy to recognise in the stored form.
GUID Clsid(std::uint8_t fill) {
  GUID g;
  std::memset(static_cast<void*>(&g), fill, sizeof g);
  return g;
}

// The inner scope destroys the archive, which writes out what it has buffered, before the sink's
// bytes are taken.
std::vector<std::uint8_t> Store(CToneMapEntry& entry) {
  archive::MemorySink sink;
  {
    CArchive ar(sink);
    entry.Serialize(ar);
  }
  return sink.Take();
}

TEST(CToneMapEntry, ArchiveFormIsByteExactAndReadsBack) {
  CToneMapEntry entry("Out");
  // Setting channel 1 of an empty entry makes it two channels long, with channel 0 left zero.
  entry.SetChannelClsid(1, Clsid(0xAB));
  const std::vector<std::uint8_t> bytes = Store(entry);
  // A length byte and the name, then the count 2 as a 16-bit number, low byte first, then 16 bytes
  // for each channel: 6 + 32 = 38 bytes.
  std::vector<std::uint8_t> golden = {0x03, 'O', 'u', 't', 0x02, 0x00};
  golden.insert(golden.end(), 16, 0x00);
  golden.insert(golden.end(), 16, 0xAB);
  EXPECT_EQ(bytes, golden);

  archive::MemorySource source(golden);
  CArchive in(source);
  CToneMapEntry read;
  read.Serialize(in);
  EXPECT_EQ(read.GetName(), "Out");
  ASSERT_EQ(read.GetCount(), 2u);
  GUID g;
  ASSERT_TRUE(read.GetChannelClsid(1, g));
  EXPECT_EQ(g, Clsid(0xAB));
  // Channel 3 lies past the count of 2, so the lookup reports failure.
  EXPECT_FALSE(read.GetChannelClsid(3, g));
}

TEST(CToneMapEntry, CountPastTheDataIsRefusedAndKeepsTheEntry) {
  // After the name "A", the 0xFFFF announces a 32-bit count, here 0x7FFFFFFF, with one byte left
  // behind it. The name is readable before the count fails, so the check below proves that a
  // partial read is not taken over.
  const std::vector<std::uint8_t> bytes = {0x01, 'A', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00};
  archive::MemorySource source(bytes);
  CArchive in(source);
  CToneMapEntry kept("Kept");
  EXPECT_THROW(kept.Serialize(in), CArchiveException);
  EXPECT_EQ(kept.GetName(), "Kept");
}

TEST(CToneMapEntry, StartUpMatchesExactlySavingIgnoresCase) {
  song::CMidiPortMap ports;
  song::MidiPortSettings s;
  s.name = "Synth";
  ports.AddPort(std::make_unique<song::CMidiPort>(s));
  s.name = "Piano";
  ports.AddPort(std::make_unique<song::CMidiPort>(s));

  CToneMapList list;
  // One name differs from its port in case and the other matches exactly, so each rule has an
  // entry that shows it.
  list.Entries().emplace_back("SYNTH");
  list.Entries().emplace_back("Piano");
  list.Entries()[0].SetChannelClsid(0, Clsid(1));
  list.Entries()[1].SetChannelClsid(2, Clsid(2));
  hostmidi::ApplyToneMaps(list, ports);
  for (const auto& [id, port] : ports.Ports()) {
    const auto& map = port->Settings().channelToneMap;
    if (port->GetName() == "Synth") {
      EXPECT_EQ(map[0], GUID{}) << "names differing in case are not copied at start-up";
    } else {
      EXPECT_EQ(map[2], Clsid(2));
      EXPECT_EQ(map[0], GUID{}) << "a channel missing from the entry is zero";
      EXPECT_EQ(map[15], GUID{});
    }
  }

  // Ignoring case, the save also finds the port for "SYNTH", and both entries grow to 16 channels.
  hostmidi::SaveToneMaps(list, ports);
  GUID expected;
  // Channels that are zero in the port are saved with the default class id, which channel 15 shows
  // for both entries.
  song::GetDefaultMidiPortClsid(0, expected);
  for (const CToneMapEntry& entry : list.Entries()) {
    ASSERT_EQ(entry.GetCount(), 16u) << entry.GetName();
    GUID g;
    ASSERT_TRUE(entry.GetChannelClsid(15, g));
    EXPECT_EQ(g, expected);
  }
  GUID kept;
  ASSERT_TRUE(list.Entries()[1].GetChannelClsid(2, kept));
  // Channel 2 got this id from the list at start-up, and the default does not replace it.
  EXPECT_EQ(kept, Clsid(2)) << "a channel's assignment in the port survives the save";

  CToneMapList fresh;
  fresh.InitFromOutputPorts(ports);
  ASSERT_EQ(fresh.Entries().size(), 2u);
  // A list made from the ports has one entry for each port, with no channels stored yet.
  EXPECT_EQ(fresh.Entries()[0].GetCount(), 0u);
}

} // namespace
