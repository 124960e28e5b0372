/*
 * Exercises a plug-in group from registry listing to saved state. LoadFromRegistry fills the
 * registered items, ConnectByClsid makes a separate connected item from one of them, and
 * SavePluginState puts a connected plug-in's state where later connections of the same class find
 * it. The registry must therefore be prepared and loaded before anything can connect. The state
 * stream belongs to the registered item, so it outlives the connection that produced it.
 */
#include "pluginhost/clients/CPluginGroup.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/storage/MemoryStream.h"
#include "pluginhost/tests/PluginTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace pluginclients;
using namespace pluginhosttest;

namespace {

constexpr const char* kGroupKey = "Software\\Corvane\\Zolm\\Plugins";

/// A plug-in whose state is never dirty: saving it would write "fresh".
constexpr CLSID kClsidCleanPlugin = com::GuidLiteral("{6A1D2F01-5E0B-4C7A-9A41-1B2C3D4E5F77}");
class CleanPlugin final : public com::ComObject<IMPInitialise, IPersistStream> {
 public:
  HRESULT MPConnect(IUnknown*, IMPAsyncOutput*, _MPINITIALISE_MODE, DWORD, DWORD*) override {
    return S_OK;
  }
  HRESULT MPDisconnect() override { return S_OK; }
  HRESULT GetClassID(CLSID* id) override {
    *id = kClsidCleanPlugin;
    return S_OK;
  }
  // S_FALSE means unchanged since the last save. If the group called Save regardless, the stream
  // would hold "fresh", and the test could tell.
  HRESULT IsDirty() override { return S_FALSE; }
  // Accepts a stream without reading it, so restoring the earlier state on connect succeeds and
  // changes nothing here.
  HRESULT Load(IStream*) override { return S_OK; }
  HRESULT Save(IStream* stream, BOOL) override { return stream->Write("fresh", 5, nullptr); }
  HRESULT GetSizeMax(ULONGLONG* size) override {
    *size = 5;
    return S_OK;
  }
};

struct GroupHome {
  // One class is listed with type 6 and the other with no type, so a single load covers both the
  // stored value and the default.
  GroupHome() {
    home.ListPlugin(kGroupKey, ClsidText(kClsidFullPlugin), 6, 0);
    // The plain plug-in is listed without a Type value.
    EXPECT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE,
                                   std::string(kGroupKey) + "\\" + ClsidText(kClsidPlainPlugin),
                                   "NativeType", 0),
              ERROR_SUCCESS);
  }
  PluginHome home;
};

// Works for plug-ins that implement ITestPlugin. For others, such as CleanPlugin, the pointer
// stays null and callers must not use it.
com::ComPtr<ITestPlugin> Control(const CPluginItem& item) {
  com::ComPtr<ITestPlugin> control;
  item.plugin.As(control);
  return control;
}

std::string StateOf(const CPluginItem& item) {
  BYTE bytes[64];
  DWORD size = sizeof bytes;
  Control(item)->GetState(bytes, &size);
  // The size is clamped to the buffer because GetState may change it; a larger value must not make
  // the string read past the 64 bytes.
  return std::string(reinterpret_cast<char*>(bytes), std::min<DWORD>(size, sizeof bytes));
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

} // namespace

TEST(CPluginGroup, ListsRegisteredPluginsWithTheirType) {
  GroupHome g;
  CPluginGroup group(nullptr);
  group.LoadFromRegistry(kGroupKey);
  group.LoadFromRegistry("Software\\Nowhere");  // a missing key adds nothing
  const std::vector<CPluginItem*> items = group.Registered().Items();
  ASSERT_EQ(items.size(), 2u);
  for (const CPluginItem* item : items) {
    SCOPED_TRACE(item->clsid);
    // The entry without a Type value comes out as type 2, the other keeps its listed 6.
    EXPECT_EQ(item->type, item->clsid == ClsidText(kClsidPlainPlugin) ? 2u : 6u);
    EXPECT_FALSE(item->displayName.empty());
    EXPECT_FALSE(item->folder.empty());
  }
  // List indexes start at 0 in the order of the items.
  EXPECT_EQ(items[1]->listIndex, 1u);
}

