// Tooltips through the relay: a button's mouse events arm its control, which shows the text
// once the mouse rests; presses, leaving and hiding put it away; the side bar's collapse tab
// uses the bar's control and changes its text with the bar.

#include "content/windows/tests/WindowsFixture.h"
#include "content/windows/ui/CWMButton.h"
#include "content/windows/ui/WindowMessages.h"

#include <QToolTip>

namespace windows::testing {
namespace {

/// Lets the relay's wait (0 ms in these tests) run out.
void Rest() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class ToolTips : public WindowsTest {};

TEST_F(ToolTips, ShownAfterAMoveAndPutAwayByPressLeaveAndHide) {
  QWidget host;
  host.resize(100, 100);
  auto* button = new CWMImageButton(&host, QRect(10, 10, 20, 20), kCommandClose, std::string(), nullptr);
  host.show();
  CWMToolTip* tip = button->ToolTip();
  EXPECT_EQ(tip->objectName(), "CWMButton.ToolTipCtrl");
  tip->SetDelay(0);

  Mouse(button, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
  Rest();
  EXPECT_EQ(tip->ShownText(), "");  // no text, no tip

  button->SetTooltipText("Close");
  const struct {
    const char* what;
    std::function<void()> putAway;
  } cases[] = {
      {"press", [&] { Mouse(button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton); }},
      {"leave", [&] {
         QEvent leave(QEvent::Leave);
         QCoreApplication::sendEvent(button, &leave);
       }},
      {"hide", [&] { button->hide(); }},
      {"no more text", [&] { button->SetTooltipText(""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    button->show();
    button->SetTooltipText("Close");
    Mouse(button, QEvent::MouseMove, QPoint(6, 6), Qt::NoButton);
    Rest();
    EXPECT_EQ(tip->ShownText(), "Close");
    EXPECT_EQ(QToolTip::text(), "Close");
    Mouse(button, QEvent::MouseMove, QPoint(7, 6), Qt::NoButton);  // stays while over the button
    EXPECT_EQ(tip->ShownText(), "Close");
    c.putAway();
    Rest();
    EXPECT_EQ(tip->ShownText(), "");
  }
  // A tool added without a text asks for one and is told its control id.
  tip->AddTool(&host, "");
  EXPECT_EQ(tip->TextOf(&host, kCommandClose), "Control ID = 8100");
}

TEST_F(ToolTips, CollapseTabTipComesFromTheSideBarsControl) {
  auto* sides = static_cast<IWMSideBars*>(static_cast<CMainFrameOb*>(frameOb.Get()));
  ASSERT_EQ(sides->ShowSideBar(TRUE, 1), S_OK);
  CSideBar* bar = Frame()->SideBar(1);
  CWMToggleButton* tab = bar->CollapseTab();
  CWMToolTip* tip = bar->ToolTip();
  EXPECT_EQ(tip->objectName(), "CSideBar.ToolTipCtrl");
  EXPECT_EQ(tab->ToolTip(), tip);
  tip->SetDelay(0);
  EXPECT_EQ(tip->TextOf(tab, tab->Id()), "Hide Navigator");
  ASSERT_EQ(sides->ToggleSideBar(1), S_OK);
  EXPECT_EQ(tip->TextOf(tab, tab->Id()), "Show Navigator");
  Mouse(tab, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
  Rest();
  EXPECT_EQ(tip->ShownText(), "Show Navigator");
  Frame()->SideBar(1)->SetShown(false);  // the tab goes with its bar, and its tip
  EXPECT_EQ(tip->ShownText(), "");
}

} // namespace
} // namespace windows::testing
