// The property page and its view, offscreen: the page's states, sizes, scroll bars and wheel,
// the view's registration with the document and the module application's resources.
#include "platform/qtwindow/tests/QuietPageSite.h"
#include "pluginsdk/CBaseDoc.h"
#include "pluginsdk/CBasePropPage.h"
#include "pluginsdk/CBaseView.h"
#include "pluginsdk/CPluginModuleApp.h"
#include "pluginsdk/tests/FakePlayer.h"
#include "pluginsdk/tests/TestApplication.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <new>

namespace pluginsdktest {

namespace {

// Fills its whole area with one colour, so that a picture of the page shows where the view ends
// and the page's own background begins.
class TestView final : public pluginsdk::CBaseView {
 public:
  explicit TestView(QWidget* parent) : CBaseView(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::blue);
  }
};

class TestPage final : public pluginsdk::CBasePropPage {
 public:
  explicit TestPage(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~TestPage() override {
    if (m_destroyed) *m_destroyed = true;
  }
  // Hands out a function that makes the view, not a view: the page calls it when it is activated,
  // with the parent widget the view is to have.
  pluginsdk::ViewClass GetViewClass() override { return &pluginsdk::CreateViewOf<TestView>; }

 private:
  bool* m_destroyed;
};

/// A page whose view cannot be made.
class FailingPage final : public pluginsdk::CBasePropPage {
 public:
  // Throws where the view would be made, which brings Activate onto its failure path after the
  // page has begun to set up.
  pluginsdk::ViewClass GetViewClass() override {
    return [](QWidget*) -> pluginsdk::CBaseView* { throw std::bad_alloc(); };
  }
};

class Doc final : public pluginsdk::CBaseDoc {};

// In these tests a window handle is simply the address of a QWidget, so the widget must live as
// long as the page may use the handle.
HWND Handle(QWidget& widget) { return reinterpret_cast<HWND>(&widget); }

constexpr RECT kRect{10, 20, 650, 500};  // 640 x 480

/// A host window with a page that edits a document.
struct Hosted {
  Hosted() {
    host.resize(800, 700);
    com::ComPtr<IUnknown> object;
    EXPECT_EQ(doc.As(object), S_OK);
    IUnknown* objects[] = {object.Get()};
    EXPECT_EQ(page->SetObjects(1, objects), S_OK);
  }
  // Takes the page's window down while the host widget still exists, then drops the page's
  // reference to the document. The results are ignored because a test may have deactivated the
  // page already, which makes this call answer E_UNEXPECTED.
  ~Hosted() {
    page->Deactivate();
    page->SetObjects(0, nullptr);
  }
  QApplication& app = App();  // before the first widget
  QWidget host;
  com::ComPtr<Doc> doc = com::MakeObject<Doc>();
  com::ComPtr<TestPage> page = com::MakeObject<TestPage>();
};

// Sends one vertical wheel event straight to `target`. A notch is 120, and a negative delta
// scrolls down. sendEvent returns after the event is handled, so its effect can be checked on the
// next line.
void Wheel(QWidget* target, int delta) {
  QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(),
                    QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

/// Sets the application's wheel lines while it lives.
struct WheelLines {
  // The old value is read before the body changes it. The setting belongs to the whole
  // application, so a test that left it changed would alter the wheel steps of later ones.
  explicit WheelLines(int lines) : previous(QGuiApplication::styleHints()->wheelScrollLines()) {
    QGuiApplication::styleHints()->setWheelScrollLines(lines);
  }
  ~WheelLines() { QGuiApplication::styleHints()->setWheelScrollLines(previous); }
  int previous;
};

} // namespace

TEST(CBasePropPage, ActivatesOnceAndRegistersItsViewWithTheDocument) {
  Hosted h;
  ASSERT_EQ(h.page->Activate(Handle(h.host), &kRect, FALSE), S_OK);
  QWidget* first = h.page->GetWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parentWidget(), &h.host);
  // Right and bottom of the rectangle are exclusive: 650 - 10 gives the width 640 and 500 - 20 the
  // height 480.
  EXPECT_EQ(first->geometry(), QRect(10, 20, 640, 480));
  EXPECT_EQ(h.page->Activate(Handle(h.host), &kRect, FALSE), E_UNEXPECTED);
  EXPECT_EQ(h.page->GetWindow(), first) << "the first window stays";

