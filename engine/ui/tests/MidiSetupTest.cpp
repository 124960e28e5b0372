// The "MIDI Setup" sheet on a fake device core: ports opened and closed, the default ports,
// the song's thru record, the three filter pages' words (foreign bits kept, a click on a
// label or a picture, the space bar), the system-exclusive page, and refusals while playing.
#include "engine/ui/CMidiFilterPropPage.h"
#include "engine/ui/MidiSetupSheet.h"

#include "platform/sys/FakeMessageBoxService.h"
#include "song/CVelmoDoc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace engineui {
namespace {

// Every test sets up a MIDI rig, lets MakeMidiSetupSheet build the sheet on a chosen page, changes
// controls there and accepts the sheet. The rig's context hands the sheet pointers to the rig's
// ports, thru values, filter words and system-exclusive sizes, plus callbacks that log each call
// to the device core as text. A test then compares that log, the rig's own words and the song's
// copies. Page 0 holds the devices, pages 1 to 3 the output, input and thru filters, and page 4
// the system-exclusive values.
std::unique_ptr<song::CMidiPort> Port(const char* name, std::int32_t device, bool open) {
  song::MidiPortSettings settings;
  settings.name = name;
  settings.deviceIndex = device;
  settings.present = 1;
  settings.open = open ? 1 : 0;
  return std::make_unique<song::CMidiPort>(settings);
}

/// Two inputs A (device 0) and B (1), two outputs Out1 (device 0) and Out2 (1), a soft
/// synthesizer port in the song's map, and a core that records its calls.
struct MidiRig {
  song::CVelmoDoc doc;
  song::CMidiPortMap inputs, outputs;
  // The channel starts at 3 so that the 0xFFFFFFFF written by OK can be told from a value left
  // alone.
  std::uint32_t thruEnable = 0, thruChannel = 3;
  // The seven kinds on a filter page cover the bits 0xFD. The input word is 0x183, so it also
  // carries 0x02 and 0x100, which no row shows.
  std::uint32_t filterOut = 0x01, filterIn = 0x81 | 0x02 | 0x100, filterThru = 0x40;
  std::uint32_t sysEx[3] = {8192, 8192, 100};
  std::vector<std::string> calls;
  std::vector<std::int32_t> failing;  // output devices the core cannot open
  // -9 is neither a port id used here nor the -1 for no port, so it marks defaults that were never
  // set.
  std::pair<std::int32_t, std::int32_t> defaults{-9, -9};
  std::uint16_t softSynthId = 0;
  bool coreAcceptsSysEx = true;
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService installed{boxes};
  // The context points at the fields above, so the rig must outlive the sheet; the tests declare
  // the sheet after it.
  MidiSetupContext context;

