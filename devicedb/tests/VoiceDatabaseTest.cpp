// The custom voice database document: naming, pages, the selection protocol and its tables.
#include "devicedb/tests/DeviceFixture.h"
#include "devicedb/voicevault/CQeltCustomDBDoc.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace devicedb {
namespace {

using test::ControllerItem;
using test::PatchItem;
using test::SysexItem;
using test::TakeName;

const GUID kDevice = kDefaultPortDeviceId;

// Gives each test its own scratch registry and a new document that has not been initialised. A
// test that needs patch, controller or message names must call Initialize itself.
class VoiceDatabaseTest : public testing::Test {
 protected:
  // Declared before doc, so it is built first and destroyed last: the document lives entirely
  // within the scratch registry.
  registry::testing::TestHome home;
  com::ComPtr<CQeltCustomDBDoc> doc = com::MakeObject<CQeltCustomDBDoc>();
};

TEST_F(VoiceDatabaseTest, BeforeInitializeOnlyTheRootIsNamed) {
  DatabaseItem patch = PatchItem(kDevice, 0, 0, 0, 0);
  EXPECT_EQ(doc->GetItemInfo(&patch), E_FAIL);
  DatabaseItem cc = ControllerItem(kDevice, DBV_CONTROL_CHANGE, 7, 0);
  EXPECT_EQ(doc->GetItemInfo(&cc), E_FAIL);
  DatabaseItem root;
  root.id = kDevice;
  // Both flags in one request: the description and the icon come back from the same call, even
  // before Initialize.
  root.kind = DBK_DESCRIBE | DBK_ICON;
  EXPECT_EQ(doc->GetItemInfo(&root), S_OK);
  ASSERT_NE(root.icon, nullptr);
  EXPECT_EQ(root.icon->width, 16);
  EXPECT_EQ(TakeName(root), "ZOLM-QELTLITE");
  EXPECT_EQ(doc->GetItemInfo(nullptr), E_INVALIDARG);
}

TEST_F(VoiceDatabaseTest, NamesPatchesDrumKeysControllersAndMessages) {
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  // The address is 08 02 0E and the value 0x20. Part byte 02 is shown as part 3, and 32 lies 32
  // below the pan centre of 64, hence L32.
  std::string pan = "\x43\x10\x4C\x08\x02\x0E\x20\xF7";
  std::string unknown = "\x41\x10\xF7";
  // Key 90 has no name in kit 127/0/0, so the text is built from the key number.
  DatabaseItem drum = PatchItem(kDevice, DBK_DRUM, 127, 0, 0);
  drum.drumKey = 90;
  DatabaseItem preset = PatchItem(kDevice, kKindPreset, 0, 0, 0);
  // The result tells where a name came from. S_OK means the tables supplied it; S_DBITEM_GENERATED
  // means a substitute text was made. "Silence" occurs both ways: generated for MSB 5, which the
  // tables lack, but S_OK for 64/3/2, where it is the tables' own fallback.
  struct Case {
    const char* what;
    DatabaseItem item;
    HRESULT result;
    const char* name;
  } cases[] = {
      {"voice", PatchItem(kDevice, 0, 0, 0, 24), S_OK, "NylonGtr"},
      {"missing MSB", PatchItem(kDevice, 0, 5, 0, 0), S_DBITEM_GENERATED, "Silence"},
      {"the tree's own fallback text", PatchItem(kDevice, 0, 64, 3, 2), S_OK, "Silence"},
      {"unnamed drum key", drum, S_DBITEM_GENERATED, "No Drum Key : 90"},
      {"preset", preset, S_DBITEM_GENERATED, "---"},
      {"control change", ControllerItem(kDevice, DBV_CONTROL_CHANGE, 7, 0), S_OK, "Main Volume"},
      {"unnamed control change", ControllerItem(kDevice, DBV_CONTROL_CHANGE, 3, 0),
       S_DBITEM_GENERATED, " 3"},
      {"NRPN for every drum key", ControllerItem(kDevice, DBV_NRPN, 26, 44), S_OK,
       "Drum Instrument Level"},
      {"unnamed RPN", ControllerItem(kDevice, DBV_RPN, 9, 9), S_DBITEM_GENERATED,
       "RPN (MSB:9,LSB:9)"},
      {"message", SysexItem(kDevice, 0, pan), S_OK, "MULTI PART 3:PAN:L32 "},
      {"unknown message", SysexItem(kDevice, 0, unknown), S_DBITEM_GENERATED, "SysEx: 41 10 F7"},
  };
  // The cases are taken by non-const reference because GetItemInfo writes the name into the item
  // and TakeName takes it out again.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(doc->GetItemInfo(&c.item), c.result);
    EXPECT_EQ(TakeName(c.item), c.name);
  }
  // LSB 5 does not exist for this voice. The lookup falls back to LSB 0 and writes that into the
  // item, so the caller ends up with the patch that was really named.
  DatabaseItem corrected = PatchItem(kDevice, 0, 0, 5, 0);
  EXPECT_EQ(doc->GetItemInfo(&corrected), S_OK);
  EXPECT_EQ(corrected.value.data.bytes[1], 0) << "named by the LSB 0 voice";
  EXPECT_EQ(TakeName(corrected), "GrandPno");

