// The custom voice database's pages end to end: the client selects an item, asks for its page,
// creates it by class id and shows it, the user clicks or types, the site hears of it, and the
// client reads the choice back with GetItemText.
#include "devicedb/tests/DeviceFixture.h"
#include "devicedb/ui/CDMHexEdit.h"
#include "devicedb/ui/NumberEdit.h"
#include "devicedb/ui/WideningListBox.h"
#include "devicedb/ui/tests/PageHarness.h"
#include "devicedb/ui/voicevault/CBitmapDataView.h"
#include "devicedb/ui/voicevault/VoicevaultPages.h"
#include "devicedb/voicevault/CQeltCustomDBDoc.h"
#include "devicedb/voicevault/SysexTemplateTable.h"
#include "platform/sys/FakeMessageBoxService.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace devicedb {
namespace {

using test::PatchItem;
using test::ShowPage;
using test::ShownPage;
using test::TakeName;

// The fixture needs no device folders. The page classes are declared before the document, so they
// outlive it when the members are destroyed.
class VoicevaultPagesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc->Initialize(nullptr), S_OK); }

  // With select false the document is never told of the item by SelectItem. ShowPage gets only the
  // class id and the object, so the item's value must have reached the document through
  // GetItemPage.
  ShownPage Open(DatabaseItem item, const CLSID& expected, bool select = true) {
    if (select) {
      EXPECT_EQ(doc->SelectItem(&item), S_OK);
    }
    CLSID clsid{};
    com::ComPtr<IUnknown> object;
    EXPECT_EQ(doc->GetItemPage(&item, &clsid, object.Put()), S_OK);
    EXPECT_EQ(clsid, expected);
    // The bitmap page needs this width: its picture ends at 396 and its buttons reach from 410 to
    // 510.
    return ShowPage(clsid, object.Get(), 530, 300);
  }
  // The result is a copy made with its length, so zero bytes survive and later edits do not change
  // a message already read.
  std::string Message() const { return std::string(BufferBytes(doc->CurrentItemValue())); }
  std::array<int, 3> Patch() const {
    const BYTE* d = doc->CurrentItemValue().data.bytes;
    return {d[0], d[1], d[2]};
  }
  // The voice list has 128 rows, so the row is scrolled into view first. The rectangle must be
  // asked for after that, because scrolling moves it.
  static void Click(ui::WideningListBox* list, int row) {
    ASSERT_NE(list, nullptr);
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
  }
  // Returns the first row with exactly this text, or -1 if there is none.
  static int Row(ui::WideningListBox* list, const char* text) {
    const QList<QListWidgetItem*> found = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
    return found.isEmpty() ? -1 : list->row(found.front());
  }

  test::ServedClasses served{ui::VoicevaultPageClasses()};
  com::ComPtr<CQeltCustomDBDoc> doc = com::MakeObject<CQeltCustomDBDoc>();
};

