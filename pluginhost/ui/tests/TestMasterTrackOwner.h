#pragma once
// A master-track section's owner for tests: it records what the section sends its views and
// the status texts, and its views answer ticks as pixels at 10 ticks a pixel.

#include "platform/registry/Registry.h"
#include "pluginhost/ui/CMasterTrackGroup.h"
#include "pluginhost/ui/CMasterTrackSection.h"

#include <map>
#include <string>
#include <vector>

namespace pagetest {

class TestMasterTrackOwner final : public pluginui::IMasterTrackOwner {
 public:
  HRESULT QueryOwnerInterface(REFIID, void**) override { return E_NOINTERFACE; }
  HRESULT OutputEvent(tagMPEVENT*, _MPASYNC_MODE) override { return S_OK; }
  void SendToViews(UINT message, WPARAM wParam, LPARAM lParam) override {
    sent.push_back({message, wParam, lParam});
  }
  LONG AskViews(UINT message, WPARAM wParam) override {
    const auto value = static_cast<LONG>(wParam);
    if (value < 0) return -1;
    return message == pluginui::kMsgMasterTickToPixel ? value / 10 : value * 10;
  }
  bool BroadcastValue(BYTE) override { return true; }
  bool WriteStatusText(DWORD pane, const std::string& text) override {
    status[pane] = text;
    return true;
  }
  pluginclients::COMPSDoc* Document() override { return nullptr; }

  struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Sent> sent;
  std::map<DWORD, std::string> status;
};

/// Registers the class `clsid` (text in braces) as `name` in the master-track section's list.
inline void ListMasterTrackPlugin(const std::string& clsid, const std::string& name) {
  const std::string cls = "CLSID\\" + clsid;
  registry::WriteString(HKEY_CLASSES_ROOT, cls, "", name);
  registry::WriteString(HKEY_CLASSES_ROOT, cls + "\\InprocServer32", "", "/opt/master/master.so");
  registry::WriteDword(HKEY_LOCAL_MACHINE, std::string(pluginui::kMasterTrackKey) + "\\" + clsid,
                       "Type", 2);
}

} // namespace pagetest
