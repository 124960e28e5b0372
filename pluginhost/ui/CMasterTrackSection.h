#pragma once
// CMasterTrackSection: the strip above the track view's block view that belongs to the
// master-track plug-in. It finds the plug-in named "MstrTrkSect" under the registry list
// "Software\Corvane\Zolm\MasterTrack", connects it through its own group with the block
// document as client, embeds the plug-in's first page as the strip, keeps the page in step
// with the view (scale, scrolling, display state, song notifications, play position), and
// offers the plug-in's rows ("items", commands 9000 + n) and settings entries (2050 + n) as
// menu actions. Every failure while loading leaves the strip empty and its menus without
// entries. [UI thread]

#include "platform/com/ComPtr.h"
#include "platform/com/PropertyPage.h"
#include "pluginhost/ui/CMasterTrackGroup.h"

#include <QWidget>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QMenu;

namespace song {
class IClipboard;
}

namespace pluginpages {
class PageHost;
}

namespace pluginui {

class CPageHostDlg;

inline constexpr const char* kMasterTrackKey = "Software\\Corvane\\Zolm\\MasterTrack";
inline constexpr const char* kMasterTrackName = "MstrTrkSect";
inline constexpr int kFirstItemCommand = 9000;
inline constexpr int kFirstEntryCommand = 2050;
inline constexpr int kMaxMenuCommands = 20;

/// An item or entry of the plug-in; for an active item, `value` is its row height.
struct MasterTrackRecord {
  std::string label;
  std::string menuText;
  DWORD id = 0;
  LONG value = 0;
};

class CMasterTrackSection final : public QWidget {
 public:
  /// Runs the settings dialog of an entry modally (tests replace it).
  using DialogRunner = std::function<void(CPageHostDlg& dialog)>;

  explicit CMasterTrackSection(QWidget* parent = nullptr);
  ~CMasterTrackSection() override;

  /// Makes the host group for `owner` (the block document).
  bool AttachPlugin(IMasterTrackOwner* owner);
  /// Finds, connects and embeds the plug-in; true when the page is embedded.
  bool LoadMasterPlugin();

  void NotifySong(tagMPMSG* message);
  void SetPlayPosition(LONG tick);
  void SetScale(LONG scale);
  void Scroll(LONG dx, LONG dy);
  void OnViewPoint(LONG x, LONG y, DWORD flags);
  void SendCommand(const MasterTrackViewState* state);
  void SendCommand1(WORD interval);
  void SendCommand2(BYTE playScroll);
  void SendCommand4(BYTE scrollOff);

  /// Checks the item commands when all are in `menu`; otherwise replaces commands 9000 to
  /// 9019 by the items from `position`. The number of actions inserted.
  int BuildItemMenu(QMenu& menu, int position) const;
  /// Replaces commands 2050 to 2069 by the entries from `position`; their number.
  int BuildListMenu(QMenu& menu, int position) const;
  /// Switches item `index` on or off; *heightChange (may be null) is the row's height, negative
  /// when it went off. False without a page or for an index past the items.
  bool ToggleItem(int index, LONG* heightChange);
  /// Shows entry `index`'s settings in a page host dialog.
  void EditItem(int index);
  /// The id of active row `index`, -1 past the rows.
  LONG GetItemId(int index) const;
  /// The label and height of active row `index`; false past the rows.
  bool GetItemLabel(int index, std::string& label, LONG& height) const;
  /// The page's object (with a reference), or null.
  com::ComPtr<IUnknown> GetHostedObject() const;
  /// True when the clipboard offers the song clip format as a storage.
  static bool CanPaste(song::IClipboard& clipboard);

  CMasterTrackGroup* Group() const { return m_group.get(); }
  const std::vector<MasterTrackRecord>& Items() const { return m_items; }
  const std::vector<MasterTrackRecord>& Entries() const { return m_entries; }
  const std::vector<MasterTrackRecord>& Active() const { return m_active; }
  pluginpages::PageHost& Host() const { return *m_host; }
  void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool EmbedPage(REFCLSID page);
  void BuildLists();

  std::unique_ptr<CMasterTrackGroup> m_group;
  std::mutex m_lock;  ///< brackets the group's creation and deletion
  pluginclients::CPluginItem* m_item = nullptr;
  com::ComPtr<IMasterTrackPage> m_extension;
  std::vector<MasterTrackRecord> m_items;
  std::vector<MasterTrackRecord> m_entries;
  std::vector<MasterTrackRecord> m_active;  ///< the last switched on first
  pluginpages::PageHost* m_host;
  DialogRunner m_runDialog;
};

} // namespace pluginui
