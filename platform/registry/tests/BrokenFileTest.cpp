/*
 * Feeds damaged user.reg files to the registry calls and checks that reads and writes fail with a
 * usable message while the file keeps its bytes. Each case runs in its own TestHome, then repairs
 * the file and expects the same root to work again.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace registry {
namespace {

using testing::TestHome;

TEST(BrokenFile, IsReportedAndLeftByteIdentical) {
  struct Case {
    const char* what;
    std::string text;
    const char* where;  // expected in the message
  };
  const std::string good =
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\A]\n";
  const Case cases[] = {
      {"unterminated string", good + "\"Name\"=\"no end\n\"Next\"=dword:00000001\n",
       "line 4: unterminated string"},
      {"bad hex", good + "\"Bin\"=hex:01,zz,03\n", "line 4: bad hex byte 'zz'"},
      {"missing header", "[HKEY_CURRENT_USER\\Software\\A]\n\"v\"=\"x\"\n", "line 1: expected"},
      {"truncated mid-line", good + "\"Bin\"=hex:01,02,\\\n", "line 4: hex data continues"},
      {"truncated section", good + "\"v\"=\"x\"\n[HKEY_CURRENT_USER\\Soft", "line 5: unterminated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestHome home;
    home.Write("user.reg", c.text);

    // The read returns no value rather than an error code, so the reason has to be found through
    // LastError().
    EXPECT_FALSE(ReadString(HKEY_CURRENT_USER, "Software\\A", "v"));
    EXPECT_NE(LastError().find(c.where), std::string::npos) << LastError();
    EXPECT_NE(LastError().find(home.PathOf("user.reg")), std::string::npos) << LastError();

    EXPECT_EQ(WriteDword(HKEY_CURRENT_USER, "Software\\A", "v", 1), ERROR_BADDB);
    EXPECT_EQ(DeleteTree(HKEY_CURRENT_USER, "Software"), ERROR_BADDB);
    EXPECT_EQ(home.Read("user.reg"), c.text) << "the broken file is never overwritten";

    // The machine root is a separate file and stays usable.
    EXPECT_EQ(WriteDword(HKEY_LOCAL_MACHINE, "Software\\A", "v", 1), ERROR_SUCCESS);

    // Once repaired, the root works again without a restart.
    home.Write("user.reg", good + "\"v\"=\"fixed\"\n");
    // Also shows that the earlier failure was not remembered.
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, "Software\\A", "v"), "fixed");
    EXPECT_EQ(WriteDword(HKEY_CURRENT_USER, "Software\\A", "n", 1), ERROR_SUCCESS);
  }
}

}  // namespace
}  // namespace registry
