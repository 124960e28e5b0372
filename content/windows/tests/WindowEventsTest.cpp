// Window events by input: closing, the window menu, About, menu buttons, tabs.
#include "WindowsFixture.h"

#include "content/windows/ui/CWMAboutBox.h"
#include "content/windows/ui/WindowMessages.h"

#include <QMenu>

namespace windows::testing {
namespace {

using WindowEvents = WindowsTest;

// The texts and ids of the last popup shown, and the id it answers with.
struct PopupRecorder {
  // Static, because the presenter below captures nothing and so could not reach members of one
  // recorder.
  static inline std::vector<std::pair<std::string, int>> shown;
  // The constructor doesn't reset this, so a test sets it before a popup is shown.
  static inline int answer = 0;
  PopupRecorder() {
    shown.clear();
    // The presenter is one shared setting. Saving it here and putting it back in the destructor
    // keeps the replacement from reaching later tests. The replacement returns at once with the
    // chosen id, so no popup waits for input.
    saved = PopupMenuPresenter();
    PopupMenuPresenter() = [](QMenu& menu, const QPoint&) {
      for (QAction* action : menu.actions()) shown.emplace_back(action->text().toStdString(), action->data().toInt());
      return answer;
    };
  }
  ~PopupRecorder() { PopupMenuPresenter() = saved; }
  MenuPresenter saved;
};

// Counts the About boxes instead of showing them, and restores the previous presenter in the same
// way as PopupRecorder.
struct AboutRecorder {
  static inline int shown = 0;
  AboutRecorder() {
    shown = 0;
    saved = AboutBoxPresenter();
    AboutBoxPresenter() = [](CWMAboutBox&) { ++shown; };
  }
  ~AboutRecorder() { AboutBoxPresenter() = saved; }
  AboutPresenter saved;
};

TEST_F(WindowEvents, CloseRefusedStaysOpenAcceptedReportsToolWindowsThenTheFrame) {
  AddTool(11, 100, 100, 200, 150);
  AddTool(12, 120, 120, 200, 150);
  // The sink's answer decides: S_FALSE to event 7 keeps the frame open, S_OK lets it close.
  sink->answer = S_FALSE;
  Click(Frame()->CloseButton());
  EXPECT_EQ(sink->Codes(), std::vector<int>{7});
  ASSERT_NE(Frame(), nullptr);
  EXPECT_TRUE(Frame()->isVisible());

  sink->events.clear();
  sink->answer = S_OK;
  Click(Frame()->CloseButton());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Frame(), nullptr);
  // First the question 7, then a 4 for each tool window, the first one added leading, and the
  // frame's own 3 last.
  EXPECT_EQ(sink->Codes(), (std::vector<int>{7, 4, 4, 3}));
  EXPECT_EQ(sink->events[1].second, reinterpret_cast<long>(tools[0].Get()));
  WMWindowInfo info{};
  EXPECT_EQ(frameOb->GetWindowInfo(&info), S_OK);  // the object outlives its window
  HWND handle = nullptr;
  // Asking for the handle needs the window itself, so it fails while GetWindowInfo still succeeds.
  EXPECT_EQ(frameOb->GetFrameHandle(&handle), E_FAIL);
}

TEST_F(WindowEvents, TheHostMayReleaseWindowsWhileHandlingTheirDestroyedEvents) {
  // The host lets go of each window, and at last of the manager, as it hears that it went.
  const auto release = [this](int code, long param) {
    // Drops the reference whose address came with the event. The object may thus lose its last
    // reference while it is still reporting its own end, which the sender must survive.
    if (code == 4) std::erase_if(tools, [&](const auto& tool) { return reinterpret_cast<long>(tool.Get()) == param; });
    if (code == 3) {
      frameOb = nullptr;
      // The sink is detached first, as that call still needs the manager that the next line lets
      // go.
      manager->SetEventSink(nullptr);
      manager = nullptr;
    }
  };
  sink->onEvent = release;
  CToolWnd* closedByUser = AddTool(11, 100, 100, 200, 150);
  AddTool(12, 120, 120, 200, 150);
  AddTool(13, 140, 140, 200, 150);
  delete closedByUser;
  EXPECT_EQ(sink->Codes(), std::vector<int>{4});
  EXPECT_EQ(tools.size(), 2u);

  // Fetched before closing, while the manager and the frame object still exist. By the end of the
  // close, the host has dropped both.
  CWMMainFrame* frame = Frame();
  frame->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The leading 4 is from the window deleted above. The close then adds 7, a 4 for each of the two
  // windows left, and 3.
  EXPECT_EQ(sink->Codes(), (std::vector<int>{4, 7, 4, 4, 3}));
  EXPECT_TRUE(tools.empty());
  EXPECT_FALSE(frameOb);
}

TEST_F(WindowEvents, CloseWithoutSinkStaysOpen) {
  // With no sink there is nobody to accept the close, and the missing answer counts as a refusal.
  manager->SetEventSink(nullptr);
  Click(Frame()->CloseButton());
  EXPECT_NE(Frame(), nullptr);
}

TEST_F(WindowEvents, WindowMenuSkipsDockedWindowsAndConsumesItsChoice) {
  AddTool(21, 100, 100, 200, 150, L"First");
  CToolWnd* docked = AddTool(22, 120, 120, 200, 150, L"Second");
  CToolWnd* third = AddTool(23, 140, 140, 200, 150, L"Third");
  docked->setAllowedAreas(Qt::AllDockWidgetAreas);
  docked->setFloating(false);
  // Rolled up beforehand, so that choosing it from the menu has a visible effect.
  third->RollUp(true);
  WMMenuItem item{Text(L"Window"), 5};
  static_cast<CMainFrameOb*>(frameOb.Get())->AddMenu(&item, -1);
  SysFreeString(item.text);
  PopupRecorder popup;
  PopupRecorder::answer = 3;
  EXPECT_EQ(manager->ShowWindowMenu(5), S_OK);
  // The ids count the docked window too: Second would be 2, so Third keeps 3 although it is the
  // second entry shown.
  EXPECT_EQ(PopupRecorder::shown, (std::vector<std::pair<std::string, int>>{{"First", 1}, {"Third", 3}}));
  EXPECT_TRUE(sink->events.empty());  // consumed
  EXPECT_FALSE(third->RolledUp());    // activating unrolls
}

TEST_F(WindowEvents, HostCommandWithAWindowMenuIdIsTakenByTheManager) {
  AddTool(31, 100, 100, 200, 150);
  AddTool(32, 100, 100, 200, 150);
  // Two floating windows occupy the ids 1 and 2, so command 2 is taken as a window choice and
  // returns false. Command 3 lies beyond them and reaches the sink.
  EXPECT_FALSE(manager->FireWindowEvent(6, 2));
  EXPECT_TRUE(sink->events.empty());
  EXPECT_TRUE(manager->FireWindowEvent(6, 3));
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{6, 3}}));
}