  MidiRig() {
    inputs.AddPort(Port("A", 0, true));
    inputs.AddPort(Port("B", 1, false));
    outputs.AddPort(Port("Out1", 0, true));
    outputs.AddPort(Port("Out2", 1, false));
    // This port goes into the song's own map, not into outputs, and its id is kept so that
    // isSoftSynthesizer can recognise it.
    softSynthId = doc.MidiOutputPorts()->AddPort(Port("Soft Synth", 40, false));
    context.song = &doc;
    context.inputs = &inputs;
    context.outputs = &outputs;
    context.defaultInput = 1;
    context.defaultOutput = 1;
    context.thruEnable = &thruEnable;
    context.thruChannel = &thruChannel;
    context.filters[0] = &filterOut;
    context.filters[1] = &filterIn;
    context.filters[2] = &filterThru;
    for (int i = 0; i < 3; ++i) context.sysEx[i] = &sysEx[i];
    // The returned lambda copies what, a pointer to a string literal, and so stays valid after
    // this constructor ends.
    const auto record = [this](const char* what) {
      return [this, what](LONG device) {
        // The call is logged before the outcome is decided, so failed opens appear in the list
        // too.
        calls.push_back(std::string(what) + " " + std::to_string(device));
        const bool fails = std::string(what) == "open out" &&
                           std::find(failing.begin(), failing.end(), device) != failing.end();
        return fails ? E_FAIL : S_OK;
      };
    };
    context.openInput = record("open in");
    context.closeInput = record("close in");
    context.openOutput = record("open out");
    context.closeOutput = record("close out");
    context.isSoftSynthesizer = [this](std::uint16_t id) { return id == softSynthId; };
    context.setDefaultPorts = [this](std::int32_t in, std::int32_t out) { defaults = {in, out}; };
    // The result decides whether the sheet keeps the new values; the call is logged in both cases.
    context.applySysEx = [this](std::uint32_t in, std::uint32_t out, std::uint32_t interval) {
      calls.push_back("sysex " + std::to_string(in) + " " + std::to_string(out) + " " + std::to_string(interval));
      return coreAcceptsSysEx;
    };
  }
};

QStringList MidiSetupItems(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

// Ports that are closed, such as B and Out2, are listed as well, and the song's soft synthesizer
// stands ahead of the device ports.
TEST(CNerbMidiDevPropPage, TheBoxesListPortsInReverseAfterTheEmptyEntry) {
  MidiRig rig;
  auto sheet = MakeMidiSetupSheet(rig.context, 0);
  auto& input = *sheet->findChild<QComboBox*>("1101");
  auto& output = *sheet->findChild<QComboBox*>("1102");
  EXPECT_EQ(MidiSetupItems(input), (QStringList{"---", "B", "A"}));
  EXPECT_EQ(MidiSetupItems(output), (QStringList{"---", "Soft Synth", "Out2", "Out1"}));
  EXPECT_EQ(input.currentText(), "A") << "the default input";
  EXPECT_EQ(output.currentText(), "Out1");
}

TEST(CNerbMidiDevPropPage, OkOpensTheChoiceAndSetsTheDefaultsAndThru) {
  struct Case {
    const char* what;
    const char* input;
    const char* output;
    bool thru;
    std::vector<std::string> calls;
    std::pair<std::int32_t, std::int32_t> defaults;
    std::uint32_t thruPort;
    std::size_t messages;
  };
  // OK first closes the devices that were open, both number 0 here, and then opens the chosen
  // ones. Input A in the last row is therefore closed and opened again. Defaults and the thru port
  // are port ids, not device numbers: Out2 is device 1 but port 2. No choice gives -1, stored in
  // the thru record as 0xFFFFFFFF.
  const Case cases[] = {
      {"nothing chosen closes every device port", "---", "---", false, {"close in 0", "close out 0"}, {-1, -1}, 0xFFFFFFFFu, 0},
      {"B and Out2 with thru", "B", "Out2", true, {"close in 0", "close out 0", "open in 1", "open out 1"}, {2, 2}, 2, 0},
      {"a soft synthesizer opens no device", "---", "Soft Synth", true, {"close in 0", "close out 0"}, {-1, 1}, 1, 0},
      {"a device that fails to open is told", "A", "Out2", false, {"close in 0", "close out 0", "open in 0", "open out 1"}, {1, 2}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MidiRig rig;
    // The word "fails" in the row's name makes output device 1 fail, so renaming that row changes
    // the test. -1 matches no device.
    rig.failing = {std::string(c.what).find("fails") != std::string::npos ? 1 : -1};
    auto sheet = MakeMidiSetupSheet(rig.context, 0);
    sheet->findChild<QComboBox*>("1101")->setCurrentText(c.input);
    sheet->findChild<QComboBox*>("1102")->setCurrentText(c.output);
    sheet->findChild<QCheckBox*>("1103")->setChecked(c.thru);
    sheet->accept();
    EXPECT_EQ(rig.calls, c.calls);
    EXPECT_EQ(rig.defaults, c.defaults);
    EXPECT_EQ(rig.thruEnable, c.thru ? 1u : 0u);
    // The channel is reset in every row, whether thru is on or off.
    EXPECT_EQ(rig.thruChannel, 0xFFFFFFFFu);
    const song::ThruSettings& thru = rig.doc.Player().thru;
    EXPECT_EQ(thru.words[0], c.thru ? 1u : 0u);
    EXPECT_EQ(thru.words[1], 0xFFFFFFFFu);
    // A failed open does not undo the choice: Out2 stays the default and the thru port, and only
    // the message tells of it.
    EXPECT_EQ(thru.words[2], c.thruPort);
    ASSERT_EQ(rig.boxes.Shown().size(), c.messages);
    if (c.messages) {
      EXPECT_EQ(rig.boxes.Shown()[0].stringId, 4003u);
      EXPECT_EQ(rig.boxes.Shown()[0].text, "Failed to Open Out2");
    }
    // Exactly the chosen input may be marked open; "---" matches no name, so both inputs must then
    // be closed.
    for (const auto& [id, port] : rig.inputs.Ports())
      EXPECT_EQ(port->Settings().open == 1, port->GetName() == c.input) << port->GetName();
  }
}

TEST(CNerbMidiDevPropPage, NothingChangesWithoutASongOrWhilePlaying) {
  for (bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "playing" : "no song");
    MidiRig rig;
    if (playing) rig.doc.SetTransportBits(song::kPlaying);
    else rig.context.song = nullptr;
    auto sheet = MakeMidiSetupSheet(rig.context, 0);
    // If this choice were applied, it would log "close in 0", so an empty call list proves that OK
    // did nothing.
    sheet->findChild<QComboBox*>("1101")->setCurrentText("---");
    sheet->accept();
    EXPECT_TRUE(rig.calls.empty());
    EXPECT_EQ(rig.defaults.first, -9);
    // Without a song the sheet stays silent; while playing it explains the refusal with one
    // message.
    EXPECT_EQ(rig.boxes.Shown().size(), playing ? 1u : 0u);
    if (playing) {
      EXPECT_EQ(rig.boxes.Shown()[0].stringId, kStrBusy);
    }
  }
}

// The filter pages use the same control names, so the search starts at one page and not at the
// whole sheet.
QTreeWidget& Tree(SetupSheet& sheet, int page) { return *sheet.Page(page)->findChild<QTreeWidget*>("1005"); }
// A row's tick is a picture number kept under kImageRole: 1 is ticked, 0 is clear.
std::vector<int> Checks(QTreeWidget& tree) {
  std::vector<int> checks;
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    checks.push_back(tree.topLevelItem(i)->data(0, CMidiFilterPropPage::kImageRole).toInt());
  return checks;
}

TEST(CMidiFilterPropPage, OpensOnItsWordAndOkKeepsForeignBits) {
  MidiRig rig;
  auto sheet = MakeMidiSetupSheet(rig.context, 2);  // the input filter page
  QTreeWidget& tree = Tree(*sheet, 2);
  ASSERT_EQ(tree.topLevelItemCount(), 7);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "Note");
  EXPECT_EQ(tree.topLevelItem(6)->text(0), "System Exclusive");
  EXPECT_EQ(Checks(tree), (std::vector<int>{1, 0, 0, 0, 0, 0, 1})) << "0x81";
  // This button clears all seven rows, which leaves 0x183 without 0xFD, that is 0x102.
  sheet->Page(2)->findChild<QPushButton*>("13025")->click();
  EXPECT_EQ(Checks(tree), (std::vector<int>(7, 0)));
  sheet->accept();
  EXPECT_EQ(rig.filterIn, 0x02u | 0x100u) << "bits outside the seven kinds keep their values";
  EXPECT_EQ(rig.filterOut, 0x01u);
  EXPECT_EQ(rig.filterThru, 0x40u);
  const song::MidiFilterSettings& song = rig.doc.Player().filters;
  EXPECT_EQ(song.filters[0], 0x01u) << "the song gets all three of the application's words";
  EXPECT_EQ(song.filters[1], 0x102u);
  EXPECT_EQ(song.filters[2], 0x40u);
  EXPECT_TRUE(rig.calls.empty()) << "the device page was never shown, so it applied nothing";
}

TEST(CMidiFilterPropPage, SelectAllOnEachPageSetsOnlyItsWord) {
  struct Case {
    int page;
    std::uint32_t out, in, thru;
  };
  // Selecting all adds 0xFD to the page's word: 0x01 becomes 0xFD, 0x183 becomes 0x1FF and 0x40
  // becomes 0xFD. The other two words keep their starting values.
  const Case cases[] = {{1, 0xFD, 0x183, 0x40}, {2, 0x01, 0x1FF, 0x40}, {3, 0x01, 0x183, 0xFD}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    MidiRig rig;
    auto sheet = MakeMidiSetupSheet(rig.context, c.page);
    sheet->Page(c.page)->findChild<QPushButton*>("1006")->click();
    sheet->accept();
    EXPECT_EQ(rig.filterOut, c.out);
    EXPECT_EQ(rig.filterIn, c.in);
    EXPECT_EQ(rig.filterThru, c.thru);
  }
}

TEST(CMidiFilterPropPage, APictureClickOrSpaceTogglesALabelClickDoesNot) {
  MidiRig rig;
  auto sheet = MakeMidiSetupSheet(rig.context, 1);
  sheet->resize(400, 400);
  // The rows need a laid-out, visible tree before visualItemRect gives positions that can be
  // clicked.
  sheet->show();
  QTreeWidget& tree = Tree(*sheet, 1);
  const QRect row = tree.visualItemRect(tree.topLevelItem(2));
  const auto click = [&tree](QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), tree.viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Item views receive mouse input through their viewport, so the event goes there. Only a press
    // is sent, so the toggle must happen without a release.
    QApplication::sendEvent(tree.viewport(), &press);
  };
  click(QPoint(row.left() + 60, row.center().y()));
  EXPECT_EQ(Checks(tree)[2], 0) << "the label";
  click(QPoint(row.left() + 4, row.center().y()));
  EXPECT_EQ(Checks(tree)[2], 1) << "the picture";
  tree.setCurrentItem(tree.topLevelItem(5));
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  // The key goes to the select-all button, not the tree, so the page has to catch it before the
  // button uses it.
  QApplication::sendEvent(sheet->Page(1)->findChild<QPushButton*>("1006"), &space);
  EXPECT_EQ(Checks(tree)[5], 1) << "the space bar toggles the current item from any control";
  sheet->accept();
  // Rows 2 and 5 add 0x08 and 0x40 to the opening 0x01, giving 0x49. Had the button acted, the
  // word would be 0xFD.
  EXPECT_EQ(rig.filterOut, 0x01u | 0x08u | 0x40u);
}

TEST(CMidiSysExPropPage, OkHandsTheValuesToTheCore) {
  for (bool accepted : {true, false}) {
    SCOPED_TRACE(accepted ? "accepted" : "refused");
    MidiRig rig;
    rig.coreAcceptsSysEx = accepted;
    auto sheet = MakeMidiSetupSheet(rig.context, 4);
    sheet->Page(4)->findChild<QComboBox*>("RecvBuffer")->setCurrentText("65536");
    sheet->Page(4)->findChild<QComboBox*>("SendBuffer")->setCurrentText("512");
    sheet->Page(4)->findChild<QComboBox*>("SendInterval")->setCurrentText("800");
    sheet->accept();
    // The order is receive size, send size, interval, the same as in sysEx. No device call
    // appears, since page 0 was not opened.
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"sysex 65536 512 800"}));
    // The application's values change only after the core accepts them; a refusal leaves 8192 and
    // 100.
    EXPECT_EQ(rig.sysEx[0], accepted ? 65536u : 8192u);
    EXPECT_EQ(rig.sysEx[2], accepted ? 800u : 100u);
  }
}

} // namespace
} // namespace engineui
