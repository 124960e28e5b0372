// The drop-down history list through its interface, with the Zolm skin: size and scrolling,
// arrows, clicks on items and elsewhere, and following the inner frame.

#include "content/windows/tests/WindowsFixture.h"

#include <QFile>
#include <QFocusEvent>
#include <QTemporaryDir>

namespace windows::testing {
namespace {

// Adds one drop-down list, made with second argument 0, to the base fixture. Tests drive it
// through `menu` and check the widget through List(), while the choices it reports arrive in
// `sink`.
class DropDownMenu : public WindowsTest {
 protected:
  // The base must run first, since `manager` comes from it. CreateDropDownMenu and QueryInterface
  // each give a reference; the first is released here, so `menu` alone keeps the list for the
  // test.
  void SetUp() override {
    WindowsTest::SetUp();
    IUnknown* raw = nullptr;
    ASSERT_EQ(manager->CreateDropDownMenu(&raw, 0), S_OK);
    ASSERT_EQ(raw->QueryInterface(IWMDropDownMenu::kIid, reinterpret_cast<void**>(menu.Put())), S_OK);
    raw->Release();
  }
  // The list is let go before the base takes down what it was created from.
  void TearDown() override {
    menu = nullptr;
    WindowsTest::TearDown();
  }
  CWMDropDownMenu* List() const { return static_cast<CDropDownMenuOb*>(menu.Get())->Menu(); }
  // Item i gets the id 100 + i, and state 4 marks the current item, 1 the others. The default -1
  // matches no index, so no item is current. Ids start at 100 on each call, so a second call
  // without RemoveAllItems repeats them.
  void Add(int count, int currentIndex = -1, bool scrollToEnd = false) {
    for (int i = 0; i < count; ++i) {
      BSTR text = Text((L"Page " + std::to_wstring(i)).c_str());
      menu->AddItem(100 + i, i == currentIndex ? 4 : 1, text, TRUE, scrollToEnd);
      SysFreeString(text);
    }
  }
  void Press(QPoint at) { Mouse(List(), QEvent::MouseButtonPress, at, Qt::LeftButton); }

  com::ComPtr<IWMDropDownMenu> menu;
};

// `raw` starts as a non-null value to show that a failing call still clears it.
TEST_F(DropDownMenu, NeedsAMainFrameAndAPlaceForTheAnswer) {
  auto bare = com::MakeObject<CPanewardOb>();
  IUnknown* raw = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(bare->CreateDropDownMenu(&raw, 0), E_FAIL);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(manager->CreateDropDownMenu(nullptr, 0), E_POINTER);
}

// The height is 40 plus 20 per item, and stops growing at 8 items: 3 items give 100, 8 and 12 both
// give 200. With 12 items scrolled to the end, the first one shown is 12 - 8 = 4.
TEST_F(DropDownMenu, HeightScrollingAndShownItems) {
  const struct {
    int items;
    int height;
    bool scrollBar;
    int firstShown;
  } cases[] = {{0, 40, false, 0}, {3, 100, false, 0}, {8, 200, false, 0}, {12, 200, true, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    menu->RemoveAllItems();
    Add(c.items, -1, true);
    EXPECT_EQ(List()->width(), 284);
    EXPECT_EQ(List()->height(), c.height);
    EXPECT_EQ(List()->ScrollBar()->isVisibleTo(List()), c.scrollBar);
    EXPECT_EQ(List()->ScrollPosition(), c.firstShown);
    if (c.items > 0) {
      // The scroll bar takes 15 pixels from the items, 279 - 264. An item scrolled out of view has
      // an empty rectangle, and so does index -1.
      EXPECT_EQ(List()->ItemRect(c.firstShown), QRect(0, 3, c.scrollBar ? 264 : 279, 20));
      EXPECT_TRUE(List()->ItemRect(c.firstShown - 1).isEmpty());
    }
  }
  // 12 items: 8 fit, the scroll bar takes the right 15 pixels of the list, the arrows sit
  // at the bottom right.
  EXPECT_EQ(List()->ScrollBar()->geometry(), QRect(269, 0, 15, 160));
  EXPECT_EQ(List()->ScrollBar()->maximum(), 4);
  EXPECT_EQ(List()->ScrollBar()->pageStep(), 8);
  const QRect forward = List()->ForwardArrow()->geometry();
  // right() and bottom() name the last pixel inside, hence the extra 1: a gap of 5 in a width of
  // 284 ends the arrow at 278.
  EXPECT_EQ(forward.right(), 284 - 5 - 1);
  EXPECT_EQ(forward.bottom(), 200 - 5 - 1);
  EXPECT_EQ(List()->BackArrow()->geometry().right(), forward.left() - 5 - 1);
  List()->ScrollBar()->setValue(1);
  EXPECT_EQ(List()->ItemRect(1).top(), 3);
  // Without scroll to end a grown list keeps its place.
  Add(1);
  EXPECT_EQ(List()->ScrollPosition(), 1);
}

// Each choice reaches the sink as code 12 with the item's id, or with -1 when the press hits no
// item. Item 4 therefore reports 104. The eight rows shown end at 3 + 8 * 20 = 163, so y 180 is
// below them.
TEST_F(DropDownMenu, ClicksOnItemsAndBelowTheLast) {
  Add(12, -1, true);
  ASSERT_EQ(menu->Show(TRUE), S_OK);
  BOOL visible = FALSE;
  menu->IsVisible(&visible);
  EXPECT_TRUE(visible);
  Press(List()->ItemRect(4).center());
  Press(QPoint(50, 180));  // below the last item, beside the arrows
  Press(List()->ItemRect(11).center());
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{12, 104}, {12, -1}, {12, 111}}));
  // A few items leave an empty part under them.
  sink->events.clear();
  menu->RemoveAllItems();
  Add(2);
  // Two items end at 3 + 40 = 43; the press lands at 45, in the empty part.
  Press(QPoint(50, 3 + 2 * 20 + 2));
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{12, -1}}));
}

