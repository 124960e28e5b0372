// Names of voices chosen without a database, and the choices kept between selections.
#include "plugins/mixer/ui/tests/MixerUiTestSupport.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"
#include "plugins/mixer/ui/voice/VoiceNaming.h"

#include <gtest/gtest.h>

namespace mixerui {
namespace {

TEST(VoiceNamingTest, NamesAndKeptChoices) {
  mixeruitest::ModuleResources resources;
  registry::testing::TestHome home;
  const struct {
    BYTE msb, lsb, program;
    const char* name;
    const char* setting;
  } cases[] = {
      {0, 0, 0, "GrandPno", "previousGMinstrument"},
      {127, 0, 0, "StandKit", "previousGMdrum"},
      {8, 0, 4, "PC:5", "previousInstrument"},
      {0, 1, 4, "PC:5", "previousGMinstrument"},  // a GM bank variation is not plain GM
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultVoiceName(c.msb, c.lsb, c.program).toStdString(), c.name);
    StoreVoiceChoice(c.msb, c.program, true);
    EXPECT_EQ(registry::ReadDword(HKEY_CURRENT_USER, mixer::MixerSettingsKey(), c.setting), DWORD{c.program})
        << c.setting;
  }
  EXPECT_TRUE(ReadClickMonitor());
  StoreVoiceChoice(0, 200, false);
  EXPECT_FALSE(ReadClickMonitor());
  EXPECT_EQ(registry::ReadDword(HKEY_CURRENT_USER, mixer::MixerSettingsKey(), "previousGMinstrument"), 72u)
      << "only a program number is kept";
}

} // namespace
} // namespace mixerui
