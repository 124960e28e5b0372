// Tool windows: default sizes, roll-up, host show states, close lock, own resizing, layouts.
#include "WindowsFixture.h"

#include "content/windows/layout/BarLayout.h"
#include "content/windows/ui/WindowMessages.h"
#include "platform/storage/MemoryStream.h"

namespace windows::testing {
namespace {

using ToolWindows = WindowsTest;

// Adds tool windows to the fixture's main frame and drives them in three ways: through the host's
// interface in tools, through button messages, and through mouse events. The results are read from
// the widget, from the WMWindowInfo record and from the events the sink collected. The references
// in tools keep the windows alive, so clearing it destroys them. Closing is deferred, so tests
// flush the DeferredDelete events before they look at what is left.
TEST_F(ToolWindows, DefaultSizesAndRecord) {
  CToolWnd* tool = AddTool(7, 100, 80, 250, 300, L"Mixer");
  WMWindowInfo info{};
  ASSERT_EQ(tools[0]->GetWindowInfo(&info), S_OK);
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.controlId, 7);
  EXPECT_EQ(info.horzDockWidth, 200);
  EXPECT_EQ(info.vertDockHeight, 200);
  // The record's floating size is 4 pixels larger each way than the 250 by 300 asked for.
  EXPECT_EQ(info.floatWidth, 254);
  EXPECT_EQ(info.floatHeight, 304);
  EXPECT_EQ(info.createHidden, 1);
  EXPECT_EQ(info.showState, 4);
  EXPECT_EQ(std::wstring(info.title), L"Mixer");
  // The title in the record is allocated for the caller, who must free it after each successful
  // GetWindowInfo.
  CoTaskMemFree(info.title);
  EXPECT_TRUE(tool->isFloating());
  EXPECT_EQ(tool->objectName(), "ToolWindow7");
}

TEST_F(ToolWindows, RollUpToTheCaptionAndBack) {
  CToolWnd* tool = AddTool(1, 100, 100, 200, 300);
  ASSERT_EQ(tool->height(), 300);
  qtwindow::SendToWidget(tool, ZolmButtonMessage(), kCommandMinimize, 0);
  EXPECT_TRUE(tool->RolledUp());
  EXPECT_EQ(tool->height(), 24);
  WMWindowInfo info{};
  tools[0]->GetWindowInfo(&info);
  CoTaskMemFree(info.title);
  EXPECT_EQ(info.showState, 1);
  // While the window is 24 pixels high, the record still carries the full height of 300, the
  // height it returns to when unrolled.
  EXPECT_EQ(info.expandedBottom - info.expandedTop, 300);
  qtwindow::SendToWidget(tool, ZolmButtonMessage(), kCommandMinimize, 0);
  EXPECT_FALSE(tool->RolledUp());
  EXPECT_EQ(tool->height(), 300);
}

TEST_F(ToolWindows, AfterTheHostUnrollsTheButtonCannotRollUpUntilTheHostDoes) {
  CToolWnd* tool = AddTool(1, 100, 100, 200, 300);
  // The window is already unrolled, so this changes nothing visible, but from here on the minimize
  // command no longer rolls it up.
  EXPECT_EQ(tools[0]->SetShowState(2), S_OK);
  qtwindow::SendToWidget(tool, ZolmButtonMessage(), kCommandMinimize, 0);
  EXPECT_FALSE(tool->RolledUp());
  // Rolling up by the host gives the button its effect back: the next two commands unroll and roll
  // up again.
  EXPECT_EQ(tools[0]->SetShowState(1), S_OK);
  EXPECT_TRUE(tool->RolledUp());
  qtwindow::SendToWidget(tool, ZolmButtonMessage(), kCommandMinimize, 0);  // unrolls
  qtwindow::SendToWidget(tool, ZolmButtonMessage(), kCommandMinimize, 0);  // rolls up again
  EXPECT_TRUE(tool->RolledUp());
}

TEST_F(ToolWindows, CloseLockMakesCloseInert) {
  CToolWnd* tool = AddTool(1, 100, 100, 200, 300);
  EXPECT_EQ(tools[0]->SetCloseLock(1), S_OK);
  Click(tool->CloseButton());
  tool->close();
  // Deferred deletion runs only when its event is delivered. Without this flush the window would
  // still exist here even if the lock had failed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_NE(tools[0].Get() ? static_cast<CToolWindowOb*>(tools[0].Get())->Window() : nullptr, nullptr);
  EXPECT_TRUE(sink->events.empty());
  EXPECT_EQ(tools[0]->SetCloseLock(0), S_OK);
  Click(tool->CloseButton());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The object outlives its window and then reports a null Window(). Calls that need the window
  // fail, as SetShowState does below.
  EXPECT_EQ(static_cast<CToolWindowOb*>(tools[0].Get())->Window(), nullptr);
  // Event 4 carries the object's address, by which the host can tell which window went.
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{4, reinterpret_cast<long>(tools[0].Get())}}));
  EXPECT_EQ(tools[0]->SetShowState(1), E_FAIL);
}

