// The module Knobby registered in a scratch home: its control keys, and a button created by
// class id through the registry.
#include "controls/button/KnobbyIds.h"
#include "controls/host/ControlRegistration.h"
#include "controls/host/PageControl.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/ModuleRegistration.h"
#include "platform/registry/tests/TestHome.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace button {
namespace {

TEST(KnobbyModule, RegistersAsAControlAndCreatesButtonsByClassId) {
  registry::testing::TestHome home;
  // An empty string means success; otherwise the returned text shows up in the failed assertion.
  ASSERT_EQ(registry::testing::RegisterBuiltModule("Knobby.so"), "");
  EXPECT_TRUE(pagehost::IsRegisteredControl(kClsidNerbButton));
  const std::string key = "CLSID\\" + com::GuidToString(kClsidNerbButton);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key, ""), std::optional<std::string>("NerbButton Class"));
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key + "\\MiscStatus\\1", ""), std::optional<std::string>("135569"));
  // The program id without a version leads to the versioned one through CurVer.
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "Knobby.NerbButton\\CurVer", ""),
            std::optional<std::string>("Knobby.NerbButton.1"));
  EXPECT_TRUE(registry::KeyExists(HKEY_CLASSES_ROOT, key + "\\Insertable"));

  com::ComPtr<IPageControl> control;
  ASSERT_EQ(com::CreateInstance(kClsidNerbButton, control), S_OK);
  QWidget page;
  // No fetcher is given, which is enough here because no address is set on the button.
  pagehost::PageControlSite site{"x-nerb://package/p.html", &page, nullptr};
  ASSERT_EQ(control->SetSite(&site), S_OK);
  EXPECT_EQ(control->GetWidget()->parentWidget(), &page);
  // The site and the page are declared after the control, so they are destroyed before it.
  // Detaching here keeps the control from holding a site that has already gone out of scope.
  control->SetSite(nullptr);
}

} // namespace
} // namespace button
