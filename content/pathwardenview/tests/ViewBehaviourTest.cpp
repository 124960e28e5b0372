// What the view tells its manager and how it follows the manager's decisions: the start-page
// flag, redirects made while the dispatcher decides, vetoes, the refresh on F5, the keys kept
// from the page, the built-in pages (the missing page, the page style sheet while none was
// fetched), a navigation within the page, the page's document and what its web requests carry.
#include "content/pathwardenview/tests/ViewFixture.h"
#include "content/pathwardenview/ViewKeys.h"
#include "content/web/WebClient.h"
#include "platform/com/Bstr.h"
#include "shared/settings/Settings.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace pathwardenview {
namespace {

using testing::WebPage;
using Lines = std::vector<std::string>;

// Runs the view against a recording callback: tests load pages of the fixture, empty the recorded
// lines, act, and compare what was reported before and after a navigation. The veto function of
// the callback plays the dispatcher, where true refuses the address. The pages differ in their
// links: a relative one, one whose x-nerb address has no GUID, and a page document shown through a
// style sheet.
class ViewBehaviourTest : public testing::ViewFixture {
 protected:
  ViewBehaviourTest()
      : ViewFixture({{"page.html", "<html><body><a id=\"next\" href=\"other.html\">next</a></body></html>"},
                     {"other.html", "<html><body>other</body></html>"},
                     {"guidless.html", "<html><body><a id=\"next\" href=\"x-nerb://package/other.html\">next</a></body></html>"},
                     {"document.xml",
                      "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"x-nerb://stylesheets/Stylesheet.xsl\"?>"
                      "<Nerb:Page xmlns:Nerb=\"urn:schemas-corvane:nerb\" Version=\"1\" FileName=\"document.xml\">"
                      "<Nerb:Title>Scales</Nerb:Title><Nerb:Paragraph ElementCode=\"p\"><Nerb:Text>Play</Nerb:Text>"
                      "<Nerb:Space/><Nerb:Hyperlink URL=\"other.html\">on</Nerb:Hyperlink></Nerb:Paragraph>"
                      "<Nerb:Topic><Nerb:Title>Warm-up</Nerb:Title><Nerb:Topic HeadingLevel=\"5\"><Nerb:Title>Slowly</Nerb:Title>"
                      "</Nerb:Topic></Nerb:Topic></Nerb:Page>"}}) {}

  /// Clicks the page's element `id`, not waiting for an answer: the page it leaves gives none.
  void Click(const char* id) {
    // No callback is passed, so nothing here waits; a test has to wait for the effect of the click
    // in the recorded lines.
    m_view->page()->runJavaScript(QString("document.getElementById('%1').click()").arg(id));
  }

  /// Sends a key press to the page's widget.
  void PressInPage(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The web view passes its focus to an inner widget which takes the input, so a key sent to the
    // view itself would miss the path that real key presses take.
    QTest::keyClick(m_view->focusProxy(), key, modifiers);
  }
};

TEST_F(ViewBehaviourTest, OnlyANavigationFromTheHomeOrLoadingPageIsFromTheStartPage) {
  const struct {
    std::string shown;
    bool fromStartPage;
  } cases[] = {
      {pathwarden::kHomePageUrl, true},
      {std::string(pathwarden::kLoadingPageUrl) + "#top", true},  // the location's fragment does not count
      {WebPage("other.html"), false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Load(c.shown)) << c.shown;
    // Drops the lines of the starting page's own load, so that what remains comes from the step to
    // page.html.
    m_callback.lines.clear();
    ASSERT_TRUE(Load(WebPage("page.html"))) << c.shown;
    EXPECT_EQ(m_callback.Lines("before"),
              Lines{"before " + WebPage("page.html") + (c.fromStartPage ? " from start page" : "")})
        << c.shown;
  }
}

TEST_F(ViewBehaviourTest, ARedirectOfTheDispatcherIsMadeOnceItHasDecided) {
  m_callback.veto = [this](const std::string& url) {
    // The redirect below asks this function again, for other.html. That address has to be let
    // through, or the redirect would be refused in its turn.
    if (url != WebPage("page.html")) return false;
    // Navigates from inside the decision about another navigation; the view must hold this back
    // until the decision is returned and not lose it.
    m_view->Navigate(WebPage("other.html"));
    return true;
  };
  m_view->Navigate(WebPage("page.html"));
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_callback.Lines("complete").empty(); }));
  // One completion in all: the refused page.html must not report one beside its replacement.
  EXPECT_EQ(m_callback.Lines("complete"), Lines{"complete " + WebPage("other.html")});
  EXPECT_EQ(m_view->LocationURL(), WebPage("other.html"));
}

