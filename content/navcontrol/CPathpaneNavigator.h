#pragma once
// CPathpaneNavigator: the tree logic of the navigation control. It connects to the registered
// navigation manager and the package library, listens to the manager's navigation events,
// builds the Content tree from the manager's node tree (package view) or from the library's
// active classification (classification view), expands it lazily ("DUMMY" children), opens
// the page of an item through the manager, keeps the tree's selection on the page shown,
// fills the Index list and the group combo and keeps its state in the settings and the
// control's properties. [UI thread]
//
// Tree items: in the package view every item holds one reference to its INavTreeNode
// (kNodeRole); in the classification view package items hold their URL (kUrlRole) and
// headings and keywords nothing. ReleaseItems gives the references back.

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/navcontrol/PathpaneServices.h"
#include "content/navcontrol/PathpaneState.h"
#include "content/navigation/INavTreeNode.h"
#include "content/pathwarden/IPathwarden.h"
#include "content/pathwarden/IPathwardenEventSink.h"
#include "content/pathwarden/IPathwardenTree.h"
#include "platform/com/ComPtr.h"
#include "platform/sys/MessageTarget.h"

#include <QString>

#include <atomic>

class QTreeWidget;
class QTreeWidgetItem;

namespace navcontrol {

class CExtentListBox;
class CGroupComboBox;
class CPaneTabCtrl;
class IStatusDisplay;

/// The item data roles of the tree.
inline constexpr int kNodeRole = 0x0100;   ///< Qt::UserRole: the INavTreeNode* (a reference)
inline constexpr int kUrlRole = 0x0101;    ///< the URL of a classification-view package
inline constexpr int kImageRole = 0x0102;  ///< the image-list entry the item shows
inline constexpr int kSortRole = 0x0103;   ///< the semitone of a key while a key view is sorted

/// Group indexes of the group combo's entries.
inline constexpr int kGroupAllContents = -1;
inline constexpr int kGroupClassification = -2;
inline constexpr int kGroupInstalledOnly = -3;

/// The navigation manager's commands used here.
inline constexpr int kCommandNavigate = 256;

class CPathpaneNavigator {
 public:
  explicit CPathpaneNavigator(PathpaneServices services);
  /// Ends the event connection and the notifyee registration.
  ~CPathpaneNavigator();
  CPathpaneNavigator(const CPathpaneNavigator&) = delete;
  CPathpaneNavigator& operator=(const CPathpaneNavigator&) = delete;

  /// Keeps the status display, the tab control (and its Index list) and the control window,
  /// and registers the window with the package library as a notifyee (it receives 0x3400 to
  /// 0x3402).
  void Attach(IStatusDisplay* status, CPaneTabCtrl* tabs, sys::HWND window);
  /// The first connection (on the control's first paint): the manager's tree and main
  /// interfaces, the saved state, the tree, the groups, the event sink and the selection of
  /// the page shown.
  void ConnectNavigationManager(QTreeWidget* tree, CGroupComboBox* combo, CExtentListBox* indexList);

  /// Message 0x3400: refills the Index list, from the module's cache while the library's
  /// keyword count is unchanged.
  void RefreshIndexList();
  /// Message 0x3401: refills the group combo, applies the saved group the first time and
  /// runs a requested rebuild.
  void RefreshGroups();
  /// The tree is rebuilt at the next RefreshGroups.
  void RequestRebuild() { m_rebuildRequested = true; }
  /// The group combo's choice: -1 all contents, -3 installed only, -2 the classification of
  /// keyword `name` (an empty name changes nothing).
  void SelectGroup(int index, const QString& name);

  /// Navigates to `url`, or asks for the download of the package of an uninstalled-package URL
  /// (GUID + the library's marker).
  void OpenItemURL(const QString& url);
  /// Opens the package of an Index keyword; with several, the user chooses one.
  void OpenKeyword(const QString& keyword);

  /// The open request on `item` (Enter, double click) or, with `expanding`, its expansion:
  /// loads its children and, unless expanding, opens its page or asks for its download.
  void OpenRequest(QTreeWidgetItem* item, bool expanding);
  /// The tree's expansion of `item`: selects it, loads its children, updates its image.
  void OnItemExpanded(QTreeWidgetItem* item);
  /// The tree's collapse of `item`: updates its image.
  void OnItemCollapsed(QTreeWidgetItem* item);
  /// The info tip of `item`: the package summary (at most 1023 characters).
  QString InfoTipFor(QTreeWidgetItem* item);
  /// Selects the item of `url` in the package view, loading the tree on the way.
  void SelectURL(const QString& url);
  /// Saves the selection, rebuilds the current view and restores the selection.
  void RebuildTree();

