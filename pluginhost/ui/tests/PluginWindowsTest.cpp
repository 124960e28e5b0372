// Plug-in windows: a frame per entry with the plug-in's pages, pinning, closing, resizing at a
// page's request, help, and placements.
#include "pluginhost/ui/CPluginFrame.h"
#include "pluginhost/ui/CPluginView.h"
#include "pluginhost/ui/PluginWindows.h"
#include "pluginsdk/pages/WindowPlacementMapping.h"

#include "platform/qtwindow/WindowHandle.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/tests/TestPages.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace pluginui {
namespace {

using pagetest::CallLog;
using pagetest::PageClass;
using pagetest::MakeKind;
using pagetest::PageKind;

// The size of the pages here unless a test says otherwise.
constexpr QSize kPluginWindowsPage(220, 140);

// One plug-in entry together with its own list of plug-in windows. Tests that need two independent
// lists make two of these.
struct Window {
  explicit Window(std::vector<CLSID> pages, PluginWindowHooks hooks = {})
      : windows(nullptr, std::move(hooks)) {
    pluginhost::PluginTableInfo info;
    info.clsid = "{00000000-0000-0000-0000-000000000001}";
    info.displayName = "Colours";
    info.folder = "/opt/colours";
    info.plugin =
        com::ComPtr<IMPInitialise>(com::MakeObject<pagetest::PagedPlugin>(std::move(pages)).Get());
    entry.SetInfo(info);
  }
  // Opens the entry's window and returns its frame, or whatever FrameOf() gives if opening failed.
  // The tests delete the frame themselves unless they close it.
  CPluginFrame* Open() {
    EXPECT_TRUE(windows.ShowPluginWindow(manager, entry));
    return windows.FrameOf(entry);
  }
  pluginhost::CPluginManager manager;
  pluginhost::CPluginTable entry;
  // Declared last, so it is destroyed first, while the manager and the entry that it was given
  // still exist.
  PluginWindows windows;
};

// The frame is fitted to the first page: 220 wide and 140 plus the tab strip high, where the strip
// adds 0 for a single page. The frame's title comes from the plug-in and the view's title from the
// page.
TEST(PluginWindows, OneOrTwoPagesShowTheFirstWithTabsOnlyForTwo) {
  PageClass red(MakeKind(L"Red", Qt::red, kPluginWindowsPage));
  PageClass blue(MakeKind(L"Blue", Qt::blue, kPluginWindowsPage));
  struct Case {
    const char* name;
    std::vector<CLSID> pages;
    bool tabs;
  } cases[] = {{"one page", {red.Clsid()}, false}, {"two pages", {red.Clsid(), blue.Clsid()}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window window(c.pages);
    CPluginFrame* frame = window.Open();
    ASSERT_NE(frame, nullptr);
    // Opening also records the window in the entry, so other code can reach it from there.
    EXPECT_EQ(window.entry.Window(), frame->WindowId());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Colours"));
    EXPECT_EQ(frame->View().Title(), QStringLiteral("Red page"));
    pluginpages::PageHost& host = frame->View().Host();
    EXPECT_EQ(host.TabsShown(), c.tabs);
    EXPECT_EQ(frame->size(), QSize(220, 140 + host.TabStripHeight()));
    const QImage picture = frame->grab().toImage();
    // The middle of the 220 by 140 page, moved down by the height of the strip.
    EXPECT_EQ(picture.pixelColor(110, host.TabStripHeight() + 70), QColor(Qt::red));
    if (c.tabs) {
      EXPECT_EQ(host.findChild<QTabBar*>()->tabText(1), QStringLiteral("Blue"));
    }
    // Deleting the frame directly, without close(), must also take it off the list, or FrameOf()
    // would return a dangling pointer.
    delete frame;
    EXPECT_EQ(window.windows.FrameOf(window.entry), nullptr);
  }
}

// Both frames get the hide hint, but only the one that is not pinned follows it. The two fixtures
// have separate window lists, so each needs its own broadcast.
TEST(PluginWindows, PinningSurvivesTheMainWindowsHide) {
  PageClass red(MakeKind(L"Red", Qt::red, kPluginWindowsPage));
  Window window({red.Clsid()});
  CPluginFrame* pinned = window.Open();
  pinned->PinAction()->trigger();
  EXPECT_TRUE(pinned->IsPinned());
  EXPECT_EQ(pinned->PinAction()->objectName(), QStringLiteral("32701"));

  Window other({red.Clsid()});
  CPluginFrame* loose = other.Open();

  window.windows.BroadcastHint(kHintHideWithMain);
  other.windows.BroadcastHint(kHintHideWithMain);
  // Lets any work that the hints have queued run before visibility is checked.
  QApplication::processEvents();
  EXPECT_TRUE(pinned->isVisible());
  EXPECT_FALSE(loose->isVisible());
  EXPECT_EQ(CallLog().back(), "Red:Show 0") << "the unpinned frame hides its page";

  other.windows.BroadcastHint(kHintShowWithMain);
  QApplication::processEvents();
  EXPECT_TRUE(loose->isVisible()) << "hint 101 brings it back";
  EXPECT_EQ(pagetest::CallsStartingWith("Red:Show").back(), "Red:Show 5");
  delete pinned;
  delete loose;
}

// Closing depends on the page: while it refuses to deactivate, close() returns false, the frame
// stays visible and the windowClosed hook is not called. Once it agrees, the hook runs exactly
// once.
TEST(PluginWindows, APageThatRefusesToDeactivateKeepsItsFrameOpen) {
  PageKind kind = MakeKind(L"Stubborn", Qt::red, kPluginWindowsPage);
  kind.refuseDeactivate = true;
  PageClass stubborn(kind);
  int closedNotices = 0;
  PluginWindowHooks hooks;
  hooks.windowClosed = [&](pluginhost::CPluginTable&) { ++closedNotices; };
  Window window({stubborn.Clsid()}, hooks);
  // A QPointer turns null when the frame is destroyed, so the test can see whether the frame is
  // still there without touching freed memory.
  QPointer<CPluginFrame> frame = window.Open();
  EXPECT_FALSE(frame->close());
  QApplication::processEvents();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(closedNotices, 0);

  // Changes the behaviour of the page that is already open, so the second close() meets the same
  // page with a different answer.
  stubborn.Kind().refuseDeactivate = false;
  EXPECT_TRUE(frame->close());
  // The closed frame is deleted through a posted event. Sending events of that type here carries
  // out the deletion at once, without a running event loop.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(frame) << "a closed frame goes with its window";
  EXPECT_EQ(closedNotices, 1);
}

// The page asks through its site, and the frame takes exactly the requested size. With one page
// there is no tab strip, so the page and the frame both end at 300 by 90.
TEST(PluginWindows, APageAsksForItsNewSize) {
  PageClass red(MakeKind(L"Red", Qt::red, kPluginWindowsPage));
  Window window({red.Clsid()});
  CPluginFrame* frame = window.Open();
  pagetest::TestPageControl* page = pagetest::LastActivated(red.Clsid());
  EXPECT_EQ(page->AskResize(QSize(300, 90)), S_OK);
  EXPECT_EQ(frame->size(), QSize(300, 90));
  EXPECT_EQ(page->Widget()->size(), QSize(300, 90)) << "the page is moved over the new area";
  EXPECT_EQ(page->Site()->OnStatusChange(PROPPAGESTATUS_DIRTY), S_OK);
  EXPECT_EQ(frame->size(), QSize(300, 90)) << "other flags change nothing";
  delete frame;
}

// The page's own Help is tried first and is given the plug-in's folder. When it fails, the folder
// and the page's help file are joined, "/opt/colours" and "colours.html", and handed to the hook
// with the topic number.
TEST(PluginWindows, HelpFallsBackToThePagesHelpFile) {
  PageKind kind = MakeKind(L"Helpful", Qt::red, kPluginWindowsPage);
  kind.helpFile = L"colours.html";  // the test page's Help fails when it names a file
  PageClass helpful(kind);
  QString opened;
  DWORD context = 0;
  PluginWindowHooks hooks;
  hooks.openHelpFile = [&](const QString& path, DWORD topic) {
    opened = path;
    context = topic;
  };
  Window window({helpful.Clsid()}, hooks);
  CPluginFrame* frame = window.Open();
  CallLog().clear();
  // The frame can be found from a widget inside it, here the page host.
  EXPECT_EQ(PluginWindows::PluginFrameAround(&frame->View().Host()), frame);
  frame->ShowActiveViewHelp();
  EXPECT_EQ(CallLog(), std::vector<std::string>{"Helpful:Help /opt/colours"});
  EXPECT_EQ(opened, QStringLiteral("/opt/colours/colours.html"));
  EXPECT_EQ(context, 7u);
  delete frame;
}

TEST(PluginWindows, PlacementsRoundTrip) {
  PageClass red(MakeKind(L"Red", Qt::red, kPluginWindowsPage));
  Window window({red.Clsid()});
  pluginpages::WindowPlacement placement;
  EXPECT_FALSE(window.windows.GetPlacement(window.entry, placement)) << "no window yet";
  CPluginFrame* frame = window.Open();
  placement.showCommand = pluginpages::kShowNormal;
  // Right and bottom are edges just outside the window, so the size is their difference: 440 - 40
  // = 400 wide and 330 - 30 = 300 high. QRect::right() would give 439 for the same window.
  placement.left = 40, placement.top = 30, placement.right = 440, placement.bottom = 330;
  ASSERT_TRUE(window.windows.SetPlacement(window.entry, placement));
  EXPECT_EQ(frame->geometry(), QRect(40, 30, 400, 300));
  pluginpages::WindowPlacement read;
  ASSERT_TRUE(window.windows.GetPlacement(window.entry, read));
  EXPECT_EQ(read.left, 40);
  EXPECT_EQ(read.right, 440);
  EXPECT_EQ(read.bottom, 330);
  EXPECT_EQ(read.showCommand, pluginpages::kShowNormal);
  delete frame;
}

TEST(PluginWindows, WindowsOpenOnTheScreenEachAStepBelowTheLast) {
  PageClass red(MakeKind(L"Red", Qt::red, kPluginWindowsPage));
  Window first({red.Clsid()});
  // Used only for its manager and entry; its own window list stays empty, because both windows
  // open in the first one's list.
  Window second({red.Clsid()});
  CPluginFrame* one = first.Open();
  ASSERT_NE(one, nullptr);
  // The second window of the same windows list.
  ASSERT_TRUE(first.windows.ShowPluginWindow(second.manager, second.entry));
  CPluginFrame* two = first.windows.FrameOf(second.entry);
  ASSERT_NE(two, nullptr);
  const QRect area = one->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(one->frameGeometry())) << "the first on the screen";
  EXPECT_TRUE(area.contains(two->frameGeometry())) << "the second on the screen";
  // The offset depends on both windows being in one list, since the list places each new window a
  // step of 24 pixels further right and down.
  EXPECT_EQ(two->pos() - one->pos(), QPoint(24, 24)) << "not both in one place";

  // A placement kept from a larger screen or reaching below the bottom comes back on it.
  pluginpages::WindowPlacement placement;
  placement.showCommand = pluginpages::kShowNormal;
  // The rectangle is 200 high and starts 50 rows above the last free row, so most of it hangs
  // below the screen. It is moved up until its last row is the last free one.
  placement.left = 100, placement.top = area.bottom() - 50, placement.right = 400, placement.bottom = area.bottom() + 150;
  ASSERT_TRUE(first.windows.SetPlacement(first.entry, placement));
  EXPECT_TRUE(area.contains(one->frameGeometry()));
  EXPECT_EQ(one->frameGeometry().bottom(), area.bottom());
  EXPECT_EQ(one->size(), QSize(300, 200)) << "its size stays";
  // Both frames go before the fixtures whose entries they belong to.
  delete two;
  delete one;
}

// MovedInto() shifts a rectangle and keeps its size. Below the bottom, the top becomes 700 - 200 =
// 500, and past the right, the left becomes 1000 - 300 = 700. A rectangle larger than the area
// cannot fit, so it is aligned to the top left corner, where its title bar stays in reach.
TEST(PluginWindows, ARectangleIsMovedIntoTheScreensFreeArea) {
  const QRect area(0, 0, 1000, 700);
  struct Case {
    const char* title;
    QRect frame;
    QPoint expected;
  };
  const Case cases[] = {
      {"inside stays", {100, 100, 300, 200}, {100, 100}},
      {"below the bottom", {100, 600, 300, 200}, {100, 500}},
      {"15 pixels below", {100, 515, 300, 200}, {100, 500}},
      {"left and above", {-50, -20, 300, 200}, {0, 0}},
      {"past the right", {900, 10, 300, 200}, {700, 10}},
      {"larger than the area", {200, 300, 1200, 900}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const QRect moved = pluginpages::MovedInto(c.frame, area);
    EXPECT_EQ(moved.topLeft(), c.expected);
    EXPECT_EQ(moved.size(), c.frame.size());
  }
  EXPECT_EQ(pluginpages::CascadePosition(QRect(10, 20, 800, 600), 0), QPoint(10, 20));
  // Each step adds 24 pixels both ways, counted from the area's corner and not from 0,0: step 3
  // gives 3 * 24 = 72. By step 10 the position is back at the corner, which keeps a long row of
  // windows from walking off the screen.
  EXPECT_EQ(pluginpages::CascadePosition(QRect(10, 20, 800, 600), 3), QPoint(10 + 72, 20 + 72));
  EXPECT_EQ(pluginpages::CascadePosition(QRect(10, 20, 800, 600), 10), QPoint(10, 20)) << "starts again";
}

} // namespace
} // namespace pluginui
