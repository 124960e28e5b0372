#pragma once
// What the plug-in host tests share: a scratch settings home with the test plug-in module
// registered, recording fakes of the main frame, the application and the song's neighbours.

#include "platform/registry/tests/TestHome.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/ManagerFactory.h"
#include "pluginhost/PluginApplication.h"
#include "pluginhost/tests/TestPluginIds.h"
#include "song/ISongServices.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pluginhosttest {

/// The class id text of a test class.
std::string ClsidText(REFCLSID clsid);

/// A scratch ZOLM_HOME in which the test plug-in module is registered with zolm-regsvr.
class PluginHome {
 public:
  PluginHome();
  /// True when registration worked (the test fails otherwise).
  bool Registered() const { return m_registered; }
  /// Lists `clsid` under HKEY_LOCAL_MACHINE\`key` with its Type and NativeType.
  void ListPlugin(const std::string& key, const std::string& clsid, DWORD type, DWORD nativeType);
  const registry::testing::TestHome& Home() const { return m_home; }

 private:
  registry::testing::TestHome m_home;
  bool m_registered = false;
};

/// The main frame's plug-in windows: records every call; destroying a window tells the
/// entry's manager, as a frame's destruction does.
class FakeMainFrame final : public pluginhost::IPluginWindows {
 public:
  bool ShowPluginWindow(pluginhost::CPluginManager& manager,
                        pluginhost::CPluginTable& entry) override;
  bool DestroyPluginWindow(pluginhost::CPluginTable& entry) override;
  bool ActivatePluginWindow(pluginhost::CPluginTable& entry) override;
  bool GetPlacement(const pluginhost::CPluginTable& entry,
                    pluginpages::WindowPlacement& placement) override;
  bool SetPlacement(pluginhost::CPluginTable& entry,
                    const pluginpages::WindowPlacement& placement) override;

  bool canShow = true;
  std::vector<std::string> calls;  ///< "show {clsid}", "destroy ...", "activate ...", "place ..."
  std::map<pluginhost::PluginWindow, pluginpages::WindowPlacement> placements;

 private:
  pluginhost::PluginWindow m_next = 100;
};

/// The application: an enumerator (owned) and the fake main frame, installed while it lives.
class FakeApplication final : public pluginhost::IPluginApplication {
 public:
  FakeApplication();
  ~FakeApplication() override;
  pluginhost::CPluginList* Enumerator() override { return enumerator.get(); }
  pluginhost::IPluginWindows* MainFrame() override { return withFrame ? &frame : nullptr; }
  bool RunFrameCommand(pluginhost::FrameCommand command) override {
    commands.push_back(command);
    return withFrame;
  }
  void ShowSplashStatus(std::wstring_view text) override { statusLines.emplace_back(text); }
  std::wstring CommandLine() override { return commandLine; }

  std::unique_ptr<pluginhost::CPluginList> enumerator;
  FakeMainFrame frame;
  bool withFrame = true;
  std::vector<pluginhost::FrameCommand> commands;
  std::vector<std::wstring> statusLines;
  std::wstring commandLine;

 private:
  pluginhost::IPluginApplication* m_previous;
};

/// The song's neighbours: records what plug-ins send and record.
class RecordingSongServices final : public song::ISongServices {
 public:
  void SendEventToPort(const tagMPEVENT& event) override {
    sent.push_back(event);
    const bool isLong = (event.eStatus & MPEVENT_LONG_MASK) && event.pData;
    sentData.emplace_back(isLong ? event.pData : nullptr,
                          isLong ? event.pData + event.dwSize : nullptr);
  }
  bool RecordPluginEvent(const tagMPEVENT& event) override {
    recorded.push_back(event);
    return true;
  }
  std::vector<tagMPEVENT> sent;          ///< long data pointers are stale after the call
  std::vector<std::vector<BYTE>> sentData;  ///< the long data of each sent event
  std::vector<tagMPEVENT> recorded;
};

/// The test control of an entry's plug-in (null when it has none).
com::ComPtr<ITestPlugin> Control(const pluginhost::CPluginTable& entry);

/// An unconnected entry for the test class `clsid` with the given flags.
std::unique_ptr<pluginhost::CPluginTable> MakeEntry(REFCLSID clsid, DWORD type = 0,
                                                    DWORD nativeType = 0, DWORD listIndex = 0);

/// The file `name` in tests/data; with UPDATE_GOLDEN=1 in the environment it is written from
/// `actual` first. Returns its bytes.
std::string Golden(const std::string& name, const std::string& actual);

} // namespace pluginhosttest