  // The reverse lookup: the name goes in and the patch comes out. "violin" in lower case finds
  // program 40.
  DatabaseItem byName = PatchItem(kDevice, kKindByName, 0, 0, 0);
  SetItemName(&byName.name, L"violin");
  EXPECT_EQ(doc->GetItemInfo(&byName), S_OK);
  EXPECT_EQ(byName.value.data.bytes[2], 40);
  TakeName(byName);
}

TEST_F(VoiceDatabaseTest, IconsComeFromTheManagersFolder) {
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  DatabaseItem voice = PatchItem(kDevice, DBK_ICON, 0, 0, 24);
  // Without the icon the whole request fails, and the name is withheld as well, so there is
  // nothing to free.
  EXPECT_EQ(doc->GetItemInfo(&voice), E_FAIL) << "no manager registered: no icon library";
  EXPECT_EQ(voice.name, nullptr);

  // Each library holds a single one-pixel icon in its own colour, so the pixel read back tells
  // which library was used. The patch library has only icon 3 and the drum library only icon 1.
  test::DeviceFolders folder;
  folder.Write("DMPatchIcon.lib", "ZOLM-ICONS 1\nsize 1 1\npalette k FF112233\nicon 3\nk\n");
  folder.Write("DMDrumIcon.lib", "ZOLM-ICONS 1\nsize 1 1\npalette k FF445566\nicon 1\nk\n");
  const std::string manager = "{5D0C8500-0E41-42EE-A7D9-22E7EB60E232}";
  // The registration is written by hand in two parts: the key that lists the manager's class, and
  // the class's module path. The folder of that path leads to the icon libraries written above.
  registry::WriteDword(HKEY_LOCAL_MACHINE, std::string(kDatabaseManagerKey) + "\\" + manager,
                       "Type", 0);
  registry::WriteString(HKEY_CURRENT_USER,
                        "Software\\Classes\\CLSID\\" + manager + "\\InprocServer32", "",
                        folder.Base() + "/Rigbook.so");
  // The same item now succeeds, so the earlier failure was not remembered: the library is looked
  // for again.
  EXPECT_EQ(doc->GetItemInfo(&voice), S_OK);
  ASSERT_NE(voice.icon, nullptr);
  EXPECT_EQ(voice.icon->pixels[0], 0xFF112233u) << "program 24 / 8 is icon 3";
  EXPECT_EQ(TakeName(voice), "NylonGtr");
  // Key 36 is "Kick", which is classed as drum icon 1, the one icon in the drum library.
  DatabaseItem kick = PatchItem(kDevice, DBK_DRUM | DBK_ICON, 127, 0, 0);
  kick.drumKey = 36;
  EXPECT_EQ(doc->GetItemInfo(&kick), S_OK);
  ASSERT_NE(kick.icon, nullptr);
  EXPECT_EQ(kick.icon->pixels[0], 0xFF445566u);
  EXPECT_EQ(TakeName(kick), "Kick");
}

