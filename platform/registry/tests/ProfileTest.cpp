/*
 * Writes settings through a Profile and reads them back both through it and straight from
 * HKEY_CURRENT_USER, which pins down where a section and its entries are stored. A section becomes
 * a key below the path that SectionsKey gives, and an entry becomes a value in it. Each test
 * declares its TestHome first, so the store already works on a scratch folder when the first write
 * comes.
 */
#include "platform/registry/Profile.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace registry {
namespace {

using testing::TestHome;

TEST(Profile, ValuesLiveUnderTheApplicationKey) {
  TestHome home;
  Profile profile;
  ASSERT_TRUE(profile.WriteProfileInt("Core", "Tempo", 120));
  ASSERT_TRUE(profile.WriteProfileString("FileLocations", "Songs", "/home/songs"));
  const BYTE placement[] = {1, 2, 3};
  ASSERT_TRUE(profile.WriteProfileBinary("Core", "Placement", placement, sizeof placement));

  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, "Software\\Corvane\\Zolm\\Core", "Tempo"), 120u);
  EXPECT_EQ(profile.GetProfileInt("core", "tempo", 0), 120u);
  EXPECT_EQ(profile.GetProfileString("FileLocations", "Songs"), "/home/songs");
  std::vector<BYTE> data;
  ASSERT_TRUE(profile.GetProfileBinary("Core", "Placement", &data));
  EXPECT_EQ(data, (std::vector<BYTE>{1, 2, 3}));

  // Missing entries and entries of another type give the default.
  EXPECT_EQ(profile.GetProfileInt("Core", "Missing", -1), static_cast<UINT>(-1));
  // The entry exists but holds a string, so the integer read gives the caller's 5 and attempts no
  // conversion.
  EXPECT_EQ(profile.GetProfileInt("FileLocations", "Songs", 5), 5u);
  EXPECT_EQ(profile.GetProfileString("Core", "Tempo", "none"), "none");
  EXPECT_FALSE(profile.GetProfileBinary("Core", "Tempo", &data));

  ASSERT_TRUE(profile.WriteProfileString("FileLocations", "Songs", nullptr));
  EXPECT_EQ(profile.GetProfileString("FileLocations", "Songs", "gone"), "gone");
  // A null entry name removes the whole section with its remaining values, while the null value
  // above removed just one entry.
  ASSERT_TRUE(profile.WriteProfileString("Core", nullptr, nullptr));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Corvane\\Zolm\\Core"));
}

TEST(Profile, RegistryKeyAndProfileNameAreSettable) {
  TestHome home;
  Profile profile;
  profile.SetRegistryKey("Other");
  profile.SetProfileName("Tool");
  EXPECT_EQ(profile.SectionsKey(), "Software\\Other\\Tool");
  ASSERT_TRUE(profile.WriteProfileInt("S", "n", 1));
  EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, "Software\\Other\\Tool\\S", "n"), 1u);
}

}  // namespace
}  // namespace registry