TEST_F(DropDownMenu, MouseHighlightsTheOneItemUnderIt) {
  Add(3);
  Mouse(List(), QEvent::MouseMove, List()->ItemRect(1).center(), Qt::NoButton);
  EXPECT_EQ(List()->HighlightedIndex(), 1);
  Mouse(List(), QEvent::MouseMove, List()->ItemRect(2).center(), Qt::NoButton);
  EXPECT_EQ(List()->HighlightedIndex(), 2);
  // Three items end at 63, so y 90 is inside the list but on no item, and the highlight must go.
  Mouse(List(), QEvent::MouseMove, QPoint(50, 90), Qt::NoButton);
  EXPECT_EQ(List()->HighlightedIndex(), -1);
}

// State 1 is a usable arrow, 2 a disabled one. Without a current item both stay usable, but an
// empty list disables the back arrow alone.
TEST_F(DropDownMenu, ArrowStatesFollowTheCurrentItem) {
  const struct {
    const char* what;
    int items;
    int current;
    int back;
    int forward;
  } cases[] = {
      {"current first", 3, 0, 2, 1}, {"current last", 3, 2, 1, 2}, {"current between", 3, 1, 1, 1},
      {"no current item", 3, -1, 1, 1}, {"empty list", 0, -1, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    menu->RemoveAllItems();
    Add(c.items, c.current);
    EXPECT_EQ(List()->BackArrow()->State(), c.back);
    EXPECT_EQ(List()->ForwardArrow()->State(), c.forward);
  }
  menu->RemoveAllItems();
  Add(3);
  // 102 is the last of the three, so making it current must disable the forward arrow at once,
  // without adding items again.
  EXPECT_EQ(menu->SetItemState(102, 4), S_OK);
  EXPECT_EQ(List()->ForwardArrow()->State(), 2);
  EXPECT_EQ(menu->SetItemState(999, 4), S_OK);  // no such item: nothing changes
}

// An arrow reports the neighbour but does not make it current: after back has sent 103, forward
// still counts from item 4 and sends 105, not 104. The current item changes through SetItemState.
TEST_F(DropDownMenu, ArrowsChooseNeighboursAndScrollThemIntoView) {
  Add(12, 4, true);  // scrolled to its end: items 4 to 11 shown
  ASSERT_EQ(List()->ScrollPosition(), 4);
  Click(List()->BackArrow());
  EXPECT_EQ(List()->ScrollPosition(), 3);  // item 3 came into view
  Click(List()->ForwardArrow());
  EXPECT_EQ(List()->ScrollPosition(), 3);  // item 5 was shown already
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{12, 103}, {12, 105}}));
  // The last item current: forward is disabled and sends nothing.
  sink->events.clear();
  // The old current item is reset first, so that 111 is the one item in state 4.
  menu->SetItemState(104, 1);
  menu->SetItemState(111, 4);
  Click(List()->ForwardArrow());
  EXPECT_TRUE(sink->events.empty());
}

