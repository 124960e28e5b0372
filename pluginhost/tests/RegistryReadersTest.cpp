/*
 * Writes values with the registry helpers and reads them back through the three registry readers,
 * each test inside its own TestHome. The readers differ in what a failed call does to the caller's
 * output: the number reader writes 0, the string reader keeps the old text and the subkey reader
 * keeps the list. Outputs therefore start from a recognisable value, so that an untouched result
 * can be told from a written one.
 */
#include "pluginhost/RegistryReaders.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

using pluginhost::ReadRegistryDword;
using pluginhost::ReadRegistryString;
using pluginhost::ReadRegistrySubkeys;

namespace {

const char kKey[] = "Software\\Corvane\\Ressa\\Transport";

} // namespace

TEST(RegistryReaders, DwordReadsBothByteOrdersAndRefusesOtherTypes) {
  registry::testing::TestHome home;
  // Read big-endian these bytes are 0x00000102, which is 258; read little-endian they are
  // 0x02010000. The same bytes under two types show that the type picks the order.
  const std::vector<BYTE> bytes = {0x00, 0x00, 0x01, 0x02};
  registry::WriteBinary(HKEY_LOCAL_MACHINE, kKey, "Big", bytes, REG_DWORD_BIG_ENDIAN);
  registry::WriteBinary(HKEY_LOCAL_MACHINE, kKey, "Little", bytes, REG_DWORD);
  registry::WriteString(HKEY_LOCAL_MACHINE, kKey, "Text", "258");
  // The type is right, but two bytes are too few for a DWORD, so the read fails.
  registry::WriteBinary(HKEY_LOCAL_MACHINE, kKey, "Short", {0x01, 0x02}, REG_DWORD);

  struct Case {
    const char* value;
    bool read;
    DWORD number;
  } cases[] = {
      {"Big", true, 258},
      {"Little", true, 0x02010000},
      {"Text", false, 0},
      {"Short", false, 0},
      {"Missing", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DWORD number = 77;
    EXPECT_EQ(ReadRegistryDword(HKEY_LOCAL_MACHINE, kKey, c.value, number), c.read);
    EXPECT_EQ(number, c.number);
  }
  DWORD number = 77;
  EXPECT_FALSE(ReadRegistryDword(HKEY_LOCAL_MACHINE, "Software\\Nothing", "Big", number));
  EXPECT_EQ(number, 0u);
}

TEST(RegistryReaders, StringReadsUpTo260BytesAndLeavesTheTextOnFailure) {
  registry::testing::TestHome home;
  const std::string fits(259, 'a');    // 259 characters and the zero: 260 bytes
  const std::string tooLong(260, 'b');
  registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Fits", "", fits);
  registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\TooLong", "", tooLong);
  // Stored little-endian this is 61 62 63 00, which is "abc" with its closing zero, so the bytes
  // pass as a string.
  registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Number", "", 0x00636261);

  std::string text = "before";
  EXPECT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, "Software\\Fits", text));
  EXPECT_EQ(text, fits);
  text = "before";
  EXPECT_FALSE(ReadRegistryString(HKEY_LOCAL_MACHINE, "Software\\TooLong", text));
  EXPECT_EQ(text, "before");
  EXPECT_FALSE(ReadRegistryString(HKEY_LOCAL_MACHINE, "Software\\Missing", text));
  EXPECT_EQ(text, "before");
  EXPECT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, "Software\\Number", text))
      << "the value's type is not checked";
  EXPECT_EQ(text, "abc");
}

TEST(RegistryReaders, SubkeysAppendWithoutClearing) {
  registry::testing::TestHome home;
  registry::WriteDword(HKEY_LOCAL_MACHINE, std::string(kKey) + "\\{B}", "Bar Type", 1);
  // Written after {B} but expected before it: the names come back in name order, not in order of
  // creation.
  registry::WriteDword(HKEY_LOCAL_MACHINE, std::string(kKey) + "\\{A}", "Bar Type", 2);
  registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Leaf", "x", 1);

  std::vector<std::string> names = {"kept"};
  EXPECT_TRUE(ReadRegistrySubkeys(kKey, names, HKEY_LOCAL_MACHINE));
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "{A}", "{B}"}));
  EXPECT_TRUE(ReadRegistrySubkeys("Software\\Leaf", names, HKEY_LOCAL_MACHINE));
  EXPECT_EQ(names.size(), 3u) << "a key without subkeys adds nothing";
  EXPECT_FALSE(ReadRegistrySubkeys("Software\\Missing", names, HKEY_LOCAL_MACHINE));
  EXPECT_EQ(names.size(), 3u);
}
