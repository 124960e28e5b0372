// The manager's pages end to end over device folders written by the tests: a client selects an
// item, asks for its page, creates the page by class id, shows it under its window, the user
// clicks or types, the site hears of the change, and the client reads the choice back.
#include "devicedb/rigbook/CDMDoc.h"
#include "devicedb/tests/DeviceFixture.h"
#include "devicedb/ui/CDMHexEdit.h"
#include "devicedb/ui/NumberEdit.h"
#include "devicedb/ui/WideningListBox.h"
#include "devicedb/ui/rigbook/RigbookPages.h"
#include "devicedb/ui/tests/PageHarness.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace devicedb {
namespace {

using test::Id;
using test::PatchItem;
using test::ShowPage;
using test::ShownPage;
using test::TakeName;

// These ids repeat the ID lines of the folders written in SetUp, and kKitBox repeats the DeviceID
// value in the registry. A change on one side must be made on the other.
const char* const kAlpha = "{A0000000-0000-0000-0000-000000000001}";
const char* const kSolo = "{A0000000-0000-0000-0000-000000000002}";
const char* const kTwin1 = "{A0000000-0000-0000-0000-000000000003}";
const char* const kTwin2 = "{A0000000-0000-0000-0000-000000000004}";
const char* const kKitBox = "{C0000000-0000-0000-0000-0000000000D1}";

class RigbookPagesTest : public testing::Test {
 protected:
  // The folders and the registry entry are written before the document is made and initialized
  // over them. If Initialize fails here, the test body is skipped, but TearDown still runs.
  void SetUp() override {
    // Each entry names the section of the next level: Bank B leads to Programs B, whose entry 0 is
    // Organ. Programs B has no entry 1, so its second row, Strings, stands for program 2 and tells
    // row numbers from program numbers.
    folders.Write("A/Patch.ini", R"([Device Name]
Name=Alpha
ID={A0000000-0000-0000-0000-000000000001}
[First Select]
FirstEntry=0
LastEntry=1
0=Bank A
1=Bank B
[Bank A]
FirstEntry=0
LastEntry=0
0=Programs A
[Bank B]
FirstEntry=0
LastEntry=1
0=Programs B
1=Programs A
[Programs A]
FirstEntry=0
LastEntry=1
0=Grand
1=Bright
[Programs B]
FirstEntry=0
LastEntry=2
0=Organ
2=Strings
)");
    // Two control changes and one RPN make the three rows of the controller page. Bend comes last,
    // so one step up from it is Pan.
    folders.Write("A/Controller.ini",
                  "[CC]\n7=Volume\n10=Pan\n[RPN]\n0=R0\n[R0]\n0=Bend\n[Bend]\nRangeMax=24\n");
    // Node=1 marks a section whose entries are further sections; without it the entries are
    // messages. An @ stands before a digit that may be edited: 1@0 shows as 10, with only the 0
    // open. Inner lies one level deeper than Reset, which puts Hidden out of reach of the
    // matching.
    folders.Write("A/SysexTemplate.ini", R"([Templates]
Node=1
0=Reset
1=Deep
[Reset]
0=GM On,F0 7E 7F 09 01 F7
1=Volume,F0 7F @7@F 04 01 00 @7@F F7
2=Part,F0 43 1@0 4C 08 00 07 00 F7
[Deep]
Node=1
0=Inner
[Inner]
0=Hidden,F0 41 10 42 12 F7
)");
    // The entries of First Select name no sections here, so the voice tree ends at the first level
    // and the two lower lists have nothing to show.
    folders.Write("S/Patch.ini", R"([Device Name]
Name=Solo
ID={A0000000-0000-0000-0000-000000000002}
SelectMode=10
[First Select]
FirstEntry=0
LastEntry=2
0=Lead
1=Pad
2=Bass
)");
    // Templates has no Node line, so Direct is a message at the top of the tree.
    folders.Write("S/SysexTemplate.ini", "[Templates]\n0=Direct,F0 43 10 4C 00 00 7E 00 F7\n");
    // The two names differ only in case and the ids differ fully, which lets a test tell a match
    // by name from a match by id.
    folders.Write("T1/Patch.ini", "[Device Name]\nName=Twin\nID={A0000000-0000-0000-0000-000000000003}\n");
    folders.Write("T2/Patch.ini", "[Device Name]\nName=twin\nID={A0000000-0000-0000-0000-000000000004}\n");
    const std::string kit = std::string(kCustomDatabaseKey) +
                            "\\{C0000000-0000-0000-0000-00000000000C}\\Kit Box";
    // This device comes from the registry instead of a folder. Its name is the last part of the
    // key, and its flag gives the type text Module/Drum.
    registry::WriteString(HKEY_LOCAL_MACHINE, kit, "DeviceID", kKitBox);
    registry::WriteDword(HKEY_LOCAL_MACHINE, kit, "Flags", DBK_DRUM_DEVICE);
    doc = com::MakeObject<CDMDoc>(folders.Base());
    ASSERT_EQ(doc->Initialize(nullptr), S_OK);
  }
  // Pages are locals of the test bodies, so they are gone before the document is terminated.
  void TearDown() override { doc->Terminate(); }

