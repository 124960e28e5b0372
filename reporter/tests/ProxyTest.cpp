// The two page proxies against a page host that records what they post: their states, their
// buttons and the content installer's package table.
#include "content/navigation/BstrText.h"
#include "platform/sys/tests/TestFolder.h"
#include "reporter/courier/CourierFiles.h"
#include "reporter/ui/content_installer_proxy.h"
#include "reporter/ui/error_reporter_proxy.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

namespace {

using namespace courier;

class RecordingHost final : public IPageHost {
 public:
  void Post(PageEvent event) override {
    std::lock_guard lock(m_mutex);
    m_events.push_back(std::move(event));
    m_posted.notify_all();
  }
  std::string InputValue(const std::string&) const override { return {}; }
  bool IsChecked(const std::string&) const override { return false; }

  std::vector<PageEvent> Events() {
    std::lock_guard lock(m_mutex);
    return m_events;
  }
  /// Waits until `count` events were posted.
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(m_mutex);
    return m_posted.wait_for(lock, std::chrono::seconds(10), [&] { return m_events.size() >= count; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_posted;
  std::vector<PageEvent> m_events;
};

TEST(error_reporter_proxy, ButtonsAndStates) {
  RecordingHost host;
  com::ComPtr<error_reporter_proxy> proxy = com::MakeObject<error_reporter_proxy>();
  proxy->set_browser(&host);
  navigation::OwnedBstr page;
  EXPECT_EQ(proxy->start_page(page.Out()), S_FALSE) << "the loading page stays while the report is collected";
  EXPECT_EQ(proxy->enter_state(7), S_OK);
  EXPECT_EQ(proxy->State(), -1);
  EXPECT_EQ(proxy->enter_state(2), S_OK);
  EXPECT_EQ(proxy->State(), 2);
  EXPECT_EQ(proxy->trigger(5), S_OK);
  EXPECT_TRUE(host.Events().empty()) << "an unknown button does nothing";
  proxy->trigger(2);
  proxy->trigger(-1);
  const std::vector<PageEvent> events = host.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, PageEvent::Kind::NavigateResource);
  EXPECT_EQ(events[0].id, "report_issue.html");
  EXPECT_EQ(events[1].kind, PageEvent::Kind::Quit);
  EXPECT_EQ(static_cast<unsigned>(proxy->RaiseException()), 0x80020009u);
}

TEST(content_installer_proxy, ListsThePackagesWithTheirDescriptionsAsText) {
  sys::test::TestFolder folder;
  const std::string a = folder.Path() + "/a.dpk", b = folder.Path() + "/b.dpk";
  std::ofstream(a) << "package";
  std::ofstream(a + ".diz") << "<b>Blues</b> & more";
  std::ofstream(b) << "package";
  CCourierFileLists files;
  files.packages = {a, b};
  SetCourierFiles(files);

  RecordingHost host;
  com::ComPtr<content_installer_proxy> proxy = com::MakeObject<content_installer_proxy>();
  proxy->set_browser(&host);
  navigation::OwnedBstr page;
  ASSERT_EQ(proxy->start_page(page.Out()), S_OK);
  EXPECT_EQ(page.Text(), "install.html");
  proxy->initialise();
  proxy->enter_state(0);
  const std::vector<PageEvent> rows = host.Events();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, "content_table");
  EXPECT_EQ(rows[0].text,
            "<tr><td><input type='checkbox' title='Install' name='install' id='install0' checked /></td>"
            "<td>&lt;b&gt;Blues&lt;/b&gt; &amp; more</td></tr>");
  EXPECT_NE(rows[1].text.find("id='install1'"), std::string::npos);
  EXPECT_NE(rows[1].text.find("<td>b.dpk</td>"), std::string::npos);
  proxy->enter_state(9);
  EXPECT_EQ(proxy->State(), -1);
  SetCourierFiles({});
}

TEST(content_installer_proxy, InstallShowsTheInstallingPageAndItsWorkerEndsWithTheProxy) {
  SetCourierFiles({});
  RecordingHost host;
  {
    com::ComPtr<content_installer_proxy> proxy = com::MakeObject<content_installer_proxy>();
    proxy->set_browser(&host);
    proxy->initialise();
    proxy->enter_state(0);
    EXPECT_TRUE(host.Events().empty()) << "no packages, no rows";
    proxy->enter_state(1);
    ASSERT_TRUE(host.WaitFor(2));
  }  // released while the worker waits: it stops at once
  const std::vector<PageEvent> events = host.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].id, "installing.html");
  EXPECT_EQ(events[1].id, "current_action");
  EXPECT_EQ(events[1].text, "Installing Package 0...");
}

TEST(content_installer_proxy, TheWorkerWritesTenLines) {
  SetCourierFiles({});
  RecordingHost host;
  com::ComPtr<content_installer_proxy> proxy = com::MakeObject<content_installer_proxy>(std::chrono::milliseconds(1));
  proxy->set_browser(&host);
  proxy->enter_state(1);
  ASSERT_TRUE(host.WaitFor(21));
  std::string current, log;
  for (const PageEvent& event : host.Events()) {
    if (event.id == "current_action") current = event.text;
    if (event.id == "action_log" && event.position == 1) log += event.text;
  }
  EXPECT_EQ(current, "Installing Package 9...");
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += "Installed Package " + std::to_string(i) + ".\n";
  EXPECT_EQ(log, expected);
}

} // namespace
