// Status bar, busy indicator, side bars and the About box.
#include "WindowsFixture.h"

#include "content/windows/ui/CWMAboutBox.h"
#include "content/windows/ui/ModuleVersions.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>

namespace windows::testing {
namespace {

using Bars = WindowsTest;

// The casts go down to CMainFrameOb first because static_cast cannot cross from one interface of
// an object to a sibling interface. The colour checks rest on a width of 90, so that is asserted
// before any pixel is read.
TEST_F(Bars, BusyIndicatorFillsItsShareAndHidesAtZero) {
  auto* busy = static_cast<IWMBusyIndicator*>(static_cast<CMainFrameOb*>(frameOb.Get()));
  CWMBusyIndicator* indicator = Frame()->StatusBar()->Busy();
  ASSERT_EQ(indicator->width(), 90);
  EXPECT_FALSE(indicator->isVisible());
  EXPECT_EQ(busy->SetBusy(50), S_OK);
  EXPECT_TRUE(indicator->isVisible());
  const QImage half = indicator->grab().toImage();
  // Half of 90 is 45, so column 50 lies just past the fill and still shows the 231 grey, while
  // column 20 lies inside it. A different indicator width would need new sample columns.
  EXPECT_EQ(QColor(half.pixel(50, 4)), QColor(231, 231, 231));
  EXPECT_NE(QColor(half.pixel(20, 4)), QColor(231, 231, 231));
  EXPECT_EQ(QColor(half.pixel(0, 0)), QColor(58, 76, 114));  // the frame line
  busy->SetBusy(100);
  // Column 85 is beyond the half fill but inside the full one, so it tells 100 from 50.
  EXPECT_NE(QColor(indicator->grab().toImage().pixel(85, 4)), QColor(231, 231, 231));
  busy->SetBusy(0);
  EXPECT_FALSE(indicator->isVisible());
  EXPECT_EQ(busy->Reserved1(1), E_NOTIMPL);
}

// The same text is sent twice with a different flag: the lock button must follow the flag and end
// in state 2, yet the text may be repainted just once. Kind 1 with TRUE then brings the lock
// button to state 1, and kind 9, which has no indicator here, is still answered with S_OK.
TEST_F(Bars, StatusIndicatorsAndTextRepaintOnlyOnChange) {
  auto* status = static_cast<IWMStatusBar*>(static_cast<CMainFrameOb*>(frameOb.Get()));
  CWMWebStatus* panel = Frame()->StatusBar()->Panel();
  BSTR text = Text(L"Connected");
  status->SetStatus(3, TRUE, text);
  status->SetStatus(3, FALSE, text);
  SysFreeString(text);
  EXPECT_EQ(panel->TextRepaints(), 1);
  EXPECT_EQ(panel->LockButton()->State(), 2);
  status->SetStatus(1, TRUE, nullptr);
  EXPECT_EQ(panel->LockButton()->State(), 1);
  status->SetStatus(2, FALSE, nullptr);
  EXPECT_EQ(panel->OnlineButton()->State(), 2);
  EXPECT_EQ(status->SetStatus(9, FALSE, nullptr), S_OK);
}

// An expanded bar moves the inner frame by more than its own width: 100 pixels reserve 109. A
// collapsed one still reserves 5. SideBarReservedWidth gives the same numbers in the layout tests.
TEST_F(Bars, SideBarWidthsToggleAndReservedSpace) {
  auto* sides = static_cast<IWMSideBars*>(static_cast<CMainFrameOb*>(frameOb.Get()));
  int width = -1;
  EXPECT_EQ(sides->GetSideBarState(1, &width), S_OK);
  EXPECT_EQ(width, 100);
  const int innerLeft = Frame()->InnerFrame()->x();
  EXPECT_EQ(sides->ShowSideBar(TRUE, 1), S_OK);
  EXPECT_EQ(Frame()->InnerFrame()->x(), innerLeft + 109);
  // QRect::right() is the last column inside the rectangle, so the 1 turns it into the edge that
  // must touch the inner frame.
  EXPECT_EQ(Frame()->SideBar(1)->geometry().right() + 1, Frame()->InnerFrame()->x());

  EXPECT_EQ(sides->ToggleSideBar(1), S_OK);
  BOOL expanded = TRUE;
  sides->IsSideBarExpanded(&expanded, 1);
  EXPECT_FALSE(expanded);
  EXPECT_EQ(Frame()->InnerFrame()->x(), innerLeft + 5);
  sides->ToggleSideBar(1);  // no restore width yet: stays collapsed
  sides->IsSideBarExpanded(&expanded, 1);
  EXPECT_FALSE(expanded);
  EXPECT_EQ(sides->SetSideBarWidth(1, 150), S_OK);
  sides->GetSideBarState(1, &width);
  EXPECT_EQ(width, 150);
  // One toggle collapses or expands, so two in a row must come back to the width set above, 150.
  sides->ToggleSideBar(1);
  sides->ToggleSideBar(1);
  sides->GetSideBarState(1, &width);
  EXPECT_EQ(width, 150);

  // The side index is 1 or 2; 3 is refused.
  EXPECT_EQ(sides->ShowSideBar(TRUE, 3), E_FAIL);
  EXPECT_EQ(sides->GetSideBarState(1, nullptr), E_POINTER);
  HWND handle = nullptr;
  EXPECT_EQ(sides->GetSideBarWindow(&handle, 2), S_OK);
  EXPECT_EQ(qtwindow::WidgetOf(handle), Frame()->SideBar(2));
}

// Placement 3 puts a pane into side bar 2, placements 7 and 1 into side bar 1. The panes are kept
// in `tools` in creation order, so index 0 is the right one, and 1 and 2 share the left bar.
TEST_F(Bars, PanesLandInTheirBarRollUpAndAreReported) {
  // Left and top stay 0 from the value initialisation, so right and bottom are the pane's width
  // and height.
  auto paneInfo = [](int placement, int height) {
    WMWindowInfo info{};
    info.kind = 2;
    info.placement = placement;
    info.right = 100;
    info.bottom = height;
    info.title = nullptr;
    return info;
  };
  IWMWindow* raw = nullptr;
  WMWindowInfo right = paneInfo(3, 120);
  ASSERT_EQ(manager->CreateWindow(&raw, &right), S_OK);
  tools.push_back(com::ComPtr<IWMWindow>::Attach(raw));
  WMWindowInfo left = paneInfo(7, 120);
  ASSERT_EQ(manager->CreateWindow(&raw, &left), S_OK);
  tools.push_back(com::ComPtr<IWMWindow>::Attach(raw));
  WMWindowInfo below = paneInfo(1, 80);
  ASSERT_EQ(manager->CreateWindow(&raw, &below), S_OK);
  tools.push_back(com::ComPtr<IWMWindow>::Attach(raw));
  auto pane = [&](std::size_t i) { return static_cast<CSidePaneOb*>(tools[i].Get())->Pane(); };
  EXPECT_EQ(pane(0)->parentWidget(), Frame()->SideBar(2));
  EXPECT_EQ(pane(1)->parentWidget(), Frame()->SideBar(1));
  WMWindowInfo info{};
  tools[0]->GetWindowInfo(&info);
  // The title is handed over to the caller, who must free it with CoTaskMemFree.
  CoTaskMemFree(info.title);
  EXPECT_EQ(info.placement, 3);

  EXPECT_EQ(pane(2)->y(), pane(1)->y() + 120);
  EXPECT_EQ(tools[1]->SetShowState(1), S_OK);
  EXPECT_EQ(pane(1)->height(), 20);  // the "horizdockframe" caption
  EXPECT_EQ(pane(2)->y(), pane(1)->y() + 20);  // the pane below moves up
  EXPECT_EQ(tools[1]->SetShowState(2), S_OK);
  EXPECT_EQ(pane(1)->height(), 120);
  EXPECT_EQ(tools[1]->SetShowState(4), E_NOTIMPL);
  EXPECT_EQ(tools[1]->SetCloseLock(1), E_FAIL);

  // Events from creating and rolling up the panes are dropped, so the list checked below holds
  // just those of the closing.
  sink->events.clear();
  sink->answer = S_OK;
  Click(Frame()->CloseButton());
  // Objects given to deleteLater go when their DeferredDelete event is delivered. No event loop
  // runs in the test body, so the events are sent by hand before the codes are compared.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(sink->Codes(), (std::vector<int>{7, 4, 4, 4, 3}));
}

// The first four numbers are the file version, the second four the product version. A name other
// than these two gives nullopt, the case of a module without version data.
struct FakeVersions final : ModuleVersionSource {
  std::optional<FileVersions> Read(const std::string& name) override {
    if (name == "Paneward.so") return FileVersions{{2, 1, 19, 1}, {2, 1, 19, 0}};
    if (name == "Zolm") return FileVersions{{3, 0, 2, 7}, {3, 0, 2, 7}};
    return std::nullopt;
  }
};

// The version source is shared state reached by reference, so the old one is saved and put back at
// the end. The checks are EXPECT, not ASSERT: a failed ASSERT would return early and leave the
// fake in place for later tests.
TEST(AboutBox, VersionLinesComponentListAndClipboard) {
  auto saved = CurrentModuleVersionSource();
  CurrentModuleVersionSource() = std::make_shared<FakeVersions>();
  FakeVersions versions;
  // Equal file and product versions give one number, as for Zolm; differing ones are both written
  // out, as for Paneward.so.
  EXPECT_EQ(ComponentList(versions, ""), "Zolm - 3.0.2.7\r\nPaneward.so - file 2.1.19.1, product: 2.1.19.0\r\n");
  EXPECT_EQ(ComponentList(versions, "extra"),
            "Zolm - 3.0.2.7\r\nPaneward.so - file 2.1.19.1, product: 2.1.19.0\r\n----\r\nextra");
  EXPECT_EQ(VersionLine(std::nullopt), "Version ");
  {
    // The inner scope destroys the box while the fake source is still installed.
    CWMAboutBox box(nullptr, "Host line");
    EXPECT_EQ(box.findChild<QLabel*>("8017")->text(), "Version 3.0.2.7");
    EXPECT_EQ(box.findChild<QLabel*>("8103")->text(), "Version ");
    box.CopyToClipboard();
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith("----\r\nHost line"));
  }
  CurrentModuleVersionSource() = saved;
}

TEST(AboutBox, VersionsComeFromTheNotesOfTheModulesBesideUs) {
  ModuleVersionSource& notes = *CurrentModuleVersionSource();
  const std::optional<FileVersions> paneward = notes.Read("Paneward.so");
  ASSERT_TRUE(paneward);  // built beside the tests
  EXPECT_EQ(VersionLine(paneward), "Version " ZOLM_PRODUCT_VERSION);
  // This equality is why the list below must show the short form with a single number.
  EXPECT_EQ(paneward->file, paneward->product);
  EXPECT_FALSE(notes.Read("no-such-module.so"));
  const std::string list = ComponentList(notes, "");
  EXPECT_NE(list.find("Paneward.so - " ZOLM_PRODUCT_VERSION "\r\n"), std::string::npos) << list;
}

} // namespace
} // namespace windows::testing