  /// SelectItem, then GetItemPage, then the page shown by its class id.
  ShownPage Open(DatabaseItem item, const CLSID& expected) {
    // The checks are EXPECT because ASSERT needs a function that returns void. The item is a copy,
    // so whatever the calls fill in does not reach the caller's item.
    EXPECT_EQ(doc->SelectItem(&item), S_OK);
    CLSID clsid{};
    com::ComPtr<IUnknown> object;
    EXPECT_EQ(doc->GetItemPage(&item, &clsid, object.Put()), S_OK);
    EXPECT_EQ(clsid, expected);
    return ShowPage(clsid, object.Get());
  }
  // Only the id and the kind are set, so the text that comes back is that of the value the
  // document holds now, not of one passed in.
  std::string Text(DWORD kind, const char* device) {
    DatabaseItem item;
    item.id = Id(device);
    item.kind = kind;
    EXPECT_EQ(doc->GetItemText(&item), S_OK);
    return TakeName(item);
  }
  // The click goes to the viewport, whose coordinates visualItemRect uses. Nothing is scrolled, so
  // the row must already be in view. A failed ASSERT leaves only this helper, not the calling
  // test.
  static void Click(ui::WideningListBox* list, int row) {
    ASSERT_NE(list, nullptr);
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }
  static std::vector<std::string> Texts(const ui::WideningListBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }

  // Members are destroyed in reverse order: the document is released first, while the served page
  // classes, the folders and the scratch home still exist.
  registry::testing::TestHome home;
  test::DeviceFolders folders;
  test::ServedClasses served{ui::RigbookPageClasses()};
  com::ComPtr<CDMDoc> doc;
};

TEST_F(RigbookPagesTest, DevicePageListsTypesAndSelectsTheFirstRowOfARepeatedName) {
  DatabaseItem item;
  item.id = Id(kTwin2);
  item.kind = DBK_DEVICE;
  ShownPage shown = Open(item, CLSID_DMDeviceListPage);
  auto* list = shown.Control<QTreeWidget>(1000);
  ASSERT_NE(list, nullptr);
  std::vector<std::string> rows;
  // Each row is joined as name|type. Folder devices come first with INI, the registry device last.
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    rows.push_back(list->topLevelItem(i)->text(0).toStdString() + "|" +
                   list->topLevelItem(i)->text(1).toStdString());
  EXPECT_EQ(rows, (std::vector<std::string>{"Alpha|INI", "Solo|INI", "Twin|INI", "twin|INI",
                                            "Kit Box|Module/Drum"}));
  EXPECT_EQ(list->headerItem()->text(0).toStdString(), "Device");

  // The client makes the second twin current: the view selects the first row of that name.
  ASSERT_EQ(doc->SelectItem(&item), S_OK);
  // The current device is the second twin, in row 3, yet row 2 is selected: the view looks for the
  // name without regard to case and stops at the first hit.
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->indexOfTopLevelItem(list->selectedItems().front()), 2);

  const QRect solo = list->visualItemRect(list->topLevelItem(1));
  // Clearing here leaves only the statuses of the two clicks below to be counted.
  shown.site->statuses.clear();
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, solo.center());
  EXPECT_TRUE(shown.site->statuses.empty()) << "right clicks do nothing";
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, solo.center());
  EXPECT_EQ(shown.site->statuses, (std::vector<DWORD>{3}));
  // No id is set: GetItemText fills in the id of the current device, which shows that the click
  // reached the document.
  DatabaseItem chosen;
  chosen.kind = DBK_DEVICE;
  ASSERT_EQ(doc->GetItemText(&chosen), S_OK);
  EXPECT_EQ(chosen.id, Id(kSolo));
}