TEST_F(VoicevaultPagesTest, VoicePageBuildsPatchesFromItsColumns) {
  // Controller 7 with value 100 is no patch, so 0/0/0 below cannot be left over from the item.
  DatabaseItem control = test::ControllerItem(kDefaultPortDeviceId, DBV_CONTROL_CHANGE, 7, 100);
  control.kind = DBK_VOICES;
  ShownPage shown = Open(control, CLSID_VVVoiceListPage);
  EXPECT_EQ(Patch(), (std::array<int, 3>{0, 0, 0})) << "opening makes the patch 0/0/0";
  EXPECT_EQ(doc->CurrentItemValue().flags, DBV_PATCH);
  auto* categories = shown.Control<ui::WideningListBox>(2032);
  auto* voices = shown.Control<ui::WideningListBox>(2033);
  auto* variations = shown.Control<ui::WideningListBox>(2034);
  ASSERT_TRUE(categories && voices && variations);
  ASSERT_EQ(categories->count(), 4);
  EXPECT_EQ(categories->item(2)->text().toStdString(), "Drum Kit");
  EXPECT_EQ(voices->count(), 128);

  // The category alone fixes the whole patch: bank 127 and the first of the nine kits. Kits have
  // no variations, so the third list is empty and disabled.
  Click(categories, Row(categories, "Drum Kit"));
  EXPECT_EQ(Patch(), (std::array<int, 3>{127, 0, 0}));
  EXPECT_EQ(voices->count(), 9);
  EXPECT_EQ(variations->count(), 0);
  EXPECT_FALSE(variations->isEnabled());
  // The single status belongs to the click; turning the value into a patch on opening left none.
  EXPECT_EQ(shown.site->statuses, (std::vector<DWORD>{3}));

  Click(categories, Row(categories, "SFX VOICE"));
  // The voice supplies the program number, so 64/0/0 becomes 64/0/33.
  Click(voices, Row(voices, "Thunder"));
  EXPECT_EQ(Patch(), (std::array<int, 3>{64, 0, 33}));
  EXPECT_EQ(variations->count(), 0);
  // Only the id and the kind are set, so the name is read from the document's current patch.
  DatabaseItem item;
  item.id = kDefaultPortDeviceId;
  item.kind = DBK_VOICES;
  ASSERT_EQ(doc->GetItemText(&item), S_OK);
  EXPECT_EQ(TakeName(item), "Thunder");

  // Going back must refill the voices and bring back the variation list, which the two categories
  // before had emptied.
  Click(categories, Row(categories, "Normal"));
  EXPECT_EQ(Patch(), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(voices->count(), 128);
  EXPECT_EQ(variations->count(), 1);
}

TEST_F(VoicevaultPagesTest, ControllerPageStoresTheLowByteOfTypedData) {
  DatabaseItem rpn = test::ControllerItem(kDefaultPortDeviceId, DBV_RPN, 0, 0);
  rpn.kind = DBK_CONTROLLERS;
  rpn.value.data.bytes[2] = 2;
  ShownPage shown = Open(rpn, CLSID_VVControllerListPage);
  auto* combo = shown.Control<QComboBox>(2028);
  auto* msb = shown.Control<ui::NumberEdit>(2004);
  auto* lsb = shown.Control<ui::NumberEdit>(2005);
  ASSERT_TRUE(combo && msb && lsb);
  EXPECT_EQ(combo->count(), 50);
  // The entry's data, not its text, shows that the current row is the one for RPN 0/0.
  EXPECT_EQ(combo->currentData().toUInt(), 0x10000u);
  EXPECT_EQ(msb->text().toStdString(), "2");
  // The data 2 was put in byte 2 above, where an RPN keeps its first data byte.
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);  // the first control change
  EXPECT_EQ(doc->CurrentItemValue().flags, DBV_CONTROL_CHANGE);
  EXPECT_FALSE(lsb->isEnabled());
  msb->clear();
  // 300 does not fit a byte, and its low byte is stored: 300 - 256 = 44.
  QTest::keyClicks(msb, "300");
  EXPECT_EQ(doc->CurrentItemValue().data.bytes[1], 44);
  // Only the last status is checked, since the key press and the typed digits may each have added
  // one.
  EXPECT_EQ(shown.site->statuses.back(), 3u);
}

TEST_F(VoicevaultPagesTest, TemplateTreeOfTheToneGenerator) {
  // The tree is read straight from the table, without a page, so a failure here points at the data
  // and not at the view.
  const TemplateNode root = ListSysexTemplates();
  struct Expected {
    const char* name;
    std::size_t count;
  } expected[] = {{"SYSTEM", 7},       {"EFFECT 1", 67},  {"DISPLAY DATA", 2},
                  {"MULTI PART", 103}, {"DRUM SETUP", 16}, {"Universal realtime messages", 1},
                  {"Universal non-realtime messages", 2}};
  // The sizes must agree before the loop, which indexes the children by the expected rows.
  ASSERT_EQ(root.children.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(root.children[i].name, expected[i].name);
    EXPECT_EQ(root.children[i].children.size(), expected[i].count);
  }
  EXPECT_EQ(root.children[0].children[0].name, "MASTER TUNE");
  // Unlike the folder templates of the manager, these texts begin after the F0, while the closing
  // F7 is kept. An @ again stands before an editable digit.
  EXPECT_EQ(root.children[0].children[0].data, "43 1@0 4C 00 00 00 00 0@4 0@0 0@0 F7");
  EXPECT_EQ(root.children[0].children[4].data, "43 1@0 4C 00 00 7D @0@0 F7");
  const TemplateNode& reverb = root.children[1].children[0];
  EXPECT_EQ(reverb.name, "REVERB TYPE");
  EXPECT_EQ(reverb.data, "43 1@0 4C 02 01 00 @0@1 @0@0 F7");
  // Only the first characters are compared, up to the marked digit after 08.
  EXPECT_EQ(root.children[3].children[0].data.substr(0, 16), "43 1@0 4C 08 0@0");
  EXPECT_EQ(root.children[4].children[0].data.substr(0, 20), "43 1@0 4C 3@0 @0@D 0");
}

