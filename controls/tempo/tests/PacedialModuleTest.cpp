// The module Pacedial registered in a scratch home: its control and type-library keys, and a
// control created by ProgID through the registry that answers the page manager's question.
#include "controls/host/ControlRegistration.h"
#include "controls/host/PageControl.h"
#include "controls/host/PageControlInterfaces.h"
#include "controls/tempo/PacedialIds.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/ModuleRegistration.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/storage/MemoryStream.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <cstdint>
#include <vector>

namespace tempo {
namespace {

TEST(PacedialModule, RegistersAsAControlWithItsTypeLibrary) {
  // Must come before the registration, which then writes its keys into the scratch home.
  registry::testing::TestHome home;
  ASSERT_EQ(registry::testing::RegisterBuiltModule("Pacedial.so"), "");
  EXPECT_TRUE(pagehost::IsRegisteredControl(kClsidPacedial));
  const std::string key = "CLSID\\" + com::GuidToString(kClsidPacedial);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key + "\\MiscStatus\\1", ""), std::optional<std::string>("131473"));
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, key + "\\TypeLib", ""),
            std::optional<std::string>(com::GuidToString(kLibPacedial)));
  // The Insertable key would offer the class in the insert-object lists of documents.
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, key + "\\Insertable"));

  CLSID clsid{};
  // Goes from ProgID to class id through the registry, then creates the object, so the keys just
  // written are proved usable and not merely present.
  ASSERT_EQ(CLSIDFromProgID(L"PACEDIAL.PacedialCtrl.1", &clsid), S_OK);
  com::ComPtr<ITransport> transport;
  ASSERT_EQ(com::CreateInstance(clsid, transport), S_OK);
  EXPECT_EQ(transport->Connect(nullptr), S_OK);
}

/// A saved state: version, extent in 0.01 mm, stock property mask.
std::vector<std::uint8_t> State(std::uint32_t version, std::uint32_t cx, std::uint32_t cy) {
  std::vector<std::uint8_t> bytes;
  // Shifting out the low byte first gives little-endian on any machine: 0x00010000 becomes 00 00
  // 01 00. Four words make 16 bytes.
  for (std::uint32_t word : {version, cx, cy, 0u})
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
  return bytes;
}

TEST(PacedialModule, SavesItsVersionAndStockStateAndLoadsOnlyItsOwnVersion) {
  registry::testing::TestHome home;
  ASSERT_EQ(registry::testing::RegisterBuiltModule("Pacedial.so"), "");
  com::ComPtr<IPersistStream> persist;
  ASSERT_EQ(com::CreateInstance(kClsidPacedial, persist), S_OK);
  CLSID clsid{};
  EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, kClsidPacedial);

  com::ComPtr<IStream> saved;
  ASSERT_EQ(storage::CreateMemoryStream(saved.Put()), S_OK);
  // TRUE asks the save to clear the dirty flag, which is checked below.
  ASSERT_EQ(persist->Save(saved.Get(), TRUE), S_OK);
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(storage::ReadWholeStream(saved.Get(), bytes), S_OK);
  // The width is 220 * 2540 / 96 = 5820.8, rounded to 5821; the height is 42 * 2540 / 96 =
  // 1111.25, rounded to 1111.
  EXPECT_EQ(bytes, State(0x00010000, 5821, 1111)) << "version 1.0 and the natural size of 220 by 42 pixels";
  EXPECT_EQ(persist->IsDirty(), S_FALSE);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> state;
    HRESULT result;
  };
  // Ten bytes end two bytes into the height, after a complete and acceptable version and width, so
  // only the missing data can cause the refusal.
  const std::vector<std::uint8_t> shortState(bytes.begin(), bytes.begin() + 10);
  const Case refused[] = {
      {"a version 2.0 state", State(0x00020000, 7938, 1587), E_FAIL},
      {"a state cut short", shortState, E_FAIL},
  };
  for (const Case& c : refused) {
    com::ComPtr<IStream> stream;
    ASSERT_EQ(storage::CreateMemoryStream(c.state, stream.Put()), S_OK);
    EXPECT_EQ(persist->Load(stream.Get()), c.result) << c.what;
    EXPECT_EQ(persist->IsDirty(), S_FALSE) << c.what << " changes nothing";
  }

  com::ComPtr<IStream> larger;
  // The high word is still 1, so minor version 2 is accepted. In pixels, 7938 * 96 / 2540 rounds
  // to 300 and 1588 * 96 / 2540 to 60.
  ASSERT_EQ(storage::CreateMemoryStream(State(0x00010002, 7938, 1588), larger.Put()), S_OK);
  ASSERT_EQ(persist->Load(larger.Get()), S_OK) << "a later minor version";
  // A successful load leaves the control dirty, unlike the refused ones above.
  EXPECT_EQ(persist->IsDirty(), S_OK);
  QWidget parent;
  com::ComPtr<IPageControl> control;
  ASSERT_EQ(persist->QueryInterface(IPageControl::kIid, control.PutVoid()), S_OK);
  pagehost::PageControlSite site;
  site.parent = &parent;
  // The site is set after the load, so the window is expected to start at the loaded size.
  ASSERT_EQ(control->SetSite(&site), S_OK);
  ASSERT_TRUE(control->GetWidget());
  EXPECT_EQ(control->GetWidget()->size(), QSize(300, 60)) << "the loaded extent sizes the window";
  // Lets go of the site while it and the parent, both locals, still exist.
  control->SetSite(nullptr);
}

} // namespace
} // namespace tempo