TEST_F(WindowEvents, AboutCommandShowsTheBoxAndIsForwarded) {
  WMMenuItem item{Text(L"Help"), 9};
  auto* bar = static_cast<CMainFrameOb*>(frameOb.Get());
  bar->AddMenu(&item, -1);
  SysFreeString(item.text);
  HMENU menu = sys::CreatePopupMenu();
  sys::AppendMenu(menu, sys::MF_STRING, 8026, "About");
  PopupRecorder popup;
  PopupRecorder::answer = 8026;
  AboutRecorder about;
  EXPECT_EQ(bar->TrackMenu(menu, 9), S_OK);
  EXPECT_EQ(AboutRecorder::shown, 1);
  // Showing the box doesn't consume the command: the host still gets event 6 with the id.
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{6, 8026}}));
  sink->events.clear();
  EXPECT_EQ(bar->TrackMenu(menu, 77), S_OK);  // no button has the id
  EXPECT_TRUE(sink->events.empty());
  // TrackMenu leaves the menu to the caller, so it serves both calls and is destroyed here.
  sys::DestroyMenu(menu);
}

TEST_F(WindowEvents, MenuButtonFiresOnPressAndNotInStateTwo) {
  auto* bar = static_cast<CMainFrameOb*>(frameOb.Get());
  WMMenuItem file{Text(L"File"), 40};
  WMMenuItem edit{Text(L"Edit"), 41};
  bar->AddMenu(&file, -1);
  bar->AddMenu(&edit, 0);  // position 0 inserts in front
  SysFreeString(file.text);
  SysFreeString(edit.text);
  CWMMenuBar* menus = Frame()->MenuBar();
  ASSERT_EQ(menus->Count(), 2);
  EXPECT_EQ(menus->Button(0)->Id(), 41);
  EXPECT_EQ(menus->Button(0)->objectName(), "MenuButton(Edit)");
  EXPECT_EQ(menus->Button(1)->x(), menus->Button(0)->width());  // the first button's width
  // A menu button sends event 0 with its id on the press, and the release adds nothing. Tabs, in
  // the next test, send on release.
  Mouse(menus->Button(1), QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{0, 40}}));
  Mouse(menus->Button(1), QEvent::MouseButtonRelease, QPoint(3, 3), Qt::NoButton);
  EXPECT_EQ(sink->events.size(), 1u);

  sink->events.clear();
  // With kById the number is an id and not a position. Button 41 is the one at position 0, since
  // it was inserted in front.
  EXPECT_EQ(bar->SetMenuState(2, 41, kById), S_OK);
  Click(menus->Button(0));
  EXPECT_TRUE(sink->events.empty());
  EXPECT_EQ(bar->SetMenuState(2, 99, kById), E_FAIL);
  EXPECT_EQ(bar->RemoveMenu(5, kByPosition), E_FAIL);
  int count = 0;
  EXPECT_EQ(bar->GetMenuCount(&count), S_OK);
  // The failed removal at position 5 has left both buttons in place.
  EXPECT_EQ(count, 2);
}

