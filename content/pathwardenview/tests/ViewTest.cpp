// The HTML view end to end on the offscreen platform: pages of a real package served through
// the x-nerb handler, what the view reports to its manager, and the page's external object.
#include "content/pathwardenview/tests/ViewFixture.h"

#include <gtest/gtest.h>

namespace pathwardenview {
namespace {

using testing::WebPage;
using Lines = std::vector<std::string>;

class ViewTest : public testing::ViewFixture {
 protected:
  ViewTest()
      : ViewFixture({{"page.html", "<html><body><p id=\"x\">served</p></body></html>"},
                     {"toggle.html", "<html><body><script>external.toggleShowPackageDetails();</script></body></html>"}}) {}
};

TEST_F(ViewTest, APackagePageIsServedAndReportedWithItsGuidAsListed) {
  ASSERT_TRUE(Load(WebPage("page.html")));
  EXPECT_EQ(Run("document.getElementById('x').textContent"), "\"served\"");
  // The engine lower-cases the host; the manager hears the GUID as the package list has it.
  EXPECT_EQ(m_callback.Lines("before"), Lines{"before " + WebPage("page.html")});
  EXPECT_EQ(m_callback.Lines("complete"), Lines{"complete " + WebPage("page.html")});
  EXPECT_EQ(m_view->LocationURL(), WebPage("page.html"));
}

TEST_F(ViewTest, TheExternalObjectOffersOneMethodThatReachesTheManager) {
  ASSERT_TRUE(Load(WebPage("toggle.html")));
  // The page called it before the channel was up: the call is made once it is.
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_callback.Lines("toggle").empty(); }));
  EXPECT_EQ(Run("Object.keys(external).join()"), "\"toggleShowPackageDetails\"");
  // The channel's object carries the one method and the channel's own deleteLater, which it
  // refuses for objects that the view registered.
  EXPECT_EQ(Run("zolmChannel.then(function (c) { var o = c.objects.external; o.deleteLater();"
                " return Object.keys(o).filter(function (k) { return typeof o[k] === 'function' && /\\(\\)$/.test(k); }).join(); })"),
            "\"deleteLater(),toggleShowPackageDetails()\"");
  Run("external.toggleShowPackageDetails()");
  EXPECT_TRUE(testing::WaitUntil([&] { return m_callback.Lines("toggle").size() == 2; }));
}

TEST_F(ViewTest, APageOfAnotherSchemeGetsNoExternalObjectAndIsNotHeard) {
  ASSERT_TRUE(LoadHtml("<p>local</p>", QUrl("file:///tmp/local.html")));
  EXPECT_EQ(Run("typeof external.toggleShowPackageDetails"), "\"undefined\"");
  // A page that makes a channel client of its own reaches the object, but is not heard.
  EXPECT_EQ(Run("new Promise(function (done) { new QWebChannel(qt.webChannelTransport, function (c) {"
                " c.objects.external.toggleShowPackageDetails(); done('called'); }); })"),
            "\"called\"");
  ASSERT_TRUE(Load(WebPage("toggle.html")));
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_callback.Lines("toggle").empty(); }));
  EXPECT_EQ(m_callback.Lines("toggle"), Lines{"toggle"});
}

} // namespace
} // namespace pathwardenview