TEST_F(ViewBehaviourTest, AVetoedLinkLeavesThePageAndReportsNoCompletion) {
  ASSERT_TRUE(Load(WebPage("page.html")));
  m_callback.lines.clear();
  m_callback.veto = [](const std::string& url) { return url == WebPage("other.html"); };
  Click("next");
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_callback.Lines("before").empty(); }));
  // An event that should not come cannot be waited for, so a late completion gets 200 ms to show
  // up before the lines are compared.
  testing::RunEventsFor(200);
  EXPECT_EQ(m_callback.Lines("before"), Lines{"before " + WebPage("other.html")});
  EXPECT_EQ(m_callback.Lines("complete"), Lines{});
  // Run answers in JSON, so a string comes back with its own quotes.
  EXPECT_EQ(Run("location.pathname"), "\"/page.html\"");
}

TEST_F(ViewBehaviourTest, AGuidLessLinkLeadsToThePackageOfItsPage) {
  ASSERT_TRUE(Load(WebPage("guidless.html")));
  m_callback.lines.clear();
  Click("next");
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_callback.Lines("complete").empty(); }));
  // The callback already sees the full address: the missing GUID is filled in from the page that
  // holds the link before the dispatcher is asked.
  EXPECT_EQ(m_callback.Lines("before"), Lines{"before " + WebPage("other.html")});
  EXPECT_EQ(m_callback.Lines("complete"), Lines{"complete " + WebPage("other.html")});
  EXPECT_EQ(Run("document.body.textContent"), "\"other\"");
}

TEST_F(ViewBehaviourTest, APageDocumentShowsThroughTheBuiltInStyleSheetWhileTheContentFolderHoldsNone) {
  ASSERT_TRUE(Load(WebPage("document.xml")));
  // The test for the element turns a missing title into an empty string, so a failure shows as a
  // plain difference in text.
  EXPECT_EQ(Run("document.getElementById('title') ? document.getElementById('title').textContent : ''"), "\"Scales\"");
  // The blank comes from the Space element between "Play" and the link text "on"; without it the
  // words would run together.
  EXPECT_EQ(Run("document.querySelector('p').textContent"), "\"Play on\"");
  EXPECT_EQ(Run("document.querySelector('p a').getAttribute('href')"), "\"other.html\"");
  // A topic's heading is one level below the one it is in, unless it gives its own.
  EXPECT_EQ(Run("Array.from(document.querySelectorAll('h2, h5'), h => h.tagName + ' ' + h.textContent).join()"),
            "\"H2 Warm-up,H5 Slowly\"");
}

TEST_F(ViewBehaviourTest, ANavigationWithinThePageTakesItsAddressAndCompletesAtOnce) {
  ASSERT_TRUE(Load(pathwarden::kHomePageUrl));
  // A variable on the window lasts as long as its document, so it tells a move within the page
  // from a new load.
  Run("window.marker = 1");
  m_callback.lines.clear();
  // The engine loads nothing for another fragment: the same document stays.
  for (const std::string fragment : {"#first", "#second"}) {
    const std::string url = pathwarden::kHomePageUrl + fragment;
    m_view->Navigate(url);
    EXPECT_TRUE(testing::WaitUntil([&] { return m_view->LocationURL() == url; })) << m_view->LocationURL();
    // Read without a further wait: by the time the new address can be seen, its completion must
    // have been reported.
    EXPECT_EQ(m_callback.Lines("complete").back(), "complete " + url);
  }
  EXPECT_EQ(m_callback.Lines("complete").size(), 2u);
  EXPECT_EQ(Run("window.marker"), "1") << "the same document";
  m_view->GoBack();
  EXPECT_TRUE(testing::WaitUntil([&] { return m_view->LocationURL() == pathwarden::kHomePageUrl + std::string("#first"); }))
      << "Back returns to the fragment before";
}