  pluginsdk::CBaseView* view = h.page->GetActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDocument(), h.doc.Get());
  EXPECT_EQ(h.doc->GetPageView(), view);
  // The view is placed relative to the page's window and not to the host, so its origin is 0, 0
  // although the page stands at 10, 20.
  EXPECT_EQ(view->geometry(), QRect(0, 0, 640, 480));

  EXPECT_EQ(h.page->Show(SW_SHOW), S_OK);
  EXPECT_EQ(h.page->Show(SW_HIDE), S_OK);
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(h.page->Show(3), E_INVALIDARG);
  // An active page answers that it handles no accelerators. Without a window, further down, the
  // same call gives E_UNEXPECTED, so the state is checked first.
  EXPECT_EQ(h.page->TranslateAccelerator(nullptr), E_NOTIMPL);

  EXPECT_EQ(h.page->Deactivate(), S_OK);
  EXPECT_EQ(h.page->GetWindow(), nullptr);
  EXPECT_EQ(h.doc->GetPageView(), nullptr) << "the view unregisters when it goes";
  // Each call that needs a window is refused once it is gone, the second Deactivate included.
  EXPECT_EQ(h.page->Deactivate(), E_UNEXPECTED);
  EXPECT_EQ(h.page->Show(SW_SHOW), E_UNEXPECTED);
  EXPECT_EQ(h.page->Move(&kRect), E_UNEXPECTED);
  EXPECT_EQ(h.page->TranslateAccelerator(nullptr), E_UNEXPECTED);
  EXPECT_EQ(h.page->Activate(nullptr, &kRect, FALSE), E_UNEXPECTED);
}

TEST(CBasePropPage, AViewThatCannotBeMadeLeavesNoWindow) {
  App();
  QWidget host;
  com::ComPtr<FailingPage> page = com::MakeObject<FailingPage>();
  // The exception from the view's maker must not leave the COM call; the page turns it into a
  // result code.
  EXPECT_EQ(page->Activate(Handle(host), &kRect, FALSE), E_OUTOFMEMORY);
  EXPECT_EQ(page->GetWindow(), nullptr);
  // The page's own window would be a child of the host, so an empty list shows that the partly
  // built window was removed as well.
  EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty());
  EXPECT_EQ(page->Deactivate(), E_UNEXPECTED);
}

