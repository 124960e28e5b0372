// Page events in the reporter's view: posted while a page loads, they wait for it and run in
// order, across a navigation too; texts reach the page as they are, whatever they hold.
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/pages/tests/PageScript.h"
#include "reporter/ui/CDocHostHtmlView.h"

#include <gtest/gtest.h>

#include <QWebEnginePage>

namespace {

using courier::CDocHostHtmlView;
using courier::PageEvent;
using pathwardenview::testing::WaitUntil;
using pages::testing::Evaluate;

bool PageIs(CDocHostHtmlView& view, const char* name) {
  return view.url() == CDocHostHtmlView::ResourceUrl(name) && !view.page()->isLoading();
}

TEST(CDocHostHtmlView, EventsWaitForTheirPageAndRunInOrder) {
  CDocHostHtmlView view(nullptr);
  view.LoadFromResource("loading.html");
  const std::string tricky = "\"quoted\" \\ </script><b>not bold</b> \xC3\xA9";
  view.Execute(PageEvent::Html("progression", "<span class=\"todo\" id=\"progress0\"></span>", 1));
  view.Execute(PageEvent::Class("progress0", "done"));
  view.Execute(PageEvent::Text("loading_message", "first", 0));
  view.Execute(PageEvent::Text("loading_message", tricky, 1));
  view.Execute(PageEvent::Text("no_such_element", "lost", 0));
  view.Execute(PageEvent::Text("loading_message", "[", 2));
  view.Execute(PageEvent::Text("loading_message", "ignored", 7));
  ASSERT_TRUE(WaitUntil([&] { return PageIs(view, "loading.html"); }));
  ASSERT_TRUE(WaitUntil([&] {
    return Evaluate(view, "document.getElementById('loading_message').textContent").toString().size() > 5;
  }));
  EXPECT_EQ(Evaluate(view, "document.getElementById('progress0').className").toString(), "done");
  EXPECT_EQ(Evaluate(view, "document.getElementById('loading_message').textContent").toString(),
            QString::fromStdString("[first" + tricky));
  EXPECT_EQ(Evaluate(view, "document.querySelectorAll('#loading_message b').length").toInt(), 0);
  EXPECT_EQ(Evaluate(view, "document.body.textContent.indexOf('lost')").toInt(), -1);
}

TEST(CDocHostHtmlView, EventsAfterANavigationRunOnTheNewPage) {
  CDocHostHtmlView view(nullptr);
  view.LoadFromResource("loading.html");
  view.Execute(PageEvent::Navigate("thankyou.html"));
  view.Execute(PageEvent::Text("close", "Done", 0));
  ASSERT_TRUE(WaitUntil([&] { return PageIs(view, "thankyou.html"); }));
  ASSERT_TRUE(WaitUntil([&] { return Evaluate(view, "document.getElementById('close').textContent").toString() == "Done"; }));
}

TEST(CDocHostHtmlView, OnlyTheProgramsOwnPagesLoad) {
  CDocHostHtmlView view(nullptr);
  view.LoadFromResource("loading.html");
  ASSERT_TRUE(WaitUntil([&] { return PageIs(view, "loading.html"); }));
  view.load(QUrl("file:///etc/hostname"));
  pathwardenview::testing::RunEventsFor(300);
  EXPECT_EQ(view.url(), CDocHostHtmlView::ResourceUrl("loading.html"));
}

} // namespace
