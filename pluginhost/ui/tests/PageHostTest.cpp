// The page host: pages made by class id, the tab strip, activation, keys and the undoing.
#include "pluginsdk/pages/PageHost.h"

#include "pluginhost/tests/TestPages.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace pluginui {
namespace {

using pagetest::CallLog;
using pagetest::CallsStartingWith;
using pagetest::PageClass;
using pagetest::MakeKind;
using pagetest::PageKind;

// Differs from the colours of the test pages, so one pixel tells whether the host or a page
// painted it.
constexpr QColor kHostColour(10, 20, 30);

// The size of the pages here unless a test says otherwise.
constexpr QSize kPageHostPage(200, 120);

// Gives the host a known background through its palette. The host has no parent, so the returned
// pointer alone owns it.
std::unique_ptr<pluginpages::PageHost> MakeHost(pluginpages::PageHostOptions options = {}) {
  auto host = std::make_unique<pluginpages::PageHost>(std::move(options));
  QPalette palette = host->palette();
  palette.setColor(QPalette::Window, kHostColour);
  host->setPalette(palette);
  return host;
}

// Adds the pages, sizes the host to the first one plus room below it, activates it and shows.
void ShowFirst(pluginpages::PageHost& host, IUnknown* object) {
  // A failed ASSERT leaves only this helper, not the test that called it, so the test's own checks
  // still run afterwards. ASSERT also requires the helper to return void.
  ASSERT_EQ(host.AddPagesOf(object), S_OK);
  // The 40 extra rows leave a strip of the host uncovered below the page, where the tests can look
  // for the host's own colour.
  host.resize(host.SizeFor(0) + QSize(0, 40));
  host.show();
  ASSERT_EQ(host.ActivatePage(0), S_OK);
}

// Renders the widget into an image, so the result does not depend on what lies over it on the
// screen.
QColor PixelAt(QWidget& widget, QPoint point) { return widget.grab().toImage().pixelColor(point); }

// A hidden strip takes no height, so a lone page starts at row 0, and with tabs the page starts
// right below the strip.
TEST(PageHost, TabsShowOnlyForTwoPagesUnlessAsked) {
  struct Case {
    const char* name;
    int pages;
    bool alwaysShowTabs;
    bool tabs;
  } cases[] = {{"one page", 1, false, false},
               {"two pages", 2, false, true},
               {"one page, tabs asked for", 1, true, true}};
  PageClass first(MakeKind(L"First", Qt::red, kPageHostPage));
  PageClass second(MakeKind(L"Second", Qt::green, kPageHostPage));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CLSID> ids{first.Clsid()};
    if (c.pages == 2) ids.push_back(second.Clsid());
    auto object = com::MakeObject<pagetest::PagedObject>(ids);
    pluginpages::PageHostOptions options;
    options.alwaysShowTabs = c.alwaysShowTabs;
    auto host = MakeHost(options);
    ShowFirst(*host, object.Get());
    EXPECT_EQ(host->TabsShown(), c.tabs);
    EXPECT_EQ(host->TabStripHeight() > 0, c.tabs);

    const QRect page = host->PageRect();
    EXPECT_EQ(page.top(), host->TabStripHeight());
    EXPECT_EQ(PixelAt(*host, page.topLeft() + QPoint(100, 60)), QColor(Qt::red))
        << "the first page paints its area";
    // The page covers rows 0 to 119 from its top, so row 130 falls into the 40 spare rows that
    // ShowFirst() leaves.
    EXPECT_EQ(PixelAt(*host, QPoint(100, page.top() + 130)), kHostColour)
        << "the host paints around the page";
  }
}

// The old page is hidden and deactivated before the new one is activated, so two pages are not
// active at once. The new page gets the area below the strip in its full 200 by 120, and only then
// is it shown.
TEST(PageHost, TabSelectionShowsItsPage) {
  PageClass first(MakeKind(L"First", Qt::red, kPageHostPage));
  PageClass second(MakeKind(L"Second", Qt::blue, kPageHostPage));
  auto object = com::MakeObject<pagetest::PagedObject>(std::vector{first.Clsid(), second.Clsid()});
  // No page has the index -2, so the 1 expected later can only come from the callback.
  int activated = -2;
  pluginpages::PageHostOptions options;
  options.activated = [&](int index) { activated = index; };
  auto host = MakeHost(options);
  ShowFirst(*host, object.Get());
  // Drops the calls made while the first page came up, so the log holds only what the click
  // causes.
  CallLog().clear();

  auto* tabs = host->findChild<QTabBar*>();
  ASSERT_NE(tabs, nullptr);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(host->ActiveIndex(), 1);
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"First:Show 0", "First:Deactivate",
                                                 "Second:Activate 0," +
                                                     std::to_string(host->TabStripHeight()) +
                                                     ",200x120",
                                                 "Second:Show 5"}));
  EXPECT_EQ(PixelAt(*host, host->PageRect().topLeft() + QPoint(50, 50)), QColor(Qt::blue));

  CallLog().clear();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_TRUE(CallLog().empty()) << "selecting the active page's tab changes nothing";
}