  /// Releases the data of `item` and all its descendants.
  void ReleaseItems(QTreeWidgetItem* item);
  /// Releases and deletes every item of the tree.
  void DeleteAllItems();

  /// Reads the state from the settings; SaveState writes it (on the control's destruction).
  void LoadState();
  void SaveState();
  /// The property exchange of the control: the same four values.
  void LoadProperties(const StateValues& values);
  StateValues SaveProperties() const;

  /// Set when the control closes: a running build stops at its next node.
  void SetClosing(bool closing) { m_closing = closing; }
  void SetCurrentTab(int tab) { m_state.currentTab = tab; }

  const PathpaneState& State() const { return m_state; }
  const PathpaneServices& Services() const { return m_services; }
  bool IsClassificationView() const { return m_state.grouping; }
  bool IsInstalledOnly() const { return m_installedOnly; }
  bool IsConnected() const { return static_cast<bool>(m_navigation); }

  /// The navigation events as the manager's connection point delivers them.
  IPathwardenEventSink* EventSink() { return &m_sink; }

 private:
  /// The event sink: a member whose references are counted but never free it; the navigator
  /// unadvises it before it goes.
  class Sink final : public IPathwardenEventSink {
   public:
    explicit Sink(CPathpaneNavigator& owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override { return --m_refs; }
    HRESULT OnNavEvent(int code) override;
    HRESULT OnBeforeNavigate(BSTR url, BOOL* cancel) override;
    HRESULT OnProgressChange(LONG progress, LONG progressMax) override;

   private:
    CPathpaneNavigator& m_owner;
    std::atomic<ULONG> m_refs{0};
  };

  /// Which depth pair and clamp an insertion uses.
  enum class Insertion { Build, Expand };
  struct Depth {
    int limit = 0;
    int depth = 0;
  };

  HRESULT OnNavEvent(int code);
  ICrateshelfAccess* Library();
  void TickProgress();
  void SetProgress(int position);

  void BuildCurrentView();
  void BuildPackageTree();
  void BuildGroupedTree();
  void AddKeywordPackages(IKeyword* keyword, QTreeWidgetItem* item);
  bool InsertNode(com::ComPtr<INavTreeNode> node, QTreeWidgetItem* parent, Insertion insertion);
  bool InsertChildren(INavTreeNode* node, int count, QTreeWidgetItem* parent, Insertion insertion);
  bool InsertPageTree(const QString& packageGuid, QTreeWidgetItem* parent, Insertion insertion);
  void InsertSortedChildren(INavTreeNode* node, QTreeWidgetItem* parent);
  bool LibraryHolds(const QString& packageGuid);
  bool FindFirstURL(QTreeWidgetItem* item, bool skipTitlePages, QString& candidate);
  void ExpandToURL(const QString& url, QTreeWidgetItem* item, INavTreeNode* node);
  void SelectURLItem(QTreeWidgetItem* item, const QString& url);
  QTreeWidgetItem* FindChildItem(QTreeWidgetItem* parent, INavTreeNode* node);
  void UpdateItemImage(QTreeWidgetItem* item);
  void ValidateGroup();
  void ApplySavedGroup();
  void ShowSavedTab();
  void SaveSelection();
  void RestoreSelection();
  void ReplaceIndexList(const QStringList& keywords);

  PathpaneServices m_services;
  PathpaneState m_state;
  bool m_installedOnly = false;
  bool m_closing = false;
  bool m_selecting = false;
  QString m_savedPath;
  int m_savedGroupEntry = -1;
  QTreeWidget* m_tree = nullptr;
  CGroupComboBox* m_combo = nullptr;
  CExtentListBox* m_indexList = nullptr;
  DWORD m_eventCookie = 0;
  bool m_suppressNextSelection = false;
  bool m_groupsApplied = false;
  int m_progressCounter = 100;
  Depth m_build;
  Depth m_expansion;
  IStatusDisplay* m_status = nullptr;
  CPaneTabCtrl* m_tabs = nullptr;
  sys::HWND m_window = nullptr;
  bool m_rebuildRequested = false;
  com::ComPtr<IPathwardenTree> m_treeAccess;
  com::ComPtr<IPathwarden> m_navigation;
  com::ComPtr<ICrateshelfAccess> m_library;
  Sink m_sink{*this};
};

} // namespace navcontrol
