// The device database manager over device folders written by the tests: the device list, the
// names it gives, the selection protocol, its results, and forwarding to a custom database.
#include "devicedb/CDMItemList.h"
#include "devicedb/rigbook/CDMDoc.h"
#include "devicedb/tests/DeviceFixture.h"
#include "devicedb/tests/FakeDatabase.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace devicedb {
namespace {

using test::ControllerItem;
using test::Id;
using test::PatchItem;
using test::SysexItem;
using test::TakeName;

// These ids repeat the ID lines of the Patch.ini texts in SetUp and must be changed together with
// them.
const char* const kAlpha = "{A0000000-0000-0000-0000-000000000001}";
const char* const kInner = "{A0000000-0000-0000-0000-000000000002}";
const char* const kOne = "{A0000000-0000-0000-0000-000000000003}";
const char* const kDrums = "{A0000000-0000-0000-0000-000000000004}";
// The first id is the COM class of the custom database, the second the device that the registry
// lists under it.
const char* const kCustomClass = "{C0000000-0000-0000-0000-00000000000C}";
const char* const kCustomDevice = "{C0000000-0000-0000-0000-0000000000D1}";

// Gives each test its own registry home, scratch device folders and a manager over them. The
// manager is not initialised here, so a test can first add registry entries or check the calls
// that come too early.
class ManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // No SelectMode is given, and the bytes are used as MSB, LSB, program: patch 0 0 0 goes
    // through Bank 0 and Programs to "Grand,4", which is the name Grand with icon 4. MSB 1 leads
    // to Bank 1 and so to B Grand.
    folders.Write("Alpha/Patch.ini", R"([Device Name]
Name=Alpha Synth
ID={A0000000-0000-0000-0000-000000000001}
CategoryName=Synth
[First Select]
FirstEntry=0
LastEntry=1
0=Bank 0
1=Bank 1
[Bank 0]
0=Programs
[Bank 1]
0=Programs B
[Programs]
FirstEntry=0
LastEntry=3
0=Grand,4
1=Bright
[Programs B]
0=B Grand
)");
    folders.Write("Alpha/Controller.ini", "[CC]\n7=Alpha Volume\n");
    // The message 43 10 4C .. F7 walks from M to S and gets the name Alpha:Native.
    folders.Write("Alpha/Sysex.ini", "[ID]\n43=M\n[M]\n10=S\n[S]\nBytes=1\n4C=*Native\nName=Alpha\n");
    folders.Write("Alpha/SysexTemplate.ini", "[Templates]\n0=GM On,F0 7E 7F 09 01 F7\n");
    // A device folder may hold another device, which is listed on its own right after the outer
    // one.
    folders.Write("Alpha/Inner/Patch.ini",
                  "[Device Name]\nName=Inner\nID={A0000000-0000-0000-0000-000000000002}\n");
    // This folder and the next have an ID that is empty or no GUID, and neither may show up in the
    // device list.
    folders.Write("Empty/Patch.ini", "[Device Name]\nName=No Id\nID=\n");
    folders.Write("NotGuid/Patch.ini", "[Device Name]\nName=Bad Id\nID=hello\n");
    // Group has no Patch.ini and so is no device itself. Its controller file serves the devices in
    // the folders below it.
    folders.Write("Group/Controller.ini", "[CC]\n1=Group Wheel\n[RPN]\n0=R0\n[R0]\n0=Bend\n"
                                          "[Bend]\nRangeMax=24\nDefVal=2\n");
    // The file must be found although its name is in another letter case.
    folders.Write("Group/One/patch.INI",
                  "[Device Name]\nName=One\nID={A0000000-0000-0000-0000-000000000003}\n");
    // As a drum device in mode 10 this one resolves by program and then MSB: entry 0 of First
    // Select names Kits, and entry 0 there names Std, the section with the keys.
    folders.Write("Group/Two/Patch.ini", R"([Device Name]
Name=Drums
ID={A0000000-0000-0000-0000-000000000004}
IsDrum=1
SelectMode=10
[First Select]
0=Kits
[Kits]
0=Std
[Std]
36=Kick,1
)");
    // The scan looks two folders deep. This one lies on the third level and must stay out of the
    // list.
    folders.Write("Group/Two/Deep/Patch.ini",
                  "[Device Name]\nName=Too Deep\nID={A0000000-0000-0000-0000-000000000009}\n");
    // The library holds just icon 4, two pixels wide, whose first pixel is the opaque black of
    // palette letter k.
    folders.Write("DMPatchIcon.lib", "ZOLM-ICONS 1\nsize 2 1\npalette k FF000000\nicon 4\nk.\n");
    doc = com::MakeObject<CDMDoc>(folders.Base());
  }
  void TearDown() override {
    // Terminate has to accept a second call, since a test may already have ended the manager
    // itself.
    if (doc) doc->Terminate();
  }

  // Walks a list the way a client does: GetNext fills the record at the position and moves the
  // position on, leaving it null after the last record.
  std::vector<DatabaseItem> List(IDatabaseItemList* list) {
    std::vector<DatabaseItem> items;
    IDatabaseItemList::POSITION p = nullptr;
    EXPECT_EQ(list->GetHeadPosition(&p), S_OK);
    while (p) {
      DatabaseItem item;
      EXPECT_EQ(list->GetNext(&p, &item), S_OK);
      items.push_back(item);
    }
    return items;
  }

  // Members are destroyed in reverse order, so the manager goes first, while its folders and the
  // registry home still exist.
  registry::testing::TestHome home;
  test::DeviceFolders folders;
  com::ComPtr<CDMDoc> doc;
};