TEST_F(ToolWindows, LeftEdgeStopsAtOneHundredPixels) {
  CToolWnd* tool = AddTool(1, 100, 100, 200, 300);
  const QRect start = tool->geometry();
  Mouse(tool, QEvent::MouseButtonPress, QPoint(1, 150), Qt::LeftButton);
  // Dragging the left edge 120 pixels to the right asks for a width of 200 - 120 = 80, which is
  // held at 100. The right edge must not move, even when the limit cuts in.
  Mouse(tool, QEvent::MouseMove, QPoint(121, 150), Qt::LeftButton);
  EXPECT_EQ(tool->width(), 100);
  EXPECT_EQ(tool->geometry().right(), start.right());
  Mouse(tool, QEvent::MouseButtonRelease, QPoint(121, 150), Qt::NoButton);
}

TEST_F(ToolWindows, ShowStatesOnADockedWindowFail) {
  CToolWnd* tool = AddTool(1, 100, 100, 200, 300);
  tool->setAllowedAreas(Qt::AllDockWidgetAreas);
  tool->setFloating(false);
  // Show states and the client size apply to floating windows only, so both calls fail once the
  // window is docked.
  EXPECT_EQ(tools[0]->SetShowState(1), E_FAIL);
  EXPECT_EQ(tools[0]->SetClientSize(100, 100), E_FAIL);
  EXPECT_EQ(tools[0]->SetWindowInfo(nullptr), E_FAIL);
}

TEST_F(ToolWindows, LayoutIsRestoredByControlIds) {
  CToolWnd* first = AddTool(51, 100, 100, 200, 300);
  CToolWnd* second = AddTool(52, 150, 150, 200, 300);
  first->setAllowedAreas(Qt::AllDockWidgetAreas);
  Frame()->InnerFrame()->addDockWidget(Qt::RightDockWidgetArea, first);
  first->setFloating(false);
  IStream* raw = nullptr;
  ASSERT_EQ(storage::CreateMemoryStream(&raw), S_OK);
  // Attach takes over the reference that CreateMemoryStream returned, without adding another.
  com::ComPtr<IStream> stream = com::ComPtr<IStream>::Attach(raw);
  ASSERT_EQ(manager->SaveDockState(stream.Get()), S_OK);

  first->setFloating(true);
  ASSERT_TRUE(first->isFloating());
  // Saving leaves the position behind the written data, so the stream is rewound before loading.
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(manager->LoadDockState(stream.Get()), S_OK);
  EXPECT_FALSE(first->isFloating());
  EXPECT_EQ(Frame()->InnerFrame()->dockWidgetArea(first), Qt::RightDockWidgetArea);
  EXPECT_TRUE(second->isFloating());

  // A truncated layout changes nothing.
  IStream* shortRaw = nullptr;
  const std::uint8_t bytes[] = {0x40, 0, 0, 0, 1, 2};
  ASSERT_EQ(storage::CreateMemoryStream(bytes, &shortRaw), S_OK);
  com::ComPtr<IStream> truncated = com::ComPtr<IStream>::Attach(shortRaw);
  EXPECT_EQ(manager->LoadDockState(truncated.Get()), E_FAIL);
  EXPECT_FALSE(first->isFloating());
}

TEST_F(ToolWindows, ReleasingTheLastReferenceDestroysTheWindow) {
  AddTool(1, 100, 100, 200, 300);
  tools.clear();
  EXPECT_EQ(sink->Codes(), std::vector<int>{});  // destroyed by its owner: no event 4
}

/// Docks `tool` in `area` of the inner frame.
void Dock(CWMFrame* frame, CToolWnd* tool, Qt::DockWidgetArea area) {
  tool->setAllowedAreas(Qt::AllDockWidgetAreas);
  frame->addDockWidget(area, tool);
  tool->setFloating(false);
  // Lets the dock layout settle, so that sizes and positions read afterwards are the final ones.
  QCoreApplication::processEvents();
}

