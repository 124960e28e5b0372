#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/storage/AtomicFile.h"
#include "platform/sys/tests/TestFolder.h"
#include "synth/voicedata/VoiceTable.h"
#include "synth/voicedata/VoiceTableWriter.h"
#include "synth/voicedata/tests/FixtureTable.h"

namespace voicedata {
namespace {

// Offset of section `n` inside the table bytes.
size_t SectionOffset(const std::vector<uint8_t>& table, int n) {
  VoiceTable view;
  view.Install(table);
  return static_cast<size_t>(view.Section(n).data() - table.data());
}

void PutLe32(std::vector<uint8_t>& t, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) t[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(VoiceTable, AWriteThatFailsHalfWayKeepsTheOldTable) {
  const sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/sonarchbinp1.tbl";
  const auto old = fixture::Build().table;
  ASSERT_TRUE(WriteFileAtomically(path, old));
  const std::vector<uint8_t> replacement(old.size() + 100, 0x5A);
  storage::testing::FailWritesAfter(static_cast<std::int64_t>(old.size()));
  EXPECT_FALSE(WriteFileAtomically(path, replacement));
  storage::testing::FailWritesAfter(-1);
  std::vector<uint8_t> kept;
  ASSERT_EQ(storage::ReadFileContent(path, kept), S_OK);
  EXPECT_EQ(kept, old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no temporary file";
}

TEST(VoiceTable, FixturePassesAndSharesItsWaveName) {
  const auto files = fixture::Build();
  EXPECT_EQ(VoiceTable::Check(files.table, files.waves.size()), "");
  EXPECT_EQ(VoiceTable::WaveFileName(files.table).value_or(""), "fixturewave.bin");
}

// Every check refuses the table as a whole; each row breaks one thing.
TEST(VoiceTable, RefusesBrokenTables) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&, size_t& waveBytes)> breakIt;
  };
  const Case cases[] = {
      {"truncated header", [](auto& t, size_t&) { t.resize(60); }},
      {"cut section", [](auto& t, size_t&) { t.pop_back(); }},
      {"extra byte", [](auto& t, size_t&) { t.push_back(0); }},
      {"huge size", [](auto& t, size_t&) { PutLe32(t, kSizesOffset + 4 * 13, 0xFFFFFFF0u); }},
      {"folder in wave name", [](auto& t, size_t&) { t[kWaveNameOffset + 3] = '/'; }},
      {"dot-dot wave name",
       [](auto& t, size_t&) {
         std::fill_n(t.begin() + kWaveNameOffset, kWaveNameSize, 0);
         t[kWaveNameOffset] = '.';
         t[kWaveNameOffset + 1] = '.';
       }},
      {"unterminated wave name",
       [](auto& t, size_t&) { std::fill_n(t.begin() + kWaveNameOffset, kWaveNameSize, 'a'); }},
      {"map entry past the voices",
       [](auto& t, size_t&) {
         const size_t at = SectionOffset(t, kNativeVoiceMap) + 2 * 5;
         t[at] = 0xF0;
         t[at + 1] = 0x7F;
       }},
      {"bank class names a missing row",
       [](auto& t, size_t&) { t[SectionOffset(t, kBankClassByMsb) + 3] = 9; }},
      {"key-split index outside",
       [](auto& t, size_t&) {
         t[SectionOffset(t, kVoices) + kVoiceHeadSize + elem::kSplitHigh] = 3;
       }},
      {"key-split chain without an end",
       [](auto& t, size_t&) {
         const size_t splits = SectionOffset(t, kKeySplits);
         VoiceTable v;
         v.Install(t);
         for (size_t p = 0; p < v.Section(kKeySplits).size(); p += kKeySplitSize) {
           t[splits + p + kSplitHighKey] &= 0x7F;
         }
       }},
      {"wave past the wave data", [](auto&, size_t& waveBytes) { waveBytes -= 2; }},
      {"loop start beyond the chip's 16 bits",
       [](auto& t, size_t&) { t[SectionOffset(t, kKeySplits) + wave::kLoopStart] = 1; }},
      {"kit map names a missing kit",
       [](auto& t, size_t&) { t[SectionOffset(t, kNativeKitMap) + 7] = 2; }},
      {"drum offset outside its section",
       [](auto& t, size_t&) {
         const size_t at = SectionOffset(t, kKitNoteMaps) + 2 * 40;
         t[at] = 0x00;
         t[at + 1] = 0x7F;
       }},
  };
  for (const Case& c : cases) {
    auto files = fixture::Build();
    size_t waveBytes = files.waves.size();
    c.breakIt(files.table, waveBytes);
    EXPECT_NE(VoiceTable::Check(files.table, waveBytes), "") << c.what;
  }
}

TEST(VoiceTable, AbsentSectionLeavesTheNextWhereItWouldHaveStarted) {
  fixture::Options options;
  options.withKit120Map = false;
  const auto files = fixture::Build(options);
  ASSERT_EQ(VoiceTable::Check(files.table, files.waves.size()), "");
  VoiceTable v;
  v.Install(files.table);
  EXPECT_TRUE(v.Section(kKit120Map).empty());
  EXPECT_EQ(v.Section(kKitNoteMaps).data(), v.Section(kSfxKitMap).data() + kRowBytes);
  EXPECT_EQ(v.MapByte(kKit120Map, 5), 0);
}

TEST(VoiceTable, VoiceLookupFollowsBankClassesAndReducedFallbacks) {
  const auto files = fixture::Build();
  VoiceTable v;
  v.Install(files.table);
  const uint8_t* a = v.FindVoice({}, 0, 0, 0);
  const uint8_t* b = v.FindVoice({}, 0, 0, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(ElementCount(a), 1);
  EXPECT_EQ(ElementCount(b), 2);
  EXPECT_EQ(v.FindVoice({}, 0, 16, 24), b);  // row 1 plays voice B everywhere
  const LookupMode reduced{false, true};
  EXPECT_EQ(v.FindVoice(reduced, 0, 16, 24), a);  // falls back to LSB 0's row
  EXPECT_EQ(v.FindVoice(reduced, 0, 16, 23), b);  // not a listed pair
  EXPECT_EQ(v.FindVoice(reduced, 121, 16, 5), a);  // MSB 121: always row 0
  EXPECT_EQ(v.FindVoice({}, 64, 16, 0), a);        // class 0 is row 0 itself
}

TEST(VoiceTable, KeyZoneWalksTheSplitChain) {
  const auto files = fixture::Build();
  VoiceTable v;
  v.Install(files.table);
  const uint8_t* element = Element(v.FindVoice({}, 0, 0, 1), 0);
  EXPECT_EQ(v.FindKeyZone(element, 40)[wave::kRootKey], 60);
  EXPECT_EQ(v.FindKeyZone(element, 48)[wave::kRootKey], 60);
  EXPECT_EQ(v.FindKeyZone(element, 49)[wave::kRootKey], 67);
  EXPECT_EQ(v.FindKeyZone(element, 127)[wave::kRootKey], 67);
  EXPECT_NE(v.DrumInstrument(0, 36), nullptr);
  EXPECT_EQ(v.DrumInstrument(0, 34), nullptr);
  EXPECT_EQ(v.DrumInstrument(3, 36), nullptr);
}

}  // namespace
}  // namespace voicedata
