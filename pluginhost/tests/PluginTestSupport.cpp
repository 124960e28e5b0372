/*
 * Gives the plug-in host tests a registered test module and fakes that record what the host asks
 * of them. PluginHome runs the registration command and writes the registry values that an
 * enumerator reads later. FakeApplication installs itself through SetPluginApplication, so a
 * manager reaches its enumerator and FakeMainFrame without being handed either. The frame logs its
 * calls, hands out window numbers and reports a destroyed window to the entry's manager. Control
 * gives a test direct access to a connected plug-in.
 */
#include "pluginhost/tests/PluginTestSupport.h"

#include "platform/com/Guid.h"
#include "platform/com/tests/TestProcess.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pluginhosttest {

std::string ClsidText(REFCLSID clsid) { return com::GuidToString(clsid); }

PluginHome::PluginHome() {
  const std::string path = comtest::TestModuleDir() + "/zolm_pluginhost_testplugin.so";
  char resolved[PATH_MAX];
  // If the path can't be resolved it is used as it is, so a missing module shows up as a failed
  // registration with the command's output.
  const std::string module = realpath(path.c_str(), resolved) ? resolved : path;
  const comtest::CommandResult result = comtest::RunRegSvr("'" + module + "'");
  m_registered = result.exitCode == 0;
  EXPECT_TRUE(m_registered) << result.output;
}

void PluginHome::ListPlugin(const std::string& key, const std::string& clsid, DWORD type,
                            DWORD nativeType) {
  const std::string path = key + "\\" + clsid;
  ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, path, "Type", type), ERROR_SUCCESS);
  ASSERT_EQ(registry::WriteDword(HKEY_LOCAL_MACHINE, path, "NativeType", nativeType),
            ERROR_SUCCESS);
}

bool FakeMainFrame::ShowPluginWindow(pluginhost::CPluginManager&, pluginhost::CPluginTable& entry) {
  // Logged before the `canShow` check, so a refused attempt is recorded too.
  calls.push_back("show " + entry.GetClsidString());
  if (!canShow) return false;
  entry.SetWindow(m_next++);
  return true;
}

bool FakeMainFrame::DestroyPluginWindow(pluginhost::CPluginTable& entry) {
  calls.push_back("destroy " + entry.GetClsidString());
  // The manager may unload the entry in this call, so the class id is logged before it and the
  // entry isn't used after it.
  if (pluginhost::CPluginManager* owner = entry.Owner()) owner->OnFrameDestroyed(&entry);
  return true;
}

bool FakeMainFrame::ActivatePluginWindow(pluginhost::CPluginTable& entry) {
  calls.push_back("activate " + entry.GetClsidString());
  return true;
}

bool FakeMainFrame::GetPlacement(const pluginhost::CPluginTable& entry,
                                 pluginpages::WindowPlacement& placement) {
  auto it = placements.find(entry.Window());
  if (it == placements.end()) return false;
  placement = it->second;
  return true;
}

bool FakeMainFrame::SetPlacement(pluginhost::CPluginTable& entry,
                                 const pluginpages::WindowPlacement& placement) {
  calls.push_back("place " + entry.GetClsidString());
  // Filed under the current window number. An entry shown again gets a new number and starts
  // without a placement.
  placements[entry.Window()] = placement;
  return true;
}

FakeApplication::FakeApplication()
    : enumerator(std::make_unique<pluginhost::CPluginList>()),
      m_previous(pluginhost::SetPluginApplication(this)) {}

// Puts back the application found at construction, so nested fakes must go in reverse order.
FakeApplication::~FakeApplication() { pluginhost::SetPluginApplication(m_previous); }

com::ComPtr<ITestPlugin> Control(const pluginhost::CPluginTable& entry) {
  com::ComPtr<ITestPlugin> control;
  if (entry.Plugin()) entry.Info().plugin.As(control);
  return control;
}

// The entry has no plug-in, so Control returns null for it.
std::unique_ptr<pluginhost::CPluginTable> MakeEntry(REFCLSID clsid, DWORD type, DWORD nativeType,
                                                    DWORD listIndex) {
  pluginhost::PluginTableInfo info;
  info.clsid = ClsidText(clsid);
  info.displayName = "Test plug-in";
  info.folder = "/opt/zolm/plugins";
  info.type = type;
  info.nativeType = nativeType;
  info.listIndex = listIndex;
  auto entry = std::make_unique<pluginhost::CPluginTable>();
  entry->SetInfo(info);
  return entry;
}

std::string Golden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(ZOLM_TEST_DATA) + "/" + name;
  // The inner block closes the output file, which flushes it, before the same file is opened for
  // reading.
  if (const char* update = std::getenv("UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << actual;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

} // namespace pluginhosttest
