// The navigation manager with its real view, end to end on the offscreen platform: the view
// made inside a host window shows the home page of the resource library; installing a package
// made here (a .dpk with an upper-case GUID, over the real package store and catalogue) fires
// event 1 and opens the package, a non-book from the home page at its second page, shown as
// the HTML of the test's Page.xsl with its style sheet and image; the page's script reaches
// the sinks as event 7 and nothing else.
#include "content/pathwarden/CPathwardenOb.h"
#include "content/navigation/tests/BookkeepingFixture.h"
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "content/pathwarden/tests/RecordingEventSink.h"
#include "content/pathwardenview/CNerbBrowserView.h"
#include "content/pathwardenview/ViewServices.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "platform/registry/tests/ModuleRegistration.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "shared/settings/FileLocations.h"
#include "shared/settings/Settings.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace pathwardenview {
namespace {

using Log = std::vector<std::string>;

constexpr char kGuid[] = "5E1F0C2A-7B3D-4C8E-9A6F-1D2E3F4A5B6C";
constexpr int kWaitMs = 20000;

std::string PageUrl(const std::string& page) { return std::string("x-nerb://package.") + kGuid + "/" + page; }

std::string Nerb(const std::string& element) { return "<Nerb:" + element + std::string(navigation::testing::kNerb); }

std::string XmlPage(const std::string& title) {
  return "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"x-nerb://stylesheets/Stylesheet.xsl\"?>"
         "<Page><Title>" + title + "</Title></Page>";
}

const std::string kScriptedPageXsl =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"html\"/>"
    "<xsl:template match=\"/Page\"><html><head><link rel=\"stylesheet\" href=\"x-nerb://stylesheets/Stylesheet.css\"/>"
    "</head><body><h1 id=\"title\"><xsl:value-of select=\"Title\"/></h1><img id=\"image\" src=\"picture.svg\"/>"
    "<script>external.toggleShowPackageDetails();</script></body></html></xsl:template></xsl:stylesheet>";

/// A package library for which no package is a book.
class NoBooksLibrary final : public navigation::testing::FakeLibrary {
 public:
  HRESULT IsBook(BSTR, LONG* isBook) override {
    *isBook = 0;
    return S_OK;
  }
};

class PathwardenViewTest : public navigation::testing::BookkeepingFixture {
 protected:
  PathwardenViewTest() {
    EXPECT_EQ(registry::testing::RegisterBuiltModule("Assetshelf.so"), "");
    settings::WriteSetting(L"Installation", L"PackageInstallPath", com::FromUtf8(m_data.Path() + "/packages").c_str());
    const std::filesystem::path content = std::filesystem::path(settings::GetXSLStyleSheetPath()).parent_path();
    std::ofstream(content / "Page.xsl") << kScriptedPageXsl;
    std::ofstream(content / "Page.css") << "#title { color: rgb(4, 5, 6); }";

    pathwarden::PathwardenServices services;
    services.access = MakeAccess();
    services.catalog = m_catalog;
    services.store = m_packages;
    services.newLibrary = [] { return com::ComPtr<ICrateshelfAccess>(com::MakeObject<NoBooksLibrary>().Get()); };
    AddBrowserView(services);
    m_object = com::MakeObject<pathwarden::CPathwardenOb>(std::move(services));
    EXPECT_TRUE(pathwarden::testing::AdviseEventSink(static_cast<IPathwarden*>(m_object.Get()), m_sink.Get()));
    m_host.resize(500, 400);
    m_host.show();
  }
  ~PathwardenViewTest() override { m_object->DestroyView(); }

  /// The package: a catalogue entry, a layout of two pages, an initial configuration.
  std::string MakeWebPackage() {
    const std::string catalog =
        Nerb("PackageCatalog") + "><Nerb:PackageList><Nerb:Package GUID=\"" + kGuid +
        "\" PackageCode=\"VW\" ModificationTime=\"2024-01-01T00:00:00.000\"><Nerb:Title>View</Nerb:Title>"
        "<Nerb:ImplementedDisplayFormat DisplayFormatCode=\"PC\" PackageLayoutFileName=\"layout.xml\"/>"
        "</Nerb:Package></Nerb:PackageList></Nerb:PackageCatalog>";
    const std::string layout = Nerb("PackageLayout") +
                               "><Nerb:PageTree><Nerb:PageNode FileName=\"p1.xml\"/><Nerb:PageNode FileName=\"p2.xml\"/>"
                               "</Nerb:PageTree></Nerb:PackageLayout>";
    const std::string configuration = Nerb("PackageConfiguration") +
                                      " Version=\"1\" PackageCode=\"VW\" Mode=\"Free\" ModificationTime=\"2024-06-01T00:00:00.000\">"
                                      "<Rights/></Nerb:PackageConfiguration>";
    return MakePackage("VW",
                       {{"catalog.xml", catalog},
                        {"layout.xml", layout},
                        {"config.xml", configuration},
                        {"p1.xml", XmlPage("One")},
                        {"p2.xml", XmlPage("Two")},
                        {"picture.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"7\" height=\"5\"/>"}},
                       "<InitialPackageCatalogList><InitialPackageCatalog FileName=\"catalog.xml\"/>"
                       "</InitialPackageCatalogList><InitialPackageConfiguration FileName=\"config.xml\"/>");
  }

