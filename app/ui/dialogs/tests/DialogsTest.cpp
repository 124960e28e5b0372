// The frame's small dialogs offscreen: the MTC offset's parsing and spin, the sync dialog's
// master choices, ports and OK, the layout dialog's replace question and Cancel, and the
// window list's choice.
#include "widgets/CFitComboBox.h"
#include "app/ui/dialogs/CSyncDlg.h"
#include "app/ui/dialogs/CWindowLayoutDlg.h"
#include "app/ui/dialogs/CWindowListDlg.h"
#include "app/ui/dialogs/SyncOffset.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "song/CVelmoDoc.h"
#include "widgets/UpDownControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace app {
namespace {

// Each case passes through both ParseOffset and FormatOffset. "300" must give 23 hours, which
// shows that the value is clamped and not merely masked, and the fifth field of "1:2:3:4:5" must
// leave the frames at 4.
TEST(SyncOffset, ParsingKeepsEachFieldBelowItsLimit) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case c : {Case{"1:2", "01:02:00:00"}, Case{"25:61:61:31", "23:59:59:29"},
                       Case{"300", "23:00:00:00"}, Case{"0:300", "00:59:00:00"}, Case{"", "00:00:00:00"},
                       Case{"1:2:3:4:5", "01:02:03:04"}, Case{"-5:3", "00:03:00:00"},
                       Case{"x:7", "00:07:00:00"}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(FormatOffset(ParseOffset(c.typed)), c.shown);
  }
  // The frame code bits of a stored word are not part of the time shown.
  EXPECT_EQ(FormatOffset((3u << 29) | ParseOffset("01:02:03:04")), "01:02:03:04");
}

// Covers a carry through two fields, the wrap at the end of the day and the stop at zero. From
// 00:00:59:29 the frames reach 30 and become 0, the seconds reach 60 and become 0, and the minutes
// become 1. The last case shows that a delta of 0 steps down.
TEST(SyncOffset, TheSpinCarriesAndBorrows) {
  struct Case {
    const char* from;
    int delta;  // -1 the up arrow, +1 the down arrow
    const char* to;
  };
  for (const Case c : {Case{"00:00:59:29", -1, "00:01:00:00"}, Case{"23:59:59:29", -1, "00:00:00:00"},
                       Case{"00:00:00:00", -1, "00:00:00:01"}, Case{"00:01:00:00", +1, "00:00:59:29"},
                       Case{"00:00:00:00", +1, "00:00:00:00"}, Case{"01:00:00:00", 0, "00:59:59:29"}}) {
    SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.delta));
    EXPECT_EQ(FormatOffset(SpinOffset(ParseOffset(c.from), c.delta)), c.to);
  }
}

// Holds what the sync dialog works on. The context carries pointers to these members, so a rig
// must outlive its dialogs, and the tests read the results of OK straight from it. The boxes
// member stands before boxService because the latter is initialised with a reference to it.
struct SyncRig {
  core::CoreSyncSettings sync;
  std::uint8_t frame = 1;
  song::CVelmoDoc doc;
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService boxService{boxes};

  // The same ports serve as inputs and outputs, so a test can tell the two combo boxes apart only
  // by the stored device numbers. Without a song the context holds a null pointer.
  SyncDialogContext Context(bool withSong, std::vector<SyncDialogPort> ports = {}) {
    SyncDialogContext context;
    context.sync = &sync;
    context.mtcFrame = &frame;
    context.song = withSong ? &doc : nullptr;
    context.inputs = ports;
    context.outputs = ports;
    return context;
  }
};

// Returns the texts in display order, so one comparison checks the number of choices, their
// wording and their order.
QStringList Items(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  return items;
}

// The stored output 2 must select the third choice when the dialog opens. After a change of source
// the choice falls back to "None", even when the last click on 1014 brings back the full list with
// "MIDI" in it.
TEST(CSyncDlg, EachSourceOffersItsMasterChoices) {
  SyncRig rig;
  rig.sync.syncSource = 0;
  rig.sync.syncOutput = 2;
  CSyncDlg dialog(rig.Context(true));
  auto* master = dialog.findChild<QComboBox*>("1067");
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(Items(*master), (QStringList{"None", "MTC", "MIDI", "MMC"}));
  EXPECT_EQ(master->currentText(), "MIDI") << "the stored master mode";
  struct Case {
    const char* radio;
    QStringList choices;
  };
  for (const Case& c : {Case{"1015", {"None", "MMC"}}, Case{"1016", {"None"}},
                        Case{"1014", {"None", "MTC", "MIDI", "MMC"}}}) {
    SCOPED_TRACE(c.radio);
    QTest::mouseClick(dialog.findChild<QRadioButton*>(c.radio), Qt::LeftButton);
    EXPECT_EQ(Items(*master), c.choices);
    EXPECT_EQ(master->currentText(), "None");
  }
}