TEST_F(RigbookPagesTest, VoicePageLevelsFollowTheVoiceTree) {
  // The three numbers pick one entry per level: 0 is Bank A, 0 is Programs A, 1 is Bright.
  ShownPage shown = Open(PatchItem(Id(kAlpha), DBK_VOICES, 0, 0, 1), CLSID_DMVoiceListPage);
  auto* level0 = shown.Control<ui::WideningListBox>(1000);
  auto* level1 = shown.Control<ui::WideningListBox>(1001);
  auto* level2 = shown.Control<ui::WideningListBox>(1002);
  ASSERT_TRUE(level0 && level1 && level2);
  EXPECT_EQ(Texts(level0), (std::vector<std::string>{"Bank A", "Bank B"}));
  EXPECT_EQ(Texts(level1), (std::vector<std::string>{"Programs A"}));
  EXPECT_EQ(Texts(level2), (std::vector<std::string>{"Grand", "Bright"}));
  EXPECT_EQ(level0->SelectedIndex(), 0);
  EXPECT_EQ(level2->SelectedIndex(), 1) << "program 1 is Bright";

  // Choosing a bank refills both lower lists and sets their numbers to the first entries, so the
  // patch becomes 1/0/0, which is Organ.
  Click(level0, 1);
  EXPECT_EQ(shown.site->statuses, (std::vector<DWORD>{3}));
  EXPECT_EQ(Text(DBK_VOICES, kAlpha), "Organ") << "bank B, then the first entries below";
  EXPECT_EQ(Texts(level1), (std::vector<std::string>{"Programs B", "Programs A"}));
  EXPECT_EQ(Texts(level2), (std::vector<std::string>{"Organ", "Strings"}));
  Click(level0, 1);
  EXPECT_EQ(shown.site->statuses.size(), 1u) << "the same entry again does nothing";

  // Row 1 carries program 2, since Programs B skips entry 1. Had the row been stored as the
  // program, no name would be found.
  Click(level2, 1);
  EXPECT_EQ(Text(DBK_VOICES, kAlpha), "Strings");

  // A patch of bank A: the lists are not refilled, only the numbers are selected.
  DatabaseItem again = PatchItem(Id(kAlpha), DBK_VOICES, 0, 1, 0);
  ASSERT_EQ(doc->SelectItem(&again), S_OK);
  EXPECT_EQ(level0->SelectedIndex(), 0);
  EXPECT_EQ(Texts(level1), (std::vector<std::string>{"Programs B", "Programs A"}));
  // Bank A has no entry 1, but the list still shows the entries of Bank B, where 1 is Programs A.
  EXPECT_EQ(level1->SelectedIndex(), 1) << "LSB 1 in the list as it was filled";
  EXPECT_EQ(level2->SelectedIndex(), 0);
}

TEST_F(RigbookPagesTest, VoicePageMakesAPatchOfAControllerValueAndHidesUnusedLevels) {
  DatabaseItem control = test::ControllerItem(Id(kAlpha), DBV_CONTROL_CHANGE, 0, 0);
  // The value stays a control change while the kind asks for voices, so the page opens over a
  // value that is no patch.
  control.kind = DBK_VOICES;
  ShownPage shown = Open(control, CLSID_DMVoiceListPage);
  // The click must replace the flags as well as the bytes: Bank B gives 1/0/0 as a patch.
  Click(shown.Control<ui::WideningListBox>(1000), 1);
  EXPECT_EQ(doc->CurrentItemValue().flags, DBV_PATCH);
  EXPECT_EQ(doc->CurrentItemValue().data.bytes[0], 1);
  EXPECT_EQ(doc->CurrentItemValue().data.bytes[1], 0);
  EXPECT_EQ(doc->CurrentItemValue().data.bytes[2], 0);
  // The first page is let go before another is opened on the same document.
  shown = ShownPage{};

  ShownPage solo = Open(PatchItem(Id(kSolo), DBK_VOICES, 0, 0, 0), CLSID_DMVoiceListPage);
  auto* first = solo.Control<ui::WideningListBox>(1000);
  EXPECT_EQ(Texts(first), (std::vector<std::string>{"Lead", "Pad", "Bass"}));
  EXPECT_FALSE(solo.Control<ui::WideningListBox>(1001)->isEnabled());
  EXPECT_FALSE(solo.Control<ui::WideningListBox>(1002)->isEnabled());
  Click(first, 1);
  EXPECT_EQ(Text(DBK_VOICES, kSolo), "Pad");
}