TEST_F(ViewBehaviourTest, F5RefreshesAfterAskingTheDispatcherAndReportsTheCompletionOnce) {
  ASSERT_TRUE(Load(WebPage("page.html")));
  Run("window.marker = 1");
  m_callback.lines.clear();
  // Refuses whatever is asked, so the first F5 must end at the question.
  m_callback.veto = [](const std::string&) { return true; };
  PressInPage(Qt::Key_F5);
  testing::RunEventsFor(300);
  // Compares all recorded lines, not just one kind: the dispatcher is asked once and nothing else
  // is reported.
  EXPECT_EQ(m_callback.lines, Lines{"before " + WebPage("page.html")});
  EXPECT_EQ(Run("window.marker"), "1") << "a vetoed refresh leaves the page";

  m_callback.lines.clear();
  m_callback.veto = nullptr;
  PressInPage(Qt::Key_F5);
  EXPECT_TRUE(testing::WaitUntil([&] { return !m_callback.Lines("complete").empty(); }));
  // The wait above ends at the first completion; the extra time lets a second one arrive and be
  // caught by the comparison.
  testing::RunEventsFor(300);
  EXPECT_EQ(m_callback.Lines("complete"), Lines{"complete " + WebPage("page.html")});
  // The marker is gone, so this time the document really was replaced. Using typeof keeps the
  // script from failing on a name that no longer exists.
  EXPECT_EQ(Run("typeof window.marker"), "\"undefined\"");
}

TEST(ViewKeys, F5RefreshesAndCtrlCombinationsButCopyCutAndPasteAreKeptFromThePage) {
  // The less obvious rows are those that pass: Ctrl together with Alt does not count as a Ctrl
  // combination, and the Ctrl key itself arrives with its own modifier already set.
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    PageKey expected;
  } cases[] = {
      {Qt::Key_F5, Qt::NoModifier, PageKey::Refresh},   {Qt::Key_P, Qt::ControlModifier, PageKey::Swallow},
      {Qt::Key_F, Qt::ControlModifier, PageKey::Swallow}, {Qt::Key_C, Qt::ControlModifier, PageKey::Pass},
      {Qt::Key_X, Qt::ControlModifier, PageKey::Pass},    {Qt::Key_V, Qt::ControlModifier, PageKey::Pass},
      {Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, PageKey::Pass},
      {Qt::Key_P, Qt::NoModifier, PageKey::Pass},         {Qt::Key_Control, Qt::ControlModifier, PageKey::Pass},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyPageKey(c.key, c.modifiers), c.expected) << c.key;
}

TEST_F(ViewBehaviourTest, NavigateAndWaitReturnsOnceThePageIsThere) {
  // The wait is bounded by about a second; the engine's first page, its start-up included, can
  // take longer on a loaded machine.
  ASSERT_TRUE(Load(WebPage("other.html")));
  EXPECT_TRUE(m_view->NavigateAndWait(WebPage("page.html")));
  // Checked straight after the call, with no event loop run between: address and idle state must
  // be in place on return.
  EXPECT_EQ(m_view->LocationURL(), WebPage("page.html"));
  EXPECT_FALSE(m_view->IsBusy());
}

