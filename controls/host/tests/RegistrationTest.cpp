// Registration of a control module's classes as controls with their type library, seen
// through the classes root, and its removal.
#include "controls/host/ControlRegistration.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace pagehost {
namespace {

constexpr CLSID kRegistrationClass = com::GuidLiteral("{11112222-3333-4444-5555-666677778888}");
constexpr GUID kLibrary = com::GuidLiteral("{99990000-AAAA-BBBB-CCCC-DDDDEEEEFFFF}");
constexpr CLSID kPlainClass = com::GuidLiteral("{12121212-3434-5656-7878-909090909090}");

// Fills the factory slot of both class entries, as registration needs an entry but no object. Its
// address is also what the test passes to ControlRegisterServer as the module address.
HRESULT CreateNothing(REFIID, void** object) {
  *object = nullptr;
  return E_NOINTERFACE;
}

// The second class has no program ids and no row in kControls, so it goes through registration as
// a plain class and must not be reported as a control.
const com::ClassEntry kClasses[] = {
    {kRegistrationClass, "Test.Control.1", "Test.Control", "Apartment", "Test Control", &CreateNothing},
    {kPlainClass, nullptr, nullptr, "Apartment", "Not a control", &CreateNothing},
};
// The numbers come back as text in the test: 135569 under MiscStatus\1 and 101 after the comma in
// ToolboxBitmap32.
const ControlEntry kControls[] = {{kRegistrationClass, kLibrary, "1.0", "TestLib", 135569, 101, true, true}};

std::string ClassValue(const std::string& subkey) {
  return registry::ReadString(HKEY_CLASSES_ROOT, "CLSID\\{11112222-3333-4444-5555-666677778888}\\" + subkey, "")
      .value_or("<none>");
}

TEST(ControlRegistration, MarksTheClassAsAControlWithItsTypeLibrary) {
  registry::testing::TestHome home;
  ASSERT_EQ(ControlRegisterServer(kClasses, kControls, reinterpret_cast<const void*>(&CreateNothing)), S_OK);
  EXPECT_TRUE(IsRegisteredControl(kRegistrationClass));
  EXPECT_FALSE(IsRegisteredControl(kPlainClass));
  EXPECT_EQ(RegisteredControlClasses(), (std::vector<CLSID>{kRegistrationClass}));
  EXPECT_EQ(ClassValue("Control"), "");
  EXPECT_EQ(ClassValue("Programmable"), "");
  EXPECT_EQ(ClassValue("Insertable"), "");
  EXPECT_EQ(ClassValue("MiscStatus"), "0");
  EXPECT_EQ(ClassValue("MiscStatus\\1"), "135569");
  EXPECT_EQ(ClassValue("TypeLib"), "{99990000-AAAA-BBBB-CCCC-DDDDEEEEFFFF}");
  EXPECT_EQ(ClassValue("Version"), "1.0");
  // The module path differs from build to build, so the expected text is put together from the
  // InprocServer32 value instead of a fixed path.
  EXPECT_EQ(ClassValue("ToolboxBitmap32"), ClassValue("InprocServer32") + ", 101");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "TypeLib\\{99990000-AAAA-BBBB-CCCC-DDDDEEEEFFFF}\\1.0", ""),
            std::optional<std::string>("TestLib"));
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "Test.Control\\CurVer", ""),
            std::optional<std::string>("Test.Control.1"));

  // Removal takes the same two tables as registration and must also take away the type library
  // key, not just the class.
  ASSERT_EQ(ControlUnregisterServer(kClasses, kControls), S_OK);
  EXPECT_FALSE(IsRegisteredControl(kRegistrationClass));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, "TypeLib\\{99990000-AAAA-BBBB-CCCC-DDDDEEEEFFFF}"));
  EXPECT_TRUE(RegisteredControlClasses().empty());
}

} // namespace
} // namespace pagehost