TEST(CBasePropPage, TakesOneObjectWithDocumentAccessAndOneSite) {
  App();
  com::ComPtr<TestPage> page = com::MakeObject<TestPage>();
  com::ComPtr<Doc> first = com::MakeObject<Doc>();
  com::ComPtr<Doc> second = com::MakeObject<Doc>();
  IUnknown* two[] = {static_cast<pluginsdk::IBaseDocAccess*>(first.Get()),
                     static_cast<pluginsdk::IBaseDocAccess*>(second.Get())};
  EXPECT_EQ(page->SetObjects(2, two), E_UNEXPECTED);
  com::ComPtr<FakeOutput> plain = com::MakeObject<FakeOutput>();
  IUnknown* noAccess[] = {plain.Get()};
  EXPECT_EQ(page->SetObjects(1, noAccess), E_NOINTERFACE);
  // A refused object leaves nothing behind: the page still has no document access to give out.
  EXPECT_EQ(page->GetDocAccess(), nullptr);
  const ULONG refs = Refs(first.Get());
  // The count of 1 makes the page take the first entry alone; the second document in the array is
  // not looked at.
  EXPECT_EQ(page->SetObjects(1, two), S_OK);
  EXPECT_EQ(Refs(first.Get()), refs + 1);
  com::ComPtr<pluginsdk::IBaseDocAccess> access;
  EXPECT_TRUE(page->QueryDocAccess(access.Put()));
  EXPECT_EQ(page->SetObjects(0, nullptr), S_OK);
  // The page has given up its reference and `access` still holds one, so the count stays one above
  // the start until `access` is cleared.
  EXPECT_EQ(Refs(first.Get()), refs + 1) << "the queried access holds its own reference";
  access = nullptr;
  EXPECT_EQ(Refs(first.Get()), refs);
  EXPECT_FALSE(page->QueryDocAccess(access.Put()));

  auto site = com::MakeObject<qtwindow::testing::QuietPageSite>();
  // A null site means "let go of the site", which is an error while there is none. After a site
  // has been set, the same call succeeds.
  EXPECT_EQ(page->SetPageSite(nullptr), E_UNEXPECTED);
  EXPECT_EQ(page->SetPageSite(site.Get()), S_OK);
  // A page with a site refuses another, even the same one again; it has to be cleared with null
  // first.
  EXPECT_EQ(page->SetPageSite(site.Get()), E_UNEXPECTED);
  EXPECT_EQ(page->SetPageSite(nullptr), S_OK);
  // Only the test's own pointer is left, so the page released the site when it was cleared.
  EXPECT_EQ(Refs(site.Get()), 1u);
  EXPECT_EQ(page->IsPageDirty(), S_FALSE);
  EXPECT_EQ(page->Apply(), S_OK);
  EXPECT_EQ(page->Help(L"/help"), E_UNEXPECTED);
}

TEST(CBasePropPage, ReportsItsSizeAndHelpContext) {
  Hosted h;
  PROPPAGEINFO info;
  ASSERT_EQ(h.page->GetPageInfo(&info), S_OK);
  EXPECT_EQ(info.cb, sizeof(PROPPAGEINFO));
  // Without a window the page reports its default size. Once active, below, it reports the size it
  // was activated with.
  EXPECT_EQ(info.size.cx, 632);
  EXPECT_EQ(info.size.cy, 400);
  EXPECT_EQ(info.dwHelpContext, 3u);
  EXPECT_EQ(info.pszTitle, nullptr);
  EXPECT_EQ(info.pszDocString, nullptr);
  EXPECT_EQ(info.pszHelpFile, nullptr);
  ASSERT_EQ(h.page->Activate(Handle(h.host), &kRect, FALSE), S_OK);
  ASSERT_EQ(h.page->GetPageInfo(&info), S_OK);
  EXPECT_EQ(info.size.cx, 640);
  EXPECT_EQ(info.size.cy, 480);
  EXPECT_EQ(h.page->GetPageInfo(nullptr), E_POINTER);
}