TEST_F(VoicevaultPagesTest, TemplatePageAppliesAndMatchesTemplates) {
  std::string none;
  ShownPage shown =
      Open(test::SysexItem(kDefaultPortDeviceId, DBK_SYSEX_TEMPLATES, none), CLSID_VVSysexTemplatePage);
  auto* tree = shown.Control<QTreeWidget>(2027);
  auto* edit = shown.Control<ui::CDMHexEdit>(2004);
  ASSERT_TRUE(tree && edit);
  ASSERT_EQ(tree->topLevelItemCount(), 7);
  // The sixth group holds the universal realtime messages, with this one child.
  QTreeWidgetItem* volume = tree->topLevelItem(5)->child(0);
  EXPECT_EQ(volume->text(0).toStdString(), "Master Volume");
  // Making a row current is enough to apply its template; no mouse click is needed.
  tree->setCurrentItem(volume);
  EXPECT_EQ(Message(), std::string("\x7F\x7F\x04\x01\x00\x7F\xF7", 7));

  QTreeWidgetItem* volumePart = tree->topLevelItem(0)->child(1);
  tree->setCurrentItem(volumePart);
  QTextCursor caret = edit->textCursor();
  // With no F0 in front, the device digit is the low digit of byte 1, at 1 * 3 + 1 = 4. Typing 5
  // turns 10 into 15.
  caret.setPosition(4);  // "43 1@0": the device digit
  edit->setTextCursor(caret);
  QTest::keyClick(edit, '5');
  EXPECT_EQ(static_cast<unsigned char>(Message()[1]), 0x15);
  EXPECT_EQ(static_cast<unsigned char>(Message().back()), 0xF7);

  // This differs from the Master Volume template only in the volume byte, 40 instead of 7F, so it
  // must match through the editable digits.
  std::string other("\x7F\x7F\x04\x01\x00\x40\xF7", 7);
  DatabaseItem again = test::SysexItem(kDefaultPortDeviceId, DBK_SYSEX_TEMPLATES, other);
  ASSERT_EQ(doc->SelectItem(&again), S_OK);
  EXPECT_EQ(tree->currentItem(), volume) << "hint 4099 finds the matching child";
  // The tree row changes here because the document changed, so the template must not be applied as
  // it is for a user's choice; that would put 7F over the 40.
  EXPECT_EQ(Message(), other) << "and keeps the value's own digits";
}

