/*
 * Checks the column layout against a real profile object, in both directions. The fixture writes
 * numbered keys by hand, the reader turns them into placed columns, and these are flattened into
 * one string so that order and widths are compared together.
 */
#include "views/model/grid/ColumnProfile.h"

#include "platform/registry/Profile.h"
#include "platform/registry/tests/TestHome.h"
#include "views/model/TrackViewSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace views {
namespace {

/// The read layout as "Caption:width" words.
std::string Layout(const std::vector<PlacedColumn>& placed) {
  std::string out;
  for (const PlacedColumn& p : placed)
    out += (out.empty() ? "" : " ") + std::string(kDefaultGridColumns[p.defaultIndex].caption) + ":" +
           std::to_string(p.width);
  return out;
}

class ColumnProfileTest : public ::testing::Test {
 protected:
  void Store(const std::vector<std::pair<const char*, int>>& keys) {
    for (std::size_t n = 0; n < keys.size(); ++n) {
      const std::string name = "Parameter Name" + std::to_string(n);
      m_profile.WriteProfileString(kTrackViewSection, name.c_str(), keys[n].first);
      // The sentinel leaves the width key unwritten, which is how a case makes the reader fall
      // back to 40.
      if (keys[n].second == kNoWidth) continue;
      const std::string width = "Parameter Width" + std::to_string(n);
      m_profile.WriteProfileInt(kTrackViewSection, width.c_str(), keys[n].second);
    }
  }
  static constexpr int kNoWidth = -12345;

  // Declared before the profile, so it is constructed first and destroyed last.
  registry::testing::TestHome m_home;
  registry::Profile m_profile;
};

TEST_F(ColumnProfileTest, StoredNamesComeFirstAndTheRestFollowInDefaultOrder) {
  const std::string defaults =
      "Port:120 Ch:30 Rec:20 Name:60 Solo:20 Mute:20 Trans:50 Type:50 Offset:50 Parameter:60";
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> stored;
    std::string layout;
  };
  // In the third case four keys place two columns: Mute takes width 40, "Volume" matches nothing,
  // "mute" finds its column taken and "PORT" matches Port. The other eight follow with their
  // default widths.
  const Case cases[] = {
      {"empty section", {}, defaults},
      {"only Name, in another case, width 3",
       {{"nAME", 3}},
       "Name:10 Port:120 Ch:30 Rec:20 Solo:20 Mute:20 Trans:50 Type:50 Offset:50 Parameter:60"},
      {"a missing width reads 40, unknown and repeated names are skipped",
       {{"Mute", kNoWidth}, {"Volume", 70}, {"mute", 90}, {"PORT", 200}},
       "Mute:40 Port:200 Ch:30 Rec:20 Name:60 Solo:20 Trans:50 Type:50 Offset:50 Parameter:60"},
      {"an empty name ends the list", {{"Ch", 44}, {"", 10}, {"Name", 10}},
       "Ch:44 Port:120 Rec:20 Name:60 Solo:20 Mute:20 Trans:50 Type:50 Offset:50 Parameter:60"},
      {"a negative width reads 10, a huge one 0xFFFF", {{"Type", -5}, {"Offset", 1 << 20}},
       "Type:10 Offset:65535 Port:120 Ch:30 Rec:20 Name:60 Solo:20 Mute:20 Trans:50 Parameter:60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A null key removes the whole section. Otherwise "Parameter Name2" from the fourth case would
    // still be there in the fifth and place Name third.
    m_profile.WriteProfileString(kTrackViewSection, nullptr, nullptr);
    Store(c.stored);
    EXPECT_EQ(Layout(ReadColumnLayout(m_profile, kDefaultGridColumns)), c.layout);
  }
}

TEST_F(ColumnProfileTest, WrittenLayoutReadsBackInItsOrder) {
  // Order and some widths differ from the defaults, so a reader that fell back to them would fail.
  // Port has the smallest width allowed, which must come back unchanged.
  const ColumnLayoutEntry columns[] = {{"Name", 75}, {"Port", 10}, {"Ch", 30}, {"Rec", 20}, {"Solo", 20},
                                       {"Mute", 20}, {"Trans", 50}, {"Type", 50}, {"Offset", 50},
                                       {"Parameter", 61}};
  ASSERT_TRUE(WriteColumnLayout(m_profile, columns));
  // Reading the keys by their literal names pins the stored format; the round trip alone would
  // still pass if writer and reader shared a wrong key name.
  EXPECT_EQ(m_profile.GetProfileString(kTrackViewSection, "Parameter Name0"), "Name");
  EXPECT_EQ(m_profile.GetProfileInt(kTrackViewSection, "Parameter Width9", 0), 61u);
  EXPECT_EQ(Layout(ReadColumnLayout(m_profile, kDefaultGridColumns)),
            "Name:75 Port:10 Ch:30 Rec:20 Solo:20 Mute:20 Trans:50 Type:50 Offset:50 Parameter:61");
}

} // namespace
} // namespace views