  std::string Location() {
    BSTR url = nullptr;
    if (m_object->GetLocationURL(&url) != S_OK) return {};
    std::string text = com::ToUtf8(std::wstring_view(url, SysStringLen(url)));
    SysFreeString(url);
    return text;
  }

  bool WaitForLocation(const std::string& url) {
    return testing::WaitUntil([&] { return Location() == url; }, kWaitMs);
  }

  /// The value of `script` in the page, through the manager's page document.
  std::string Script(const std::string& script) {
    IUnknown* unknown = nullptr;
    if (m_object->GetHtmlDocument(&unknown) != S_OK) return "<no document>";
    com::ComPtr<IHtmlDocument> document;
    unknown->QueryInterface(IID_IHtmlDocument, document.PutVoid());
    unknown->Release();
    BSTR code = SysAllocString(com::FromUtf8(script).c_str());
    BSTR result = nullptr;
    const HRESULT ran = document->RunScript(code, &result);
    SysFreeString(code);
    if (ran != S_OK) return "<no answer>";
    std::string text = com::ToUtf8(std::wstring_view(result, SysStringLen(result)));
    SysFreeString(result);
    return text;
  }

  bool Logged(const std::string& line) { return std::count(m_log.begin(), m_log.end(), line) > 0; }

  Log m_log;
  com::ComPtr<pathwarden::testing::RecordingEventSink> m_sink = com::MakeObject<pathwarden::testing::RecordingEventSink>(m_log);
  com::ComPtr<pathwarden::CPathwardenOb> m_object;
  QWidget m_host;
};

TEST_F(PathwardenViewTest, InstallingAPackageOpensItsPageTransformedWithTheExternalObject) {
  HWND window = nullptr;
  // A window argument must be a widget of this process.
  EXPECT_EQ(m_object->CreateView(reinterpret_cast<HWND>(&m_log), &window), S_FALSE);
  ASSERT_EQ(m_object->CreateView(reinterpret_cast<HWND>(&m_host), &window), S_OK);
  auto* view = qobject_cast<QWebEngineView*>(reinterpret_cast<QWidget*>(window));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->parentWidget(), &m_host);
  EXPECT_EQ(view->windowTitle(), "CNerbBrowserView");
  view->resize(m_host.size());  // as a host sizes it: the engine holds back pages of an empty view
  ASSERT_TRUE(WaitForLocation(pathwarden::kHomePageUrl)) << Location();
  EXPECT_TRUE(testing::WaitUntil([&] { return Logged("event 0"); }, kWaitMs));

  m_log.clear();
  BSTR folder = SysAllocString(com::FromUtf8(MakeWebPackage()).c_str());
  EXPECT_EQ(m_object->InstallPackage(folder), S_OK);
  SysFreeString(folder);
  EXPECT_TRUE(Logged("event 1"));
  // The first page is asked for; a non-book opened from the home page starts at its second.
  EXPECT_TRUE(Logged("before " + PageUrl("p1.xml"))) << ::testing::PrintToString(m_log);
  ASSERT_TRUE(WaitForLocation(PageUrl("p2.xml"))) << Location();
  EXPECT_EQ(Script("document.getElementById('title').textContent"), "Two");
  EXPECT_EQ(Script("getComputedStyle(document.getElementById('title')).color"), "rgb(4, 5, 6)");
  EXPECT_EQ(Script("document.getElementById('image').naturalWidth"), "7");
  EXPECT_TRUE(testing::WaitUntil([&] { return Logged("event 7"); }, kWaitMs)) << ::testing::PrintToString(m_log);

  int flags = 0;
  EXPECT_EQ(m_object->GetCommandState(&flags), S_OK);
  EXPECT_EQ(flags & (pathwarden::kCommandNextPage | pathwarden::kCommandPreviousPage), pathwarden::kCommandPreviousPage);
  EXPECT_EQ(m_object->ExecCommand(pathwarden::kCommandPreviousPage, nullptr), S_OK);
  ASSERT_TRUE(WaitForLocation(PageUrl("p1.xml"))) << Location();
  EXPECT_EQ(Script("document.getElementById('title').textContent"), "One");