TEST_F(ManagerTest, ListsFolderDevicesInScanOrderThenCustomDevices) {
  // Custom devices are read from the registry by Initialize, so the entries must be there before
  // that call.
  registry::WriteString(HKEY_LOCAL_MACHINE,
                        std::string(kCustomDatabaseKey) + "\\" + kCustomClass + "\\Fake Synth",
                        "DeviceID", kCustomDevice);
  registry::WriteDword(HKEY_LOCAL_MACHINE,
                       std::string(kCustomDatabaseKey) + "\\" + kCustomClass + "\\Fake Synth",
                       "Flags", 0x20000);
  // An entry without a Flags value is not taken as a device, and the list below leaves it out.
  registry::WriteString(HKEY_LOCAL_MACHINE,
                        std::string(kCustomDatabaseKey) + "\\" + kCustomClass + "\\No Flags",
                        "DeviceID", "{C0000000-0000-0000-0000-0000000000D2}");
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  ASSERT_EQ(doc->Initialize(nullptr), S_OK) << "a second Initialize loads nothing again";

  // A device record with no id asks for the whole list.
  DatabaseItem root;
  root.kind = DBK_DEVICE;
  com::ComPtr<IDatabaseItemList> list;
  ASSERT_EQ(doc->EnumChildren(&root, list.Put()), S_OK);
  const std::vector<DatabaseItem> devices = List(list.Get());
  struct Expected {
    const char* id;
    const char* name;
    // A folder device has kind 0, or the drum bit when its file says IsDrum=1. A custom device has
    // its registry Flags with DBK_CUSTOM added.
    DWORD kind;
    const char* category;
  } expected[] = {
      {kAlpha, "Alpha Synth", 0, "Synth"},
      {kInner, "Inner", 0, ""},
      {kOne, "One", 0, ""},
      {kDrums, "Drums", DBK_DRUM_DEVICE, ""},
      {kCustomDevice, "Fake Synth", 0x20000 | DBK_CUSTOM, ""},
  };
  ASSERT_EQ(devices.size(), std::size(expected));
  for (std::size_t i = 0; i < devices.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(devices[i].id, Id(expected[i].id));
    EXPECT_EQ(com::ToUtf8(devices[i].name), expected[i].name);
    EXPECT_EQ(devices[i].kind, expected[i].kind);
    // A category is sent as text after a leading byte 01, so Synth becomes six bytes. A device
    // without one has no value at all, and its flags stay 0.
    const std::string category = *expected[i].category ? std::string("\x01") + expected[i].category : "";
    EXPECT_EQ(BufferBytes(devices[i].value), category);
    EXPECT_EQ(devices[i].value.flags, category.empty() ? 0u : DBV_TEXT);
  }

  // One device by its id (a custom one too, from the manager's own list); an unknown id: empty.
  root.id = Id(kCustomDevice);
  ASSERT_EQ(doc->EnumChildren(&root, list.Put()), S_OK);
  ASSERT_EQ(List(list.Get()).size(), 1u);
  root.id = Id("{00000000-0000-0000-0000-0000000000FF}");
  ASSERT_EQ(doc->EnumChildren(&root, list.Put()), S_OK);
  // The position starts as a non-null pointer, so the null found below proves that the empty list
  // wrote it.
  IDatabaseItemList::POSITION head = &root;
  EXPECT_EQ(list->GetHeadPosition(&head), S_OK);
  EXPECT_EQ(head, nullptr);
  DatabaseItem out;
  // A null position is refused, so a client has to test the position before it asks for a record.
  EXPECT_EQ(list->GetNext(&head, &out), E_INVALIDARG);
}