TEST_F(WindowEvents, PressDragOutReleaseSendsNothingBackInSends) {
  auto* tabs = static_cast<IWMTabBar*>(static_cast<CMainFrameOb*>(frameOb.Get()));
  WMTabItem tab{Text(L"Home"), 70, FALSE};
  tabs->AddTab(&tab, -1);
  SysFreeString(tab.text);
  CWMImageButton* button = Frame()->TabBar()->Button(0);
  Mouse(button, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
  Mouse(button, QEvent::MouseMove, QPoint(300, 300), Qt::LeftButton);
  // Leaving the button while the mouse is held cancels the press, so the release outside sends
  // nothing.
  EXPECT_FALSE(button->Pressed());
  Mouse(button, QEvent::MouseButtonRelease, QPoint(300, 300), Qt::NoButton);
  EXPECT_TRUE(sink->events.empty());

  Mouse(button, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
  Mouse(button, QEvent::MouseMove, QPoint(300, 300), Qt::LeftButton);
  // Coming back before the release restores the press, and the release then sends event 11 with
  // the tab's id 70.
  Mouse(button, QEvent::MouseMove, QPoint(4, 4), Qt::LeftButton);
  Mouse(button, QEvent::MouseButtonRelease, QPoint(4, 4), Qt::NoButton);
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{11, 70}}));
}

TEST_F(WindowEvents, TabsLayOutSelectAndUnknownIdsSelectNone) {
  auto* tabs = static_cast<IWMTabBar*>(static_cast<CMainFrameOb*>(frameOb.Get()));
  const struct { const wchar_t* text; int id; BOOL right; } added[] = {
      {L"Home", 1, FALSE}, {L"Library", 2, FALSE}, {L"Website", 3, TRUE}};
  for (const auto& a : added) {
    WMTabItem item{Text(a.text), a.id, a.right};
    tabs->AddTab(&item, -1);
    SysFreeString(item.text);
  }
  CWMTabBar* bar = Frame()->TabBar();
  const int tabWidth = bar->Button(0)->width();
  EXPECT_EQ(bar->Button(0)->x(), 0);
  EXPECT_EQ(bar->Button(1)->x(), tabWidth);
  // The right-hand tab is placed from the bar's right edge, while the others line up from x = 0.
  EXPECT_EQ(bar->Button(2)->x(), bar->width() - tabWidth);
  EXPECT_EQ(bar->Button(1)->objectName(), "Library Tab");

  Click(bar->Button(1));
  EXPECT_EQ(bar->Button(1)->State(), 2);
  Click(bar->Button(1));  // the selected tab does not send
  // Two clicks but one event: only the one that changed the selection is reported.
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{11, 2}}));

  sink->events.clear();
  // An unknown id still succeeds and is reported to the sink, but every tab falls back to state 1,
  // the unselected one.
  EXPECT_EQ(tabs->SelectTab(99), S_OK);
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{11, 99}}));
  for (int i = 0; i < bar->Count(); ++i) EXPECT_EQ(bar->Button(i)->State(), 1);

  tabs->SelectTab(3);
  // Removing the selected tab doesn't pass the selection to a neighbour.
  EXPECT_EQ(tabs->RemoveTab(3, kById), S_OK);
  EXPECT_EQ(bar->SelectedId(), 3);  // the remembered id stays
  for (int i = 0; i < bar->Count(); ++i) EXPECT_EQ(bar->Button(i)->State(), 1);
}

TEST_F(WindowEvents, ActionCommandFiresEventTen) {
  qtwindow::SendToWidget(Frame(), ZolmButtonMessage(), kCommandAction, 0);
  qtwindow::SendToWidget(Frame(), ZolmButtonMessage(), kCommandTitle, 0);  // does nothing
  // The single entry shows both results: the action command sends event 10 with 0, and the title
  // command adds nothing.
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{10, 0}}));
}

} // namespace
} // namespace windows::testing
