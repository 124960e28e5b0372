/*
 * Checks the text form of the registry in both directions against one golden file. One test builds
 * a small tree through the store and compares the machine.reg it leaves. Another puts the golden
 * text in place as machine.reg, reads each value through the typed calls, then parses and writes
 * it again without the store. The last two hand text directly to ParseRegText, for accepted
 * variations and for the line and message of each refusal.
 */
#include "platform/registry/RegText.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace registry {
namespace {

using testing::FirstDifference;
using testing::ReadFileBytes;
using testing::TestHome;

const std::string kGolden = std::string(ZOLM_TEST_DATA) + "/machine.reg.golden";

// Compares with the golden file byte for byte; UPDATE_GOLDEN=1 rewrites it for review.
void ExpectGolden(const std::string& actual) {
  // Just the first character is compared, so a value such as "1x" also rewrites the file. The
  // rewrite comes before the read below, so the comparison then runs against the new text.
  if (const char* update = std::getenv("UPDATE_GOLDEN"); update != nullptr && *update == '1') {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read again.
    std::ofstream(kGolden, std::ios::binary | std::ios::trunc) << actual;
  }
  std::string expected = ReadFileBytes(kGolden);
  EXPECT_EQ(actual, expected) << "first difference at offset "
                              << FirstDifference(actual, expected);
}

// Fills the machine root with a value of each kind the text form must express, plus quotes,
// backslashes, a line break and the unnamed default value. The golden file depends on these exact
// names, data and order of calls. An ASSERT here leaves just this helper, and the calling test
// goes on to its comparison.
void WriteSmallTree() {
  const char* zolm = "Software\\Corvane\\Zolm";
  ASSERT_EQ(WriteString(HKEY_LOCAL_MACHINE, zolm, "", "Say \"hi\" in C:\\Songs"), ERROR_SUCCESS);
  ASSERT_EQ(WriteDword(HKEY_LOCAL_MACHINE, zolm, "Count", 42), ERROR_SUCCESS);
  ASSERT_EQ(WriteBinary(HKEY_LOCAL_MACHINE, zolm, "Blob", {0x00, 0x01, 0xFE, 0xFF}),
            ERROR_SUCCESS);
  ASSERT_EQ(WriteString(HKEY_LOCAL_MACHINE, zolm, "Path", "%HOME%\\x", REG_EXPAND_SZ),
            ERROR_SUCCESS);
  ASSERT_EQ(WriteMultiString(HKEY_LOCAL_MACHINE, zolm, "List", {"a", "bc"}), ERROR_SUCCESS);
  ASSERT_EQ(WriteQword(HKEY_LOCAL_MACHINE, zolm, "Big", 0x0102030405060708ULL), ERROR_SUCCESS);
  ASSERT_EQ(WriteString(HKEY_LOCAL_MACHINE, zolm, "Two lines", "one\ntwo"), ERROR_SUCCESS);
  std::vector<BYTE> ramp;
  // The 40 bytes make a binary value much longer than the four of "Blob". The cast wraps past 255:
  // i = 36 gives 252, i = 37 gives 259, stored as 3.
  for (int i = 0; i < 40; ++i) {
    ramp.push_back(static_cast<BYTE>(i * 7));
  }
  ASSERT_EQ(WriteBinary(HKEY_LOCAL_MACHINE, "Software\\Corvane\\FX", "Ramp", ramp),
            ERROR_SUCCESS);
  // This key gets neither values nor subkeys, so it shows that an empty key is written out too and
  // survives reading back.
  HKEY empty = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Core", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &empty, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(empty);
}

TEST(RegText, SmallTreeIsWrittenAsTheGoldenText) {
  TestHome home;
  WriteSmallTree();
  ExpectGolden(home.Read("machine.reg"));
}

TEST(RegText, GoldenTextReadsBackToEveryTypedValue) {
  TestHome home;
  home.Write("machine.reg", ReadFileBytes(kGolden));
  const char* zolm = "Software\\Corvane\\Zolm";
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, zolm, ""), "Say \"hi\" in C:\\Songs");
  // The value was written as "Count"; the lower-case name shows that lookups in a tree loaded from
  // text ignore case as well.
  EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, zolm, "count"), 42u);
  EXPECT_EQ(ReadBinary(HKEY_LOCAL_MACHINE, zolm, "Blob"), (std::vector<BYTE>{0, 1, 0xFE, 0xFF}));
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, zolm, "Path"), "%HOME%\\x");
  EXPECT_EQ(ReadMultiString(HKEY_LOCAL_MACHINE, zolm, "List"),
            (std::vector<std::string>{"a", "bc"}));
  EXPECT_EQ(ReadQword(HKEY_LOCAL_MACHINE, zolm, "Big"), 0x0102030405060708ULL);
  EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, zolm, "Two lines"), "one\ntwo");
  auto ramp = ReadBinary(HKEY_LOCAL_MACHINE, "Software\\Corvane\\FX", "Ramp");
  ASSERT_TRUE(ramp);
  ASSERT_EQ(ramp->size(), 40u);
  EXPECT_EQ((*ramp)[39], static_cast<BYTE>(39 * 7));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Core"));

  // Parsing and writing again must give the same bytes, which shows that neither direction loses
  // or reorders anything in this tree.
  KeyNode tree;
  RegTextError error;
  ASSERT_TRUE(ParseRegText(ReadFileBytes(kGolden), "HKEY_LOCAL_MACHINE", &tree, &error))
      << error.message;
  EXPECT_EQ(WriteRegText(tree, "HKEY_LOCAL_MACHINE"), ReadFileBytes(kGolden));
}