TEST_F(VoiceDatabaseTest, ClassifiesDrumNamesAndCategories) {
  // A shared beginning does not settle the icon: "Hi-Hat Open" gives 5 and "Hi-Hat Closed" gives
  // 4. "Crash  Cymbal" is spelt with two spaces.
  struct Case {
    const char* name;
    int icon;
  } cases[] = {{"Hi-Hat Open", 5}, {"Hi-Hat Closed", 4}, {"Snare Roll", 2},
               {"Kick Tight", 1},  {"Bell Tree", 7},     {"Applause", 8},
               {"Crash  Cymbal", 3}};
  for (const Case& c : cases) EXPECT_EQ(ClassifyDrumIcon(c.name), c.icon) << c.name;
  // The category is the number before the colon. A text without a number gives 8, and so does the
  // out-of-range 255.
  EXPECT_EQ(CategoryNumber("2:Soft Synthesizer"), 2);
  EXPECT_EQ(CategoryNumber("Soft Synthesizer"), 8);
  EXPECT_EQ(CategoryNumber("255:x"), 8);
}

TEST_F(VoiceDatabaseTest, SelectionProtocolAndPages) {
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  // Selecting comes first: it sets the current value that the page edits and GetItemText later
  // reads.
  DatabaseItem voices = PatchItem(kDevice, DBK_VOICES, 0, 0, 40);
  ASSERT_EQ(doc->SelectItem(&voices), S_OK);
  CLSID page{};
  com::ComPtr<IUnknown> object;
  ASSERT_EQ(doc->GetItemPage(&voices, &page, object.Put()), S_OK);
  EXPECT_EQ(page, CLSID_VVVoiceListPage);
  // The object returned with the page must offer IVoicevaultSelf.
  com::ComPtr<IVoicevaultSelf> self;
  ASSERT_EQ(object.As(self), S_OK);
  // Starts from the current value and changes only the program, so the bank bytes of the selection
  // are kept. The text below must then follow program 41, not the 40 first selected.
  ItemValue chosen = doc->CurrentItemValue();
  chosen.data.bytes[2] = 41;  // what the page writes
  doc->SetCurrentItemData(chosen);
  DatabaseItem text;
  text.id = kDevice;
  text.kind = DBK_VOICES;
  ASSERT_EQ(doc->GetItemText(&text), S_OK);
  EXPECT_EQ(text.value.data.bytes[2], 41);
  EXPECT_EQ(TakeName(text), "Viola");
  text.kind = DBK_CONTROLLERS;
  // No controller has been selected yet, and the voice selection does not answer for another kind.
  EXPECT_EQ(doc->GetItemText(&text), E_FAIL);

  DatabaseItem cc = ControllerItem(kDevice, DBV_CONTROL_CHANGE, 10, 0);
  cc.kind = DBK_CONTROLLERS;
  ASSERT_EQ(doc->SelectItem(&cc), S_OK);
  // The query carries nothing but its kind, so the name can come only from the selection made
  // before.
  text = DatabaseItem{};
  text.kind = DBK_CONTROLLERS;
  ASSERT_EQ(doc->GetItemText(&text), S_OK);
  EXPECT_EQ(TakeName(text), "Pan");

  std::string gmOn = "\x7E\x7F\x09\x01\xF7";
  DatabaseItem sysex = SysexItem(kDevice, DBK_SYSEX_TEMPLATES, gmOn);
  ASSERT_EQ(doc->SelectItem(&sysex), S_OK);
  // Wiping the string after the selection shows that the stored message does not depend on the
  // caller's bytes.
  gmOn.assign(gmOn.size(), '\0');
  text = DatabaseItem{};
  text.kind = DBK_SYSEX_TEMPLATES;
  ASSERT_EQ(doc->GetItemText(&text), S_OK);
  EXPECT_EQ(BufferBytes(text.value), "\x7E\x7F\x09\x01\xF7");
  EXPECT_EQ(TakeName(text), "General MIDI System On:");
  // The message buffer belongs to the caller and is freed apart from the name.
  CoTaskMemFree(text.value.data.buffer);

  // The parameter address in the message picks the page: 06 00 00 the letter page, 07 00 00 the
  // bitmap page and 08 02 0E the data page. The lengths are given explicitly because a zero byte
  // would otherwise end the string early.
  struct PageCase {
    std::string message;
    HRESULT result;
    CLSID page;
  } pages[] = {
      {std::string("\x43\x10\x4C\x06\x00\x00\x41\xF7", 8), S_OK, CLSID_VVLetterPage},
      {std::string("\x43\x10\x4C\x07\x00\x00\x01\xF7", 8), S_OK, CLSID_VVBitmapPage},
      {std::string("\x43\x10\x4C\x08\x02\x0E\x20\xF7", 8), S_OK, CLSID_VVSysexDataPage},
      {std::string("\x7E\x7F\x09\x01\xF7", 5), E_INVALIDARG, GUID_NULL},
  };
  for (PageCase& c : pages) {
    DatabaseItem data = SysexItem(kDevice, kKindSysexData, c.message);
    // Starts as the null id, which is also what must remain when no page is found.
    CLSID got{};
    EXPECT_EQ(doc->GetItemPage(&data, &got, object.Put()), c.result);
    EXPECT_EQ(got, c.page);
  }
  DatabaseItem device;
  device.kind = DBK_DEVICE;
  EXPECT_EQ(doc->GetItemPage(&device, &page, object.Put()), E_INVALIDARG);
}