TEST_F(ManagerTest, NamesPatchesDrumKeysAndIcons) {
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  struct Case {
    const char* what;
    DatabaseItem item;
    // S_OK stands for a name from the device's files, S_DBITEM_GENERATED for one made up from the
    // numbers. Program 5 has no entry in Programs, so the patch is named by its three bytes.
    HRESULT result;
    const char* name;
    bool icon;
  } cases[] = {
      {"voice, comma cut, no icon asked", PatchItem(Id(kAlpha), 0, 0, 0, 0), S_OK, "Grand", false},
      {"voice with icon 4", PatchItem(Id(kAlpha), DBK_ICON, 0, 0, 0), S_OK, "Grand", true},
      {"second bank", PatchItem(Id(kAlpha), 0, 1, 0, 0), S_OK, "B Grand", false},
      {"unnamed patch", PatchItem(Id(kAlpha), 0, 0, 0, 5), S_DBITEM_GENERATED,
       "Patch (MSB:0,LSB:0,PC:5)", false},
      {"device without voices", PatchItem(Id(kOne), 0, 0, 0, 5), S_DBITEM_GENERATED,
       "Patch (MSB:0,LSB:0,PC:5)", false},
  };
  // The loop variable is not const because GetItemInfo writes the name and icon into the record.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(doc->GetItemInfo(&c.item), c.result);
    EXPECT_EQ(c.item.icon != nullptr, c.icon);
    if (c.item.icon) {
      EXPECT_EQ(c.item.icon->pixels[0], 0xFF000000u);
    }
    // TakeName comes last, since it also destroys the icon checked above.
    EXPECT_EQ(TakeName(c.item), c.name);
  }
  // The patch bytes pick the kit and drumKey picks the key in it. A missing icon does not spoil
  // the result: the call still gives S_OK and the name.
  DatabaseItem kick = PatchItem(Id(kDrums), DBK_DRUM | DBK_ICON, 0, 0, 0);
  kick.drumKey = 36;
  EXPECT_EQ(doc->GetItemInfo(&kick), S_OK);
  EXPECT_EQ(kick.icon, nullptr) << "the module folder holds no drum icon library";
  EXPECT_EQ(TakeName(kick), "Kick");
  // The record can be used again because TakeName cleared its pointers. Key 90 is not in Std, so
  // the name is made from the number.
  kick.drumKey = 90;
  EXPECT_EQ(doc->GetItemInfo(&kick), S_DBITEM_GENERATED);
  EXPECT_EQ(TakeName(kick), "No Drum Key: 90");

  DatabaseItem describe;
  describe.id = Id(kDrums);
  // This kind asks about the device itself. The answer replaces kind with the device's own, here
  // the drum bit.
  describe.kind = DBK_DESCRIBE;
  EXPECT_EQ(doc->GetItemInfo(&describe), S_OK);
  EXPECT_EQ(describe.kind, DBK_DRUM_DEVICE);
  EXPECT_EQ(TakeName(describe), "Drums");
}

