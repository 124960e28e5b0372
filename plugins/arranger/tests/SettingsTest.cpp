// The arrangement settings record: its part switches, its stored form, and the document's
// IPersistStream, which keeps the old settings when a read fails.
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/com/ComObject.h"
#include "platform/storage/MemoryStream.h"
#include "plugins/arranger/document/CAaDocSettings.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/module/BandkitIds.h"

#include <gtest/gtest.h>

namespace {

using namespace arranger;

// Settings are turned into bytes in memory, and the tests compare those bytes, alter them, or feed
// them back through an archive or a memory stream. The stored form is thus checked by itself
// before the document's own loading is tried with it.
std::vector<std::uint8_t> Store(CAaDocSettings& settings) {
  archive::MemorySink sink;
  CArchive ar(sink);
  settings.Serialize(ar);
  // The archive is closed before the bytes are taken, so that nothing is left in its buffer.
  ar.Close();
  return sink.Bytes();
}

TEST(CAaDocSettings, FreshRecordStoresVersionThenZeros) {
  CAaDocSettings settings;
  // version 1.0, intro, ending, switches A and B, two empty texts, shown, present, emphasis
  EXPECT_EQ(Store(settings), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  settings.introChoice = 2;
  // A text is stored as a length byte followed by its characters: 3, P, o, p. An empty one is a
  // single 0.
  settings.genre = "Pop";
  // Channel 8 is bit 0 of the switch byte, so channel 10 sets bit 2, which is stored as 0x04.
  settings.SetPartSwitchB(10, 1);
  settings.SetArrangementPresent(1);
  EXPECT_EQ(Store(settings), (std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 3, 'P',
                                                         'o', 'p', 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(CAaDocSettings, PartSwitchesOnlyForChannels8To15) {
  CAaDocSettings settings;
  // Channels outside 8 to 15 are ignored on writing and read as 0. Channel 15 is the top bit,
  // 0x80.
  settings.SetPartSwitchA(7, 1);
  settings.SetPartSwitchA(16, 1);
  EXPECT_EQ(settings.partSwitchesA, 0);
  settings.SetPartSwitchA(15, 1);
  EXPECT_EQ(settings.partSwitchesA, 0x80);
  EXPECT_EQ(settings.GetPartSwitchA(15), 1);
  EXPECT_EQ(settings.GetPartSwitchA(16), 0);
}

TEST(CAaDocSettings, LoadKeepsAnyVersion) {
  CAaDocSettings source;
  source.endingChoice = 3;
  source.style = "Vusk Pop";
  auto bytes = Store(source);
  // The version is two 16-bit numbers with the low byte first, so bytes 0 and 2 change the major
  // and minor parts to 2 and 5.
  bytes[0] = 2;
  bytes[2] = 5;
  CAaDocSettings read;
  archive::MemorySource in(bytes);
  CArchive ar(in);
  read.Serialize(ar);
  EXPECT_EQ(read.versionMajor, 2);
  EXPECT_EQ(read.versionMinor, 5);
  EXPECT_EQ(read.endingChoice, 3);
  EXPECT_EQ(read.style, "Vusk Pop");
}

TEST(CAutoAccompDocument, PersistStreamSwapsInOnlyAWholeRead) {
  auto doc = com::MakeObject<CAutoAccompDocument>();
  CLSID clsid{};
  ASSERT_EQ(doc->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, kClsidBandkitDocument);
  ULONGLONG size = 0;
  ASSERT_EQ(doc->GetSizeMax(&size), S_OK);
  // The size of a record with both texts empty, the same 28 bytes a fresh record stores.
  EXPECT_EQ(size, 28u);

  CAaDocSettings stored;
  stored.genre = "Waltz";
  stored.SetArrangementPresent(1);
  const auto bytes = Store(stored);
  com::ComPtr<IStream> whole;
  ASSERT_EQ(storage::CreateMemoryStream(bytes, whole.Put()), S_OK);
  ASSERT_EQ(doc->Load(whole.Get()), S_OK);
  EXPECT_EQ(doc->GetSettings().genre, "Waltz");

  // The cut falls inside the last four-byte field, so everything before it can still be read. Load
  // has to report failure even this late, and the document must keep what it had.
  const std::vector<std::uint8_t> truncated(bytes.begin(), bytes.end() - 3);
  com::ComPtr<IStream> part;
  ASSERT_EQ(storage::CreateMemoryStream(truncated, part.Put()), S_OK);
  EXPECT_EQ(doc->Load(part.Get()), E_FAIL);
  EXPECT_EQ(doc->GetSettings().genre, "Waltz");
  EXPECT_EQ(doc->GetSettings().arrangementPresent, 1);
}

} // namespace
