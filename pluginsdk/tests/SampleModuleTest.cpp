// End to end: the sample plug-in module, registered in a scratch settings home, is found by
// the plug-in host's enumerator, opened in a song, edits it, shows its page in a host window
// and unloads when closed; a resource library beside it replaces its picture.
#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/qtwindow/tests/QuietPageSite.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/NotifyForwarder.h"
#include "pluginhost/PluginApplication.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "pluginsdk/tests/TestApplication.h"
#include "pluginsdk/tests/sample/SampleIds.h"
#include "song/CVelmoDoc.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <memory>

namespace pluginsdktest {

namespace {

using pluginsdksample::ISampleControl;
using pluginsdksample::kClsidSampleDoc;

// Drives a real plug-in module through the host: SampleHome copies and registers it, the
// enumerator lists it, and CPluginManager opens it and asks HostWindows for a window. Song changes
// travel from the document through NotifyForwarder and the manager to the plug-in, whose change
// counter shows their arrival. The three colours tell host background, built-in picture and
// library picture apart in grabbed pixels. References into the module must be dropped before an
// entry is closed, or the unload checks cannot hold.
const QColor kHostColour(90, 90, 90);
const QColor kOwnPicture(0, 160, 0);
const QColor kLibraryPicture(200, 0, 0);
constexpr QPoint kPageOrigin(20, 30);

using qtwindow::testing::QuietPageSite;

/// The host's plug-in windows as the program's plug-in frame makes them: a window per plug-in
/// with the plug-in's first page activated at kPageOrigin.
class HostWindows final : public pluginhost::IPluginWindows {
 public:
  // Members are destroyed in reverse order, so the page reference goes before the widget that
  // served as its parent.
  struct Window {
    std::unique_ptr<QWidget> widget;
    com::ComPtr<IPropertyPage> page;
    RECT pageRect{};
  };

  // Asks the plug-in for its page class, creates the page, then attaches it to a new widget. The
  // entry gets its window number and the map its record at the very end, so a failing step returns
  // false with neither changed.
  bool ShowPluginWindow(pluginhost::CPluginManager&, pluginhost::CPluginTable& entry) override {
    com::ComPtr<ISpecifyPropertyPages> specify;
    if (FAILED(entry.Info().plugin.As(specify))) return false;
    CAUUID pages;
    if (FAILED(specify->GetPages(&pages)) || pages.cElems != 1) return false;
    Window window;
    const HRESULT created = com::CreateInstance(pages.pElems[0], window.page);
    // The callee allocated the page array and the caller frees it. Doing so before testing the
    // result covers a failed creation too.
    CoTaskMemFree(pages.pElems);
    if (FAILED(created)) return false;
    window.widget = std::make_unique<QWidget>();
    window.widget->resize(700, 500);
    // Without automatic filling the palette colour might not be painted, and the pixels around the
    // page could not be compared with kHostColour.
    window.widget->setAutoFillBackground(true);
    QPalette palette = window.widget->palette();
    palette.setColor(QPalette::Window, kHostColour);
    window.widget->setPalette(palette);
    com::ComPtr<IUnknown> object;
    entry.Info().plugin.As(object);
    IUnknown* objects[] = {object.Get()};
    PROPPAGEINFO info;
    // The page gets its site and its object before it is asked for its size and activated, so its
    // view can find the document as soon as it is created.
    if (FAILED(window.page->SetPageSite(m_site.Get())) ||
        FAILED(window.page->SetObjects(1, objects)) || FAILED(window.page->GetPageInfo(&info)))
      return false;
    // The rectangle is in widget coordinates: a page of 300 by 200 at (20, 30) gives left 20, top
    // 30, right 320, bottom 230.
    window.pageRect = RECT{kPageOrigin.x(), kPageOrigin.y(), kPageOrigin.x() + info.size.cx,
                           kPageOrigin.y() + info.size.cy};
    // The HWND carries the QWidget pointer itself, which makes the widget the parent of the page.
    if (FAILED(window.page->Activate(reinterpret_cast<HWND>(window.widget.get()),
                                     &window.pageRect, FALSE)) ||
        FAILED(window.page->Show(SW_SHOW)))
      return false;
    window.widget->show();
    // Incrementing first makes the first number 1, so 0 is never handed out as a window.
    entry.SetWindow(++m_next);
    // Moving the record leaves the widget at its heap address, so the activated page keeps a valid
    // parent.
    m_windows[&entry] = std::move(window);
    return true;
  }