TEST_F(ManagerTest, NamesControllersAndMessages) {
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  // The records below point into these two strings, so they are named variables that outlive the
  // table. The first matches Alpha's Sysex.ini. The second has maker 41, which that file lacks,
  // and is named by its bytes.
  std::string native = "\x43\x10\x4C\x01\xF7";
  std::string unknown = "\x41\x10\xF7";
  struct Case {
    const char* what;
    DatabaseItem item;
    HRESULT result;
    // A generated controller name is the built-in name, a space and the number. Controller 3 has
    // no built-in name, so just " 3" is left.
    const char* name;
  } cases[] = {
      {"own Controller.ini", ControllerItem(Id(kAlpha), DBV_CONTROL_CHANGE, 7, 0), S_OK,
       "Alpha Volume"},
      {"built-in name", ControllerItem(Id(kAlpha), DBV_CONTROL_CHANGE, 11, 0),
       S_DBITEM_GENERATED, "Expression 11"},
      {"no built-in name", ControllerItem(Id(kAlpha), DBV_CONTROL_CHANGE, 3, 0),
       S_DBITEM_GENERATED, " 3"},
      {"the group folder's file", ControllerItem(Id(kOne), DBV_CONTROL_CHANGE, 1, 0), S_OK,
       "Group Wheel"},
      {"group RPN", ControllerItem(Id(kOne), DBV_RPN, 0, 0), S_OK, "Bend"},
      {"unnamed RPN", ControllerItem(Id(kOne), DBV_RPN, 0, 5), S_DBITEM_GENERATED,
       "RPN (MSB:0,LSB:5)"},
      {"unnamed NRPN", ControllerItem(Id(kOne), DBV_NRPN, 1, 2), S_DBITEM_GENERATED,
       "NRPN (MSB:1,LSB:2)"},
      {"Sysex.ini name", SysexItem(Id(kAlpha), 0, native), S_OK, "Alpha:Native"},
      {"generated message name", SysexItem(Id(kAlpha), 0, unknown), S_DBITEM_GENERATED,
       "SysEx: 41 10 F7"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(doc->GetItemInfo(&c.item), c.result);
    EXPECT_EQ(TakeName(c.item), c.name);
  }
}

// Device One has no controller file of its own, so the two records come from the one in Group.
TEST_F(ManagerTest, ListsControllersWithRangeObjects) {
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  DatabaseItem item;
  item.id = Id(kOne);
  item.kind = DBK_CONTROLLERS;
  com::ComPtr<IDatabaseItemList> list;
  ASSERT_EQ(doc->EnumChildren(&item, list.Put()), S_OK);
  const std::vector<DatabaseItem> records = List(list.Get());
  ASSERT_EQ(records.size(), 2u);
  // Listed records carry no device id, as the client already knows which device it asked for.
  EXPECT_EQ(records[0].id, GUID_NULL);
  EXPECT_EQ(records[0].value.flags, DBV_CONTROL_CHANGE);
  EXPECT_EQ(records[0].value.data.bytes[0], 1);
  // Group Wheel has no section with a range, so its record has no detail object. Bend has one and
  // gets it.
  EXPECT_EQ(records[0].value.detail, nullptr);
  EXPECT_EQ(records[1].value.flags, DBV_RPN);
  ASSERT_NE(records[1].value.detail, nullptr);
  // The start values differ from the expected ones, so an output that the calls leave unwritten
  // fails the checks. The text gives no RangeMin, hence the 0, and no UseDataLsb, hence flag 0.
  SHORT min = -1, max = -1, def = -1;
  BYTE flag = 9;
  EXPECT_EQ(records[1].value.detail->GetPatch(&min, &max, &def), S_OK);
  EXPECT_EQ(records[1].value.detail->GetFlag(&flag), S_OK);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 24);
  EXPECT_EQ(def, 2);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(doc->CurrentId(), GUID_NULL) << "the current device is restored after the list";

  // GetNext from P gives Q; GetPrev from Q copies Q's record and gives P again.
  IDatabaseItemList::POSITION p = nullptr;
  list->GetHeadPosition(&p);
  // GetNext changes the position it is given, so p is kept to compare with later.
  IDatabaseItemList::POSITION q = p;
  DatabaseItem copy;
  list->GetNext(&q, &copy);
  ASSERT_NE(q, nullptr);
  IDatabaseItemList::POSITION back = q;
  EXPECT_EQ(list->GetPrev(&back, &copy), S_OK);
  EXPECT_EQ(copy.value.flags, DBV_RPN);
  EXPECT_EQ(back, p);
  EXPECT_EQ(list->GetAt(nullptr, &copy), E_INVALIDARG);
}