TEST(CPluginGroup, ConnectsByClsidInAnyLetterCaseWithItsQueueFlags) {
  GroupHome g;
  CPluginGroup group(nullptr);
  group.LoadFromRegistry(kGroupKey);
  // The registry holds the class text as ClsidText writes it, so the lower-case form is found only
  // if the comparison ignores case.
  CPluginItem* offline = group.ConnectByClsid(Lower(ClsidText(kClsidFullPlugin)), MPMODE_OFFLINE);
  ASSERT_NE(offline, nullptr);
  CPluginItem* playing = group.ConnectByClsid(ClsidText(kClsidFullPlugin), MPMODE_PLAY);
  ASSERT_NE(playing, nullptr);
  DWORD flags = 0, mode = 0;
  Control(*offline)->GetConnection(&flags, &mode);
  // The queue flags depend on the mode: the same plug-in gets 128 offline and 85 when playing.
  EXPECT_EQ(flags, 128u);
  EXPECT_EQ(mode, static_cast<DWORD>(MPMODE_OFFLINE));
  Control(*playing)->GetConnection(&flags, &mode);
  EXPECT_EQ(flags, 85u);
  EXPECT_TRUE(offline->processing);
  EXPECT_EQ(offline->timeFormat, static_cast<DWORD>(MPTIME_MUSIC));
  // Connecting one class twice gives two items, each with its own plug-in object.
  EXPECT_EQ(group.Connected().Count(), 2u);
  EXPECT_EQ(group.ConnectByClsid("{00000000-0000-0000-0000-000000000000}", MPMODE_PLAY), nullptr);
  EXPECT_TRUE(group.Connected().Remove(offline));
  // Two items less the removed one leaves 1, so the failed connect above added nothing.
  EXPECT_EQ(group.Connected().Count(), 1u);
}

TEST(CPluginGroup, TwoConnectionsRestoreFromOneSavedState) {
  GroupHome g;
  CPluginGroup group(nullptr);
  group.LoadFromRegistry(kGroupKey);
  CPluginItem* first = group.ConnectByClsid(ClsidText(kClsidFullPlugin), MPMODE_OFFLINE);
  ASSERT_NE(first, nullptr);
  Control(*first)->SetState(reinterpret_cast<const BYTE*>("tuned"), 5);
  ASSERT_TRUE(group.SavePluginState(*first));
  // The saving connection is gone before the next ones are made, so the state can come only from
  // what the group kept.
  group.Connected().Remove(first);
  CPluginItem* a = group.ConnectByClsid(ClsidText(kClsidFullPlugin), MPMODE_OFFLINE);
  CPluginItem* b = group.ConnectByClsid(ClsidText(kClsidFullPlugin), MPMODE_OFFLINE);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // The saved stream holds the state and the room the plug-in asked for.
  EXPECT_EQ(StateOf(*a).substr(0, 5), "tuned");
  // Both connections read the same stream. Unless each load starts at its beginning, the second
  // would begin where the first stopped and miss "tuned".
  EXPECT_EQ(StateOf(*b).substr(0, 5), "tuned");
}

TEST(CPluginGroup, ACleanPluginKeepsTheEarlierState) {
  // A bare registry home is used in place of GroupHome, so this class is the single one listed.
  registry::testing::TestHome home;
  const std::string clsid = ClsidText(kClsidCleanPlugin);
  ASSERT_EQ(registry::WriteString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid, "", "Clean"), ERROR_SUCCESS);
  ASSERT_EQ(registry::WriteString(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32", "",
                                  "/opt/clean/clean.so"),
            ERROR_SUCCESS);
  ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, std::string(kGroupKey) + "\\" + clsid, "Type", 2),
            ERROR_SUCCESS);
  DWORD cookie = 0;
  com::ComPtr<IClassFactory> factory = com::MakeClassFactory<CleanPlugin>();
  // The class object is served from this process, so no library has to exist at the registered
  // path; that path only supplies the item's folder.
  ASSERT_EQ(CoRegisterClassObject(kClsidCleanPlugin, factory.Get(), CLSCTX_INPROC_SERVER,
                                  REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  {
    CPluginGroup group(nullptr);
    group.LoadFromRegistry(kGroupKey);
    ASSERT_EQ(group.Registered().Count(), 1u);
    CPluginItem* registered = group.Registered().Items()[0];
    EXPECT_EQ(registered->folder, "/opt/clean");
    ASSERT_EQ(storage::CreateMemoryStream(registered->savedState.Put()), S_OK);
    // This stands for a state saved earlier and must be in place before the plug-in connects.
    registered->savedState->Write("earlier", 7, nullptr);
    CPluginItem* item = group.ConnectByClsid(clsid, MPMODE_OFFLINE);
    ASSERT_NE(item, nullptr);
    // Having nothing to save counts as success.
    EXPECT_TRUE(group.SavePluginState(*item));
    ASSERT_TRUE(registered->savedState);
    char bytes[16] = {};
    ULONG read = 0;
    // Writing left the stream position at the end, and loading may have moved it, so reading has
    // to start from 0 to see all 7 bytes.
    registered->savedState->Seek(0, STREAM_SEEK_SET, nullptr);
    registered->savedState->Read(bytes, sizeof bytes, &read);
    EXPECT_EQ(std::string(bytes, read), "earlier");
  }
  CoRevokeClassObject(cookie);
}