// The stored ports 4 and 5 match no entry, so OK must replace both with -1. The frame choice is
// stored twice: index 2 goes into the offset word from bit 29 upwards and into the separate frame
// byte. With 01:02:00:00 the word is 0x40000000 | 0x01020000 = 0x41020000.
TEST(CSyncDlg, WithoutPortsOnlyTheDashesAndOkStoresNoDevice) {
  SyncRig rig;
  rig.sync.syncInPort = 4;
  rig.sync.syncOutPort = 5;
  CSyncDlg dialog(rig.Context(true));
  for (const char* combo : {"1064", "1055"}) {
    SCOPED_TRACE(combo);
    EXPECT_EQ(Items(*dialog.findChild<QComboBox*>(combo)), QStringList{"---"});
  }
  dialog.findChild<QLineEdit*>("1024")->setText("1:2");
  dialog.findChild<QComboBox*>("1059")->setCurrentIndex(2);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(rig.sync.syncInPort, -1);
  EXPECT_EQ(rig.sync.syncOutPort, -1);
  EXPECT_EQ(rig.sync.offsetWord, (2u << 29) | ParseOffset("01:02:00:00"));
  EXPECT_EQ(rig.frame, 2);
}

// The stored number is matched against the device number of a port, not its place in the list: 7
// selects "Port B", the second entry, while 99 matches neither and shows the dashes.
TEST(CSyncDlg, PortsAreSelectedByDeviceAndOkNeedsAnIdleSong) {
  SyncRig rig;
  rig.sync.syncInPort = 7;
  rig.sync.syncOutPort = 99;  // no longer open
  const std::vector<SyncDialogPort> ports{{"Port A", 3}, {"Port B", 7}};
  {
    CSyncDlg noSong(rig.Context(false, ports));
    EXPECT_EQ(noSong.findChild<QComboBox*>("1064")->currentText(), "Port B");
    EXPECT_EQ(noSong.findChild<QComboBox*>("1055")->currentText(), "---");
    EXPECT_TRUE(noSong.findChild<QLineEdit*>("1024")->text().isEmpty()) << "no song, no offset";
    noSong.accept();
    EXPECT_NE(noSong.result(), QDialog::Accepted) << "without a song OK does nothing";
  }
  // The bits are set before the dialog is built, and accept() must then refuse with message 3033.
  // That single id also proves that the earlier OK without a song showed no message. An OK that
  // went through would have turned the output port from 99 into -1.
  rig.doc.SetTransportBits(song::kPlaying);
  CSyncDlg playing(rig.Context(true, ports));
  EXPECT_EQ(playing.findChild<QLineEdit*>("1024")->text(), "00:00:00:00");
  playing.accept();
  EXPECT_NE(playing.result(), QDialog::Accepted);
  EXPECT_EQ(rig.boxes.ShownIds(), std::vector<UINT>{3033});
  EXPECT_EQ(rig.sync.syncOutPort, 99) << "nothing stored";
}

TEST(CSyncDlg, TheOffsetSpinRewritesTheEdit) {
  SyncRig rig;
  CSyncDlg dialog(rig.Context(true));
  auto* offset = dialog.findChild<QLineEdit*>("1024");
  // The text is typed without leading zeros, so the expected result shows that the step reads the
  // edit's current text and writes it back in the padded form.
  offset->setText("0:0:59:29");
  dialog.findChild<widgets::UpDownControl*>("1040")->Step(-1);
  EXPECT_EQ(offset->text(), "00:01:00:00");
}

// Supplies the layout dialog with a list, scripted message boxes and a record of the applied
// indices. The layouts are held by unique_ptr, so the constructor creates one for each name and
// moves it in.
struct LayoutRig {
  CWindowLayoutList list;
  std::vector<std::size_t> applied;
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService boxService{boxes};

  explicit LayoutRig(std::vector<std::string> names) {
    for (const std::string& name : names) {
      auto layout = std::make_unique<CWindowLayout>();
      layout->name = name;
      list.layouts.push_back(std::move(layout));
    }
  }
  // The first callback stands in for capturing the windows; its show command 3 marks a layout that
  // came from it. The second records the index instead of moving windows. It captures this, so the
  // rig must stay in place while the dialog lives.
  std::unique_ptr<CWindowLayoutDlg> Dialog() {
    return std::make_unique<CWindowLayoutDlg>(
        list, [](const std::string& name) {
          CWindowLayout layout;
          layout.name = name;
          layout.mainPlacement.showCommand = 3;
          return layout;
        },
        [this](const CWindowLayoutList&, std::size_t index) { applied.push_back(index); });
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& layout : list.layouts) names.push_back(layout->name);
    return names;
  }
};

// Goes through the name edit and the real button, so the button's connection is tested along with
// the adding.
void Add(CWindowLayoutDlg& dialog, const char* name) {
  dialog.findChild<QLineEdit*>("1024")->setText(name);
  QTest::mouseClick(dialog.findChild<QPushButton*>("1056"), Qt::LeftButton);
}

