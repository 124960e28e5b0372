// The song window's parameter view as the frame wires it: the grid's cursor commands come
// through the frame, and the current-track panel's Voice cell opens the track voice dialog.
#include "app/ui/tests/ShownFrame.h"
#include "views/model/columns/tests/ColumnSongFixture.h"
#include "views/model/grid/TrackPanelCells.h"
#include "views/ui/columns/CTrkColumn.h"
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

constexpr std::uint16_t kCursorLeft = 50002;
constexpr std::uint16_t kCursorRight = 50003;
constexpr std::uint16_t kEditAtCursor = 50004;

views::CTrkParamView& ParamView(ShownFrame& shown) {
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
  EXPECT_TRUE(commands.Dispatch(kCursorLeft));
  EXPECT_EQ(grid->CurrentColumn(), 0) << "the first column is the left edge";
  int name = 0;
  while (name < grid->ColumnCount() && grid->Column(name).Caption() != "Name") ++name;
  ASSERT_LT(name, grid->ColumnCount());
  for (int i = 0; i <= name; ++i) commands.Dispatch(kCursorRight);
  EXPECT_EQ(grid->CurrentColumn(), name + 1);
  commands.Dispatch(kCursorLeft);
  ASSERT_EQ(grid->CurrentColumn(), name);

  song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
  doc.SetCurrentTrack(doc.FindTrackPosition(1));
  ParamView(shown).RefreshCurrentTrack();
  commands.Dispatch(kEditAtCursor);
  EXPECT_EQ(grid->EditedColumn(), &grid->Column(name)) << "the current track's Name cell opens its edit";
  EXPECT_NE(grid->findChild<QWidget*>("101"), nullptr);
}

/// The frame over a song whose first track plays on the application's port "Synth A" with the
/// fake device database; the first track is current.
struct VoiceFrame {
  VoiceFrame() {
    song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
    EXPECT_TRUE(doc.OpenDatabaseManager());
    song::MidiPortSettings synth;
    synth.name = "Synth A";
    synth.present = synth.open = 1;
    shown.velmo.MidiOutputPorts().AddPort(std::make_unique<song::CMidiPort>(synth));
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

  /// The place of the Voice cell in the MIDI layout.
  std::size_t VoiceCell() const {
    const auto cells = views::MidiPanelCells();
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i].column == views::PanelColumn::Voice) return i;
    ADD_FAILURE() << "no Voice cell";
    return 0;
  }
  void ClickVoice() {
    const QPoint at = views::PanelRect(views::MidiPanelCells()[VoiceCell()].click).center();
    views::test::SendMouse(*panel, QEvent::MouseButtonPress, at);
    views::test::SendMouse(*panel, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  song::SongTrackInfo Track() {
    song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
    song::SongTrackInfo info;
    EXPECT_TRUE(doc.GetTrackInfo(doc.FindTrackPosition(1), info));
    return info;
  }
  std::string VoiceText() { return panel->MidiLayout()->ColumnOfCell(VoiceCell())->GetText(Track()); }

  ShownFrame shown;
  views::test::FakeDatabaseRegistration database;  ///< in the frame's test home
  views::CTrackPanel* panel = nullptr;
};

TEST(SongWindowColumns, TheVoiceCellOpensTheTrackVoiceDialogWhereCancelChangesNothingAndOkSetsTheVoice) {
  VoiceFrame frame;
  ASSERT_NE(frame.panel, nullptr);
  ASSERT_NE(frame.shown.velmo.CurrentDocument()->DatabaseManager(), nullptr);
  views::test::Content().selectedText = L"Choir";
  const song::SongTrackInfo before = frame.Track();

  int opened = 0;
  AnswerNextDialog<views::CTrackVoiceDlg>(
      [&](views::CTrackVoiceDlg& dialog) {
        ++opened;
        EXPECT_EQ(dialog.Port(), 1);
        EXPECT_EQ(dialog.Channel(), before.channel);
      },
      false);
  frame.ClickVoice();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(frame.VoiceText(), "") << "Cancel keeps no voice";

  AnswerNextDialog<views::CTrackVoiceDlg>([&](views::CTrackVoiceDlg& dialog) {
    ++opened;
    tagMPEVENT voice = dialog.VoiceEvent();
    voice.byPost3 = 40;
    dialog.SetVoiceEvent(voice);
  });
  frame.ClickVoice();
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(frame.VoiceText(), "Choir");
  EXPECT_EQ(frame.Track().name, before.name) << "the track info stays as it was";
}

} // namespace
} // namespace app