// A hidden list must stay silent when it loses the focus. A shown one reports -1, the same event
// as a press beside the items.
TEST_F(DropDownMenu, FocusLossOfAShownListIsAChoiceOfNothing) {
  Add(2);
  QFocusEvent hiddenLoss(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(List(), &hiddenLoss);
  EXPECT_TRUE(sink->events.empty());
  menu->Show(TRUE);
  QFocusEvent loss(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(List(), &loss);
  EXPECT_EQ(sink->events, (std::vector<std::pair<int, long>>{{12, -1}}));
  menu->Show(FALSE);
  BOOL visible = TRUE;
  menu->IsVisible(&visible);
  EXPECT_FALSE(visible);
}

// The list's position is in screen coordinates, so it must be set again whenever the inner frame
// moves, either inside the main frame, as when the host bar appears, or along with it.
TEST_F(DropDownMenu, FollowsTheInnerFrame) {
  CWMFrame* inner = Frame()->InnerFrame();
  EXPECT_EQ(List()->pos(), inner->mapToGlobal(QPoint(0, 0)));
  auto* host = static_cast<IWMHostBar*>(static_cast<CMainFrameOb*>(frameOb.Get()));
  host->SetHostBarHeight(40);
  host->ShowHostBar(TRUE);
  EXPECT_EQ(List()->pos(), inner->mapToGlobal(QPoint(0, 0)));
  Frame()->move(Frame()->pos() + QPoint(30, 20));
  EXPECT_EQ(List()->pos(), inner->mapToGlobal(QPoint(0, 0)));

  IUnknown* raw = nullptr;
  // Second argument 1 lines the list up with the inner frame's right edge, 284 being its width.
  ASSERT_EQ(manager->CreateDropDownMenu(&raw, 1), S_OK);
  com::ComPtr<IWMDropDownMenu> right;
  raw->QueryInterface(IWMDropDownMenu::kIid, reinterpret_cast<void**>(right.Put()));
  raw->Release();
  EXPECT_EQ(static_cast<CDropDownMenuOb*>(right.Get())->Menu()->pos(),
            inner->mapToGlobal(QPoint(inner->width() - 284, 0)));
}

TEST_F(DropDownMenu, PaintsItsBackgroundAndTakesANewSkin) {
  Add(1);
  // One item makes the list 60 high and ends at y 23, so (100, 45) is bare background and row 59
  // is the bottom row checked below.
  const QColor zolm = List()->grab().toImage().pixelColor(100, 45);
  EXPECT_EQ(zolm, QColor(197, 203, 219));  // the Zolm skin's "dropmenuback"
  QTemporaryDir dir;
  QFile skin(dir.filePath("skin.xml"));
  ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
  skin.write(R"(<s><COLOR elementType="dropmenuback" Color="10,20,30"/></s>)");
  // Closing writes out the buffered text, which LoadSkin then reads by path.
  skin.close();
  BSTR path = SysAllocString(com::FromUtf8(skin.fileName().toStdString()).c_str());
  manager->LoadSkin(path);
  SysFreeString(path);
  const QImage shot = List()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(100, 45), QColor(10, 20, 30));
  EXPECT_EQ(shot.pixelColor(0, 45), QColor(30, 40, 50));     // the left column, 20 lighter
  // Each channel loses 20 modulo 256: 10 becomes 246, 20 becomes 0 and 30 becomes 10.
  EXPECT_EQ(shot.pixelColor(100, 59), QColor(246, 0, 10));   // the bottom row, 20 darker (wrapping)
}

} // namespace
} // namespace windows::testing