// Plays both sides of the protocol: the client selects an item and later reads the text, while the
// page changes the current value in between. The steps build on each other, because the manager
// keeps one current device and one current value.
TEST_F(ManagerTest, SelectionProtocolForVoicesControllersAndTemplates) {
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  // Records the hints in the order they arrive, to be compared at the end of the test.
  struct HintLog : IDocumentView {
    std::vector<int> hints;
    void OnDocumentUpdate(int hint) override { hints.push_back(hint); }
  } view;
  doc->AddView(&view);

  // Voices: select the current patch, the page changes it, the client reads the choice.
  DatabaseItem select = PatchItem(Id(kAlpha), DBK_VOICES, 0, 0, 0);
  ASSERT_EQ(doc->SelectItem(&select), S_OK);
  CLSID page{};
  com::ComPtr<IUnknown> object;
  ASSERT_EQ(doc->GetItemPage(&select, &page, object.Put()), S_OK);
  EXPECT_EQ(page, CLSID_DMVoiceListPage);
  // The page object leads back to the manager: GetSelf gives the address of the CDMDoc itself,
  // which a page needs to call methods outside the COM interface.
  com::ComPtr<IDatabaseSelf> self;
  ASSERT_EQ(object.As(self), S_OK);
  void* address = nullptr;
  EXPECT_EQ(self->GetSelf(&address), S_OK);
  EXPECT_EQ(address, doc.Get());
  std::vector<SectionEntry> level2;
  // MSB 0 and LSB 0 lead to Programs. Its range allows 0 to 3, but only 0 and 1 have entries, so
  // two are listed.
  ASSERT_TRUE(doc->ListVoiceLevel(2, doc->CurrentItemValue(), level2));
  ASSERT_EQ(level2.size(), 2u);
  // Level 2 is the program here, so the patch changes from 0 0 0 to 0 0 1, which is Bright.
  doc->SetCurrentValue(doc->SetSelectByte(2, doc->CurrentItemValue(), 1));  // the page's choice
  // The client gives just the id and the kind. The manager fills in the current value and its
  // name.
  DatabaseItem text;
  text.id = Id(kAlpha);
  text.kind = DBK_VOICES;
  ASSERT_EQ(doc->GetItemText(&text), S_OK);
  EXPECT_EQ(text.value.flags, DBV_PATCH);
  EXPECT_EQ(text.value.data.bytes[2], 1);
  EXPECT_EQ(TakeName(text), "Bright");

  // Controllers.
  DatabaseItem controller = ControllerItem(Id(kAlpha), DBV_CONTROL_CHANGE, 7, 0);
  // ControllerItem leaves kind unset, and selecting needs a list bit.
  controller.kind = DBK_CONTROLLERS;
  ASSERT_EQ(doc->SelectItem(&controller), S_OK);
  // The kind asked for has to fit the type of the current value. On a mismatch the call fails, yet
  // the value is still copied into the record.
  DatabaseItem wrongKind;
  wrongKind.id = Id(kAlpha);
  wrongKind.kind = DBK_VOICES;
  EXPECT_EQ(doc->GetItemText(&wrongKind), E_FAIL) << "the current value is a controller";
  EXPECT_EQ(wrongKind.value.flags, DBV_CONTROL_CHANGE);
  text = DatabaseItem{};
  text.id = Id(kAlpha);
  text.kind = DBK_CONTROLLERS;
  ASSERT_EQ(doc->GetItemText(&text), S_OK);
  EXPECT_EQ(TakeName(text), "Alpha Volume");

  // Templates: the page sets the bytes of the chosen template.
  TemplateNode templates;
  ASSERT_TRUE(doc->LoadTemplates(templates));
  ASSERT_EQ(templates.children.size(), 1u);
  // The template text starts with F0, but a message value holds the bytes after it, so the first
  // byte is dropped and five remain.
  std::string bytes = ParseTemplateData(templates.children[0].data).substr(1);
  ItemValue chosen;
  chosen.flags = DBV_SYSEX;
  chosen.length = static_cast<DWORD>(bytes.size());
  chosen.data.buffer = reinterpret_cast<BYTE*>(bytes.data());
  doc->SetCurrentValue(chosen);
  bytes.assign(bytes.size(), '\0');  // the document holds its own copy
  text = DatabaseItem{};
  text.id = Id(kAlpha);
  text.kind = DBK_SYSEX_TEMPLATES;
  ASSERT_EQ(doc->GetItemText(&text), S_OK);
  EXPECT_EQ(BufferBytes(text.value), "\x7E\x7F\x09\x01\xF7");
  // A template comes back as bytes alone, without a name.
  EXPECT_EQ(text.name, nullptr);
  // The buffer handed out belongs to the caller, who frees it as task memory.
  CoTaskMemFree(text.value.data.buffer);

  // The device list: only the current id changes.
  DatabaseItem device;
  device.id = Id(kOne);
  device.kind = DBK_DEVICE;
  ASSERT_EQ(doc->SelectItem(&device), S_OK);
  EXPECT_EQ(doc->GetCurrentDeviceName(), "One");
  // The value is still the message set for the template, which shows that selecting a device
  // leaves it alone.
  EXPECT_EQ(doc->CurrentItemValue().flags, DBV_SYSEX);
  // With no id, a device request returns the current device. Its kind is replaced too: One is a
  // plain device and gives 0.
  DatabaseItem current;
  current.kind = DBK_DEVICE;
  ASSERT_EQ(doc->GetItemText(&current), S_OK);
  EXPECT_EQ(current.id, Id(kOne));
  EXPECT_EQ(current.kind, 0u);

  // The three SelectItem calls gave one hint each. The page's SetCurrentValue calls and the reads
  // added none.
  EXPECT_EQ(view.hints, (std::vector<int>{kHintVoice, kHintController, kHintDevice}));
  // The view is a local variable and the manager lives on until TearDown, so it must be taken out
  // before the test returns.
  doc->RemoveView(&view);
}

