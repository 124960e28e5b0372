// The module "Pathpane": its registry entries, NavObject and the control by their ProgIDs
// (which ignore case), and the control made through the module inside a host window.
#include "content/navcontrol/IPathpane.h"
#include "content/navcontrol/tests/FakeNavigation.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/ControlWindow.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/ModuleRegistration.h"
#include "platform/registry/tests/TestHome.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace navcontrol::testing {
namespace {

// Registers the built module anew for each test, inside a scratch home.
class PathpaneModule : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so m_home is in place when the registration
  // writes its entries. A constructor can't use ASSERT_, hence EXPECT_.
  PathpaneModule() { EXPECT_EQ(registry::testing::RegisterBuiltModule("Pathpane.so"), ""); }
  registry::testing::TestHome m_home;
};

std::string ClassKey(REFCLSID clsid) { return "Software\\Classes\\CLSID\\" + com::GuidToString(clsid); }

TEST_F(PathpaneModule, RegistersTheControlItsPageAndNavObjectWithTheirEntries) {
  const std::string control = ClassKey(kClsidPathpaneCtrl);
  const std::string navObject = ClassKey(kClsidNavObject);
  const std::string typeLib = com::GuidToString(kPathpaneTypeLib);
  // An empty name stands for the default value of the key.
  const struct {
    std::string key;
    const char* name;
    std::string value;
  } entries[] = {
      {control, "", "Pathpane Control"},
      {control + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {control + "\\ProgID", "", "PATHPANE.PathpaneCtrl.1"},
      {control + "\\MiscStatus\\1", "", "131473"},
      {control + "\\TypeLib", "", typeLib},
      {control + "\\Version", "", "1.0"},
      {navObject, "", "Pathpane Class"},
      {navObject, "AppID", com::GuidToString(kPathpaneAppId)},
      {navObject + "\\VersionIndependentProgID", "", "Pathpane.Pathpane"},
      {navObject + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {ClassKey(kClsidPathpanePropPage) + "\\ProgID", "", "PATHPANE.PathpanePropPage.1"},
  };
  // EXPECT_ lets the loop go on after a mismatch, and the key in the message tells which entry
  // failed.
  for (const auto& entry : entries)
    EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, entry.key, entry.name), entry.value) << entry.key;
  // For these two keys their presence is what counts, so no value is compared.
  EXPECT_TRUE(registry::KeyExists(HKEY_CURRENT_USER, control + "\\Control"));
  EXPECT_TRUE(registry::KeyExists(HKEY_CURRENT_USER, navObject + "\\Programmable"));
}

TEST_F(PathpaneModule, ProgIdsIgnoreCase) {
  for (const wchar_t* progId : {L"PATHPANE.PathpaneCtrl.1", L"Pathpane.PathpaneCtrl.1", L"pathpane.pathpanectrl.1"}) {
    // Cleared in each round, so the result of one spelling can't pass for that of the next.
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    EXPECT_EQ(clsid, kClsidPathpaneCtrl);
  }
  CLSID clsid{};
  // This is the ProgID with its version; the registry test above checks the one without.
  EXPECT_EQ(CLSIDFromProgID(L"Pathpane.Pathpane.1", &clsid), S_OK);
  EXPECT_EQ(clsid, kClsidNavObject);
}

TEST_F(PathpaneModule, TheHostRegistersItsManagerThenPlacesTheControl) {
  auto manager = com::MakeObject<FakeNavigationManager>();
  manager->catalogRoot = Node(6, "World", {Node(4, "Songs")});
  com::ComPtr<IPathpane> navObject;
  // The manager has to be registered through this object before the control's window is created,
  // the order the test's name gives.
  ASSERT_EQ(com::CreateInstance(kClsidNavObject, navObject, CLSCTX_ALL), S_OK);
  EXPECT_EQ(navObject->RegisterNavigationManager(static_cast<IPathwarden*>(manager.Get())), S_OK);

  com::ComPtr<IControlWindow> control;
  ASSERT_EQ(com::CreateInstance(kClsidPathpaneCtrl, control, CLSCTX_ALL), S_OK);
  QWidget pane;
  pane.resize(200, 300);
  // Left, top, right, bottom: with the origin at 0 this is 200 wide and 300 high, the size of the
  // pane.
  const RECT rect{0, 0, 200, 300};
  HWND window = nullptr;
  // Window handles here are QWidget pointers in disguise, so the pane goes in and the control's
  // widget comes out by a cast.
  ASSERT_EQ(control->CreateControlWindow(reinterpret_cast<HWND>(&pane), &rect, &window), S_OK);
  auto* widget = reinterpret_cast<QWidget*>(window);
  EXPECT_EQ(widget->parentWidget(), &pane);
  EXPECT_FALSE(widget->findChildren<QWidget*>().isEmpty()) << "tabs and status line under a registered manager";
  com::ComPtr<IPathpaneCtrl> members;
  EXPECT_EQ(control.As(members), S_OK);
  IUnknown* object = nullptr;
  // The call must succeed and still leave the object null, so there is no reference to release.
  EXPECT_EQ(members->GetNavigationObject(&object), S_OK);
  EXPECT_EQ(object, nullptr);
  // Locals die in reverse order, the pane before the control, so the window is destroyed here
  // while its parent still exists.
  EXPECT_EQ(control->DestroyControlWindow(), S_OK);
  // Takes the registration back before the local manager goes out of scope, so the module does not
  // keep it for a later test.
  EXPECT_EQ(navObject->RegisterNavigationManager(nullptr), S_OK);
}

} // namespace
} // namespace navcontrol::testing
