// The GUID hash and the index file codec, byte for byte.
#include "content/catalog/HashGuidText.h"
#include "content/catalog/IndexFiles.h"

#include <gtest/gtest.h>

namespace catalog {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// The units 0 to 127 in order.
std::u16string AllAsciiUnits() {
  // Holds NUL and the other control units too, so the text must keep its length and cannot be
  // built from a NUL-terminated literal.
  std::u16string units;
  for (char16_t unit = 0; unit < 0x80; ++unit) {
    units += unit;
  }
  return units;
}

// Traces "abc" to 6680: letters hash as upper case, and each step takes x = h ^ unit and shifts by
// the unit's low four bits. 'A' (0x41) gives 0x41 << 1 = 130, 'B' gives (130 ^ 0x42) << 2 = 768,
// 'C' gives (768 ^ 0x43) << 3 = 6680. Braces and hyphens add nothing, so a text of them alone
// stays 0.
TEST(HashGuidText, GivesTheStoredValues) {
  struct Case {
    std::u16string text;
    std::int32_t hash;
  } cases[] = {
      {u"abc", 6680},
      {u"ABC", 6680},
      {u"a-b{c}", 6680},
      {u"{00000000-0000-0000-0000-000000000000}", 32},
      {u"", 0},
      {u"{}-", 0},
      // Every ASCII unit, and letters and digits of other scripts (which count), symbols and
      // half surrogate pairs (which do not).
      {AllAsciiUnits(), 1370383198},
      {u"\u00E9\u00DF\u0416\u0663\u4E2D\u00A9\u2014\xD834\xDD1E", 182246369},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(HashGuidText(c.text), c.hash);
  }
  // A hash with its top bit set is spread by an arithmetic shift, not rotated: compare with
  // the step written out.
  const std::u16string guid = u"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}";
  std::uint32_t h = 0;
  for (char16_t c : guid) {
    if (c == u'{' || c == u'}' || c == u'-') continue;
    const std::uint32_t x = h ^ c;
    const unsigned n = c & 15;
    // The mask keeps the shift below 32: for the digit 0, n is 0 and the step becomes x + x. For x
    // = 0x80000046 and n = 6 the signed shift gives 0xFFFFFFE0, where a rotation would bring in
    // 0x20.
    const auto shifted = static_cast<std::uint32_t>(static_cast<std::int32_t>(x) >> ((32 - n) & 31));
    h = shifted + (x << n);
  }
  EXPECT_EQ(HashGuidText(guid), static_cast<std::int32_t>(h));
}

TEST(IndexFiles, EncodesTheDocumentedBytes) {
  // A 16-bit count, then key and value as 32-bit numbers, low byte first: 6680 is 0x1A18, stored
  // as 18 1A 00 00.
  EXPECT_EQ(EncodeLookupMap({{6680, 1}}), (Bytes{0x01, 0x00, 0x18, 0x1A, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}));

  const StringMap one{{u"P1", u"G"}};
  const StringMap* const maps[] = {&one};
  EXPECT_EQ(EncodeStringMaps(maps), (Bytes{0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x02, 0x50, 0x00, 0x31, 0x00,
                                           0xFF, 0xFE, 0xFF, 0x01, 0x47, 0x00}));

  // An empty text still takes four bytes, the marker and a zero length, so an empty pair is not
  // lost.
  const StringMap empty{{u"", u""}};
  const StringMap* const emptyMaps[] = {&empty};
  EXPECT_EQ(EncodeStringMaps(emptyMaps), (Bytes{0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x00, 0xFF, 0xFE, 0xFF, 0x00}));

  const StringMap longText{{std::u16string(300, u'x'), u""}};
  const StringMap* const longMaps[] = {&longText};
  const Bytes encoded = EncodeStringMaps(longMaps);
  // Skips the two count bytes. 300 is 0x012C, too large for the one-byte length.
  EXPECT_EQ(Bytes(encoded.begin() + 2, encoded.begin() + 8), (Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}))
      << "300 units take the marker FF FE FF and the length FF 2C 01";
  // Count, marker with long length, 300 two-byte units, and the empty value's four bytes.
  EXPECT_EQ(encoded.size(), 2u + 6 + 600 + 4);
}

TEST(IndexFiles, RoundTripsAndBoundsEveryCountAndLength) {
  StringMap idToGuid;
  StringMap guidToId;
  // More than 65535 entries, so the count cannot fit 16 bits: 70000 is 0x00011170, written as 70
  // 11 01 00 after the escape FF FF.
  for (int i = 0; i < 70000; ++i) {
    const std::string digits = std::to_string(i);
    idToGuid[u"P\u00E9" + std::u16string(digits.begin(), digits.end())] = u"{G}";
  }
  guidToId[u"{G}"] = u"P1";
  const StringMap* const maps[] = {&idToGuid, &guidToId};
  const Bytes bytes = EncodeStringMaps(maps);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Bytes{0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}))
      << "70000 entries: the escaped 32-bit count";
  StringMap readIds;
  StringMap readGuids;
  // The bytes name no map, so the targets must stand in the order the maps were encoded.
  StringMap* const into[] = {&readIds, &readGuids};
  ASSERT_EQ(DecodeStringMaps(bytes, into), "");
  EXPECT_EQ(readIds, idToGuid);
  EXPECT_EQ(readGuids, guidToId);

  struct Case {
    Bytes bytes;
    const char* what;
  } broken[] = {
      {{}, "no count"},
      {{0x01}, "half a count"},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, "a huge count and no entries"},
      {{0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x05, 0x50, 0x00}, "a text longer than the bytes"},
      {{0x01, 0x00, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, "a 32-bit length past the end"},
      {{0x01, 0x00, 0x02, 0x50, 0x31, 0xFF, 0xFE, 0xFF, 0x00}, "a byte string where text belongs"},
  };
  // Only the presence of an error text is checked, not what the targets hold after a failed read.
  for (const Case& c : broken) {
    SCOPED_TRACE(c.what);
    StringMap a;
    StringMap b;
    StringMap* const targets[] = {&a, &b};
    EXPECT_NE(DecodeStringMaps(c.bytes, targets), "");
  }
  LookupMap lookup;
  EXPECT_NE(DecodeLookupMap(Bytes{0x02, 0x00, 0x18, 0x1A, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}, lookup), "")
      << "two pairs announced, one there";
  // Nothing that the failed read may have stored should count in the next check.
  lookup.clear();
  // Values are signed: FE FF FF FF reads as -2.
  ASSERT_EQ(DecodeLookupMap(Bytes{0x02, 0x00, 7, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}, lookup), "");
  EXPECT_EQ(lookup, (LookupMap{{7, -2}})) << "a repeated key keeps the last value";
}

} // namespace
} // namespace catalog