  // Undoes ShowPluginWindow in reverse: deactivate, drop the object, drop the site, then destroy
  // page and widget. The owner is told last, when Of and a second call for this entry already find
  // nothing. An entry without a window yields false.
  bool DestroyPluginWindow(pluginhost::CPluginTable& entry) override {
    auto it = m_windows.find(&entry);
    if (it == m_windows.end()) return false;
    Window& window = it->second;
    window.page->Deactivate();
    window.page->SetObjects(0, nullptr);
    window.page->SetPageSite(nullptr);
    m_windows.erase(it);
    if (pluginhost::CPluginManager* owner = entry.Owner()) owner->OnFrameDestroyed(&entry);
    return true;
  }

  bool ActivatePluginWindow(pluginhost::CPluginTable&) override { return true; }
  bool GetPlacement(const pluginhost::CPluginTable&, pluginpages::WindowPlacement&) override {
    return false;
  }
  bool SetPlacement(pluginhost::CPluginTable&, const pluginpages::WindowPlacement&) override {
    return false;
  }

  // The result points into a map node, so it survives the opening of other windows but not
  // DestroyPluginWindow for this entry.
  Window* Of(pluginhost::CPluginTable* entry) {
    auto it = m_windows.find(entry);
    return it == m_windows.end() ? nullptr : &it->second;
  }

 private:
  com::ComPtr<QuietPageSite> m_site = com::MakeObject<QuietPageSite>();
  std::map<pluginhost::CPluginTable*, Window> m_windows;
  pluginhost::PluginWindow m_next = 0;
};

class Application final : public pluginhost::IPluginApplication {
 public:
  // Since m_previous is declared last, the enumerator pointer and the windows are already
  // constructed when this object is published. The destructor puts the previous application back
  // before those members go.
  Application() : m_previous(pluginhost::SetPluginApplication(this)) {}
  ~Application() override { pluginhost::SetPluginApplication(m_previous); }
  pluginhost::CPluginList* Enumerator() override { return enumerator.get(); }
  pluginhost::IPluginWindows* MainFrame() override { return &windows; }

  std::unique_ptr<pluginhost::CPluginList> enumerator;
  HostWindows windows;