TEST(CBasePropPage, ShowsBothBarsForALargerView) {
  Hosted h;
  ASSERT_EQ(h.page->Activate(Handle(h.host), &kRect, FALSE), S_OK);
  QScrollBar* vertical = h.page->GetScrollBar(pluginsdk::SB_VERT);
  QScrollBar* horizontal = h.page->GetScrollBar(pluginsdk::SB_HORZ);
  // The host is never shown, so isVisible would be false for every bar. isVisibleTo asks whether
  // the bar would appear if the page's window did.
  EXPECT_FALSE(vertical->isVisibleTo(h.page->GetWindow())) << "the view fits at first";
  h.page->SetScrollSizes(800, 600, 800, 600, true);
  // The thickness of a bar depends on the style, so the expected numbers are worked out from it.
  // With 16 pixels the visible height is 464, the page step 465 and the furthest position 600 -
  // 464 = 136. Each bar shortens the room along the other.
  const int extent = h.page->GetWindow()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  EXPECT_TRUE(vertical->isVisibleTo(h.page->GetWindow()));
  EXPECT_TRUE(horizontal->isVisibleTo(h.page->GetWindow()));
  EXPECT_EQ(vertical->pageStep(), 480 - extent + 1);
  EXPECT_EQ(horizontal->pageStep(), 640 - extent + 1);
  EXPECT_EQ(vertical->maximum(), 600 - (480 - extent));
  EXPECT_EQ(horizontal->maximum(), 800 - (640 - extent));
  EXPECT_TRUE(vertical->isEnabled());

  // Scroll codes move the view.
  const struct {
    int code;
    int thumb;
    int position;
  } codes[] = {{pluginsdk::SB_LINEDOWN, 0, 1},
               {pluginsdk::SB_PAGEDOWN, 0, 600 - (480 - extent)},  // clamped
               {pluginsdk::SB_PAGEUP, 0, 0},
               {pluginsdk::SB_BOTTOM, 0, 600 - (480 - extent)},
               {pluginsdk::SB_LINEDOWN, 0, 600 - (480 - extent)},
               {pluginsdk::SB_THUMBTRACK, 40, 40},
               {pluginsdk::SB_LINEUP, 0, 39},
               {pluginsdk::SB_THUMBPOSITION, -5, 0},
               {pluginsdk::SB_TOP, 0, 0}};
  // The rows build on one another, each starting where the last one ended. With 16 pixel bars the
  // positions are 1, 136 (1 + 465 clamped), 0, 136, 136, 40, 39, 0 and 0.
  for (const auto& c : codes) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(h.page->ScrollByCode(c.code, c.thumb, pluginsdk::SB_VERT), c.position);
    // Scrolling down by n moves the view up by n inside the page, hence the minus sign.
    EXPECT_EQ(h.page->GetActiveView()->y(), -c.position);
  }
  // The bar's own actions follow the same rules.
  vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(vertical->value(), 1);
  EXPECT_EQ(h.page->GetActiveView()->y(), -1);

  // A larger host area needs no bars any more.
  const RECT wide{0, 0, 900, 700};
  // 900 x 700 holds the whole 800 x 600 view, so both bars go and the view returns to the origin.
  ASSERT_EQ(h.page->Move(&wide), S_OK);
  EXPECT_FALSE(vertical->isVisibleTo(h.page->GetWindow()));
  EXPECT_FALSE(horizontal->isVisibleTo(h.page->GetWindow()));
  EXPECT_EQ(h.page->GetActiveView()->pos(), QPoint(0, 0));

  // Mode 2 shows a bar that has nothing to scroll, disabled; mode 3 hides a needed one.
  h.page->SetScrollMode(pluginsdk::SB_VERT, 2);
  EXPECT_TRUE(vertical->isVisibleTo(h.page->GetWindow()));
  EXPECT_FALSE(vertical->isEnabled());
  // Back at 640 x 480 the view is too large again, so it is mode 3 and not a lack of need that
  // hides the bars below.
  ASSERT_EQ(h.page->Move(&kRect), S_OK);
  h.page->SetScrollMode(pluginsdk::SB_BOTH, 3);
  EXPECT_FALSE(vertical->isVisibleTo(h.page->GetWindow()));
  EXPECT_FALSE(horizontal->isVisibleTo(h.page->GetWindow()));
  EXPECT_EQ(h.page->GetScrollMode(pluginsdk::SB_HORZ), 3);
  // An argument of 2 is answered with 4, a value that none of the SetScrollMode calls here passes.
  EXPECT_EQ(h.page->GetScrollMode(2), 4);
  // Mode 0 for both bars turns scrolling off altogether: the stored sizes become zero and the view
  // is fitted to the page at once, without waiting for the next Move.
  h.page->SetScrollMode(pluginsdk::SB_BOTH, 0);
  EXPECT_FALSE(h.page->IsScrollingEnabled());
  // Starts at a value other than zero, so the check shows that the call really wrote the size. The
  // second argument may be null.
  SIZE total{1, 1};
  h.page->GetScrollSizes(&total, nullptr);
  EXPECT_EQ(total.cx, 0);
  EXPECT_EQ(h.page->GetActiveView()->geometry(), QRect(0, 0, 640, 480)) << "fitted";
  ASSERT_EQ(h.page->Move(&wide), S_OK);
  EXPECT_EQ(h.page->GetActiveView()->geometry(), QRect(0, 0, 900, 700))
      << "without scrolling the view fills the page";
}

