// The transport bar on a real WebEngine x-nerb page through the page-control container, the
// module Deckbar registered: each pattern's panel size, PanelPattern 99 read back by page
// script as 4, and pattern 4's button over its box showing the picture the page's package
// serves.
#include "PngBytes.h"

#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/pathwardenview/tests/ViewFixture.h"
#include "content/pagecontrols/PageControlContainer.h"
#include "content/pagecontrols/tests/PagePlaceholders.h"
#include "controls/host/PageControlConnector.h"
#include "platform/registry/tests/ModuleRegistration.h"

#include <QImage>

#include <gtest/gtest.h>

namespace transport {
namespace {

constexpr char kPage[] = R"(<html><head><style>body { margin: 0 }</style></head><body>
<object id="p0" classid="clsid:17B8021A-C225-4D8A-850A-241A6D2AD45A" width="530" height="50"></object>
<object id="p1" classid="clsid:17B8021A-C225-4D8A-850A-241A6D2AD45A" width="40" height="30">
  <param name="PanelPattern" value="1"></object>
<object id="p2" classid="clsid:17B8021A-C225-4D8A-850A-241A6D2AD45A" width="200" height="30">
  <param name="PanelPattern" value="2"></object>
<object id="p3" classid="clsid:17B8021A-C225-4D8A-850A-241A6D2AD45A" width="140" height="30">
  <param name="PanelPattern" value="3"></object>
<object id="p5" classid="clsid:17B8021A-C225-4D8A-850A-241A6D2AD45A" width="180" height="30">
  <param name="PanelPattern" value="5"></object>
<div style="height: 20px"></div>
<object id="p99" classid="clsid:17B8021A-C225-4D8A-850A-241A6D2AD45A" width="44" height="36">
  <param name="PanelPattern" value="99"><param name="PlayButtonBitmapUp" value="pics/red.png"></object>
</body></html>)";

using pathwardenview::testing::WaitUntil;
using testing::PngBytes;

class DeckbarPageTest : public pathwardenview::testing::ViewFixture {
 protected:
  DeckbarPageTest()
      : ViewFixture({{"deckbar.html", kPage}, {"pics/red.png", PngBytes(Qt::red)}}),
        m_registered(registry::testing::RegisterBuiltModule("Deckbar.so")) {
    m_container->SetConnection(&m_connector);
  }
  ~DeckbarPageTest() override { m_view.reset(); }

  pagehost::testing::PageScript Script() {
    return [this](const QString& script) { return Run(script); };
  }
  /// The placeholder's key and box of the element `id`, read by page script.
  pagehost::testing::PagePlaceholder PlaceholderBox(const char* id) {
    return pagehost::testing::ReadPlaceholder(Script(), id);
  }
  /// The control's widget of element `id` once it sits over its placeholder; null if it never does.
  QWidget* PlacedControl(const char* id) { return pagehost::testing::PlacedWidget(*m_container, Script(), id); }

  std::string m_registered;
  pagehost::PageControlConnector m_connector{nullptr};
  pagehost::PageControlContainer* m_container = &m_view->PageControls();
};

TEST_F(DeckbarPageTest, PatternsGiveTheirPanelsAndPatternFourShowsThePackagesPicture) {
  ASSERT_EQ(m_registered, "");
  ASSERT_TRUE(Load(pathwardenview::testing::WebPage("deckbar.html")));
  ASSERT_TRUE(WaitUntil([&] { return m_container->Controls().size() == 6; }));

  struct Case {
    const char* id;
    QSize panel;
  };
  const Case cases[] = {
      {"p0", {522, 43}}, {"p1", {28, 23}}, {"p2", {178, 29}}, {"p3", {128, 29}}, {"p5", {174, 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QWidget* control = PlacedControl(c.id);
    ASSERT_TRUE(control);
    const QWidget* view = control->findChild<QWidget*>(QStringLiteral("CDeckbarView"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->sizeHint(), c.panel);
  }
  EXPECT_EQ(Run("p0.PanelPattern"), "0") << "no parameter gives pattern 0";
  EXPECT_EQ(Run("p99.PanelPattern"), "4");
  EXPECT_EQ(Run("p99.PlayButtonBitmapUp"), "\"pics/red.png\"");

  QWidget* control = PlacedControl("p99");
  ASSERT_TRUE(control);
  // Pattern 4 is one button over the whole box: the play button, red once the package's
  // picture has arrived.
  QWidget* play = nullptr;
  for (QWidget* child : control->findChildren<QWidget*>(QStringLiteral("CRgnPushButton")))
    if (child->isVisible()) play = child;
  ASSERT_TRUE(play);
  EXPECT_EQ(QRect(play->mapTo(m_view.get(), QPoint(0, 0)), play->size()), PlaceholderBox("p99").box);
  EXPECT_TRUE(WaitUntil([&] { return play->grab().toImage().pixelColor(22, 18) == QColor(Qt::red); }));
}

} // namespace
} // namespace transport