 private:
  pluginhost::IPluginApplication* m_previous;
};

bool IsLoaded(const std::string& path) {
  // RTLD_NOLOAD yields a handle only if the module is already in the process, but that handle
  // counts as a reference. Without the dlclose the check itself would keep the module loaded.
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

/// The scratch home with a copy of the sample module in a folder of its own, registered.
struct SampleHome {
  // The members below are initialised first, in their declared order: folder needs home, and
  // module needs folder.
  SampleHome() {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(SAMPLE_MODULE, module);
    const comtest::CommandResult result = comtest::RunRegSvr("'" + module + "'");
    registered = result.exitCode == 0;
    // A constructor cannot use the ASSERT macros, so the failure is recorded here and the test
    // stops on the registered flag.
    EXPECT_TRUE(registered) << result.output;
  }
  registry::testing::TestHome home;
  std::string folder = home.PathOf("plugins");
  std::string module = folder + "/" + pluginsdksample::kSampleModule + ".so";
  bool registered = false;
};

/// One opening of the sample plug-in in a song: the entry, its control and its window.
struct Opened {
  // When opening fails the constructor returns early and the three members stay null, which the
  // tests check before use.
  Opened(pluginhost::CPluginManager& manager, Application& app) {
    const POSITION position =
        manager.OpenPluginByClsid(com::GuidToString(kClsidSampleDoc), true, false);
    if (!position) return;
    entry = manager.Plugins().GetAt(position);
    entry->Info().plugin.As(control);
    window = app.windows.Of(entry);
  }
  // Not owned: both entry and window belong to the host side and must not be used after
  // ClosePlugin.
  pluginhost::CPluginTable* entry = nullptr;
  com::ComPtr<ISampleControl> control;
  HostWindows::Window* window = nullptr;
};

// Grabbing renders the widget with its children, so the pixels of the page's view are included.
QColor PixelAt(QWidget& widget, QPoint point) { return widget.grab().toImage().pixelColor(point); }

} // namespace

TEST(SampleModule, IsFoundOpensEditsTheSongShowsItsPageAndUnloads) {
  // Qt needs the application object before the first widget is made.
  App();
  SampleHome home;
  ASSERT_TRUE(home.registered);
  Application app;
  // Created after registration, so the plug-in is already listed whenever the enumerator reads the
  // registry.
  app.enumerator = std::make_unique<pluginhost::CPluginEnumrater>();
  const pluginhost::CPluginTable* listed =
      app.enumerator->FindByClsid(com::GuidToString(kClsidSampleDoc));
  ASSERT_NE(listed, nullptr) << "the registration lists the plug-in where the host looks";
  EXPECT_EQ(listed->Info().type, 18u);
  EXPECT_EQ(listed->Info().folder, home.folder);

  pluginhosttest::RecordingSongServices services;
  song::CVelmoDoc doc{&services};
  pluginhost::CPluginManager manager(&doc, 0);
  pluginhost::NotifyForwarder forwarder(&manager);
  doc.AddObserver(&forwarder);
  {
    Opened opened(manager, app);
    ASSERT_NE(opened.entry, nullptr);
    ASSERT_TRUE(opened.control);
    ASSERT_NE(opened.window, nullptr);
    EXPECT_TRUE(IsLoaded(home.module));
    EXPECT_EQ(opened.entry->Info().timeFormat, DWORD{MPTIME_MUSIC});
    BOOL hasView = FALSE;
    DWORD format = 0;
    ASSERT_EQ(opened.control->GetState(&hasView, &format), S_OK);
    EXPECT_TRUE(hasView) << "the page's view registered with the document";
    EXPECT_EQ(format, DWORD{MPTIME_MUSIC});

    const std::size_t steps = doc.UndoStepCount();
    DWORD changes = 0;
    opened.control->GetChangeCount(&changes);
    ASSERT_EQ(opened.control->EditSong(), S_OK);
    EXPECT_EQ(doc.UndoStepCount(), steps + 1) << "one step for the whole edit";
    std::string name;
    ASSERT_TRUE(doc.GetUndoName(name));
    EXPECT_EQ(name, pluginsdksample::kSampleEditName);
    DWORD changesAfter = 0;
    opened.control->GetChangeCount(&changesAfter);
    // Compares with "greater than" because one edit makes several song calls and the number of
    // notifications is not fixed here.
    EXPECT_GT(changesAfter, changes) << "MPNotify of the plug-in saw the song change";

    QWidget& host = *opened.window->widget;
    const RECT& page = opened.window->pageRect;
    // Samples lie 5 pixels to either side of the page's corners: with left 20 and top 30, (25, 35)
    // must show the picture and (15, 25) the host.
    EXPECT_EQ(PixelAt(host, QPoint(page.left + 5, page.top + 5)), kOwnPicture);
    EXPECT_EQ(PixelAt(host, QPoint(page.right - 5, page.bottom - 5)), kOwnPicture);
    EXPECT_EQ(PixelAt(host, QPoint(page.left - 5, page.top - 5)), kHostColour);
    EXPECT_EQ(PixelAt(host, QPoint(page.right + 5, page.bottom + 5)), kHostColour);

    // This reference points at an object inside the module, so it has to go before the close for
    // the module to become unloadable.
    opened.control = nullptr;
    ASSERT_TRUE(manager.ClosePlugin(opened.entry));
  }
  EXPECT_EQ(manager.Plugins().GetCount(), 0);
  // Releasing the last object does not unload a module by itself; this call makes COM drop
  // libraries that report no further use.
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(home.module)) << "closing lets the module go";

  // With a resource library beside the module, its picture comes first.
  std::filesystem::copy_file(SAMPLE_RESOURCE_LIBRARY,
                             home.folder + "/" + pluginsdksample::kSampleResourceLibrary);
  {
    // The module was unloaded above, so this opening loads it afresh, now with the library in its
    // folder.
    Opened opened(manager, app);
    ASSERT_NE(opened.window, nullptr);
    const RECT& page = opened.window->pageRect;
    EXPECT_EQ(PixelAt(*opened.window->widget, QPoint(page.left + 5, page.top + 5)),
              kLibraryPicture);
    opened.control = nullptr;
    ASSERT_TRUE(manager.ClosePlugin(opened.entry));
  }
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(home.module));
  // The forwarder is destroyed before the document, so it must be detached here or the document
  // would keep a dangling observer.
  doc.RemoveObserver(&forwarder);
}

} // namespace pluginsdktest