// Covers the argument checks: null pointers, an id that no device has, and kinds or value types
// that do not fit the call. None of the failing calls here makes a device current, which the last
// check relies on.
TEST_F(ManagerTest, ResultsOfTheContract) {
  DatabaseItem before = PatchItem(Id(kAlpha), 0, 0, 0, 0);
  EXPECT_EQ(doc->GetItemInfo(&before), E_INVALIDARG) << "no devices before Initialize";
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  DatabaseItem unknown = PatchItem(Id("{00000000-0000-0000-0000-0000000000FF}"), 0, 0, 0, 0);
  DatabaseItem alpha = PatchItem(Id(kAlpha), 0, 0, 0, 0);
  CLSID page{};
  IUnknown* object = nullptr;
  com::ComPtr<IDatabaseItemList> list;
  EXPECT_EQ(doc->GetItemInfo(nullptr), E_INVALIDARG);
  EXPECT_EQ(doc->GetItemInfo(&unknown), E_INVALIDARG);
  EXPECT_EQ(doc->SelectItem(nullptr), E_INVALIDARG);
  EXPECT_EQ(doc->SelectItem(&unknown), E_INVALIDARG);
  EXPECT_EQ(doc->GetItemText(nullptr), E_INVALIDARG);
  EXPECT_EQ(doc->EnumChildren(nullptr, list.Put()), E_INVALIDARG);
  EXPECT_EQ(doc->EnumChildren(&alpha, nullptr), E_INVALIDARG);
  // The id is valid here, so the refusal comes from the kind alone.
  alpha.kind = DBK_VOICES;
  EXPECT_EQ(doc->EnumChildren(&alpha, list.Put()), E_INVALIDARG) << "voices are not listed";
  EXPECT_EQ(doc->GetItemPage(nullptr, &page, &object), E_INVALIDARG);
  EXPECT_EQ(doc->GetItemPage(&alpha, nullptr, &object), E_INVALIDARG);
  EXPECT_EQ(doc->GetItemPage(&alpha, &page, nullptr), E_INVALIDARG);
  // The kind must have exactly one list bit: two are refused here, and none is refused for
  // GetItemText below.
  alpha.kind = DBK_VOICES | DBK_DEVICE;
  EXPECT_EQ(doc->GetItemPage(&alpha, &page, &object), E_INVALIDARG) << "two list bits";
  alpha.kind = 0;
  EXPECT_EQ(doc->GetItemText(&alpha), E_INVALIDARG) << "no list bit";
  alpha.value.flags = DBV_TEXT;
  EXPECT_EQ(doc->GetItemInfo(&alpha), E_INVALIDARG) << "a value of no named type";
  DatabaseItem current;
  current.kind = DBK_DEVICE;
  EXPECT_EQ(doc->GetItemText(&current), E_INVALIDARG) << "no current device yet";
}

