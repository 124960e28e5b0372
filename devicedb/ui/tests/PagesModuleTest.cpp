// Both modules registered with zolm-regsvr in a scratch home: the pages are created by class
// id from the modules, over documents the modules made, and keep their module loaded.
#include "devicedb/DeviceDatabase.h"
#include "devicedb/rigbook/CDMDoc.h"
#include "devicedb/ui/tests/PageHarness.h"
#include "devicedb/voicevault/CQeltCustomDBDoc.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace devicedb {
namespace {

const std::string kBin = ZOLM_BIN_DIR;

// The store is reset after the run and before the caller looks at a key, so the checks do not rest
// on what this process held before registration or removal.
int RegSvr(const std::string& arguments) {
  const int exitCode = comtest::RunRegSvr(arguments).exitCode;
  registry::ResetStore();
  return exitCode;
}

// RTLD_NOLOAD gives a handle only for a module that is already loaded, so asking never loads it.
// S_OK therefore means that the module is gone or that it says it can go. A successful dlopen adds
// a reference, which dlclose must give back, or the question itself would keep the module loaded.
HRESULT CanUnload(const std::string& module) {
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return S_OK;
  const auto canUnload = reinterpret_cast<HRESULT (*)()>(dlsym(handle, "DllCanUnloadNow"));
  const HRESULT answer = canUnload();
  dlclose(handle);
  return answer;
}

TEST(PageModules, RegisteredPagesComeFromTheirModules) {
  registry::testing::TestHome home;
  const std::string rigbook = kBin + "/Rigbook.so";
  const std::string voicevault = kBin + "/Voicevault.so";
  ASSERT_EQ(RegSvr(rigbook + " " + voicevault), 0);
  for (const CLSID& page : {CLSID_DMDeviceListPage, CLSID_DMVoiceListPage, CLSID_DMControllerListPage,
                            CLSID_DMSysexTemplateListPage, CLSID_VVVoiceListPage,
                            CLSID_VVControllerListPage, CLSID_VVSysexTemplatePage,
                            CLSID_VVSysexDataPage, CLSID_VVLetterPage, CLSID_VVBitmapPage}) {
    const std::string key = "CLSID\\" + com::GuidToString(page) + "\\InprocServer32";
    EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key, "ThreadingModel"), "Apartment") << key;
  }
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT,
                                   "CLSID\\" + com::GuidToString(CLSID_VVPresetPage)))
      << "the A/D preset page is not registered";

  {
    com::ComPtr<IDeviceDatabase> manager;
    ASSERT_EQ(com::CreateInstance(CLSID_DatabaseManager, manager), S_OK) << com::LastLoadError();
    ASSERT_EQ(manager->Initialize(nullptr), S_OK);
    DatabaseItem device;
    device.id = *com::ParseGuid("{7A3C51E0-2B64-4F0E-9C1D-5E8A20B7D101}");  // General MIDI
    device.kind = DBK_DEVICE;
    ASSERT_EQ(manager->SelectItem(&device), S_OK);
    CLSID clsid{};
    com::ComPtr<IUnknown> object;
    // The call yields both the page's class id and the object it works on; the page is then
    // created from that class id alone.
    ASSERT_EQ(manager->GetItemPage(&device, &clsid, object.Put()), S_OK);
    test::ShownPage shown = test::ShowPage(clsid, object.Get());
    auto* list = shown.Control<QTreeWidget>(1000);
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->topLevelItemCount(), 4);
    ASSERT_EQ(manager->SelectItem(&device), S_OK);  // the view follows the current device
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->selectedItems().front()->text(0).toStdString(), "General MIDI");
    // The object, the manager's session and the manager are let go first, so that the S_FALSE
    // below is asked for with the page still live and the test's own document references gone.
    object = nullptr;
    manager->Terminate();
    manager = nullptr;
    EXPECT_EQ(CanUnload(rigbook), S_FALSE) << "a live page keeps its module";
    // The page is taken down step by step: deactivated, parted from its objects, then from its
    // site. Only after that is the last holder reset, and the module may go.
    shown.page->Deactivate();
    shown.page->SetObjects(0, nullptr);
    shown.page->SetPageSite(nullptr);
    shown = test::ShownPage{};
    EXPECT_EQ(CanUnload(rigbook), S_OK);
  }
  {
    com::ComPtr<IDeviceDatabase> database;
    ASSERT_EQ(com::CreateInstance(CLSID_QeltCustomDB, database), S_OK) << com::LastLoadError();
    ASSERT_EQ(database->Initialize(nullptr), S_OK);
    DatabaseItem voices;
    voices.id = kDefaultPortDeviceId;
    voices.kind = DBK_VOICES;
    CLSID clsid{};
    com::ComPtr<IUnknown> object;
    ASSERT_EQ(database->GetItemPage(&voices, &clsid, object.Put()), S_OK);
    test::ShownPage shown = test::ShowPage(clsid, object.Get());
    auto* categories = shown.Control<QListWidget>(2032);
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->count(), 4);
    // The same order as for the manager, but the page is dropped without the explicit teardown
    // calls, and the module must still become free to unload.
    database->Terminate();
    database = nullptr;
    object = nullptr;
    EXPECT_EQ(CanUnload(voicevault), S_FALSE);
    shown = test::ShownPage{};
    EXPECT_EQ(CanUnload(voicevault), S_OK);
  }
  // Removal takes both modules in one run; the key of one page that was present in the loop above
  // stands for the rest.
  EXPECT_EQ(RegSvr("-u " + rigbook + " " + voicevault), 0);
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT,
                                   "CLSID\\" + com::GuidToString(CLSID_VVBitmapPage)));
}

} // namespace
} // namespace devicedb
