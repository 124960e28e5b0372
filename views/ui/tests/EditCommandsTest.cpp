// The track view's edit commands through the frame's ITrackViews: the clipboard (the offscreen
// platform's QClipboard), the selection commands, Repeat, Create Block and the audio import.
#include "platform/sys/FakeMessageBoxService.h"
#include "song/CSongTransfer.h"
#include "song/tests/FakeCoreMain.h"
#include "views/model/AudioImport.h"
#include "views/model/BlockDrop.h"
#include "views/model/BlockRepeat.h"
#include "views/ui/CRepeatDlg.h"
#include "views/ui/TrackViewCommands.h"
#include "views/ui/clipboard/QtClipboard.h"
#include "views/ui/tests/BlockPaneTestSupport.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMimeData>

namespace views::test {
namespace {

using song::Position;

// Runs the edit commands the way the frame does and checks blocks, undo steps and message boxes.
// Clips travel through the application's clipboard, which SetUp empties. The attached fake core
// supplies the song position, so a test sets core.position.ticks before a command that works from
// it. A paste from the context menu goes to the clicked point instead. Message boxes are recorded
// by a fake service, so none of them blocks a test.
class EditCommandsTest : public BlockPaneFixture {
 protected:
  void SetUp() override {
    BlockPaneFixture::SetUp();
    // The clipboard belongs to the application and outlives a fixture, so a clip of an earlier
    // test would otherwise enable Paste here.
    QGuiApplication::clipboard()->clear();
    doc.AttachCore(&core);
  }
  void TearDown() override {
    // The core is a member of this class and is destroyed before the base's document, which must
    // not keep a pointer to it.
    doc.AttachCore(nullptr);
    BlockPaneFixture::TearDown();
  }
  void Run(std::uint16_t command) {
    // Each call makes its own command object, so what lasts from one command to the next lives in
    // the view, the song or the frame.
    TrackViewCommands(*view, &frame).RunCommand(command);
    Settle();
  }
  bool Enabled(std::uint16_t command) {
    // Starts as false, so a command that UpdateCommand leaves untouched reads as disabled.
    bool enabled = false, checked = false;
    TrackViewCommands(*view, &frame).UpdateCommand(command, enabled, checked);
    return enabled;
  }
  /// A paste chosen from the pane's context menu at `at`.
  void PasteFromMenuAt(QPoint at) {
    // The hook runs while the pane's menu is up, when the clicked point still counts as the place
    // to paste. It is taken out afterwards so that a later menu does not paste again.
    frame.onMenu = [this] { view->PasteFromClipboard(); };
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, Pane().mapToGlobal(at));
    QCoreApplication::sendEvent(&Pane(), &menu);
    frame.onMenu = nullptr;
    Settle();
  }

