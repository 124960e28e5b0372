#pragma once
// CMasterTrackGroup: the plug-in group of the master-track section. It connects the master-track
// plug-in with the track view's block document as the client object and offers the plug-in
// IMasterTrackHost: scrolling and points for the track view, tick and pixel conversion through
// the document's views, values, status texts and the property pages of the program's other
// plug-ins (through a second group over the plug-in lists). Interface requests go to the owner
// first. [UI thread]

#include "pluginhost/clients/CPluginGroup.h"
#include "pluginhost/clients/CPluginWrapper.h"
#include "pluginhost/ui/MasterTrackInterfaces.h"

#include <map>
#include <memory>
#include <string>

namespace pluginui {

/// Private messages of the master-track section to the owner's views.
inline constexpr UINT kMsgMasterScroll = 1125;
inline constexpr UINT kMsgMasterViewPoint = 1126;
inline constexpr UINT kMsgMasterTickToPixel = 1127;
inline constexpr UINT kMsgMasterPixelToTick = 1128;

/// What the section's owner, the track view's block document, does for it.
class IMasterTrackOwner : public pluginclients::IPluginGroupOwner {
 public:
  /// Sends `message` to each of the owner's views.
  virtual void SendToViews(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  /// Asks the views in turn with `message` until one answers 0 or more; -1 when none does.
  virtual LONG AskViews(UINT message, WPARAM wParam) = 0;
  /// The owner's answer for a plug-in's value query (the plug-in document answers 0).
  virtual DWORD QueryValue(DWORD) { return 0; }
  /// Sends the value to the views as the value view message; false when refused.
  virtual bool BroadcastValue(BYTE value) = 0;
  /// Writes `text` (UTF-8) into status-bar pane `pane`; false when nothing was written.
  virtual bool WriteStatusText(DWORD pane, const std::string& text) = 0;
  /// The document plug-in wrappers edit, or null.
  virtual pluginclients::COMPSDoc* Document() = 0;
};

class CMasterTrackGroup final : public pluginclients::IPluginGroupOwner, public IMasterTrackHost {
 public:
  /// A group of `owner` (not owned; may be null).
  explicit CMasterTrackGroup(IMasterTrackOwner* owner);
  ~CMasterTrackGroup() override;

  pluginclients::CPluginGroup& Group() { return *m_group; }
  /// Status-text keys to status-bar panes; the track view enters 0 -> 3.
  std::map<DWORD, DWORD>& StatusPanes() { return m_statusPanes; }
  /// The dialog the plug-in wrappers of ShowPluginProperties run (tests replace it).
  void SetPageDialog(pluginclients::IPluginPageDialog* dialog) { m_dialog = dialog; }

  // IPluginGroupOwner
  HRESULT QueryOwnerInterface(REFIID iid, void** object) override;
  HRESULT OutputEvent(tagMPEVENT* event, _MPASYNC_MODE mode) override;

  // IMasterTrackHost (reference counting and interface requests are the group's)
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT ScrollView(DWORD flags) override;
  HRESULT SendViewPoint(LONG x, LONG y, DWORD flags) override;
  HRESULT TickToPixel(LONG tick, LONG* pixel) override;
  HRESULT PixelToTick(LONG pixel, LONG* tick) override;
  HRESULT QueryValue(DWORD value, DWORD* answer) override;
  HRESULT BroadcastValue(DWORD value) override;
  HRESULT SetStatusText(DWORD key, LPOLESTR text) override;
  HRESULT ShowPluginProperties(DWORD listIndex) override;

 private:
  HRESULT Ask(UINT message, LONG value, LONG* answer);

  IMasterTrackOwner* m_owner;
  std::map<DWORD, DWORD> m_statusPanes;
  std::unique_ptr<pluginclients::CPluginGroup> m_group;
  std::unique_ptr<pluginclients::CPluginGroup> m_plugins;
  std::unique_ptr<pluginclients::IPluginPageDialog> m_defaultDialog;
  pluginclients::IPluginPageDialog* m_dialog;
};

} // namespace pluginui