// "EDIT" must be recognised as the existing "Edit". Yes removes the old entry and puts the new one
// at the end, giving Mixing, EDIT; No leaves both the order and the old spelling.
TEST(CWindowLayoutDlg, ANameOfAnyCaseAsksBeforeItIsReplaced) {
  struct Case {
    int answer;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{sys::IDYES, {"Mixing", "EDIT"}}, Case{sys::IDNO, {"Edit", "Mixing"}}}) {
    SCOPED_TRACE(c.answer);
    LayoutRig rig({"Edit", "Mixing"});
    // The answer has to be scripted before Add, because the question comes up during the button
    // click.
    rig.boxes.ScriptAnswer(c.answer);
    auto dialog = rig.Dialog();
    dialog->show();
    Add(*dialog, "EDIT");
    ASSERT_EQ(rig.boxes.ShownIds(), std::vector<UINT>{3000});
    EXPECT_EQ(rig.boxes.Shown()[0].type, sys::MB_YESNO | sys::MB_ICONQUESTION);
    dialog->accept();
    EXPECT_EQ(rig.Names(), c.names);
  }
  LayoutRig rig({"Edit"});
  auto dialog = rig.Dialog();
  Add(*dialog, "");
  Add(*dialog, "Live");
  EXPECT_TRUE(rig.boxes.ShownIds().empty()) << "a new name asks nothing, no name adds nothing";
  dialog->accept();
  EXPECT_EQ(rig.Names(), (std::vector<std::string>{"Edit", "Live"}));
  // Index 1 is the added "Live". Its show command 3 can come only from the rig's capture callback,
  // as the constructor sets nothing but names.
  EXPECT_EQ(rig.list.layouts[1]->mainPlacement.showCommand, 3u) << "the captured arrangement";
}

TEST(CWindowLayoutDlg, CancelKeepsTheListAndOkAppliesTheSelection) {
  {
    LayoutRig rig({"Edit"});
    auto dialog = rig.Dialog();
    Add(*dialog, "Live");
    dialog->reject();
    // The dialog is destroyed before the checks, so they also cover anything its destructor might
    // write to the list.
    dialog.reset();
    EXPECT_EQ(rig.Names(), std::vector<std::string>{"Edit"});
    EXPECT_TRUE(rig.applied.empty());
  }
  {
    LayoutRig rig({"Edit", "Mixing"});
    auto dialog = rig.Dialog();
    auto* remove = dialog->findChild<QPushButton*>("1057");
    EXPECT_FALSE(remove->isEnabled()) << "nothing selected yet";
    auto* list = dialog->findChild<widgets::CFitListBox*>("1003");
    // Row 0 is selected anew in each pass, so the test does not depend on which row is current
    // after a deletion. The loop ends because OnDelete shortens the list by the selected entry.
    while (list->count() > 0) {
      list->setCurrentRow(0);
      EXPECT_TRUE(remove->isEnabled());
      dialog->OnDelete();
    }
    dialog->accept();
    EXPECT_TRUE(rig.Names().empty());
    EXPECT_TRUE(rig.applied.empty()) << "nothing to apply";
  }
  // Row 1 is chosen rather than 0, so that an index left at its default could not pass.
  LayoutRig rig({"Edit", "Mixing"});
  auto dialog = rig.Dialog();
  dialog->findChild<widgets::CFitListBox*>("1003")->setCurrentRow(1);
  dialog->accept();
  EXPECT_EQ(rig.applied, std::vector<std::size_t>{1});
}

// Row 1 is current from the start, yet Selected() must stay -1 until Open is clicked. Moving to
// row 2 first shows that Open takes the row of that moment and not the one given to the
// constructor.
TEST(CWindowListDlg, OpenTakesTheChosenWindow) {
  {
    CWindowListDlg dialog({"Song 1", "Song 2", "Song 3"}, 1);
    auto* list = dialog.findChild<widgets::CFitListBox*>("1003");
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(dialog.Selected(), -1);
    list->setCurrentRow(2);
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_EQ(dialog.Selected(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  CWindowListDlg dialog({"Song 1", "Song 2"}, 0);
  dialog.show();
  auto* list = dialog.findChild<widgets::CFitListBox*>("1003");
  // The rectangle is in viewport coordinates, so the clicks are sent to the viewport and not to
  // the list itself. The single click makes row 1 current before the double-click accepts the
  // dialog.
  const QRect second = list->visualItemRect(list->item(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(dialog.Selected(), 1) << "a double-click acts as Open";
  // Row 0 is current here too, so the -1 shows that Close ignores the selection.
  CWindowListDlg closed({"Song 1"}, 0);
  QTest::mouseClick(closed.findChild<QPushButton*>("2"), Qt::LeftButton);
  EXPECT_EQ(closed.Selected(), -1);
  EXPECT_EQ(closed.result(), QDialog::Rejected);
}

} // namespace
} // namespace app