TEST(CBasePropPage, WheelScrollsByLinesOrPagesUnlessTheBarIsNever) {
  Hosted h;
  ASSERT_EQ(h.page->Activate(Handle(h.host), &kRect, FALSE), S_OK);
  // The height of 2000 leaves more than a page to scroll, so the page step below is reached
  // without being clamped.
  h.page->SetScrollSizes(800, 2000, 800, 2000, true);
  QWidget* frame = h.page->GetWindow();
  QScrollBar* vertical = h.page->GetScrollBar(pluginsdk::SB_VERT);
  {
    WheelLines lines(3);
    // One notch down at three lines a notch, with a line being one unit, gives position 3.
    Wheel(frame, -120);
    EXPECT_EQ(vertical->value(), 3);
    EXPECT_EQ(h.page->GetActiveView()->y(), -3);
    Wheel(frame, 120);
    EXPECT_EQ(vertical->value(), 0);
    // 1000 notches at three lines would be 3000 units, but a single wheel event moves no further
    // than a page.
    EXPECT_EQ(h.page->GetWheelScrollAmount(pluginsdk::SB_VERT, -120000), vertical->pageStep())
        << "at most a page";
    h.page->ScrollByCode(pluginsdk::SB_PAGEDOWN, 0, pluginsdk::SB_VERT);
    EXPECT_EQ(vertical->value(), vertical->pageStep());
    h.page->ScrollByCode(pluginsdk::SB_TOP, 0, pluginsdk::SB_VERT);
  }
  const int page = vertical->pageStep();
  // A line count of -1 stands for scrolling by pages. The delta then gives only the direction: two
  // notches up (240) still move one page, and a delta of 0 counts as down.
  EXPECT_EQ(h.page->GetWheelScrollAmount(pluginsdk::SB_VERT, -120, -1), page);
  EXPECT_EQ(h.page->GetWheelScrollAmount(pluginsdk::SB_VERT, 0, -1), page);
  EXPECT_EQ(h.page->GetWheelScrollAmount(pluginsdk::SB_VERT, 240, -1), -page);
  h.page->SetScrollMode(pluginsdk::SB_VERT, 3);
  const QPoint before = h.page->GetActiveView()->pos();
  WheelLines lines(3);
  // The view could still scroll here, so it stays in place only because mode 3 rules the bar out.
  // OnMouseWheel returns false to say that it did not use the event.
  Wheel(frame, -120);
  EXPECT_EQ(h.page->GetActiveView()->pos(), before);
  EXPECT_FALSE(h.page->OnMouseWheel(-120));
}

TEST(CBasePropPage, PaintsItsBackgroundAroundTheView) {
  Hosted h;
  ASSERT_EQ(h.page->Activate(Handle(h.host), &kRect, FALSE), S_OK);
  h.page->SetScrollSizes(300, 200, 300, 200, true);  // smaller than the page
  // grab draws the widget and its children into a pixmap, so the page need not be visible on a
  // screen.
  const QImage picture = h.page->GetWindow()->grab().toImage();
  EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::blue));
  // The point 400, 300 lies outside the 300 x 200 view, so the colour there is the page's own
  // background.
  EXPECT_EQ(picture.pixelColor(400, 300), QColor(221, 227, 239));
}

