/*
 * Checks the base64 value class in both directions, and that copies are independent. Generated
 * byte patterns of a chosen length go through the encoder, so line breaks and padding can be
 * predicted from the length alone.
 */
#include "content/schema/CSchemaBase64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace schema {
namespace {

std::vector<std::uint8_t> Bytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The cast keeps the value modulo 256: index 7 gives 270, stored as 14. As 37 is odd, no value
    // repeats within 256 bytes.
    bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  }
  return bytes;
}

std::string Encode(std::size_t count) {
  const auto bytes = Bytes(count);
  CSchemaBase64 value("");
  value.SetData(bytes.data(), static_cast<int>(bytes.size()));
  return value.ToString();
}

TEST(CSchemaBase64, BreaksLinesAfterFullGroupsOnly) {
  EXPECT_EQ(Encode(0), "");
  // 57 bytes are 19 groups of three, hence 76 characters, and the full line gets its break even at
  // the end of the data.
  const std::string one = Encode(57);
  ASSERT_EQ(one.size(), 78u);
  EXPECT_EQ(one.substr(76), "\r\n");
  // The 58th byte adds one group of two characters and two pads: 78 + 4 = 82.
  const std::string longer = Encode(58);
  EXPECT_EQ(longer.substr(0, 78), one);
  EXPECT_EQ(longer.size(), 82u);
  EXPECT_EQ(longer.substr(80), "==");
  const std::string two = Encode(2);
  EXPECT_EQ(two.size(), 4u);
  EXPECT_EQ(two.back(), '=');
  EXPECT_NE(two[2], '=');
  EXPECT_EQ(CSchemaBase64::Encode(reinterpret_cast<const std::uint8_t*>("Man"), 3, 0), "TWFu");
}

TEST(CSchemaBase64, DecodesTheSameBytesWhateverTheNoise) {
  const auto bytes = Bytes(100);
  const std::string clean = CSchemaBase64::Encode(bytes.data(), bytes.size(), 0);
  std::string noisy;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    noisy += clean[i];
    // Noise follows every seventh character, so it also splits groups of four: a line break at odd
    // positions, a space and a non-ASCII letter at even ones.
    if (i % 7 == 0) {
      noisy += i % 2 ? "\r\n" : " \xC3\xA9";
    }
  }
  std::string unpadded = clean;
  while (!unpadded.empty() && unpadded.back() == '=') {
    unpadded.pop_back();
  }
  EXPECT_EQ(CSchemaBase64::Decode(clean), bytes);
  EXPECT_EQ(CSchemaBase64::Decode(noisy), bytes);
  EXPECT_EQ(CSchemaBase64::Decode(unpadded), bytes);
  EXPECT_EQ(CSchemaBase64::Decode(Encode(58)), Bytes(58));
  EXPECT_TRUE(CSchemaBase64::Decode("  ==\r\n").empty());
  // One character carries six bits, too few for a byte.
  EXPECT_TRUE(CSchemaBase64::Decode("Q").empty()) << "a single final character gives nothing";
}

TEST(CSchemaBase64, CopiesOwnTheirBytes) {
  CSchemaBase64 original("TWFu");
  CSchemaBase64 copy = original;
  const std::uint8_t other[] = {1, 2};
  original.SetData(other, 2);
  EXPECT_EQ(copy.GetSize(), 3);
  EXPECT_EQ(copy.GetData()[0], 'M');
  EXPECT_EQ(original.GetSize(), 2);
  CSchemaBase64 empty("");
  EXPECT_EQ(empty.GetData(), nullptr);
}

} // namespace
} // namespace schema
