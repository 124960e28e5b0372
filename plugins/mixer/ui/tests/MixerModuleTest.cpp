// The module end to end: registered in a scratch home, found and opened by the plug-in host,
// which creates the document by class id; the page it names shows under the host's window;
// a second unregistration fails.
#include "platform/com/ComModule.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/TaskMemory.h"
#include "platform/registry/Registry.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"
#include "plugins/mixer/ui/page/IMixerPageMode.h"
#include "pluginsdk/PluginRegistration.h"
#include "pluginsdk/tests/TestApplication.h"
#include "song/CVelmoDoc.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace {

// Registry paths are built from the class ids, so the checks below look exactly where COM and the
// plug-in host would look.
const std::string kDocClass = "CLSID\\" + com::GuidToString(mixer::CLSID_NerbMixerDocument);
const std::string kPageClass = "CLSID\\" + com::GuidToString(mixer::CLSID_MixerPropertyPage);
const std::string kPluginKey = std::string(pluginsdk::kPluginsKey) + "\\" +
                               com::GuidToString(mixer::CLSID_NerbMixerDocument);
constexpr const char* kQuickHelps = "Software\\Corvane\\Zolm\\QuickHelps";

TEST(FadeboardModule, RegistersOpensItsDocumentAndShowsItsPage) {
  // The Qt application has to exist before any widget or page is created.
  pluginsdktest::App();
  registry::testing::TestHome home;
  // The key exists with another class's entry before the module registers, so the module has to
  // add its own value beside it.
  ASSERT_EQ(registry::WriteString(HKEY_LOCAL_MACHINE, kQuickHelps, "{00000000-0000-0000-0000-000000000001}", "x.chm"),
            ERROR_SUCCESS);
  // The mixing engine the document runs on.
  void* engine = dlopen((std::string(ZOLM_BIN_DIR) + "/zolmblend.so").c_str(), RTLD_NOW);
  // RTLD_NOW resolves function symbols while loading, so a missing one fails here with a message
  // from dlerror instead of at a later call.
  ASSERT_NE(engine, nullptr) << dlerror();
  ASSERT_EQ(reinterpret_cast<DllRegisterServerFunction>(dlsym(engine, "DllRegisterServer"))(), S_OK);
  void* handle = dlopen(FADEBOARD_MODULE, RTLD_NOW);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto reg = reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, "DllRegisterServer"));
  auto unreg = reinterpret_cast<DllRegisterServerFunction>(dlsym(handle, "DllUnregisterServer"));
  // dlsym gives null for a missing symbol, so both pointers are checked before either is called.
  ASSERT_TRUE(reg && unreg);
  ASSERT_EQ(reg(), S_OK);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kDocClass, ""), "Mixer");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kDocClass + "\\InprocServer32", "ThreadingModel"), "Both");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kPageClass, ""), "Mixer Plugin Property Page");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kPageClass + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kPluginKey, "Type"), 322u);
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kPluginKey, "NativeType"), 0x80000002u);
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, com::GuidToString(mixer::CLSID_NerbMixerDocument)),
            "Fadeboard.chm");

  {
    // This block ends before the module is unregistered, so the document, the pages and the
    // manager are gone by then. Within it the manager is declared after the song and the services
    // it depends on, and is therefore destroyed before them.
    pluginhosttest::FakeApplication app;
    app.enumerator = std::make_unique<pluginhost::CPluginEnumrater>();
    pluginhosttest::RecordingSongServices services;
    song::CVelmoDoc song{&services};
    pluginhost::CPluginManager manager{&song, 0};
    const POSITION opened = manager.OpenPluginByClsid(pluginhost::kMixerPluginClsid, false, false);
    // A null POSITION means that the plug-in could not be opened.
    ASSERT_TRUE(opened);
    pluginhost::CPluginTable* entry = manager.Plugins().GetAt(opened);
    ASSERT_NE(manager.GetMixer(), nullptr);

    // The page the document names, in the host's window.
    com::ComPtr<ISpecifyPropertyPages> specify;
    ASSERT_EQ(entry->Info().plugin.As(specify), S_OK);
    CAUUID pages{};
    ASSERT_EQ(specify->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    EXPECT_EQ(pages.pElems[0], mixer::CLSID_MixerPropertyPage);
    com::ComPtr<IPropertyPage> page;
    ASSERT_EQ(com::CreateInstance(pages.pElems[0], page), S_OK);
    // GetPages allocates the array and its caller frees it, so this comes after the last read of
    // pElems[0].
    CoTaskMemFree(pages.pElems);
    com::ComPtr<IUnknown> object;
    entry->Info().plugin.As(object);
    // The array holds bare pointers. `object` keeps the reference that makes them valid for both
    // pages below.
    IUnknown* objects[] = {object.Get()};
    ASSERT_EQ(page->SetObjects(1, objects), S_OK);
    PROPPAGEINFO info{};
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.size.cy, 102) << "no parts: the master strip alone";
    EXPECT_EQ(QString::fromWCharArray(info.pszHelpFile), "Fadeboard.chm");
    // The strings in PROPPAGEINFO belong to the caller of GetPageInfo and are freed with the task
    // allocator.
    CoTaskMemFree(info.pszHelpFile);

    // The compact layout asked for through the page's private interface, on a second page.
    com::ComPtr<IPropertyPage> compact;
    ASSERT_EQ(com::CreateInstance(mixer::CLSID_MixerPropertyPage, compact), S_OK);
    com::ComPtr<mixerui::IMixerPageMode> mode;
    ASSERT_EQ(compact->QueryInterface(mixerui::IMixerPageMode::kIid, reinterpret_cast<void**>(mode.Put())), S_OK);
    // The mode is chosen before the size is asked for, so GetPageInfo reports the compact 371 by
    // 21 instead of the full page.
    ASSERT_EQ(mode->SetCompactMode(TRUE), S_OK);
    ASSERT_EQ(compact->SetObjects(1, objects), S_OK);
    PROPPAGEINFO compactInfo{};
    ASSERT_EQ(compact->GetPageInfo(&compactInfo), S_OK);
    CoTaskMemFree(compactInfo.pszHelpFile);
    EXPECT_EQ(compactInfo.size.cx, 371);
    EXPECT_EQ(compactInfo.size.cy, 21);
    // Passing no objects makes a property page let go of those it was given. Here it ends the
    // compact page's hold on the document.
    compact->SetObjects(0, nullptr);

    QWidget host;
    // The host widget and the rectangle both take the size the page reported, so the page fills
    // its host.
    host.resize(info.size.cx, info.size.cy);
    const RECT rect{0, 0, info.size.cx, info.size.cy};
    // A window handle is a QWidget pointer in this platform layer, hence the cast.
    ASSERT_EQ(page->Activate(reinterpret_cast<HWND>(&host), &rect, FALSE), S_OK);
    ASSERT_EQ(page->Show(SW_SHOW), S_OK);
    host.show();
    const QList<QWidget*> children = host.findChildren<QWidget*>();
    EXPECT_FALSE(children.isEmpty());
    bool strip = false;
    // The search covers nested children too, and a strip is recognised by its window title.
    for (const QWidget* child : children) strip = strip || child->windowTitle() == "CUnitWnd";
    EXPECT_TRUE(strip) << "the master strip shows";
    // The page drops its window while the host widget still exists, and after that its reference
    // to the document.
    page->Deactivate();
    page->SetObjects(0, nullptr);
  }

  ASSERT_EQ(unreg(), S_OK);
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, kPluginKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, kDocClass));
  // A value that is absent reads as false, so this shows that the module's own entry is gone from
  // the help list.
  EXPECT_FALSE(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, com::GuidToString(mixer::CLSID_NerbMixerDocument)));
  // There is nothing left to remove, and the second call reports that as an error instead of
  // success.
  EXPECT_EQ(unreg(), SELFREG_E_CLASS);
  // The module stays loaded, as the program keeps it (unloading Qt leaves its own blocks).
}

} // namespace
