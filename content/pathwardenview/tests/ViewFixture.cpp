/*
 * Sets up a package on disk with a browser view over it and drives that view synchronously. The
 * constructor writes the content files, package list and catalogue node first, then starts the
 * protocol module on them, and creates the view last. Load and LoadHtml block on the page's
 * loadFinished signal, while Run blocks on a local event loop until a timer has polled the
 * script's value out of the page.
 */
#include "content/pathwardenview/tests/ViewFixture.h"

#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include "shared/settings/FileLocations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace pathwardenview::testing {
namespace {

constexpr int kLongestWaitMs = 20000;

} // namespace

void RecordingCallback::OnBeforeNavigate(const std::string& url, BOOL* cancel, bool fromStartPage) {
  lines.push_back("before " + url + (fromStartPage ? " from start page" : ""));
  // The line is recorded before the veto is asked, so a cancelled navigation still shows up;
  // without a veto *cancel keeps the caller's value.
  if (veto && veto(url)) *cancel = TRUE;
}

std::vector<std::string> RecordingCallback::Lines(const std::string& prefix) const {
  std::vector<std::string> found;
  // Searching backwards from position 0 can match only at the start of a line; an empty prefix
  // returns every line.
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

ViewFixture::ViewFixture(std::vector<navigation::testing::TestMember> members, std::vector<navigation::testing::TestMember> contentFiles) {
  const std::filesystem::path contentFolder = std::filesystem::path(settings::GetXSLStyleSheetPath()).parent_path();
  for (const navigation::testing::TestMember& file : contentFiles) std::ofstream(contentFolder / file.name, std::ios::binary) << file.bytes;
  // Must be appended before the members are moved into the package below.
  members.push_back({"layout-pc.xml", "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:PageTree>"
                                      "<Nerb:PageNode FileName=\"p1.xml\"/><Nerb:PageNode FileName=\"p2.xml\"/>"
                                      "</Nerb:PageTree></Nerb:PackageLayout>"});
  WritePackageList({{kWebGuid, MakePackage("Web", std::move(members))}});
  WriteCatalogNode(PackageNodeXml(kWebGuid, "WB", "Web", {{"PC", "layout-pc.xml"}}));
  m_access = MakeAccess();
  m_parser.SetPackageAccess(m_access.get());
  for (const char* page : {"PlayerDefault.html", "PlayerLoading.html"})
    m_assetshelf->AddPage(page, std::string("<html><body><p id=\"page\">") + page + "</p></body></html>");
  pathwarden::ProtocolModuleInit({m_packages.Get(), m_access.get(), &m_parser, m_assetshelf.Get()});
  m_view = std::make_unique<CNerbBrowserView>(&m_callback, nullptr);
  m_view->resize(400, 300);
  m_view->show();
}

ViewFixture::~ViewFixture() {
  // The view goes before the module it was built on is shut down; left to member destruction, it
  // would outlive the destructor's body and so the shutdown.
  m_view.reset();
  pathwarden::ProtocolModuleTerm();
}

bool ViewFixture::Load(const std::string& url) {
  QSignalSpy finished(m_view->page(), &QWebEnginePage::loadFinished);
  m_view->Navigate(url);
  if (!finished.wait(kLongestWaitMs)) return false;
  return finished.takeFirst().at(0).toBool();
}

bool ViewFixture::LoadHtml(const QString& html, const QUrl& baseUrl) {
  QSignalSpy finished(m_view->page(), &QWebEnginePage::loadFinished);
  m_view->setHtml(html, baseUrl);
  if (!finished.wait(kLongestWaitMs)) return false;
  return finished.takeFirst().at(0).toBool();
}

std::string ViewFixture::Run(const QString& script) {
  // runJavaScript cannot await a promise: the value is parked in the page and polled for.
  struct Answer {
    bool given = false;
    QString json;
  };
  // A script callback can arrive after the wait has timed out: shared ownership keeps the answer
  // alive for it, and the QPointer reads null once the loop is gone.
  auto answer = std::make_shared<Answer>();
  QEventLoop loop;
  QPointer<QEventLoop> waiting(&loop);
  // Clearing __result first keeps an earlier call's value from being taken for this one. The
  // script is placed after "return", so it must be an expression: "1 + 1" parks the text "2".
  m_view->page()->runJavaScript(
      "window.__result = undefined; Promise.resolve().then(function () { return " + script +
      "; }).then(function (v) { window.__result = JSON.stringify(v === undefined ? null : v); },"
      " function (e) { window.__result = JSON.stringify('error: ' + e); });");
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [this, answer, waiting] {
    m_view->page()->runJavaScript("window.__result", [answer, waiting](const QVariant& value) {
      // An unsettled value is undefined, not a string, so polling goes on; replies after the first
      // accepted one are ignored.
      if (answer->given || value.typeId() != QMetaType::QString) return;
      answer->given = true;
      answer->json = value.toString();
      if (waiting) waiting->quit();
    });
  });
  // When this fires first, json is still empty and so is the result.
  QTimer::singleShot(kLongestWaitMs, &loop, &QEventLoop::quit);
  poll.start(20);
  loop.exec();
  return answer->json.toStdString();
}

} // namespace pathwardenview::testing