  song::testing::FakeCoreMain core;
  sys::FakeMessageBoxService boxes;
  // Declared behind the fake it refers to, so it is destroyed first and the fake outlives its
  // installation.
  sys::ScopedMessageBoxService installed{boxes};
};

TEST_F(EditCommandsTest, CopyAndPasteAtTheMenuPointOrTheSongPosition) {
  const Position a = Block(1, 0, 960);
  const Position b = Block(2, 960, 1920);
  doc.SelectBlock(Track(1), a);
  doc.SelectBlock(Track(2), b);
  EXPECT_FALSE(Enabled(kCmdPaste)) << "an empty clipboard";
  Run(kCmdCopy);
  EXPECT_TRUE(Enabled(kCmdPaste));
  EXPECT_EQ(doc.UndoStepCount(), 0u) << "a copy changes nothing";
  PasteFromMenuAt(At(3, 7680 + 100));  // snapped to 7680
  // The clip keeps its shape: the upper block goes to the clicked row 3 at 7680, the other one row
  // below and 960 ticks later at 8640. The selection stays on the originals.
  EXPECT_EQ(Blocks(), "1:0-960* 2:960-1920* 3:7680-8640 4:8640-9600");
  ExpectOneStep(kPasteStep, "1:0-960 2:960-1920");
  EXPECT_EQ(view->ContextRow(), -1) << "the context is reset";
  doc.ClearUndoHistory();
  // With no menu point left, the song position counts: 0 becomes 3840 and 960 becomes 4800.
  core.position.ticks = 3840;
  Run(kCmdPaste);
  EXPECT_EQ(Blocks(), "1:0-960 1:3840-4800 2:960-1920 2:4800-5760") << "on the rows copied from";
}

TEST_F(EditCommandsTest, CutTakesTheBlocksAndAnotherSongPastesThem) {
  Block(2, 960, 1920);
  Edit([&] { doc.SelectBlock(Track(2), doc.GetTrack(Track(2))->Blocks().GetHeadPosition()); });
  doc.ClearUndoHistory();
  Run(kCmdCut);
  EXPECT_EQ(Blocks(), "");
  // Cut leaves the name of a deletion in the history, not one of its own.
  EXPECT_EQ(StepName(), kDeleteBlockStep);
  song::CVelmoDoc other;
  MakeTracks(other, 3);
  // The second view shares only the clipboard with the first. It is declared behind its song and
  // so is destroyed before it.
  CTrkBlkView second(other, nullptr);
  ASSERT_TRUE(second.IsCreated());
  second.resize(800, 400);
  second.OnInitialUpdate();
  second.PasteFromClipboard();
  Settle();
  ASSERT_EQ(other.GetTrackBlockCount(other.FindTrackPosition(2)), 1u);
  song::SongBlockInfo info;
  other.GetBlockInfo(other.FindTrackPosition(2), other.GetTrack(other.FindTrackPosition(2))->Blocks().GetHeadPosition(), info);
  // The earliest block of the clip lands on the position itself, so 960-1920 becomes 0-960 on the
  // same track number.
  EXPECT_EQ(info.start, 0) << "at the other song's position";
  EXPECT_EQ(info.end, 960);
}

/// An event transfer with events of its own.
struct OwnEvents final : song::CEventTransfer {
  // Starts with no source block and an empty range; the events come from AddNote, which reaches
  // the base's list by derivation.
  OwnEvents() : CEventTransfer(nullptr, 0, 0) {}
  void AddNote(std::int64_t time) {
    tagMPEVENT e{};
    e.eStatus = MPNOTE_ON;
    e.rtTime = time;
    e.lLength = 10;
    e.byPost1 = 60;
    e.byPost2 = 100;
    m_events.Add(e);
  }
};

TEST_F(EditCommandsTest, PastedEventsBecomeABlockShiftedFromNegativeTimes) {
  OwnEvents events;
  events.AddNote(-100);
  events.AddNote(50);
  const com::ComPtr<IStorage> storage = song::CreateMemoryStorage();
  // Writes the events to a storage and puts that on the clipboard, so the paste reads them back as
  // it would a real copy.
  ASSERT_TRUE(events.CopyEvents(storage.Get(), 0));
  QtClipboard clipboard;
  ASSERT_TRUE(song::CSongClipFormat(clipboard).CacheStorage(storage.Get()));
  EXPECT_TRUE(Enabled(kCmdPaste));
  PasteFromMenuAt(At(3, 1920));
  const Position track = Track(3);
  ASSERT_EQ(doc.GetTrackBlockCount(track), 1u);
  const Position block = doc.GetTrack(track)->Blocks().GetHeadPosition();
  EXPECT_EQ(Blocks(), "3:1920-2880");
  std::vector<std::int32_t> times;
  for (Position e = doc.GetBlock(track, block)->Events().GetHeadPosition(); e; e = e->next)
    times.push_back(doc.GetBlock(track, block)->Events().GetAt(e)->Data().time);
  // Times count from the block's start. The earliest event, at -100, moves to 0 and the others by
  // the same 100, so 50 becomes 150.
  EXPECT_EQ(times, (std::vector<std::int32_t>{0, 150}));
  EXPECT_EQ(StepName(), kPasteStep);
}

TEST_F(EditCommandsTest, MasterTrackEventsPasteAtTheSongPosition) {
  song::CBlock* master = doc.GetMasterBlock();
  const Position masterTrack = doc.GetFirstTrackPosition();
  const Position masterBlock = doc.GetTrack(masterTrack)->Blocks().GetHeadPosition();
  // The master block already holds events, so the paste is measured against this count.
  const std::size_t before = master->Events().GetCount();
  doc.SelectEvent(masterTrack, masterBlock, master->Events().GetTailPosition());
  Run(kCmdCopy);
  EXPECT_TRUE(Enabled(kCmdPaste));
  core.position.ticks = 3840;
  Run(kCmdPaste);
  EXPECT_EQ(master->Events().GetCount(), before + 1);
  // The pasted event is the last one in the block, at the song position and not at its old time.
  EXPECT_EQ(master->Events().GetAt(master->Events().GetTailPosition())->Data().time, 3840);
  EXPECT_EQ(StepName(), kPasteStep);
}

TEST_F(EditCommandsTest, ForeignClipboardDataIsRefusedAndChangesNothing) {
  Block(1, 0, 960);
  const std::string before = Blocks();
  // The payloads bear the clip's format name without being a clip, so the name alone must not
  // enable Paste.
  for (const QByteArray& bytes : {QByteArray("not a compound file"), QByteArray(1, '\0'), QByteArray()}) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-zolm-Velmo-Clip-Format"), bytes);
    // The clipboard takes ownership of the data, so nothing is deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_FALSE(Enabled(kCmdPaste));
    // Run although disabled: the command itself has to refuse the data.
    Run(kCmdPaste);
    EXPECT_EQ(Blocks(), before);
    EXPECT_EQ(doc.UndoStepCount(), 0u);
  }
}

