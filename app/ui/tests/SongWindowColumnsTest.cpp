// The song window's parameter view as the frame wires it: the grid's cursor commands come
// through the frame, the current-track panel's Voice cell opens the track voice dialog, and its
// Port cell answers from the application.
#include "app/ui/tests/ShownFrame.h"
#include "views/model/columns/tests/ColumnSongFixture.h"
#include "views/model/grid/TrackPanelCells.h"
#include "views/ui/columns/CTrkColumn.h"
#include "views/ui/columns/ColumnMenuPopup.h"
#include "views/ui/dialogs/CTrackVoiceDlg.h"
#include "views/ui/grid/CTrkParamGrid.h"
#include "views/ui/panel/CTrackPanel.h"
#include "views/ui/panel/CTrackPanelLayout.h"
#include "views/ui/panel/PanelRect.h"
#include "views/ui/strip/HostedParamView.h"
#include "views/ui/strip/tests/StripTestSupport.h"

namespace app {
namespace {

using test::AnswerNextDialog;
using test::ShownFrame;

// The tests reach the parameter view through the frame's song window and then work on its two
// parts, the grid and the current-track panel. Grid tests dispatch cursor commands and read the
// grid's current column. Panel tests use PanelFrame, which prepares ports, a device database and a
// current track, clicks a cell at its place in the MIDI layout and reads the text back through the
// same layout. What a click opens is answered by a hook set beforehand: AnswerNextDialog for
// dialogs, a replaced chooser for menus.
constexpr std::uint16_t kCursorLeft = 50002;
constexpr std::uint16_t kCursorRight = 50003;
constexpr std::uint16_t kEditAtCursor = 50004;

views::CTrkParamView& ParamView(ShownFrame& shown) {
  // The song window knows the view through a general interface, and the cast gets at the real
  // parameter view inside. EXPECT is used since GoogleTest's ASSERT macros need a function
  // returning void.
  auto* hosted = dynamic_cast<views::HostedParamView*>(shown.Window().View().ParamView());
  EXPECT_NE(hosted, nullptr);
  return hosted->View();
}

TEST(SongWindowColumns, TheGridCursorCommandsRunThroughTheFrame) {
  ShownFrame shown;
  views::CTrkParamGrid* grid = ParamView(shown).Grid();
  ASSERT_NE(grid, nullptr);
  CommandDispatcher& commands = shown.frame->Commands();
  for (const std::uint16_t command : {kCursorLeft, kCursorRight, kEditAtCursor})
    EXPECT_TRUE(commands.State(command).enabled) << command;

  ASSERT_EQ(grid->CurrentColumn(), 0);
  // At the left edge the command still counts as run, though the cursor stays where it is.
  EXPECT_TRUE(commands.Dispatch(kCursorLeft));
  EXPECT_EQ(grid->CurrentColumn(), 0) << "the first column is the left edge";
  // The column is looked up by caption, so the test does not depend on the order of columns.
  // Without a match the count runs up to ColumnCount and the next check stops the test.
  int name = 0;
  while (name < grid->ColumnCount() && grid->Column(name).Caption() != "Name") ++name;
  ASSERT_LT(name, grid->ColumnCount());
  // From column 0 this takes name + 1 steps, one past the Name column, and a single step left
  // comes back to it; both directions are tested. It needs a column to the right of Name.
  for (int i = 0; i <= name; ++i) commands.Dispatch(kCursorRight);
  EXPECT_EQ(grid->CurrentColumn(), name + 1);
  commands.Dispatch(kCursorLeft);
  ASSERT_EQ(grid->CurrentColumn(), name);

  song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
  // The edit opens in the row of the current track, so the song gets one and the view is refreshed
  // before the command runs.
  doc.SetCurrentTrack(doc.FindTrackPosition(1));
  ParamView(shown).RefreshCurrentTrack();
  commands.Dispatch(kEditAtCursor);
  EXPECT_EQ(grid->EditedColumn(), &grid->Column(name)) << "the current track's Name cell opens its edit";
  EXPECT_NE(grid->findChild<QWidget*>("101"), nullptr);
}

/// The frame over a song whose first track plays on the first of the application's output
/// ports `ports` (device numbers counting from 0) with the fake device database; the first
/// track is current.
struct PanelFrame {
  // The order counts: the ports are added before the port maps are refreshed, and the maps exist
  // before the track is put on port 1. Track ports count from 1 while device indexes count from 0,
  // so port 1 is ports[0]. The panel is fetched last, when the first track is current.
  explicit PanelFrame(const std::vector<std::string>& ports = {"Synth A"}) {
    song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
    EXPECT_TRUE(doc.OpenDatabaseManager());
    for (std::size_t i = 0; i < ports.size(); ++i) {
      song::MidiPortSettings port;
      port.name = ports[i];
      port.deviceIndex = static_cast<std::int32_t>(i);
      port.present = port.open = 1;
      shown.velmo.MidiOutputPorts().AddPort(std::make_unique<song::CMidiPort>(port));
    }
    doc.RefreshPortMaps(&shown.velmo.MidiOutputPorts(), &shown.velmo.MidiInputPorts());
    views::test::InStep(doc, [&] {
      song::SongTrackInfo info;
      ASSERT_TRUE(doc.GetTrackInfo(doc.FindTrackPosition(1), info));
      info.port = 1;
      ASSERT_TRUE(doc.SetTrackInfo(doc.FindTrackPosition(1), info, false));
    });
    doc.SetCurrentTrack(doc.FindTrackPosition(1));
    panel = ParamView(shown).Panel();
  }