TEST_F(VoicevaultPagesTest, DataPageListsEveryValueOfTheParameter) {
  // Byte 6 holds the value, here 0, and the row numbers equal the values: row 0 is "random", and
  // clicking row 3 stores 3.
  std::string pan("\x43\x10\x4C\x08\x00\x0E\x00\xF7", 8);  // part 1 pan "random"
  ShownPage shown = Open(test::SysexItem(kDefaultPortDeviceId, kKindSysexData, pan),
                         CLSID_VVSysexDataPage, false);
  auto* list = shown.Control<ui::WideningListBox>(2035);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 128);
  EXPECT_EQ(list->item(0)->text().toStdString(), "random");
  EXPECT_EQ(list->SelectedIndex(), 0);
  Click(list, 3);
  EXPECT_EQ(static_cast<unsigned char>(Message()[6]), 3);
  EXPECT_EQ(shown.site->statuses, (std::vector<DWORD>{3}));
  shown = ShownPage{};

  // The value of this message is in byte 5: hex 64 is 100, and the row with that text is expected.
  std::string volume("\x7F\x7F\x04\x01\x00\x64\xF7", 7);
  ShownPage master = Open(test::SysexItem(kDefaultPortDeviceId, kKindSysexData, volume),
                          CLSID_VVSysexDataPage, false);
  auto* values = master.Control<ui::WideningListBox>(2035);
  // A missing match would give -1 and no item to read, so the test stops here in that case.
  ASSERT_GT(values->SelectedIndex(), -1);
  EXPECT_EQ(values->item(values->SelectedIndex())->text().toStdString(), "100");
}

TEST_F(VoicevaultPagesTest, LetterPageRewritesTheMessageFromItsText) {
  // Six head bytes, five letters and the F7 make 12. Byte 5 is the start, hex 10, which is 16.
  std::string letters("\x43\x10\x4C\x06\x00\x10" "Hello\xF7", 12);  // start 16
  ShownPage shown = Open(test::SysexItem(kDefaultPortDeviceId, kKindSysexData, letters),
                         CLSID_VVLetterPage, false);
  auto* edit = shown.Control<QLineEdit>(2004);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), "Hello");
  EXPECT_EQ(edit->maxLength(), 16);
  // The caret goes to the end, so that the typed letters follow Hello.
  edit->end(false);
  QTest::keyClicks(edit, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(edit->text().size(), 16) << "start 16 takes 16 characters";
  // Five old letters and eleven new ones fill the 16 places, and the other nine typed letters are
  // refused. With head and end that makes 6 + 16 + 1 = 23 bytes.
  EXPECT_EQ(Message(), std::string("\x43\x10\x4C\x06\x00\x10" "HelloABCDEFGHIJK\xF7", 23));
  edit->clear();
  // With no text left, the head and the F7 still form a message of 7 bytes.
  EXPECT_EQ(Message(), std::string("\x43\x10\x4C\x06\x00\x10\xF7", 7));
}

TEST_F(VoicevaultPagesTest, BitmapPageDrawsAndWritesItsDots) {
  std::string bitmap("\x43\x10\x4C\x07\x00\x00", 6);
  // Only the first and last dot bytes are set, which are the two ends of the packing: column 0,
  // row 0 and column 15, row 15.
  for (int i = 0; i < 48; ++i) bitmap.push_back(static_cast<char>(i == 0 ? 0x40 : i == 47 ? 0x20 : 0));
  bitmap.push_back('\xF7');  // 55 bytes
  ShownPage shown = Open(test::SysexItem(kDefaultPortDeviceId, kKindSysexData, bitmap),
                         CLSID_VVBitmapPage, false);
  auto* view = dynamic_cast<ui::voicevault::CBitmapDataView*>(shown.View());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Dots()[0], 0x40) << "the first dot byte is message byte 6";
  EXPECT_EQ(view->Dots()[47], 0x20) << "and the last is byte 53";

  QImage picture = view->grab().toImage();
  EXPECT_EQ(picture.pixelColor(14, 26), QColor(192, 192, 192)) << "column 0, row 0 is set";
  EXPECT_EQ(picture.pixelColor(38, 26), QColor(255, 255, 255));
  // Column 15 lies in the third block of bytes, 15 / 7 = 2, so row 15 is byte 2 * 16 + 15 = 47,
  // and its bit is 40 >> 1 = 20 in hex.
  EXPECT_EQ(picture.pixelColor(12 + 24 * 15 + 5, 24 + 12 * 15 + 5), QColor(192, 192, 192))
      << "column 15, row 15";

  const std::array<std::uint8_t, 48> before = view->Dots();
  auto* reverse = shown.parent->findChild<QPushButton*>(QStringLiteral("2003"));
  QTest::mouseClick(reverse, Qt::LeftButton);
  // Byte 0 holds seven columns, so 40 becomes 3F. Byte 40 holds only columns 14 and 15, so 0
  // becomes 60 and not 7F.
  EXPECT_EQ(view->Dots()[0], 0x3F);
  EXPECT_EQ(view->Dots()[40], 0x60);
  QTest::mouseClick(reverse, Qt::LeftButton);
  EXPECT_EQ(view->Dots(), before) << "reversing twice restores the picture";

  // The right and bottom lines are drawn but belong to no cell, so clicks on them change nothing.
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(396, 100));  // the right line
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 216));  // the bottom line
  EXPECT_EQ(view->Dots(), before);
  // (40 - 12) / 24 = 1 and (40 - 24) / 12 = 1. Dot byte 1 lies behind six head bytes, so it is
  // message byte 7.
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, 40));  // column 1, row 1
  EXPECT_EQ(view->Dots()[1], 0x20);
  EXPECT_EQ(static_cast<unsigned char>(Message()[7]), 0x20);
  EXPECT_EQ(Message().size(), 55u);
}