TEST_F(EditCommandsTest, SelectionCommandsLeaveTheHistoryAlone) {
  Block(1, 0, 960);
  Block(1, 3840, 4800);
  Block(2, 1920, 2880);
  core.position.ticks = 1920;
  doc.SetCurrentTrack(Track(1));
  struct Case {
    std::uint16_t command;
    const char* after;
  };
  // Each case starts from the selection the one before left, so the order matters: 32781 inverts
  // it. 32779 and 32780 divide at the song position 1920, and the block that starts exactly there
  // belongs to the later side.
  const Case cases[] = {{kCmdSelectAll, "1:0-960* 1:3840-4800* 2:1920-2880*"},
                        {32778, "1:0-960* 1:3840-4800* 2:1920-2880"},
                        {32781, "1:0-960 1:3840-4800 2:1920-2880*"},
                        {32779, "1:0-960 1:3840-4800* 2:1920-2880*"},
                        {32780, "1:0-960* 1:3840-4800 2:1920-2880"},
                        {32782, "1:0-960* 1:3840-4800* 2:1920-2880*"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Enabled(c.command));
    Run(c.command);
    EXPECT_EQ(Blocks(), c.after) << c.command;
  }
  view->SelectTrackBlocks(Track(2), kKeyCtrl);
  EXPECT_EQ(Blocks(), "1:0-960* 1:3840-4800* 2:1920-2880") << "Ctrl takes a selected track out";
  EXPECT_EQ(doc.UndoStepCount(), 0u);
}

TEST_F(EditCommandsTest, RepeatThroughTheDialog) {
  Block(1, 0, 3840);
  doc.ClearBlockSelection();
  int shown = 0;
  // The runner takes the place of showing the dialog and plays the user. The checks below hold on
  // both runs, so the second dialog does not open with the values of the first.
  view->SetRepeatRunner([&](CRepeatDlg& dialog) {
    ++shown;
    EXPECT_EQ(dialog.Positions()->GetPosition(widgets::CSpinValueDlg::kFrom), 0) << "the song position";
    EXPECT_EQ(dialog.Positions()->GetPosition(widgets::CSpinValueDlg::kTo), 3840);
    dialog.Positions()->SetPosition(widgets::CSpinValueDlg::kTo, 7680);
    dialog.Positions()->SetPosition(widgets::CSpinValueDlg::kInsert, shown == 1 ? 7680 : 3840);
    // To already stands at 7680, so From at 3840 stays below it.
    if (shown == 2) dialog.Positions()->SetPosition(widgets::CSpinValueDlg::kFrom, 3840);
    dialog.accept();
    EXPECT_EQ(dialog.result(), shown == 1 ? QDialog::Accepted : QDialog::Rejected)
        << "nothing in the range keeps it open";
  });
  Run(kCmdRepeat);
  // The range 0 to 7680 is inserted at 7680, which moves the copy by 7680 ticks.
  EXPECT_EQ(Blocks(), "1:0-3840 1:7680-11520");
  EXPECT_EQ(StepName(), "Repeat");
  Run(kCmdRepeat);  // 3840 to 7680 holds nothing
  EXPECT_EQ(Blocks(), "1:0-3840 1:7680-11520");
  EXPECT_EQ(boxes.ShownIds(), std::vector<UINT>{kStrNoBlockInRange});
  EXPECT_EQ(boxes.Shown().front().caption, "Zolm Test") << "the frame's title";
  EXPECT_EQ(doc.UndoStepCount(), 1u);
}

TEST_F(EditCommandsTest, CreateBlockMakesOneSelectedMeasure) {
  Block(1, 0, 960);
  Edit([&] { doc.SelectBlock(Track(1), doc.GetTrack(Track(1))->Blocks().GetHeadPosition()); });
  doc.ClearUndoHistory();
  doc.SetCurrentTrack(Track(3));
  core.position.ticks = 1920;
  Run(kCmdCreateBlock);
  // The block starts at the song position, although that is no measure line, and ends 3840 ticks
  // later.
  EXPECT_EQ(Blocks(), "1:0-960 3:1920-5760*");
  ExpectOneStep(kInsertBlockStep, "1:0-960");
}

TEST_F(EditCommandsTest, AnUnreadableFileIsReportedAfterTheImport) {
  doc.SetCurrentTrack(Track(1));
  view->ImportAudioFiles({L"/nonexistent/one.wav", L"/nonexistent/two.wav"}, 0, nullptr);
  // One box per file: the first failure does not end the import.
  EXPECT_EQ(boxes.ShownIds(), (std::vector<UINT>{kPromptInvalidFormat, kPromptInvalidFormat}));
  for (const sys::MessageBoxRequest& box : boxes.Shown()) EXPECT_EQ(box.caption, "Zolm Test") << "the frame's title";
  EXPECT_EQ(Blocks(), "");
  EXPECT_FALSE(doc.Lock().IsWriteLockedByCaller()) << "shown once the step is closed";
}

} // namespace
} // namespace views::test
