// The file-number lookup: its finds agree with the node map it keeps, whose walk order the
// lookup index file is written in.
#include "content/catalog/internal/FileNumberLookup.h"

#include <gtest/gtest.h>

#include <climits>

namespace catalog::internal {
namespace {

TEST(FileNumberLookup, FindsWhatTheNodeMapHolds) {
  // Hashes that agree in their low bits, or differ only in the top one, each keep their own
  // number; 0 and the extremes are hashes like any other.
  std::vector<std::int32_t> hashes = {0, 1, -1, INT_MIN, INT_MAX, 1 << 16, 2 << 16, 3 << 16};
  for (std::int32_t n = 0; n < 5000; ++n) {
    hashes.push_back(n << 12);
    hashes.push_back(static_cast<std::int32_t>(0x80000000u | static_cast<std::uint32_t>(n)));
  }
  FileNumberLookup lookup;
  LookupMap plain;
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    const auto number = static_cast<std::int32_t>(i % 7) - 1; // -1: a hash without a file
    lookup.Set(hashes[i], number);
    plain[hashes[i]] = number;
  }
  lookup.Set(1 << 16, 42); // a number replaced
  plain[1 << 16] = 42;
  EXPECT_EQ(lookup.Map(), plain);
  EXPECT_EQ(lookup.Size(), plain.size());
  for (const auto& [hash, number] : plain) {
    ASSERT_EQ(lookup.Find(hash), number) << hash;
  }
  EXPECT_EQ(lookup.Find(12345), std::nullopt);
  EXPECT_EQ(lookup.Find(5000 << 12), std::nullopt);
}

TEST(FileNumberLookup, WalksInTheOrderOfTheMapItWasGiven) {
  // The lookup index file is written in the walk order of the map: Assign keeps the map
  // itself, so the order is that of the map read from the file.
  LookupMap read;
  for (std::int32_t n = 0; n < 300; ++n) {
    read[n * 7919] = n;
  }
  const LookupMap copy = read;
  FileNumberLookup lookup;
  lookup.Set(99, 1);
  lookup.Assign(LookupMap(read));
  EXPECT_EQ(lookup.Find(99), std::nullopt) << "what was there before goes";
  EXPECT_EQ(lookup.Find(299 * 7919), 299);
  auto walked = lookup.Map().begin();
  for (auto expected = copy.begin(); expected != copy.end(); ++expected, ++walked) {
    ASSERT_EQ(walked->first, expected->first);
  }
  lookup.Clear();
  EXPECT_TRUE(lookup.Empty());
  EXPECT_EQ(lookup.Find(7919), std::nullopt);
}

} // namespace
} // namespace catalog::internal