TEST_F(ToolWindows, DockedTheGripperTakesTheCaptionsPlace) {
  const struct {
    const char* what;
    Qt::DockWidgetArea area;
    bool topOrBottom;
  } cases[] = {{"left", Qt::LeftDockWidgetArea, false},
               {"right", Qt::RightDockWidgetArea, false},
               {"top", Qt::TopDockWidgetArea, true},
               {"bottom", Qt::BottomDockWidgetArea, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CToolWnd* tool = AddTool(60, 100, 100, 200, 300);
    Dock(Frame()->InnerFrame(), tool, c.area);
    ASSERT_FALSE(tool->isFloating());
    EXPECT_EQ(tool->DockedTopOrBottom(), c.topOrBottom);
    EXPECT_FALSE(tool->CloseButton()->isVisibleTo(tool));
    EXPECT_TRUE(tool->GripperCloseButton()->isVisibleTo(tool));
    // The expected places are computed from the size the window really got when docked, so the
    // test doesn't depend on how the frame shares out its space.
    const GripperLayout gripper = LayOutGripper(c.topOrBottom, tool->width(), tool->height());
    // mapTo gives the position within the tool window even if the button sits in a nested widget,
    // where pos() would be relative to that parent.
    const QPoint closeAt = tool->GripperCloseButton()->mapTo(tool, QPoint(0, 0));
    EXPECT_EQ(closeAt, QPoint(gripper.closeButton.left, gripper.closeButton.top));
    const QPoint actionAt = tool->GripperActionButton()->mapTo(tool, QPoint(0, 0));
    EXPECT_EQ(actionAt, QPoint(gripper.actionButton.left, gripper.actionButton.top));
    // The title bar runs down the left side when docked top or bottom.
    EXPECT_EQ(tool->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar), c.topOrBottom);
    tool->setFloating(true);
    EXPECT_TRUE(tool->CloseButton()->isVisibleTo(tool));
    EXPECT_FALSE(tool->GripperCloseButton()->isVisibleTo(tool));
    // Destroys this case's window, so the next area is tested without another docked window taking
    // space.
    tools.clear();
  }
}

TEST_F(ToolWindows, DockedPaintingShowsTheDockFrameAndTheRaisedBars) {
  CToolWnd* tool = AddTool(61, 100, 100, 300, 200);
  Dock(Frame()->InnerFrame(), tool, Qt::TopDockWidgetArea);
  ASSERT_TRUE(tool->DockedTopOrBottom());
  const QImage shot = tool->grab().toImage();
  // The samples are taken at y = 50, which must lie well inside the window.
  ASSERT_GT(shot.height(), 60);
  const QColor light(192, 203, 217), dark(138, 138, 145);
  // Docked at the top, the gripper runs down the left side, so one row crosses both bars: one from
  // x = 8 to 10, the other from 12 to 14.
  EXPECT_EQ(shot.pixelColor(8, 50), light);   // the bars' lit left edges
  EXPECT_EQ(shot.pixelColor(12, 50), light);
  EXPECT_EQ(shot.pixelColor(10, 50), dark);   // and their shaded right edges
  EXPECT_EQ(shot.pixelColor(14, 50), dark);
}

TEST_F(ToolWindows, GripperButtonsCloseWhateverTheLockAndFireTheAction) {
  CToolWnd* tool = AddTool(62, 100, 100, 200, 300);
  Dock(Frame()->InnerFrame(), tool, Qt::LeftDockWidgetArea);
  // Drops whatever adding and docking reported, so the codes below come from the clicks alone.
  sink->events.clear();
  Click(tool->GripperActionButton());
  ASSERT_EQ(sink->Codes(), std::vector<int>{5});
  EXPECT_EQ(sink->events[0].second, reinterpret_cast<long>(tools[0].Get()));
  ASSERT_EQ(tools[0]->SetCloseLock(1), S_OK);
  // The gripper's close button works in spite of the lock, while the caption's close button obeys
  // it.
  Click(tool->GripperCloseButton());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(sink->Codes(), (std::vector<int>{5, 4}));
  HWND handle = nullptr;
  EXPECT_EQ(tools[0]->GetFrameHandle(&handle), E_FAIL);  // the window is gone
}

} // namespace
} // namespace windows::testing