TEST(PageHost, KeysReachTheActivePageFirst) {
  PageKind kind = MakeKind(L"Keys", Qt::red, kPageHostPage);
  // The page answers S_OK for this one key and leaves others to the widget.
  kind.consumedKey = 'X';
  PageClass pages(kind);
  auto object = com::MakeObject<pagetest::PagedObject>(std::vector{pages.Clsid()});
  auto host = MakeHost();
  ShowFirst(*host, object.Get());
  QWidget* page = pagetest::LastActivated(pages.Clsid())->Widget();
  ASSERT_NE(page, nullptr);

  struct KeyCounter : QObject {
    int presses = 0;
    // Returns false so that the filter only counts and the event still travels on.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) ++presses;
      return false;
    }
  } counter;
  // Qt runs the filter installed last on an object first. A count of 0 therefore means that the
  // key was stopped before it reached the widget's own filters.
  page->installEventFilter(&counter);

  CallLog().clear();
  QTest::keyClick(page, Qt::Key_X);
  EXPECT_EQ(counter.presses, 0) << "S_OK from the page consumes the key";
  EXPECT_EQ(CallLog().front(), "Keys:Key 256 88") << "the key-down message comes first";

  CallLog().clear();
  QTest::keyClick(page, Qt::Key_Y);
  EXPECT_EQ(counter.presses, 1) << "a key the page does not take reaches the widget";
  // The page is offered the Windows messages for key down (256), character (258) and key up (257).
  // 89 is the code of the Y key and 121 the typed letter, a lower-case y because Shift is not
  // held.
  EXPECT_EQ(CallLog(), (std::vector<std::string>{"Keys:Key 256 89", "Keys:Key 258 121",
                                                 "Keys:Key 257 89"}))
      << "key down, the typed character, key up; each offered once";
}

// A failure undoes just what had been done. When the objects are refused the page is detached,
// released and not added, so index 0 does not exist and activating it gives E_INVALIDARG. When
// activation fails the page is only deactivated and stays in the host, hence no Release.
TEST(PageHost, FailingPagesAreGivenBack) {
  struct Case {
    const char* name;
    bool failSetObjects;
    bool failActivate;
    std::vector<std::string> calls;
    HRESULT added;
    HRESULT activated;
  } cases[] = {
      {"objects refused", true, false,
       {"Bad:SetPageSite site", "Bad:SetObjects 1", "Bad:SetObjects 0", "Bad:SetPageSite none",
        "Bad:Release"},
       E_FAIL, E_INVALIDARG},
      {"activation fails", false, true,
       {"Bad:SetPageSite site", "Bad:SetObjects 1", "Bad:GetPageInfo", "Bad:Activate 0,0,200x120",
        "Bad:Deactivate"},
       S_OK, E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageKind kind = MakeKind(L"Bad", Qt::red, kPageHostPage);
    kind.failSetObjects = c.failSetObjects;
    kind.failActivate = c.failActivate;
    PageClass pages(kind);
    auto object = com::MakeObject<pagetest::PagedObject>(std::vector{pages.Clsid()});
    auto host = MakeHost();
    CallLog().clear();
    EXPECT_EQ(host->AddPagesOf(object.Get()), c.added);
    EXPECT_EQ(host->ActivatePage(0), c.activated);
    EXPECT_EQ(host->ActivePage(), nullptr);
    // Compared while the host still lives, because its destructor adds further calls for a page
    // that was kept.
    EXPECT_EQ(CallLog(), c.calls);
  }
}

// Each cause keeps its own error code: no page interface on the object, a failing page query, and
// an unregistered class. None of them leaves a page behind.
TEST(PageHost, ObjectsWithoutPagesGiveClearFailures) {
  auto host = MakeHost();
  auto plain = com::MakeObject<pagetest::PlainObject>();
  EXPECT_EQ(host->AddPagesOf(plain.Get()), E_NOINTERFACE);
  auto failing = com::MakeObject<pagetest::PagedObject>(std::vector<CLSID>{});
  // Set explicitly so that E_FAIL comes from the query itself and not from the empty list.
  failing->failGetPages = true;
  EXPECT_EQ(host->AddPagesOf(failing.Get()), E_FAIL);
  const CLSID unknown = com::GuidLiteral("{5A0E1FFF-0000-4000-8000-000000000000}");
  EXPECT_EQ(host->AddPage(unknown, 0, nullptr), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(host->PageCount(), 0);
}

// The active page is hidden and deactivated first. Then the pages go in the reverse of the order
// they were added, each losing its objects, then its site, then its last reference. Second was not
// activated, so it gets no Show or Deactivate.
TEST(PageHost, DestructionUndoesInReverse) {
  PageClass first(MakeKind(L"First", Qt::red, kPageHostPage));
  PageClass second(MakeKind(L"Second", Qt::green, kPageHostPage));
  auto object = com::MakeObject<pagetest::PagedObject>(std::vector{first.Clsid(), second.Clsid()});
  auto host = MakeHost();
  ShowFirst(*host, object.Get());
  IPropertyPageSite* site = pagetest::LastActivated(first.Clsid())->Site();
  // This extra reference keeps the site alive after the host is gone, as a page that holds on to
  // its site would. The Release() at the end balances it.
  site->AddRef();
  CallLog().clear();
  host.reset();
  EXPECT_EQ(CallLog(),
            (std::vector<std::string>{"First:Show 0", "First:Deactivate", "Second:SetObjects 0",
                                      "Second:SetPageSite none", "Second:Release",
                                      "First:SetObjects 0", "First:SetPageSite none",
                                      "First:Release"}));
  EXPECT_EQ(site->OnStatusChange(PROPPAGESTATUS_DIRTY), S_OK) << "a detached site answers plainly";
  site->Release();
}

} // namespace
} // namespace pluginui