// Calls for a custom device go to its own database, and the manager returns the result as it came.
// kAnswer makes that visible, since the manager would not produce this code itself.
TEST_F(ManagerTest, ForwardsCustomDevicesToTheirDatabase) {
  const std::string deviceKey =
      std::string(kCustomDatabaseKey) + "\\" + kCustomClass + "\\Fake Synth";
  registry::WriteString(HKEY_LOCAL_MACHINE, deviceKey, "DeviceID", kCustomDevice);
  registry::WriteDword(HKEY_LOCAL_MACHINE, deviceKey, "Flags", 0x20000);
  // The class must be registered before the first forwarded call, which is when the manager
  // creates the database.
  test::FakeDatabaseClass fake(Id(kCustomClass));
  // Any COM object would do as a site. This one is made without Counts, so it does not show in
  // Created or Live. The cast through IDeviceDatabase settles which IUnknown base is meant.
  com::ComPtr<IUnknown> site(static_cast<IUnknown*>(static_cast<IDeviceDatabase*>(
      com::MakeObject<test::FakeDatabase>().Get())));
  ASSERT_EQ(doc->Initialize(site.Get()), S_OK);
  EXPECT_EQ(fake.Created(), 0) << "created on first use only";

  DatabaseItem voices = PatchItem(Id(kCustomDevice), DBK_VOICES, 1, 2, 3);
  EXPECT_EQ(doc->SelectItem(&voices), test::FakeDatabase::kAnswer);
  EXPECT_EQ(doc->CurrentId(), GUID_NULL) << "the manager keeps nothing of a custom selection";
  EXPECT_EQ(doc->CurrentItemValue().flags, DBV_EMPTY);
  DatabaseItem info = PatchItem(Id(kCustomDevice), 0, 1, 2, 3);
  EXPECT_EQ(doc->GetItemInfo(&info), test::FakeDatabase::kAnswer);
  CLSID page{};
  com::ComPtr<IUnknown> object;
  EXPECT_EQ(doc->GetItemPage(&voices, &page, object.Put()), test::FakeDatabase::kAnswer);
  EXPECT_EQ(doc->GetItemText(&voices), test::FakeDatabase::kAnswer);
  voices.kind = DBK_CONTROLLERS;
  com::ComPtr<IDatabaseItemList> list;
  EXPECT_EQ(doc->EnumChildren(&voices, list.Put()), test::FakeDatabase::kAnswer);

  // The five calls above shared one database object.
  ASSERT_EQ(fake.Created(), 1);
  test::FakeDatabase* database = fake.Last();
  EXPECT_EQ(database->site, site.Get()) << "initialised with the manager's own site";
  // Initialize comes first and once, before the call that caused the creation is passed on.
  EXPECT_EQ(database->calls, (std::vector<std::string>{"Initialize", "SelectItem", "GetItemInfo",
                                                       "GetItemPage", "GetItemText",
                                                       "EnumChildren"}));
  com::ComPtr<IDeviceDatabase> watch(database);  // kept to look at it after the manager ends
  EXPECT_EQ(doc->Terminate(), S_OK);
  EXPECT_EQ(database->calls.back(), "Terminate");
  // The fake drops its site in Terminate, so null here confirms that the call got through.
  EXPECT_EQ(database->site, nullptr);
  // This was the last reference, provided the manager let go of its own. One it still held would
  // keep Live at 1.
  watch = nullptr;
  EXPECT_EQ(fake.Live(), 0) << "ended and released with the manager";
}

// No factory is registered for the class in this test, so creating the database fails. The device
// is still known, which is why the result is E_FAIL and not the E_INVALIDARG of an unknown id.
TEST_F(ManagerTest, ACustomDatabaseThatCannotBeCreatedFailsEachCall) {
  const std::string deviceKey =
      std::string(kCustomDatabaseKey) + "\\" + kCustomClass + "\\Missing";
  registry::WriteString(HKEY_LOCAL_MACHINE, deviceKey, "DeviceID", kCustomDevice);
  // The value is 0 but has to be written, because an entry without Flags is not listed as a
  // device.
  registry::WriteDword(HKEY_LOCAL_MACHINE, deviceKey, "Flags", 0);
  ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  DatabaseItem item = PatchItem(Id(kCustomDevice), DBK_VOICES, 0, 0, 0);
  EXPECT_EQ(doc->SelectItem(&item), E_FAIL);
  EXPECT_EQ(doc->GetItemInfo(&item), E_FAIL);
  // Describing the device also goes through its database, although the manager's own list already
  // holds its name.
  item.kind = DBK_DESCRIBE;
  EXPECT_EQ(doc->GetItemInfo(&item), E_FAIL);
}

} // namespace
} // namespace devicedb
