// The owner-drawn widgets: the status line's bar, the list's horizontal range and the tabs.
#include "content/navcontrol/tests/ControlFixture.h"

#include "content/navcontrol/CContentPage.h"
#include "content/navcontrol/CExtentListBox.h"
#include "content/navcontrol/CPaneTabCtrl.h"
#include "content/navcontrol/CSearchPage.h"
#include "content/navcontrol/CStatusLine.h"
#include "content/navcontrol/PaneLook.h"

#include <QTest>

namespace navcontrol::testing {
namespace {

/// How many pixels of the bar's inner row are black.
int FilledPixels(CStatusLine& line) {
  // grab() renders the widget into a picture, so the count reflects what the paint code really
  // draws for the values just set.
  const QImage picture = line.grab().toImage();
  const int inner = line.width() - 6;
  // The text's share comes first and the bar takes the rest. At a width of 406 and a share of 75,
  // the inner width is 400 and the text takes 300.
  const int textWidth = inner * line.m_textShare / 100;
  int filled = 0;
  // Starts and ends one pixel inside the bar to leave out its frame: in that example x runs from
  // 304 to 401, which is 98 pixels.
  for (int x = 3 + textWidth + 1; x < 3 + inner - 1; ++x)
    if (picture.pixelColor(x, line.height() / 2) == Qt::black) ++filled;
  return filled;
}

TEST(StatusLine, TheBarShowsThePositionWithinTheRange) {
  const struct {
    int min, max, position;
    double share;
  } cases[] = {{0, 0, 0, 0.0}, {0, 1000, 500, 0.5}, {0, 1000, 1000, 1.0}, {0, 1000, 0, 0.0}, {10, 10, 10, 0.0}};
  CStatusLine line(nullptr);
  line.resize(406, 20);
  const int barWidth = 400 - 400 * 75 / 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.position << " of " << c.min << ".." << c.max);
    line.m_rangeMin = c.min;
    line.m_rangeMax = c.max;
    line.m_position = c.position;
    // Half the range should fill about 0.5 x 98 = 49 pixels. The tolerance of 2 absorbs rounding
    // in the widget.
    EXPECT_NEAR(FilledPixels(line), c.share * (barWidth - 2), 2);
  }
  EXPECT_EQ(line.grab().toImage().pixelColor(1, 10), kPaneBackground);
  EXPECT_EQ(line.grab().toImage().pixelColor(5, 0), QColor(Qt::black)) << "the line along the top";
}

TEST(ExtentListBox, TheHorizontalExtentFollowsTheWidestItem) {
  CExtentListBox list;
  const QFontMetrics metrics(list.font());
  list.AddString("mid text");
  list.AddString("the widest text of all");
  list.AddString("short");
  EXPECT_EQ(ListTexts(&list), QStringList({"mid text", "short", "the widest text of all"}));
  EXPECT_EQ(list.HorizontalExtent(), metrics.horizontalAdvance("the widest text of all") + 6);
  // Sorting has put the widest text at index 2. Removing it forces the extent to be measured again
  // from the items left, down to "mid text".
  ASSERT_TRUE(list.DeleteString(2));
  EXPECT_EQ(list.HorizontalExtent(), metrics.horizontalAdvance("mid text") + 6);
  EXPECT_FALSE(list.DeleteString(5));
  list.ResetContent();
  // An empty list has no extent at all, not even the 6 pixels added to a text.
  EXPECT_EQ(list.HorizontalExtent(), 0);
}

TEST(ExtentListBox, SortsWithoutRegardToCaseAndKeepsTheOrderOfEqualTexts) {
  CExtentListBox list;
  list.AddStrings({"beta", "Alpha", "alpha", "Gamma"});
  // "Alpha" and "alpha" compare as equal and so stay in the order in which they were added.
  EXPECT_EQ(ListTexts(&list), QStringList({"Alpha", "alpha", "beta", "Gamma"}));
  // The search ignores case too, but it wants the whole text: the beginning "gam" finds nothing.
  EXPECT_EQ(list.FindStringExact("GAMMA"), 3);
  EXPECT_EQ(list.FindStringExact("gam"), -1);
}

using Tabs = ControlFixture;

TEST_F(Tabs, ClickingATabShowsItsPageAndTheCurrentTabChangesNothing) {
  Connect();
  // In Qt a child counts as visible only while its parents are shown, so the isVisible() checks
  // need the host on screen.
  m_host.show();
  CPaneTabCtrl* tabs = m_control->Tabs();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->TabRect(0).center());
  EXPECT_EQ(tabs->CurrentPage(), 0);
  EXPECT_TRUE(tabs->ContentPage()->isVisible());
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->TabRect(2).center());
  EXPECT_EQ(tabs->CurrentPage(), 2);
  EXPECT_FALSE(tabs->ContentPage()->isVisible());
  EXPECT_TRUE(tabs->SearchPage()->isVisible());
}

TEST_F(Tabs, ANarrowControlKeepsTheMeasuredTabWidths) {
  Connect();
  const int width = m_control->Tabs()->TabRect(0).width();
  // The width comes from the label in the 10 pixel font plus 15, not from the control's size.
  EXPECT_EQ(width, QFontMetrics(PanePixelFont(10)).horizontalAdvance("Content") + 15);
  // 60 pixels cannot hold three such tabs. They must not shrink: the third still begins at twice
  // the width, beyond the control's edge.
  m_control->resize(60, 200);
  EXPECT_EQ(m_control->Tabs()->TabRect(2).width(), width);
  EXPECT_EQ(m_control->Tabs()->TabRect(2).left(), 2 * width);
}

TEST_F(Tabs, WithTheStatusLineHiddenTheTabsFillTheControl) {
  Connect();
  m_control->ShowStatus();
  EXPECT_EQ(m_control->Tabs()->height(), m_control->height() - CStatusLine::kHeight);
  m_control->HideStatus();
  EXPECT_EQ(m_control->Tabs()->height(), m_control->height());
  // While the line is hidden, text and progress are dropped and not stored, so old values cannot
  // turn up when it is shown again.
  m_control->SetStatusText("ignored");
  m_control->SetProgress(700);
  EXPECT_NE(m_control->StatusLine()->m_text, "ignored");
  EXPECT_NE(m_control->StatusLine()->m_position, 700);
}

} // namespace
} // namespace navcontrol::testing
