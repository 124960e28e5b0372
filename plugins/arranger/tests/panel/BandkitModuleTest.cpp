// The Bandkit module as a new user meets it: registered with zolm-regsvr in a scratch home,
// listed by the host's plug-in enumerator under its key, its document and page made from the
// registered classes and the panel shown offscreen with its pictures and captions.
#include "platform/com/ComRuntime.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "plugins/arranger/module/BandkitIds.h"
#include "pluginsdk/PluginRegistration.h"
#include "pluginsdk/tests/TestApplication.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace arranger;

// A separate process registers a copy of the module in a scratch home, and the tests read the
// registry store back to see what it wrote. The first test follows the keys through repeated
// registering and unregistering. The second goes on from the registered keys to the host's
// enumerator, creates the document and its page through COM, and activates the page inside a Qt
// widget to grab its picture. Registration has to come first, since both the enumerator and class
// creation depend on it.
const std::string kPluginKey = std::string(pluginsdk::kPluginsKey) + "\\" + com::GuidToString(kClsidBandkitDocument);
const std::string kDocClassKey = "CLSID\\" + com::GuidToString(kClsidBandkitDocument);
const std::string kPageClassKey = "CLSID\\" + com::GuidToString(kClsidBandkitPage);
constexpr const char* kQuickHelps = "SOFTWARE\\Corvane\\Zolm\\QuickHelps";

/// The scratch home with a copy of the module and its resource library in a folder of their own.
struct ModuleHome {
  // The members are initialized before this body runs, so the paths are ready. The folder must be
  // made first, because copy_file does not create missing directories.
  ModuleHome() {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(BANDKIT_MODULE, module);
    std::filesystem::copy_file(BANDKIT_RESOURCE_LIBRARY, folder + "/BandkitRes.rcc");
  }
  /// Runs zolm-regsvr (with `flags`) on the module; its exit code.
  int RegSvr(const std::string& flags) const {
    // The single quotes keep a path with blanks together as one argument.
    const comtest::CommandResult result = comtest::RunRegSvr(flags + " '" + module + "'");
    registry::ResetStore();  // read what the other process wrote
    return result.exitCode;
  }

  // Declaration order matters: folder is built from home, and module from folder.
  registry::testing::TestHome home;
  std::string folder = home.PathOf("plugins");
  std::string module = folder + "/Bandkit.so";
};

// Called after the first and again after the second registration, so both must leave the same
// values.
void ExpectRegistered(const ModuleHome& home) {
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kDocClassKey, ""), "Bandkit");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kDocClassKey + "\\InprocServer32", "ThreadingModel"), "Both");
  // The server path must be the copy in the scratch home, not the place the module was built.
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kDocClassKey + "\\InprocServer32", ""), home.module);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kPageClassKey, ""), "Bandkit Property Page");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, kPageClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
  // Minimum and maximum are equal, which fixes the panel at 233 by 190, the size the page itself
  // reports in the other test.
  const std::pair<const char*, DWORD> values[] = {{"Type", 0x12},          {"ZolmParam", 1},      {"ZolmMaxWidth", 233},
                                                  {"ZolmMaxHeight", 190},  {"ZolmMinWidth", 233}, {"ZolmMinHeight", 190}};
  for (const auto& [name, value] : values) EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, kPluginKey, name), value) << name;
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kPluginKey, "StylePath"), home.home.PathOf("Bandkit/Style"));
}