TEST_F(VoicevaultPagesTest, BitmapWriteBackStaysInsideTheDots) {
  // Start 40 with 16 dot bytes: only 8 of them have a place in the picture.
  std::string bitmap("\x43\x10\x4C\x07\x00\x28", 6);
  bitmap.append(16, '\x01');
  bitmap.push_back('\xF7');
  ShownPage shown = Open(test::SysexItem(kDefaultPortDeviceId, kKindSysexData, bitmap),
                         CLSID_VVBitmapPage, false);
  // All Set gives 60 here because places 40 to 47 belong to the last two columns. They fill
  // message bytes 6 to 13, so byte 14 is the first that must keep its 01.
  QTest::mouseClick(shown.parent->findChild<QPushButton*>(QStringLiteral("2001")), Qt::LeftButton);
  const std::string message = Message();
  ASSERT_EQ(message.size(), bitmap.size());
  EXPECT_EQ(static_cast<unsigned char>(message[6]), 0x60);
  EXPECT_EQ(static_cast<unsigned char>(message[14]), 0x01) << "bytes past the picture stay";
}

TEST(SampleTextDots, ReportsAMissingBitmapAndSamplesBlackPixels) {
  // The dots are passed to the failing call too, which returns before it touches them.
  std::array<std::uint8_t, 48> dots{};
  EXPECT_EQ(ui::voicevault::SampleTextDots(QImage(), dots), ui::voicevault::SampleResult::NoBitmap);
  // At width 16 one group is one pixel of 32 bits and the threshold is 16 zero bits. Black has 24
  // of them, since its fourth byte is FF, and white has none.
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setPixelColor(0, 0, Qt::black);
  ASSERT_EQ(ui::voicevault::SampleTextDots(image, dots), ui::voicevault::SampleResult::Done);
  EXPECT_EQ(dots[0], 0x40) << "one black pixel of a 16-pixel row is one dot";
  EXPECT_EQ(dots[1], 0);
}

TEST_F(VoicevaultPagesTest, PresetPageTurnsANonPatchIntoZeroPatch) {
  DatabaseItem control = test::ControllerItem(kDefaultPortDeviceId, DBV_CONTROL_CHANGE, 7, 100);
  control.kind = kKindPreset;
  ASSERT_EQ(doc->SelectItem(&control), S_OK);
  // No item page is asked for here: the page is created by its class id directly over the
  // document's own interface.
  com::ComPtr<IUnknown> self;
  ASSERT_EQ(doc->QueryInterface(IVoicevaultSelf::kIid, self.PutVoid()), S_OK);
  ShownPage shown = ShowPage(CLSID_VVPresetPage, self.Get());
  EXPECT_EQ(doc->CurrentItemValue().flags, DBV_PATCH);
  EXPECT_EQ(Patch(), (std::array<int, 3>{0, 0, 0}));
  // The preset page has no entries to offer, but its three lists must exist, empty and disabled.
  for (int id : {2032, 2033, 2034}) {
    auto* list = shown.Control<ui::WideningListBox>(id);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(list->isEnabled());
  }
}

} // namespace
} // namespace devicedb