TEST(RegText, AcceptsHandWrittenForms) {
  // CRLF line ends, a byte order mark, comments, blank lines, spaces around '=', short dword
  // digits, upper-case hex, continued hex lines and a root written in another case.
  std::string text =
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; settings\r\n"
      "[hkey_current_user\\Software\\A]\r\n"
      "\"N\" = dword:2A\r\n"
      "\"B\"=hex:0A,0b,\\\r\n"
      "  0c\r\n"
      "@=\"x\"\r\n";
  KeyNode tree;
  RegTextError error;
  ASSERT_TRUE(ParseRegText(text, "HKEY_CURRENT_USER", &tree, &error))
      << error.line << ": " << error.message;
  const KeyNode* a = tree.FindSubkey("software")->FindSubkey("a");
  ASSERT_NE(a, nullptr);
  // The two digits 2A are the number 42, kept as four bytes with the lowest first: 2A 00 00 00.
  EXPECT_EQ(a->FindValue("n")->data, (std::vector<BYTE>{0x2A, 0, 0, 0}));
  EXPECT_EQ(a->FindValue("B")->data, (std::vector<BYTE>{0x0A, 0x0B, 0x0C}));
  // '@' names the default value, found under the empty name. String data keeps its terminating
  // zero, so "x" is two bytes.
  EXPECT_EQ(a->FindValue("")->data, (std::vector<BYTE>{'x', 0}));
}

TEST(RegText, ReportsTheLineAndTheFault) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t line;
    const char* message;
  };
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  std::string tooDeep = "[HKEY_LOCAL_MACHINE";
  // Adds 513 components below the root, one more than the 512 levels allowed.
  for (int i = 0; i < 513; ++i) {
    tooDeep += "\\k";
  }
  const Case cases[] = {
      {"key deeper than 512 levels", header + tooDeep + "]\n", 3, "invalid key path"},
      {"empty file", "", 1, "expected the header"},
      {"other root", header + "[HKEY_CURRENT_USER\\A]\n", 3, "not under HKEY_LOCAL_MACHINE"},
      {"value before a section", header + "\"a\"=\"b\"\n", 3, "before the first section"},
      {"empty path component", header + "[HKEY_LOCAL_MACHINE\\A\\\\B]\n", 3, "invalid key path"},
      {"bad dword", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:123456789\n", 4, "bad dword"},
      {"bad type", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex(zz):00\n", 4, "bad value type"},
      {"text after string", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\" x\n", 4,
       "after the string"},
      {"deletion of a key", header + "[-HKEY_LOCAL_MACHINE\\A]\n", 3, "deletion"},
      {"deletion of a value", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=-\n", 4, "deletion"},
      {"unknown data", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=str:x\n", 4, "unknown value"},
      {"trailing comma", header + "[HKEY_LOCAL_MACHINE\\A]\n\"a\"=hex:00,\n", 4, "comma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyNode tree;
    RegTextError error;
    EXPECT_FALSE(ParseRegText(c.text, "HKEY_LOCAL_MACHINE", &tree, &error));
    EXPECT_EQ(error.line, c.line);
    // The expected message is a fragment found anywhere in the reported one, so the wording around
    // it may change freely.
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

}  // namespace
}  // namespace registry