  /// The place of `column`'s cell in the MIDI layout.
  static std::size_t CellOf(views::PanelColumn column) {
    const auto cells = views::MidiPanelCells();
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i].column == column) return i;
    // ASSERT cannot be used in a function with a result, so the failure is recorded and the search
    // ends with cell 0, which keeps the callers' indexing in range.
    ADD_FAILURE() << "no such cell";
    return 0;
  }
  void Click(views::PanelColumn column) {
    // The middle of the cell's click area, taken from the layout, so the click follows the cell if
    // the layout moves it.
    const QPoint at = views::PanelRect(views::MidiPanelCells()[CellOf(column)].click).center();
    views::test::SendMouse(*panel, QEvent::MouseButtonPress, at);
    // On release the left button is the one that changed and none is held any more, which is how
    // Qt reports it.
    views::test::SendMouse(*panel, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  // Reads the song afresh on each call, so a result kept from earlier is a snapshot to compare
  // with.
  song::SongTrackInfo Track() {
    song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
    song::SongTrackInfo info;
    EXPECT_TRUE(doc.GetTrackInfo(doc.FindTrackPosition(1), info));
    return info;
  }
  std::string VoiceText() {
    return panel->MidiLayout()->ColumnOfCell(CellOf(views::PanelColumn::Voice))->GetText(Track());
  }

  ShownFrame shown;
  // Declared after `shown` because it needs the frame's home folder. Both are complete before the
  // constructor's body opens the database manager.
  views::test::FakeDatabaseRegistration database;  ///< in the frame's test home
  // Owned by the view inside `shown`; valid as long as that window stands.
  views::CTrackPanel* panel = nullptr;
};

TEST(SongWindowColumns, TheVoiceCellOpensTheTrackVoiceDialogWhereCancelChangesNothingAndOkSetsTheVoice) {
  PanelFrame frame;
  ASSERT_NE(frame.panel, nullptr);
  ASSERT_NE(frame.shown.velmo.CurrentDocument()->DatabaseManager(), nullptr);
  // The name the fake database gives for a chosen voice. The cell is expected to show it after OK
  // and to stay empty after Cancel.
  views::test::Content().selectedText = L"Choir";
  const song::SongTrackInfo before = frame.Track();

  // Counts the dialogs from inside the callbacks. Without it, a click that opened nothing would
  // look just like a cancelled dialog.
  int opened = 0;
  AnswerNextDialog<views::CTrackVoiceDlg>(
      [&](views::CTrackVoiceDlg& dialog) {
        ++opened;
        EXPECT_EQ(dialog.Port(), 1);
        EXPECT_EQ(dialog.Channel(), before.channel);
      },
      false);
  frame.Click(views::PanelColumn::Voice);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(frame.VoiceText(), "") << "Cancel keeps no voice";

  AnswerNextDialog<views::CTrackVoiceDlg>([&](views::CTrackVoiceDlg& dialog) {
    ++opened;
    // A copy of the dialog's event: the change reaches the dialog through SetVoiceEvent below.
    tagMPEVENT voice = dialog.VoiceEvent();
    voice.byPost3 = 40;
    dialog.SetVoiceEvent(voice);
  });
  frame.Click(views::PanelColumn::Voice);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(frame.VoiceText(), "Choir");
  EXPECT_EQ(frame.Track().name, before.name) << "the track info stays as it was";
}

TEST(SongWindowColumns, ThePortCellListsThePortsInTheUsersOrder) {
  PanelFrame frame({"Alpha", "Bravo", "Charlie"});
  // Written after the frame is up, so the list must look at the stored order when the menu opens.
  // One port is named: Charlie comes first and the other two follow in their own order.
  frame.shown.velmo.Profile().WriteProfileString("MIDI Setup\\Out Driver", "Order0", "Charlie");
  std::vector<std::string> shown;
  // The chooser is a program-wide hook and this one refers to the local `shown`. The previous one
  // is put back right after the click, so no later menu can call into a test that has ended.
  const views::ColumnMenuChooser previous =
      views::SetColumnMenuChooser([&](QWidget*, const QPoint&, const views::ColumnMenu& menu) {
        for (const views::ColumnMenuItem& item : menu.items) shown.push_back(item.text);
        return 0u;
      });
  frame.Click(views::PanelColumn::Port);
  views::SetColumnMenuChooser(previous);
  EXPECT_EQ(shown, (std::vector<std::string>{"Charlie", "Alpha", "Bravo", "---"}));
}

} // namespace
} // namespace app