TEST_F(VoiceDatabaseTest, ListsFiftyControllers) {
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  DatabaseItem item;
  item.kind = DBK_VOICES;
  com::ComPtr<IDatabaseItemList> list;
  // Voices cannot be listed through EnumChildren; the controllers can.
  EXPECT_EQ(doc->EnumChildren(&item, list.Put()), E_INVALIDARG);
  item.kind = DBK_CONTROLLERS;
  ASSERT_EQ(doc->EnumChildren(&item, list.Put()), S_OK);
  int count = 0, withPatch = 0;
  IDatabaseItemList::POSITION p = nullptr;
  list->GetHeadPosition(&p);
  while (p) {
    DatabaseItem record;
    list->GetNext(&p, &record);
    ++count;
    // Only RPN and NRPN records carry detail. They number 23, which leaves 27 of the 50 without
    // it.
    if (record.value.detail) {
      ++withPatch;
      EXPECT_TRUE(record.value.flags & (DBV_RPN | DBV_NRPN));
    }
  }
  EXPECT_EQ(count, 50);
  EXPECT_EQ(withPatch, 23);
}

TEST_F(VoiceDatabaseTest, TableInterface) {
  // A borrowed pointer, valid while doc lives. Initialize is not called in this test: the table
  // interface answers without it.
  IQeltVoiceTable* table = doc.Get();
  VoiceDatabaseInfo info{};
  ASSERT_EQ(table->GetDatabaseInfo(&info), S_OK);
  EXPECT_EQ(info.modelVersion, 1u);
  EXPECT_EQ(info.pluginSlotCount, 0);
  // Both outputs start with junk values, so the checks prove that a refused block number clears
  // them.
  const EffectTypeRecord* types = reinterpret_cast<const EffectTypeRecord*>(1);
  DWORD count = 7;
  EXPECT_EQ(table->GetEffectTypeTable(3, &types, &count), E_INVALIDARG);
  EXPECT_EQ(types, nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(table->GetEffectTypeTable(2, &types, &count), S_OK);
  EXPECT_EQ(count, 44u);
  // A marker address that must not be read or freed. Category 255 succeeds without touching the
  // pointer, while category 4 replaces it with a string the caller frees.
  OLECHAR* name = reinterpret_cast<OLECHAR*>(8);
  EXPECT_EQ(table->GetEffectCategoryName(255, &name), S_OK);
  EXPECT_EQ(name, reinterpret_cast<OLECHAR*>(8));
  EXPECT_EQ(table->GetEffectCategoryName(4, &name), S_OK);
  EXPECT_EQ(com::ToUtf8(name), "CHORUS");
  CoTaskMemFree(name);
  EXPECT_EQ(table->GetEffectCategoryName(12, &name), E_INVALIDARG);

  // Bank bytes are corrected in place. In block 0, 1/5 becomes 1/0 because only the LSB is
  // unknown, while 1/1 stays. An unknown MSB takes the block's own default: 80/3 becomes 64/0 in
  // block 2, and 90/2 becomes 0/0 in block 1. The two failing blocks leave the bytes alone.
  struct Validate {
    DWORD block;
    BYTE msb, lsb;
    HRESULT result;
    BYTE msbAfter, lsbAfter;
  } validations[] = {
      {2, 80, 3, S_OK, 64, 0}, {0, 1, 5, S_OK, 1, 0}, {0, 1, 1, S_OK, 1, 1},
      {3, 1, 1, E_FAIL, 1, 1}, {5, 1, 1, E_INVALIDARG, 1, 1}, {1, 90, 2, S_OK, 0, 0},
  };
  for (Validate v : validations) {
    EXPECT_EQ(table->ValidateEffectType(v.block, &v.msb, &v.lsb), v.result);
    EXPECT_EQ(v.msb, v.msbAfter);
    EXPECT_EQ(v.lsb, v.lsbAfter);
  }
  // S_FALSE means a drum bank without a kit at that program; E_FAIL means the MSB is no drum bank.
  // In 127/5/0 the LSB is corrected to 0 and the kit is found.
  struct Kit {
    BYTE msb, lsb, program;
    HRESULT result;
    BYTE lsbAfter;
  } kits[] = {{127, 0, 0, S_OK, 0}, {127, 0, 2, S_FALSE, 0}, {127, 5, 0, S_OK, 0},
              {0, 0, 0, E_FAIL, 0}};
  for (Kit k : kits) {
    EXPECT_EQ(table->FindDrumKit(k.msb, &k.lsb, &k.program), k.result);
    EXPECT_EQ(k.lsb, k.lsbAfter);
  }
  // LSB 7 is corrected to 0 by the first call, and the second call goes on with that 0. Patch
  // 64/0/2 has no voice, hence S_FALSE.
  BYTE lsb = 7;
  EXPECT_EQ(table->ResolveVoicePatch(0, &lsb, 3), S_OK);
  EXPECT_EQ(lsb, 0);
  EXPECT_EQ(table->ResolveVoicePatch(64, &lsb, 2), S_FALSE);
  EXPECT_EQ(table->CreatePluginDatabases(nullptr, 0), E_FAIL);
  // The value 9 makes it visible that the call itself writes the 0.
  DWORD option = 9;
  EXPECT_EQ(table->QueryOption(1, &option), S_OK);
  EXPECT_EQ(option, 0u);
  EXPECT_EQ(table->QueryOption(0, &option), E_INVALIDARG);
  PluginDatabaseInfo* plugins = nullptr;
  ASSERT_EQ(table->GetPluginDatabaseInfo(&plugins, &count), S_OK);
  EXPECT_EQ(count, 0u);
  // The caller frees the array even when the count is 0; CoTaskMemFree accepts null.
  CoTaskMemFree(plugins);
}

} // namespace
} // namespace devicedb
