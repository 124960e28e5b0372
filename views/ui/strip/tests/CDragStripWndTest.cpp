#include "views/ui/strip/CDragStripWnd.h"

#include "views/ui/strip/tests/StripTestSupport.h"

#include <QImage>

namespace views::test {
namespace {

// A horizontal strip of 50-pixel columns whose right edges (their last 5 pixels) resize them;
// it records what the base reports.
class ColumnStrip final : public CDragStripWnd {
 public:
  struct Report {
    int phase, x, y;
    bool operator==(const Report&) const = default;
  };
  std::vector<Report> reports;

 protected:
  std::int32_t HitTest(int x, int) override { return x % 50 >= 45 ? kStripResize : kStripMove; }
  void OnDragAction(int phase, int x, int y) override { reports.push_back({phase, x, y}); }
  QRect GetItemRect(int x, int) override { return QRect(x / 50 * 50, 0, 50, 20); }
};

class DragStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent.resize(300, 40);
    m_strip.Create(&m_parent, 0, 0, 280, 20, 0, true);
    m_strip.ScrollContents(100, 0);  // content x = window x + 100
    m_parent.show();
  }

  QWidget m_parent;
  ColumnStrip m_strip;
};

TEST_F(DragStripTest, HorizontalStripReportsContentPoints) {
  using Report = ColumnStrip::Report;
  // Resize steps at the edge of column 2 (content 145..149), each from the last step's point.
  Drag(m_strip, {47, 5}, {{60, 5}, {70, 9}}, {70, 9});
  EXPECT_EQ(m_strip.reports, (std::vector<Report>{{1, 160, 5}, {1, 170, 9}, {1, 170, 9}}));
  m_strip.reports.clear();
  // A double click on an edge; elsewhere none.
  SendMouse(m_strip, QEvent::MouseButtonDblClick, {47, 5});
  SendMouse(m_strip, QEvent::MouseButtonDblClick, {20, 5});
  // A move drops where the button comes up.
  Drag(m_strip, {20, 5}, {{120, 5}}, {130, 15});
  EXPECT_EQ(m_strip.reports, (std::vector<Report>{{2, 147, 5}, {0, 230, 15}}));
}

TEST_F(DragStripTest, HorizontalMoveOutlineFollowsAlongTheStrip) {
  SendMouse(m_strip, QEvent::MouseMove, {47, 5}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(m_strip.cursor().shape(), Qt::SizeHorCursor);
  // Column 2 (content 100..149, window 0..49) grabbed 20 pixels in, moved 60 to the right.
  SendMouse(m_strip, QEvent::MouseButtonPress, {20, 5});
  const QImage before = m_strip.grab().toImage();
  SendMouse(m_strip, QEvent::MouseMove, {80, 30}, Qt::NoButton);
  const QImage during = m_strip.grab().toImage();
  auto inverted = [&](int x, int y) { return ((before.pixel(x, y) ^ during.pixel(x, y)) & 0xFFFFFF) == 0xFFFFFF; };
  EXPECT_TRUE(inverted(60, 0));    // top left, at the strip's top whatever the mouse's y
  EXPECT_TRUE(inverted(109, 19));  // bottom right
  EXPECT_FALSE(inverted(59, 10));
  EXPECT_FALSE(inverted(80, 10));
  SendMouse(m_strip, QEvent::MouseButtonRelease, {20, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(m_strip.reports.empty());  // let go on the press point: no drop
  EXPECT_EQ(m_strip.grab().toImage(), before);
}

} // namespace
} // namespace views::test