TEST(CBasePropPage, OutlivesItsWindow) {
  App();
  bool destroyed = false;
  QWidget host;
  // The test takes over the only reference as a raw pointer, so it can check the result of the
  // final Release itself.
  TestPage* page = com::MakeObject<TestPage>(&destroyed).Detach();
  ASSERT_EQ(page->Activate(Handle(host), &kRect, FALSE), S_OK);
  ASSERT_EQ(page->Deactivate(), S_OK);
  EXPECT_FALSE(destroyed);
  ASSERT_EQ(page->Activate(Handle(host), &kRect, FALSE), S_OK) << "a new window after the end";
  {
    // The host's window going first takes the page's window with it, not the page.
    auto* parent = new QWidget(&host);
    // The page is still active on `host` from the step above, and a second Activate would be
    // refused.
    page->Deactivate();
    ASSERT_EQ(page->Activate(Handle(*parent), &kRect, FALSE), S_OK);
    // A QWidget deletes its children, so the page's window goes without Deactivate being called.
    // The page has to notice this, or it would keep a pointer to a deleted widget.
    delete parent;
  }
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(page->GetWindow(), nullptr);
  EXPECT_EQ(page->Deactivate(), E_UNEXPECTED);
  // Reaches zero only if neither of the deactivated windows nor the deleted one kept a reference
  // to the page.
  EXPECT_EQ(page->Release(), 0u);
  EXPECT_TRUE(destroyed);
}

TEST(CBaseView, RunsWithoutADocumentOutsideAPage) {
  App();
  QWidget parent;
  // Declared after its parent, so it is destroyed first and leaves the parent's list of children.
  // The other way round, the parent would try to delete an object on the stack.
  TestView view(&parent);
  EXPECT_EQ(view.GetDocument(), nullptr);
  EXPECT_EQ(view.GetPage(), nullptr);

  Hosted h;
  // Takes away the document that the Hosted constructor set, so the page is activated with none.
  // The view still finds its page.
  h.page->SetObjects(0, nullptr);
  ASSERT_EQ(h.page->Activate(Handle(h.host), &kRect, FALSE), S_OK);
  EXPECT_EQ(h.page->GetActiveView()->GetDocument(), nullptr);
  EXPECT_EQ(h.page->GetActiveView()->GetPage(), h.page.Get());
}

namespace {

class OwnOnlyApp final : public pluginsdk::CPluginModuleApp {
 public:
  OwnOnlyApp() : CPluginModuleApp("PageTest") {}
};

// Names a library file that is not there, unlike the class above, which keeps the default name.
// Both must end up with the module's own resources.
class MissingLibraryApp final : public pluginsdk::CPluginModuleApp {
 public:
  MissingLibraryApp() : CPluginModuleApp("PageTest") {}
  std::string GetResourceModuleName() override { return "PageTestMissingRes.rcc"; }
};

} // namespace

TEST(CPluginModuleApp, WithoutAResourceLibraryTheModulesOwnServe) {
  OwnOnlyApp own;
  MissingLibraryApp missing;
  // The casts give both list entries the same pointer type, which a braced list in a range-based
  // for needs.
  for (pluginsdk::CPluginModuleApp* app : {static_cast<pluginsdk::CPluginModuleApp*>(&own),
                                           static_cast<pluginsdk::CPluginModuleApp*>(&missing)}) {
    SCOPED_TRACE(app->GetResourceModuleName());
    EXPECT_TRUE(app->InitInstance());
    EXPECT_TRUE(app->ResourceLibrary().isEmpty());
    EXPECT_EQ(app->LoadString(1), QStringLiteral("Own text"));
    EXPECT_EQ(app->LoadString(2), QStringLiteral("Only here"));
    // An unknown identifier gives an empty string, and for pictures a null one, instead of an
    // error, so callers have to test the result.
    EXPECT_TRUE(app->LoadString(3).isEmpty());
    EXPECT_TRUE(app->LoadPicture(1).isNull());
    EXPECT_EQ(app->ExitInstance(), 0);
  }
  EXPECT_FALSE(own.ModuleFolder().empty());
}

} // namespace pluginsdktest