TEST_F(RigbookPagesTest, ControllerPageWritesTheChosenControllerAndItsData) {
  DatabaseItem bend = test::ControllerItem(Id(kAlpha), DBV_RPN, 0, 0);
  bend.kind = DBK_CONTROLLERS;
  // For an RPN, bytes 0 and 1 name the parameter and bytes 2 and 3 hold the data, so 2 appears in
  // the first edit and 0 in the second.
  bend.value.data.bytes[2] = 2;
  ShownPage shown = Open(bend, CLSID_DMControllerListPage);
  auto* combo = shown.Control<QComboBox>(1004);
  auto* msb = shown.Control<ui::NumberEdit>(1005);
  auto* lsb = shown.Control<ui::NumberEdit>(1007);
  ASSERT_TRUE(combo && msb && lsb);
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->currentText().toStdString(), "Bend");
  EXPECT_EQ(msb->text().toStdString(), "2");
  EXPECT_EQ(lsb->text().toStdString(), "0");
  EXPECT_TRUE(lsb->isEnabled());

  shown.site->statuses.clear();
  combo->setFocus();
  // A control change keeps its number in byte 0 and its data in byte 1, unlike the RPN before it.
  // Pan is number 10 in Controller.ini.
  QTest::keyClick(combo, Qt::Key_Up);  // "Pan"
  EXPECT_FALSE(lsb->isEnabled());
  EXPECT_EQ(doc->CurrentItemValue().flags, DBV_CONTROL_CHANGE);
  EXPECT_EQ(doc->CurrentItemValue().data.bytes[0], 10);
  EXPECT_EQ(doc->CurrentItemValue().data.bytes[1], 0) << "a new controller starts at 0";
  EXPECT_EQ(msb->text().toStdString(), "2") << "the edit keeps its text";
  EXPECT_EQ(shown.site->statuses, (std::vector<DWORD>{3}));

  // The edit still shows 2 from before, so it is cleared first; otherwise the typed digits would
  // join the old one.
  msb->clear();
  QTest::keyClicks(msb, "200");
  EXPECT_EQ(doc->CurrentItemValue().data.bytes[1], 200) << "the spin range bounds only the spin";
  EXPECT_EQ(Text(DBK_CONTROLLERS, kAlpha), "Pan");
  // The second edit is disabled now, so typing into it must not reach the value.
  QTest::keyClicks(lsb, "5");
  EXPECT_EQ(doc->CurrentItemValue().data.bytes[3], 0) << "a control change has no data LSB";
}

TEST_F(RigbookPagesTest, TemplatePageMatchesTheCurrentValueAndEditsMarkedDigits) {
  struct Case {
    const char* device;
    std::string message;
    const char* selected;  // "" none
  } cases[] = {
      {kAlpha, "\xF0\x7E\x7F\x09\x01\xF7", "GM On"},
      {kAlpha, std::string("\xF0\x7F\x12\x04\x01\x00\x64\xF7", 8), "Volume"},
      {kAlpha, "\xF0\x41\x10\x42\x12\xF7", ""},  // three levels deep: not searched
      {kAlpha, "\xF0\x43\x10\x4C\x07\xF7", ""},
      {kSolo, std::string("\xF0\x43\x10\x4C\x00\x00\x7E\x00\xF7", 9), "Direct"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.selected);
    DatabaseItem item = test::SysexItem(Id(c.device), DBK_SYSEX_TEMPLATES, c.message);
    ShownPage shown = Open(item, CLSID_DMSysexTemplateListPage);
    auto* tree = shown.Control<QTreeWidget>(1009);
    ASSERT_NE(tree, nullptr);
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    EXPECT_EQ(selected.isEmpty() ? "" : selected.front()->text(0).toStdString(), c.selected);
    EXPECT_EQ(std::string(BufferBytes(doc->CurrentItemValue())), c.message)
        << "showing a match keeps the value";
  }

  // Starting from an empty message, the value checked below can only come from the clicked
  // template.
  std::string none;
  DatabaseItem item = test::SysexItem(Id(kAlpha), DBK_SYSEX_TEMPLATES, none);
  ShownPage shown = Open(item, CLSID_DMSysexTemplateListPage);
  auto* tree = shown.Control<QTreeWidget>(1009);
  auto* edit = shown.Control<ui::CDMHexEdit>(1005);
  ASSERT_TRUE(tree && edit);
  QTreeWidgetItem* reset = tree->topLevelItem(0);
  // A row inside a closed folder has no rectangle to click, so the tree is opened before the
  // child's position is asked for.
  tree->expandAll();
  // Child 2 is Part. The edit shows its text without the @ signs, and the document gets the same
  // nine bytes.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(reset->child(2)).center());
  EXPECT_EQ(edit->DisplayText(), "F0 43 10 4C 08 00 07 00 F7");
  EXPECT_EQ(std::string(BufferBytes(doc->CurrentItemValue())),
            std::string("\xF0\x43\x10\x4C\x08\x00\x07\x00\xF7", 9));
  QTextCursor caret = edit->textCursor();
  // Each byte takes three characters with its space, so the low digit of byte 2 is at 2 * 3 + 1 =
  // 7. Typing 5 there turns 10 into 15.
  caret.setPosition(7);  // the device digit
  edit->setTextCursor(caret);
  QTest::keyClick(edit, '5');
  EXPECT_EQ(static_cast<unsigned char>(BufferBytes(doc->CurrentItemValue())[2]), 0x15);
  // One status is for the template click and one for the typed digit.
  EXPECT_EQ(shown.site->statuses, (std::vector<DWORD>{3, 3}));

  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(reset).center());
  EXPECT_EQ(edit->DisplayText(), "") << "a folder clears the edit";
  EXPECT_EQ(static_cast<unsigned char>(BufferBytes(doc->CurrentItemValue())[2]), 0x15)
      << "and leaves the value";
}

} // namespace
} // namespace devicedb
