// Names of voices chosen without a database, and the settings that keep the last choices.
#include "plugins/mixer/ui/tests/MixerUiTestSupport.h"

#include "plugins/mixer/ui/voice/VoiceNaming.h"

#include <gtest/gtest.h>

#include <string>

namespace mixerui {
namespace {

TEST(VoiceNamingTest, NamesAndTheirSettings) {
  mixeruitest::ModuleResources resources;
  const struct {
    BYTE msb, lsb, program;
    const char* name;
    const char* setting;
  } cases[] = {
      {0, 0, 0, "GrandPno", "previousGMinstrument"},
      {0, 0, 28, "Mute Gtr", "previousGMinstrument"},  // the mixer's own voice table
      {0, 0, 60, "Fr.Horn", "previousGMinstrument"},
      {0, 0, 255, "", "previousGMinstrument"},  // no voice
      {127, 0, 0, "StandKit", "previousGMdrum"},
      {8, 0, 4, "PC:5", "previousInstrument"},
      {0, 1, 4, "PC:5", "previousGMinstrument"},  // a GM bank variation is not plain GM
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultVoiceName(c.msb, c.lsb, c.program).toStdString(), c.name);
    EXPECT_EQ(std::string(PreviousVoiceSetting(c.msb)), c.setting);
  }
}

} // namespace
} // namespace mixerui
