/*
 * Checks the text form of GUIDs in both directions, the refusal of malformed text, and the layout
 * of freshly created ones. Parsing accepts hex digits in either case and printing gives upper
 * case, so text that is parsed and printed again comes out normalized.
 */
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

TEST(Guid, PrintsRegistryFormInUpperCaseAndParsesEitherCase) {
  constexpr GUID unknown = com::GuidLiteral("{00000000-0000-0000-c000-000000000046}");
  EXPECT_EQ(com::GuidToString(unknown), "{00000000-0000-0000-C000-000000000046}");
  const GUID parsed = *com::ParseGuid("{0c733a30-2A1C-11ce-ADE5-00aa0044773d}");
  EXPECT_EQ(com::GuidToString(parsed), "{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");
  EXPECT_EQ(parsed.Data1, 0x0C733A30u);
  // The last two hex digits of the text, 3d, end up in the last byte of Data4.
  EXPECT_EQ(parsed.Data4[7], 0x3D);
}

TEST(Guid, RefusesMalformedText) {
  const char* bad[] = {
      "",
      "00000000-0000-0000-C000-000000000046",    // no braces
      "{00000000-0000-0000-C000-00000000004}",   // one digit short
      "{00000000-0000-0000-C000-0000000000467}", // one digit long
      "{00000000_0000-0000-C000-000000000046}",  // wrong separator
      "{0000000G-0000-0000-C000-000000000046}",  // not hex
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(com::ParseGuid(text));
  }
}

TEST(Guid, CreatesDistinctRandomVersionFourGuids) {
  GUID first;
  GUID second;
  ASSERT_EQ(CoCreateGuid(&first), S_OK);
  ASSERT_EQ(CoCreateGuid(&second), S_OK);
  EXPECT_NE(first, second);
  for (const GUID& g : {first, second}) {
    // The version is the top four bits of Data3: 0x4A1B >> 12 gives 4. The variant is the top two
    // bits of Data4[0], so 0xA7 & 0xC0 gives 0x80.
    EXPECT_EQ(g.Data3 >> 12, 4);           // version 4
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);    // variant 1
  }
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}