TEST(BandkitModule, RegistersTwiceAlikeAndUnregistersOnce) {
  ModuleHome home;
  ASSERT_EQ(home.RegSvr(""), 0);
  ExpectRegistered(home);
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, kQuickHelps)) << "the help list is the host's to make";
  ASSERT_EQ(home.RegSvr(""), 0);
  ExpectRegistered(home);

  // Unregistering removes the plug-in key with what others added below it.
  ASSERT_EQ(registry::WriteString(HKEY_LOCAL_MACHINE, kPluginKey + "\\Extra", "Value", "x"), ERROR_SUCCESS);
  // Another plug-in's entry brings the help list into being. Only then does the next registration
  // add its own entry, and this foreign one must survive the unregistering.
  ASSERT_EQ(registry::WriteString(HKEY_LOCAL_MACHINE, kQuickHelps, "{00000000-0000-0000-0000-000000000001}", "Other.chm"),
            ERROR_SUCCESS);
  ASSERT_EQ(home.RegSvr(""), 0);
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, com::GuidToString(kClsidBandkitDocument)), "Bandkit.chm");
  EXPECT_EQ(home.RegSvr("-u"), 0);
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, kPluginKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, kDocClassKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, kPageClassKey));
  // A missing value reads as false, so this checks that the module's own entry is gone while the
  // list remains.
  EXPECT_FALSE(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, com::GuidToString(kClsidBandkitDocument)));
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, kQuickHelps, "{00000000-0000-0000-0000-000000000001}"), "Other.chm");
  EXPECT_NE(home.RegSvr("-u"), 0) << "the plug-in key is gone";
}

TEST(BandkitModule, TheHostListsItByItsKeyAndItsPageShowsThePanelOffscreen) {
  // Qt needs its application object before any widget is made.
  pluginsdktest::App();
  ModuleHome home;
  ASSERT_EQ(home.RegSvr(""), 0);
  pluginhosttest::FakeApplication app;
  // Made after the registration, so that the new key is there to be found.
  app.enumerator = std::make_unique<pluginhost::CPluginEnumrater>();
  const pluginhost::CPluginTable* listed = app.enumerator->FindByClsid(com::GuidToString(kClsidBandkitDocument));
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->Info().type, 0x12u);
  {
    // This block releases the document and page before CoFreeUnusedLibraries runs; a module with
    // live objects is still in use.
    com::ComPtr<ISpecifyPropertyPages> document;
    ASSERT_EQ(com::CreateInstance(kClsidBandkitDocument, document), S_OK);
    CAUUID pages{};
    ASSERT_EQ(document->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    EXPECT_EQ(pages.pElems[0], kClsidBandkitPage);
    // The page array comes from the COM task allocator, and the caller has to free it.
    CoTaskMemFree(pages.pElems);
    com::ComPtr<IPropertyPage> page;
    ASSERT_EQ(com::CreateInstance(kClsidBandkitPage, page), S_OK);
    PROPPAGEINFO info{};
    IUnknown* objects[] = {document.Get()};
    // The page gets its document before it is measured or activated.
    ASSERT_EQ(page->SetObjects(1, objects), S_OK);
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.size.cx, 233);
    EXPECT_EQ(info.size.cy, 190);
    QWidget host;
    host.resize(233, 190);
    const RECT rect{0, 0, 233, 190};
    // The window handle carries a QWidget pointer here, so the host widget must outlive the active
    // page.
    ASSERT_EQ(page->Activate(reinterpret_cast<HWND>(&host), &rect, FALSE), S_OK);
    EXPECT_EQ(page->Activate(reinterpret_cast<HWND>(&host), &rect, FALSE), E_UNEXPECTED) << "active already";
    host.show();
    // grab renders the widget into a pixmap, so the check needs no screen contents.
    const QImage grabbed = host.grab().toImage();
    EXPECT_EQ(grabbed.size(), QSize(233, 190));
    // Without a song the panel shows its intro and ending labels over the background.
    EXPECT_EQ(grabbed.pixelColor(232, 189), QColor(231, 234, 241));
    // The host was declared after the page and is destroyed before it, so the panel has to leave
    // the host here.
    ASSERT_EQ(page->Deactivate(), S_OK);
    // Passing no objects makes the page let go of the document.
    page->SetObjects(0, nullptr);
  }
  CoFreeUnusedLibraries();
}

} // namespace