TEST_F(ViewBehaviourTest, TheContextMenuIsTheDevelopersSwitch) {
  EXPECT_EQ(m_view->contextMenuPolicy(), Qt::NoContextMenu);
  settings::WriteSetting(L"DevOptions", L"EnableHTMLViewContextMenu", L"enabled");
  // The setting is read when a view is made, so a new one is needed to see the change. It also
  // shows that a view can be made without a callback.
  EXPECT_EQ(CNerbBrowserView(nullptr, nullptr).contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST_F(ViewBehaviourTest, ThePageMissingPageIsBuiltIn) {
  ASSERT_TRUE(Load("res:///opt/zolm/Pathwarden.so/PageMissing.html"));
  EXPECT_EQ(Run("document.querySelector('h1').textContent + '|' + document.querySelector('a').getAttribute('href')"),
            "\"Page Missing|javascript:history.back(1)\"");
  // A name that is not a built-in page fails to load, even under the same module path.
  EXPECT_FALSE(Load("res:///opt/zolm/Pathwarden.so/Other.html"));
}

TEST_F(ViewBehaviourTest, ThePageDocumentRunsPageScript) {
  EXPECT_FALSE(m_view->HtmlDocument()) << "no page yet";
  ASSERT_TRUE(Load(WebPage("page.html")));
  com::ComPtr<IHtmlDocument> document = m_view->HtmlDocument();
  ASSERT_TRUE(document);
  BSTR result = nullptr;
  BSTR script = SysAllocString(L"[document.getElementById('next').textContent, 1 + 2]");
  ASSERT_EQ(document->RunScript(script, &result), S_OK);
  // A result that is not a string, here an array, is handed over as JSON.
  EXPECT_EQ(com::ToUtf8(std::wstring_view(result, SysStringLen(result))), "[\"next\",3]");
  // The string belongs to the caller and the variable is used again for the address below, so it
  // has to be freed first.
  SysFreeString(result);
  SysFreeString(script);
  ASSERT_EQ(document->GetURL(&result), S_OK);
  EXPECT_EQ(com::ToUtf8(std::wstring_view(result, SysStringLen(result))), WebPage("page.html"));
  SysFreeString(result);
}

TEST_F(ViewBehaviourTest, TheFirstScriptOfAFreshlyLoadedPageIsAnsweredFromACallDeferredByItsLoad) {
  // As the content window does: the page's completion defers a call that runs page script at
  // once, in a view that is shown or hidden, the page the first of its renderer.
  for (const bool shown : {true, false}) {
    // A new view on each pass, so the script asked for below is the first that its page runs.
    m_view = std::make_unique<CNerbBrowserView>(&m_callback, nullptr);
    m_view->resize(400, 300);
    m_view->setVisible(shown);
    // Empty until the deferred call has run, which keeps "not run yet" apart from any result code.
    std::optional<HRESULT> ran;
    std::string answer;
    // Declared after the variables that the lambdas write to, so it is destroyed before them and
    // takes the connection and a pending timer along. The view is a member and outlives this
    // block.
    QObject context;
    QObject::connect(m_view->page(), &QWebEnginePage::loadFinished, &context, [&] {
      // A timer of zero runs once control is back in the event loop, so the script call is made
      // after the load signal's handlers have returned, not from within them.
      QTimer::singleShot(0, &context, [&] {
        com::ComPtr<IHtmlDocument> document = m_view->HtmlDocument();
        // Returns from the lambda alone; `ran` then stays empty and the wait below fails the test.
        ASSERT_TRUE(document);
        BSTR result = nullptr;
        BSTR script = SysAllocString(L"document.getElementById('next').textContent");
        ran = document->RunScript(script, &result);
        if (result) answer = com::ToUtf8(std::wstring_view(result, SysStringLen(result)));
        SysFreeString(result);
        SysFreeString(script);
      });
    });
    m_view->Navigate(WebPage("page.html"));
    ASSERT_TRUE(testing::WaitUntil([&] { return ran.has_value(); })) << shown;
    EXPECT_EQ(*ran, S_OK) << "the wait ran out; shown: " << shown;
    // A string result comes as plain text without quotes, unlike what Run gives.
    EXPECT_EQ(answer, "next") << shown;
  }
}

TEST_F(ViewBehaviourTest, AWebRequestCarriesOneAcceptLanguageOfTheLocaleAndTheUserAgent) {
  ASSERT_EQ(web::UserAcceptLanguage(), "de-at, de") << "the test main sets the locale";
  QTcpServer server;
  // No port is named, so the system picks a free one, which the address below takes from the
  // server.
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  QByteArray request;
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    QTcpSocket* socket = server.nextPendingConnection();
    QObject::connect(socket, &QTcpSocket::readyRead, [&request, socket] {
      // A request may arrive in several pieces, so the text is gathered and answered once the
      // blank line that ends the headers is there.
      request += socket->readAll();
      if (!request.contains("\r\n\r\n")) return;
      socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>web</p>");
      // The answer gives no length, so closing the connection is what tells the engine that the
      // page is complete.
      socket->disconnectFromHost();
    });
  });
  ASSERT_TRUE(Load("http://127.0.0.1:" + std::to_string(server.serverPort()) + "/page"));
  int languages = 0;
  QByteArray agent;
  for (const QByteArray& line : request.split('\n')) {
    // Splitting at the line feed leaves the carriage return at the end of a line; trimming removes
    // it.
    const QByteArray header = line.trimmed();
    // Header names are compared in lower case because HTTP does not fix their case; 16 is the
    // length of "accept-language:" and, below, 11 that of "user-agent:".
    if (header.toLower().startsWith("accept-language:")) {
      ++languages;
      EXPECT_EQ(header.mid(16).trimmed().toStdString(), "de-at, de");
    }
    if (header.toLower().startsWith("user-agent:")) agent = header.mid(11).trimmed();
  }
  // Counted because a header set by both the engine and the view would appear twice, each time
  // with an acceptable value.
  EXPECT_EQ(languages, 1) << request.toStdString();
  EXPECT_EQ(agent.toStdString(), web::BuildUserAgent());
  // Page script must see the same agent as the server does.
  EXPECT_EQ(Run("navigator.userAgent"), "\"" + web::BuildUserAgent() + "\"");
}

} // namespace
} // namespace pathwardenview
