// Tool window placements: 20-byte records moved onto the screen.
#include "shared/settings/PluginPos.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace settings {
namespace {

constexpr char kKey[] = "SOFTWARE\\Corvane\\Zolm\\PluginPos";
constexpr ScreenSize kScreen{1024, 768};

TEST(PluginPos, SavedRecordIsTwentyLittleEndianBytes) {
  registry::testing::TestHome home;
  // The values make the byte order visible: -50 is 0xFFFFFFCE, 350 is 0x15E, and the four bytes of
  // 0x01020304 all differ. The state has its top bit set, so it must pass through unchanged as an
  // unsigned word.
  ASSERT_TRUE(SavePluginPos("Pathpane.Pathpane.1", -50, 10, 350, 0x01020304, 0xA0B0C0D0));
  EXPECT_EQ(registry::ReadBinary(HKEY_LOCAL_MACHINE, kKey, "Pathpane.Pathpane.1"),
            (std::vector<BYTE>{0xCE, 0xFF, 0xFF, 0xFF, 10, 0, 0, 0, 0x5E, 0x01, 0, 0,
                               0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0}));
}

TEST(PluginPos, LoadedPlacementsAreMovedOntoTheScreen) {
  registry::testing::TestHome home;
  // The first case crosses the left edge and moves right by 50. The second crosses the right and
  // bottom edges: its size is 400 by 300, so it starts at 1024 - 400 = 624 and 768 - 300 = 468.
  // The third moves down by 5, and the last already fits.
  struct Case {
    RECT saved;
    RECT loaded;
  } cases[] = {
      {{-50, 10, 350, 310}, {0, 10, 400, 310}},
      {{900, 700, 1300, 1000}, {624, 468, 1024, 768}},
      {{10, -5, 110, 95}, {10, 0, 110, 100}},
      {{100, 100, 300, 200}, {100, 100, 300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.saved.left << "," << c.saved.top);
    ASSERT_TRUE(SavePluginPos("Tool", c.saved.left, c.saved.top, c.saved.right, c.saved.bottom, 7));
    RECT rect{};
    DWORD state = 0;
    ASSERT_TRUE(LoadPluginPos("Tool", rect, state, kScreen));
    EXPECT_EQ(rect.left, c.loaded.left);
    EXPECT_EQ(rect.top, c.loaded.top);
    EXPECT_EQ(rect.right, c.loaded.right);
    EXPECT_EQ(rect.bottom, c.loaded.bottom);
    EXPECT_EQ(state, 7u);
  }
}

TEST(PluginPos, MissingOrOversizedRecordsLeaveTheCallerAlone) {
  registry::testing::TestHome home;
  // These values differ from zero, so any write to them by a failed load would show.
  RECT rect{1, 2, 3, 4};
  DWORD state = 9;
  EXPECT_FALSE(LoadPluginPos("Tool", rect, state, kScreen)) << "no key";
  // One byte over the record size is enough for a refusal.
  registry::WriteBinary(HKEY_LOCAL_MACHINE, kKey, "Long", std::vector<BYTE>(21, 1));
  EXPECT_FALSE(LoadPluginPos("Long", rect, state, kScreen)) << "21 bytes";
  EXPECT_FALSE(LoadPluginPos("Missing", rect, state, kScreen)) << "no value";
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.bottom, 4);
  EXPECT_EQ(state, 9u);

  // Eight bytes fill only left and top. Right stays 0, and the span from 10 to 0 crosses neither
  // edge, so left is not moved.
  registry::WriteBinary(HKEY_LOCAL_MACHINE, kKey, "Short", {10, 0, 0, 0, 20, 0, 0, 0});
  ASSERT_TRUE(LoadPluginPos("Short", rect, state, kScreen));
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right, 0) << "the missing fields are zero";
  EXPECT_EQ(state, 0u);
}

} // namespace
} // namespace settings
