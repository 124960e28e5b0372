// The mixer settings: the stored one-byte options, and the sheet writing only the pages shown.
#include "plugins/mixer/ui/tests/MixerUiTestSupport.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"
#include "plugins/mixer/ui/dialogs/CMixerSettingDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace mixerui {
namespace {

// Each row stores a single value, so the other three fields of the expected record show what is
// read when nothing is stored: 1, 1, 1 and 101. A balance of 200 is limited to 127, and a switch
// byte of 5 reads as 1.
TEST(MixerOptionsTest, StoredBytesReadAsOptions) {
  registry::testing::TestHome home;
  const std::string key = mixer::MixerSettingsKey();
  const struct {
    const char* name;
    std::vector<BYTE> stored;
    mixer::MixerSwitches read;
  } cases[] = {
      {"InternalSSVolumeBalance", {200}, {1, 1, 1, 127}},
      {"EnableRightLeftIndicates", {5}, {1, 1, 1, 101}},
      {"EnableMIDIRecording", {0}, {0, 1, 1, 101}},
      {"InternalSSVolumeBalance", {64, 0, 0, 0}, {1, 1, 1, 101}},  // four bytes: ignored
  };
  for (const auto& c : cases) {
    // Clears what the previous row stored. Without this, the balance of 127 from the first row
    // would still be read in the second, which expects 101.
    registry::DeleteTree(HKEY_CURRENT_USER, key);
    ASSERT_EQ(registry::WriteBinary(HKEY_CURRENT_USER, key, c.name, c.stored), ERROR_SUCCESS);
    EXPECT_EQ(mixer::ReadDefaultSwitches(), c.read) << c.name << " " << c.stored.size() << " bytes";
  }
}

// The dialog is given both records and changes them on accept, so they are compared after it
// closes. The default page is edited too but never brought to the front, which is what keeps its
// record unchanged.
TEST(MixerSettingDlgTest, OkWritesTheShownPagesOnlyAndTheBalanceShowsDecibels) {
  mixeruitest::ModuleResources resources;
  mixer::MixerSwitches current{1, 1, 1, 101};
  mixer::MixerSwitches defaults{1, 1, 1, 101};
  CMixerSettingDlg dialog(current, defaults, true, false, nullptr);
  dialog.show();
  // The casts are unchecked: the id must belong to a control of that type, and the assertion below
  // catches only a null pointer.
  auto* balance = static_cast<QSlider*>(dialog.CurrentPage().Control(kBalanceSlider));
  auto* text = static_cast<QLabel*>(dialog.CurrentPage().Control(kBalanceText));
  ASSERT_TRUE(balance && text);
  // The order matters beyond the texts: the last row leaves the slider at 0, and that is the
  // balance expected in the current record after accept.
  const struct {
    int value;
    const char* shown;
  } positions[] = {{101, "0.00"}, {127, "6.00"}, {0, "-100.00"}};
  for (const auto& p : positions) {
    balance->setValue(p.value);
    EXPECT_EQ(text->text().toStdString(), p.shown);
  }
  static_cast<QCheckBox*>(dialog.CurrentPage().Control(kAllowMidiRecording))->setChecked(false);
  // This edit must not reach defaults, whose switches all stay 1.
  static_cast<QCheckBox*>(dialog.DefaultPage().Control(kIndicateHands))->setChecked(false);
  dialog.accept();
  EXPECT_EQ(current, (mixer::MixerSwitches{0, 1, 1, 0}));
  EXPECT_EQ(defaults, (mixer::MixerSwitches{1, 1, 1, 101})) << "the default page was never shown";
}

TEST(MixerSettingDlgTest, WithoutADeviceTheAudioOptionIsDisabledButShowsTheRecord) {
  mixeruitest::ModuleResources resources;
  mixer::MixerSwitches current{1, 1, 1, 101};
  mixer::MixerSwitches defaults{};
  CMixerSettingDlg dialog(current, defaults, false, true, nullptr);
  auto* audio = static_cast<QCheckBox*>(dialog.CurrentPage().Control(kAllowAudioRecording));
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->isEnabled());
  // Being disabled does not clear the box: it still shows the 1 held in the current record.
  EXPECT_TRUE(audio->isChecked());
  // The ampersand belongs to the text Qt returns; it marks the following letter as the shortcut.
  EXPECT_EQ(audio->text(), "Allow Audio &Thru Playback");
  EXPECT_EQ(dialog.Tabs().currentIndex(), 0);
  dialog.reject();
  EXPECT_EQ(current, (mixer::MixerSwitches{1, 1, 1, 101}));
}

} // namespace
} // namespace mixerui
