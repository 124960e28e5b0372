/*
 * Tests INI handling at two levels: IniFile, which edits text in memory, and the GetPrivateProfile
 * and WritePrivateProfile calls, which work on files in a TestHome. Both use the same sample text,
 * whose mixed spacing, comment and stray line reveal any edit that reaches beyond its own line.
 * Expected results are compared as whole texts, so line ends count too.
 */
#include "platform/registry/IniFile.h"

#include "platform/registry/PrivateProfile.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

#include <string>

namespace registry {
namespace {

using testing::TestHome;

// Comments, a blank line, an unknown line, CRLF line ends and a quoted value.
const std::string kIni =
    "; debug switches\r\n"
    "[Trace]\r\n"
    "Level = 3\r\n"
    "Name=\"quoted value\"\r\n"
    "not an entry\r\n"
    "\r\n"
    "[Paths]\r\n"
    "Voices=C:\\Voices\r\n";

TEST(IniFile, ReadsSectionsAndKeysIgnoringCase) {
  IniFile ini(kIni);
  EXPECT_EQ(ini.Text(), kIni) << "reading keeps every byte";
  EXPECT_EQ(ini.Get("trace", "LEVEL"), "3");
  EXPECT_EQ(ini.Get("Trace", "Name"), "quoted value");
  EXPECT_EQ(ini.Get("PATHS", "voices"), "C:\\Voices");
  // The key exists, but under [Paths]; a lookup must not stray into another section.
  EXPECT_FALSE(ini.Get("Trace", "Voices"));
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Trace", "Paths"}));
  // The line "not an entry" has no equals sign and is not listed as a key.
  EXPECT_EQ(ini.Keys("trace"), (std::vector<std::string>{"Level", "Name"}));
}

TEST(IniFile, ChangesTouchOnlyTheirLines) {
  struct Case {
    const char* what;
    void (*change)(IniFile&);
    std::string expected;
  };
  // A replaced line is written anew: "Level = 3" becomes "Level=4", losing its spaces but keeping
  // the file's spelling of the key. The added key lands before the stray line, because it follows
  // the last real entry.
  const Case cases[] = {
      {"replace keeps the key's spelling",
       [](IniFile& ini) { ini.Set("TRACE", "level", "4"); },
       "; debug switches\r\n[Trace]\r\nLevel=4\r\nName=\"quoted value\"\r\nnot an entry\r\n\r\n"
       "[Paths]\r\nVoices=C:\\Voices\r\n"},
      {"new key goes after the section's last entry",
       [](IniFile& ini) { ini.Set("Trace", "Extra", "x"); },
       "; debug switches\r\n[Trace]\r\nLevel = 3\r\nName=\"quoted value\"\r\nExtra=x\r\n"
       "not an entry\r\n\r\n[Paths]\r\nVoices=C:\\Voices\r\n"},
      {"new section goes at the end with the file's line end",
       [](IniFile& ini) { ini.Set("New", "k", "v"); },
       kIni + "[New]\r\nk=v\r\n"},
      {"removing a key", [](IniFile& ini) { ini.RemoveKey("trace", "name"); },
       "; debug switches\r\n[Trace]\r\nLevel = 3\r\nnot an entry\r\n\r\n[Paths]\r\n"
       "Voices=C:\\Voices\r\n"},
      {"removing a section", [](IniFile& ini) { ini.RemoveSection("Trace"); },
       "; debug switches\r\n[Paths]\r\nVoices=C:\\Voices\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that no change builds on an earlier one.
    IniFile ini(kIni);
    c.change(ini);
    EXPECT_EQ(ini.Text(), c.expected);
  }
}

TEST(IniFile, RefusesWhatALineCannotHold) {
  IniFile ini(kIni);
  // Each of these would read back as something else: a line break starts a new line, "]" ends the
  // section name early, "=" ends the key early, and a leading ";" makes a comment.
  EXPECT_FALSE(ini.Set("Trace", "a\nb", "1"));
  EXPECT_FALSE(ini.Set("Trace", "a", "1\r\n[Injected]"));
  EXPECT_FALSE(ini.Set("Tr]ace", "a", "1"));
  EXPECT_FALSE(ini.Set("Trace", "a=b", "1"));
  EXPECT_FALSE(ini.Set("Trace", ";a", "1"));
  EXPECT_EQ(ini.Text(), kIni);
}

TEST(PrivateProfile, ReadsAndWritesAFile) {
  TestHome home;
  home.Write("debug.ini", kIni);
  char buffer[64];
  // The result counts characters without the terminating zero, and the quotes around the value are
  // not part of it: "quoted value" is 12 long.
  EXPECT_EQ(GetPrivateProfileString("trace", "name", "d", buffer, sizeof buffer, "debug.ini"),
            12u);
  EXPECT_STREQ(buffer, "quoted value");
  EXPECT_EQ(GetPrivateProfileString("trace", "missing", "dflt", buffer, sizeof buffer,
                                    "debug.ini"),
            4u);
  EXPECT_STREQ(buffer, "dflt");
  // A buffer of 6 holds 5 characters and the zero.
  EXPECT_EQ(GetPrivateProfileString("trace", "name", nullptr, buffer, 6, "debug.ini"), 5u)
      << "cut to fit with its zero";
  EXPECT_STREQ(buffer, "quote");
  EXPECT_EQ(GetPrivateProfileInt("Trace", "Level", 7, "debug.ini"), 3u);
  // A full path reaches the same file as the bare name used above.
  EXPECT_EQ(GetPrivateProfileInt("Trace", "Missing", 7, home.PathOf("debug.ini").c_str()), 7u);

  // Section and key lists: names with zeros, the list with one more.
  DWORD n = GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, sizeof buffer, "debug.ini");
  // The returned count is 12: two names of 5, each with its zero. The extra zero that ends the
  // list is not counted, hence n + 1 for all 13 bytes.
  EXPECT_EQ(std::string(buffer, n + 1), std::string("Trace\0Paths\0\0", 13));
  // A shortened list still ends in two zeros, so a buffer of 8 returns 6.
  n = GetPrivateProfileString("Trace", nullptr, nullptr, buffer, 8, "debug.ini");
  EXPECT_EQ(n, 6u) << "a list cut short";

  ASSERT_TRUE(WritePrivateProfileString("Paths", "Songs", "/home/songs", "debug.ini"));
  // A null key removes the whole section, including its stray line and blank line.
  ASSERT_TRUE(WritePrivateProfileString("Trace", nullptr, nullptr, "debug.ini"));
  EXPECT_EQ(home.Read("debug.ini"),
            "; debug switches\r\n[Paths]\r\nVoices=C:\\Voices\r\nSongs=/home/songs\r\n");
  EXPECT_FALSE(WritePrivateProfileString("Paths", "Songs", "a\nb", "debug.ini"));

  // The file does not exist yet; the write creates it, with plain "\n" line ends.
  ASSERT_TRUE(WritePrivateProfileString("S", "Count", "-2", "new.ini"));
  EXPECT_EQ(home.Read("new.ini"), "[S]\nCount=-2\n");
  // The negative number comes back converted to unsigned, so the expected value is cast the same
  // way.
  EXPECT_EQ(GetPrivateProfileInt("S", "Count", 0, "new.ini"), static_cast<UINT>(-2));
}

}  // namespace
}  // namespace registry