  // The loading page first, waited for, then the page.
  m_log.clear();
  BSTR next = SysAllocString(com::FromUtf8(PageUrl("p2.xml")).c_str());
  EXPECT_EQ(m_object->ExecCommand(pathwarden::kCommandNavigateAfterLoadingPage, next), S_OK);
  SysFreeString(next);
  ASSERT_TRUE(WaitForLocation(PageUrl("p2.xml"))) << Location();
  EXPECT_FALSE(Logged("before " + PageUrl("p2.xml"))) << "the sinks are not asked";
  // The page completed, and the loading page before it unless it took longer than the wait of
  // about a second for it (on a loaded machine the page then replaces it while it loads).
  const auto completions = std::count(m_log.begin(), m_log.end(), "event 0");
  EXPECT_TRUE(completions == 1 || completions == 2) << ::testing::PrintToString(m_log);
  EXPECT_TRUE(!m_log.empty() && m_log.back() == "event 0") << ::testing::PrintToString(m_log);
}

// The manager made by its registered module serves its pages through the engine's content
// handlers only where that module's copy of the navigation code put them in place. A process in
// which this test's own copy already did (the other tests of the suite) serves them from its own
// protocol state instead, so the module's manager is tested in a process of its own.
class PathwardenModuleViewTest : public PathwardenViewTest {};

TEST_F(PathwardenModuleViewTest, TheModulesManagerShowsTheHomePageOfTheResourceLibrary) {
  for (const char* module : {"Listreader.so", "security.so", "Crateshelf.so", "Pathwarden.so"})
    ASSERT_EQ(registry::testing::RegisterBuiltModule(module), "");
  com::ComPtr<IPathwarden> manager;
  ASSERT_EQ(com::CreateInstance(kClsidPathwardenOb, manager, CLSCTX_ALL), S_OK);
  HWND window = nullptr;
  ASSERT_EQ(manager->CreateView(reinterpret_cast<HWND>(&m_host), &window), S_OK);
  ASSERT_TRUE(window);
  const auto script = [&](const wchar_t* code) {
    IUnknown* unknown = nullptr;
    if (manager->GetHtmlDocument(&unknown) != S_OK) return std::string("<no document>");
    com::ComPtr<IHtmlDocument> document;
    unknown->QueryInterface(IID_IHtmlDocument, document.PutVoid());
    unknown->Release();
    BSTR text = SysAllocString(code);
    BSTR result = nullptr;
    const HRESULT ran = document->RunScript(text, &result);
    SysFreeString(text);
    std::string answer = ran == S_OK ? com::ToUtf8(std::wstring_view(result, SysStringLen(result))) : "<no answer>";
    SysFreeString(result);
    return answer;
  };
  // The address changes before the page has loaded: its text is read once it is complete.
  ASSERT_TRUE(testing::WaitUntil(
      [&] { return script(L"location.href") == pathwarden::kHomePageUrl && script(L"document.readyState") == "complete"; },
      kWaitMs));
  EXPECT_EQ(script(L"document.querySelector('.message p').textContent"), "Choose a song to play.");
  // Let go without DestroyView: the view stays with its host and reports to no one.
  manager = nullptr;
  auto* view = qobject_cast<QWebEngineView*>(reinterpret_cast<QWidget*>(window));
  ASSERT_TRUE(view);
  view->reload();
  testing::RunEventsFor(300);
}

TEST_F(PathwardenViewTest, AMissingPackageFolderIsAskedForThroughTheProgramsMessageBoxes) {
  sys::FakeMessageBoxService boxes;
  boxes.ScriptAnswer(sys::IDCANCEL);
  sys::ScopedMessageBoxService installed(boxes);
  const std::string folder = MakeWebPackage();
  BSTR text = SysAllocString(com::FromUtf8(folder).c_str());
  ASSERT_EQ(m_object->InstallPackage(text), S_OK);
  SysFreeString(text);
  BSTR guid = SysAllocString(com::FromUtf8(kGuid).c_str());
  EXPECT_EQ(m_object->EnsurePackageMedia(guid), S_OK);
  EXPECT_TRUE(boxes.Shown().empty()) << "the folder is there";
  std::filesystem::rename(folder, folder + ".away");
  EXPECT_EQ(m_object->EnsurePackageMedia(guid), S_OK) << "a cancel still succeeds";
  SysFreeString(guid);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].caption, "Title Missing");
  EXPECT_EQ(boxes.Shown()[0].type & 0xF, sys::MB_OKCANCEL);
}

} // namespace
} // namespace pathwardenview
