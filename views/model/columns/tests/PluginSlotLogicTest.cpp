// The plug-in slot cells over the current track's plug-in manager, with the test plug-ins
// registered in a scratch home.
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "song/CVelmoDoc.h"
#include "views/model/columns/PluginSlotLogic.h"
#include "views/model/columns/tests/MenuListing.h"
#include "views/model/tests/ViewsTestSupport.h"

#include <gtest/gtest.h>

namespace views {
namespace {

using namespace pluginhosttest;

// The bits a plug-in needs to be offered in a slot. The fixture's third plug-in has 0x1 alone and
// the second adds 0x10 to the full set; both are left out of the menu.
constexpr DWORD kSlotType = 0x1 | 0x40 | 0x100;

// Three plug-ins listed: one that fits a slot, one that is window-bound and one without the
// slot's type bits; a song whose tracks have plug-in managers, track 1 current.
class PluginSlots : public ::testing::Test {
 protected:
  // The plug-ins are listed before the enumerator is made, and the tracks are made before track 1
  // is looked up and becomes current. PluginSlotLogic works on the current track, so without that
  // last step the slots would have no manager.
  PluginSlots() {
    home.ListPlugin("Software\\Corvane\\Zolm\\Plugins", ClsidText(kClsidFullPlugin), kSlotType, 0);
    home.ListPlugin("Software\\Corvane\\Zolm\\Plugins", ClsidText(kClsidPlainPlugin), kSlotType | 0x10, 0);
    home.ListPlugin("Software\\Corvane\\Zolm\\Plugins", ClsidText(kClsidReferencePlugin), 0x1, 0);
    app.enumerator = std::make_unique<pluginhost::CPluginEnumrater>();
    doc = std::make_unique<song::CVelmoDoc>(&services);
    test::MakeTracks(*doc, 2);
    doc->SetCurrentTrack(doc->FindTrackPosition(1));
    info.kind = song::kTrackKindMidi;
  }
  // Releases the document, and with it the tracks, while the services, factory, application and
  // home still exist.
  ~PluginSlots() override { doc.reset(); }

  // Looks the current track up at each call and dereferences without a check, so it needs a
  // current track that has a manager.
  pluginhost::CPluginManager& Manager() { return *doc->GetTrack(doc->CurrentTrack())->PluginManager(); }

  PluginHome home;
  FakeApplication app;
  pluginhost::ScopedManagerFactory factory;
  RecordingSongServices services;
  std::unique_ptr<song::CVelmoDoc> doc;
  song::SongTrackInfo info;
};

TEST_F(PluginSlots, ChoosingOpensThePlugInInTheSlotAndOffClosesIt) {
  ASSERT_TRUE(home.Registered());
  PluginSlotLogic slot2(2);
  PluginSlotLogic slot3(3);
  // Both slots work on the same track's manager, so the plug-in counts below cover the two
  // together.
  slot2.SetSong(doc.get());
  slot3.SetSong(doc.get());
  ColumnMenu menu;
  ASSERT_TRUE(slot2.BuildMenu(info, menu));
  // "Off" plus the one plug-in that fits; the other two listed plug-ins are filtered out.
  ASSERT_EQ(menu.items.size(), 2u) << test::Listing(menu.items);
  EXPECT_EQ(menu.items[0].text, "Off");
  const std::string name = menu.items[1].text;

  EXPECT_FALSE(slot2.Choose(info, 2, {})) << "the track info never changes";
  ASSERT_EQ(Manager().Plugins().GetCount(), 1);
  ASSERT_NE(slot2.SlotEntry(), nullptr);
  // The slot number is kept in the entry's `reserved` field, which is how slot 3 can tell that
  // this plug-in is not its own.
  EXPECT_EQ(slot2.SlotEntry()->Info().reserved, 2u);
  EXPECT_EQ(slot2.GetText(info), name);
  EXPECT_EQ(slot3.GetText(info), "") << "another slot stays empty";
  song::SongTrackInfo audio = info;
  audio.kind = song::kTrackKindAudio;
  EXPECT_EQ(slot2.GetText(audio), "");

  EXPECT_FALSE(slot3.Choose(info, 1, {})) << "Off for an empty slot";
  EXPECT_EQ(Manager().Plugins().GetCount(), 1);
  // The count stays at 1 because the earlier plug-in is closed; otherwise the slot would hold two.
  EXPECT_FALSE(slot2.Choose(info, 2, {})) << "a new choice replaces the slot's plug-in";
  EXPECT_EQ(Manager().Plugins().GetCount(), 1);
  EXPECT_FALSE(slot2.Choose(info, 1, {}));
  EXPECT_EQ(Manager().Plugins().GetCount(), 0);
  EXPECT_EQ(slot2.GetText(info), "");
}

TEST_F(PluginSlots, ADoubleClickClosesTheSlotsPlugIn) {
  ASSERT_TRUE(home.Registered());
  PluginSlotLogic slot(1);
  slot.SetSong(doc.get());
  slot.Choose(info, 2, {});
  ASSERT_EQ(Manager().Plugins().GetCount(), 1);
  EditStart start;
  // False means that no text editor opens; the double click has done its work by closing the
  // plug-in.
  EXPECT_FALSE(slot.StartEdit(info, start));
  EXPECT_EQ(Manager().Plugins().GetCount(), 0);
  // The menu has the ids 1 and 2, so 9 must be ignored and not used as an index.
  EXPECT_FALSE(slot.Choose(info, 9, {})) << "an id beyond the list";
  EXPECT_EQ(Manager().Plugins().GetCount(), 0);
}

} // namespace
} // namespace views
