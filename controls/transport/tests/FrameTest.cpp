// The control framework: the frame's scroll bars and view placement, the wheel, the template
// and the control's size and safety answers.
#include "TestApp.h"

#include "controls/transport/CBaseCtrl.h"
#include "controls/transport/CBaseCtrlApp.h"
#include "controls/transport/CBaseDoc.h"
#include "controls/transport/CBaseFrame.h"
#include "controls/transport/CBaseView.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace transport {
namespace {

// The thickness of a scroll bar depends on the style in use, so expectations are computed from it.
int Extent(const QWidget& widget) { return widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

/// A frame of 200 x 100 with a view.
struct FrameFixture {
  FrameFixture() {
    frame = new CBaseFrame(&host);
    frame->resize(200, 100);
    view = new QWidget;
    frame->SetView(view);
    host.resize(200, 100);
  }
  QWidget host;
  CBaseFrame* frame;
  QWidget* view;
  // Asks for the bar's own hidden flag, because isVisible would be false for every bar: the host
  // is never shown.
  bool Shows(int bar) const { return !frame->GetScrollBar(bar)->isHidden(); }
};

TEST(CBaseFrame, ShowsTheBarsThatSizesAndModesNeed) {
  FrameFixture f;
  const int e = Extent(*f.frame);
  struct Case {
    const char* what;
    int totalCx, totalCy, horzMode, vertMode;
    bool horizontal, vertical;
  };
  // A bar takes its thickness e from the other axis. Content of 201 x 100 needs the horizontal
  // bar, which leaves a height of 100 - e, so the vertical bar follows; content only 100 - e high
  // still fits and gets one bar. In the last row the vertical bar narrows the frame to less than
  // 200, yet mode 3 keeps the horizontal bar away.
  const Case cases[] = {
      {"exact fit shows no bar", 200, 100, 1, 1, false, false},
      {"one pixel wider shows the horizontal bar", 201, 100, 1, 1, true, true},
      {"one pixel wider, short content: horizontal only", 201, 100 - e, 1, 1, true, false},
      {"one pixel taller shows the vertical bar", 200 - e, 101, 1, 1, false, true},
      {"taller squeezes the width: both", 200, 101, 1, 1, true, true},
      {"mode 2 shows both for empty content", 0, 0, 2, 2, true, true},
      {"mode 3 hides an overflowing bar", 400, 50, 3, 1, false, false},
      {"mode 3 keeps the squeezed axis hidden", 200, 300, 3, 1, false, true},
  };
  // One frame goes through all rows, so a bar shown for one row must also disappear again for the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.frame->SetScrollMode(SB_HORZ, c.horzMode);
    f.frame->SetScrollMode(SB_VERT, c.vertMode);
    f.frame->SetScrollSizes(c.totalCx, c.totalCy, c.totalCx, c.totalCy);
    EXPECT_EQ(f.Shows(SB_HORZ), c.horizontal);
    EXPECT_EQ(f.Shows(SB_VERT), c.vertical);
  }
}

TEST(CBaseFrame, LargestPositionIsTotalMinusVisibleExtent) {
  FrameFixture f;
  // A width of 150 fits beside the vertical bar, so no horizontal bar appears and the full height
  // of 100 stays visible.
  f.frame->SetScrollSizes(150, 300, 150, 300);
  QScrollBar* vertical = f.frame->GetScrollBar(SB_VERT);
  // The page step is one more than the visible extent, while the largest position below is counted
  // without that one.
  EXPECT_EQ(vertical->pageStep(), 100 + 1);
  f.frame->OnScroll(SB_VERT, pluginsdk::SB_BOTTOM, 0);
  EXPECT_EQ(vertical->value(), 300 - 100);
  // Scrolling moves the whole view inside the frame: it keeps its full size and its y is the
  // negated bar position.
  EXPECT_EQ(f.view->geometry(), QRect(0, -200, 150, 300));
  EXPECT_EQ(f.frame->GetOffset().y, -200);
}

TEST(CBaseFrame, ModeThreePlacesTheViewAtZeroOnThatAxis) {
  FrameFixture f;
  f.frame->SetScrollSizes(400, 300, 400, 300);
  f.frame->OnScroll(SB_HORZ, pluginsdk::SB_PAGEDOWN, 0);
  // The view must be off zero first, or its return to zero below would prove nothing.
  ASSERT_LT(f.view->x(), 0);
  // Changing the mode alone places the view anew, without another SetScrollSizes.
  f.frame->SetScrollMode(SB_HORZ, 3);
  EXPECT_EQ(f.view->x(), 0);
  EXPECT_TRUE(f.frame->GetScrollBar(SB_HORZ)->isHidden());
}

// Sends one event with an angle delta; 120 is one notch of a usual wheel, and a negative value
// turns it towards the user, which scrolls down.
void Wheel(QWidget* target, int delta) {
  QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

TEST(CBaseFrame, WheelMovesOnlyTheVerticalBarUnlessItIsNeverShown) {
  FrameFixture f;
  f.frame->SetScrollSizes(400, 300, 400, 300);
  Wheel(f.frame, -120);
  EXPECT_GT(f.frame->GetScrollBar(SB_VERT)->value(), 0);
  EXPECT_EQ(f.frame->GetScrollBar(SB_HORZ)->value(), 0);
  EXPECT_EQ(f.view->y(), -f.frame->GetScrollBar(SB_VERT)->value());

  f.frame->SetScrollMode(SB_VERT, 3);
  QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // The event starts out accepted, so the false below can only come from its delivery.
  event.accept();
  QApplication::sendEvent(f.frame, &event);
  EXPECT_FALSE(event.isAccepted()) << "passed on with vertical mode 3";
}

TEST(CBaseFrame, AfterResetScrollResizesStretchTheViewAndTheWheelIsNotTaken) {
  FrameFixture f;
  f.frame->SetScrollSizes(400, 300, 400, 300);
  f.frame->ResetScroll(TRUE);
  EXPECT_FALSE(f.frame->IsScrolling());
  EXPECT_EQ(f.view->geometry(), QRect(0, 0, 200, 100));
  // 120 x 80 is far smaller than the 400 x 300 set before, yet no bar returns: after the reset the
  // old sizes no longer count, and the view is fitted to the frame.
  f.frame->ResizeFrame(120, 80);
  EXPECT_TRUE(f.frame->GetScrollBar(SB_VERT)->isHidden());
  EXPECT_EQ(f.view->geometry(), QRect(0, 0, 120, 80));
  QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(f.frame, &event);
  EXPECT_FALSE(event.isAccepted());
  // The reset leaves mode 4, a value that none of the scrolling tests above sets.
  EXPECT_EQ(f.frame->GetScrollMode(SB_BOTH), 4);
}

// ---- Module, template and control ----------------------------------------------------------

class PanelView : public CBaseView {
 public:
  using CBaseView::CBaseView;
};

// A module whose start can be made to fail: with makeTemplate off, CreateTemplate makes none and
// InitInstance has to return false. The counter shows how often the start called InitApplication.
class TestApp : public CBaseCtrlApp {
 public:
  TestApp() : CBaseCtrlApp("DeckbarTest") {}
  int initApplicationRuns = 0;
  bool makeTemplate = true;

 protected:
  void CreateTemplate() override {
    if (makeTemplate) CreateDocTemplate(1, &CreateFrameOf<CBaseFrame>, &CreateViewOf<PanelView>);
  }
  void InitApplication() override { ++initApplicationRuns; }
};

TEST(CBaseCtrlApp, StartFailsWithoutATemplateAndASecondTemplateReplacesTheFirst) {
  TestApp none;
  none.makeTemplate = false;
  EXPECT_FALSE(none.InitInstance());

  TestApp app;
  ASSERT_TRUE(app.InitInstance());
  CMultiDocTemplate* first = app.GetDocTemplate();
  ASSERT_NE(first, nullptr);
  CMultiDocTemplate* second = app.CreateDocTemplate(2, &CreateFrameOf<CBaseFrame>, &CreateViewOf<PanelView>);
  // The module holds one template, so making another puts it in the first one's place, and
  // ExitInstance leaves none.
  EXPECT_EQ(app.GetDocTemplate(), second);
  EXPECT_EQ(second->ResourceId(), 2u);
  EXPECT_EQ(app.initApplicationRuns, 1);
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(app.GetDocTemplate(), nullptr);
}

TEST(CBaseCtrlApp, FrameFillsTheControlAndFollowsItsSize) {
  TestApp app;
  ASSERT_TRUE(app.InitInstance());
  CBaseCtrl control;
  control.resize(300, 60);
  EXPECT_EQ(app.CreateFrame(nullptr, nullptr), nullptr);
  {
    // The document lives in a block of its own so that its destructor runs while the template
    // still exists; the check behind the block needs both.
    CBaseDoc document;
    control.m_pFrame = app.CreateFrame(&control, &document);
    ASSERT_NE(control.m_pFrame, nullptr);
    EXPECT_EQ(control.m_pFrame->geometry(), QRect(0, 0, 300, 60));
    EXPECT_EQ(app.GetDocTemplate()->Documents().size(), 1u);
    auto* view = dynamic_cast<PanelView*>(control.m_pFrame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(document.m_pView, view);
    EXPECT_EQ(view->GetDocument(), &document);

    // 500 is wider than the control both at 300 and at 250, so the horizontal bar has to survive
    // the resize.
    control.m_pFrame->SetScrollSizes(500, 40, 500, 40);
    control.resize(250, 60);
    // The control is never shown, and Qt holds back resize events for hidden widgets, so the event
    // is sent by hand.
    QResizeEvent resize(QSize(250, 60), QSize(300, 60));
    QApplication::sendEvent(&control, &resize);
    EXPECT_EQ(control.m_pFrame->size(), QSize(250, 60));
    EXPECT_FALSE(control.m_pFrame->GetScrollBar(SB_HORZ)->isHidden());
    // The view goes with its frame while the document lives on, so the document's pointer to it
    // has to be cleared.
    delete control.m_pFrame.data();
    EXPECT_EQ(document.m_pView, nullptr);
  }
  EXPECT_TRUE(app.GetDocTemplate()->Documents().empty()) << "the document left with its end";
  QResizeEvent resize(QSize(200, 60), QSize(250, 60));
  QApplication::sendEvent(&control, &resize);  // no frame: nothing happens
  app.ExitInstance();
}

TEST(CBaseCtrl, AnswersSafeForEveryInterfaceAndWritesBothValues) {
  CBaseCtrl control;
  CLSID id{};
  EXPECT_EQ(control.GetClassID(&id), E_FAIL);
  IObjectSafety* safety = nullptr;
  ASSERT_EQ(control.ObjectSafety()->QueryInterface(IID_IObjectSafety, reinterpret_cast<void**>(&safety)), S_OK);
  // Both start with a value that is no valid answer, so an output left unwritten would show.
  DWORD supported = 0xDEAD, enabled = 0xDEAD;
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IUnknown, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                              INTERFACESAFE_FOR_UNTRUSTED_CALLER), S_OK);
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IObjectSafety, &supported, &enabled), S_OK);
  EXPECT_EQ(supported, INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA);
  // The options were set for IID_IUnknown and are read for IID_IObjectSafety: the interface named
  // makes no difference. Only the caller flag was enabled, though both flags are supported.
  EXPECT_EQ(enabled, INTERFACESAFE_FOR_UNTRUSTED_CALLER);
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IObjectSafety, nullptr, &enabled), E_POINTER);
  // Gives back the reference that QueryInterface added.
  safety->Release();
}

} // namespace
} // namespace transport
