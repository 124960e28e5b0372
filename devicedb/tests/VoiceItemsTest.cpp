// What clients read of a database's voices, asked of the custom voice database.
#include "devicedb/VoiceItems.h"
#include "devicedb/voicevault/CQeltCustomDBDoc.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace devicedb {
namespace {

const GUID kVoiceItemsDevice = kDefaultPortDeviceId;

// Each test gets a scratch registry that outlives its document, since members are destroyed in
// reverse order. The document starts uninitialised.
class VoiceItemsTest : public testing::Test {
 protected:
  registry::testing::TestHome home;
  com::ComPtr<CQeltCustomDBDoc> doc = com::MakeObject<CQeltCustomDBDoc>();
};

TEST_F(VoiceItemsTest, NamesAPatchOnlyWhenTheDatabaseDoes) {
  // The preset text shows that a failed lookup leaves the caller's string as it was.
  std::string name = "kept";
  EXPECT_FALSE(DatabaseVoiceName(*doc, kVoiceItemsDevice, {0, 0, 41}, name)) << "before Initialize nothing is named";
  EXPECT_EQ(name, "kept");
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  EXPECT_TRUE(DatabaseVoiceName(*doc, kVoiceItemsDevice, {0, 0, 41}, name));
  EXPECT_EQ(name, "Viola");
}

TEST_F(VoiceItemsTest, TheSelectedVoiceGivesItsNameAndPatch) {
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  // Program 40 is selected first and then changed to 41, so the result must come from the current
  // value and not from the original selection.
  DatabaseItem voices = VoiceItem(kVoiceItemsDevice, {0, 0, 40});
  ASSERT_EQ(doc->SelectItem(&voices), S_OK);
  ItemValue chosen = doc->CurrentItemValue();
  chosen.data.bytes[2] = 41;  // what the voice list page writes
  doc->SetCurrentItemData(chosen);

  const std::optional<SelectedVoice> selected = SelectedDatabaseVoice(*doc, kVoiceItemsDevice);
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->name, "Viola");
  // Channel 5 and byPost4 9 are marker values that CopyTo must not disturb. It fills byPost1 to
  // byPost3 with MSB, LSB and program.
  tagMPEVENT event{};
  event.eStatus = MPPATCH;
  event.dwCh = 5;
  event.byPost4 = 9;
  selected->patch.CopyTo(event);
  EXPECT_EQ(event.byPost1, 0);
  EXPECT_EQ(event.byPost2, 0);
  EXPECT_EQ(event.byPost3, 41);
  EXPECT_EQ(event.dwCh, 5u) << "only the patch bytes change";
  EXPECT_EQ(event.byPost4, 9);
}

} // namespace
} // namespace devicedb
