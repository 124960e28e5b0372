// CPathpaneNavigator: the connection to the navigation manager and the package library, the
// navigation events, the groups, the Index list, opening URLs and keywords, and the state.
#include "content/navcontrol/CPathpaneNavigator.h"

#include "content/library/ILibraryPackage.h"
#include "content/library/IPackageResultList.h"
#include "content/library/IStringList.h"
#include "content/library/StringList.h"
#include "content/navcontrol/BstrString.h"
#include "content/navcontrol/CChoosePackageDlg.h"
#include "content/navcontrol/CExtentListBox.h"
#include "content/navcontrol/CGroupComboBox.h"
#include "content/navcontrol/CPaneTabCtrl.h"
#include "content/navcontrol/IStatusDisplay.h"
#include "content/navcontrol/KeywordQuery.h"
#include "content/navcontrol/ModuleShared.h"
#include "content/navcontrol/NavImages.h"
#include "content/navcontrol/NavigatorText.h"
#include "content/navcontrol/WaitCursor.h"
#include "platform/com/SinkConnection.h"

#include <QTreeWidget>

namespace navcontrol {
namespace {

// Shown by ConnectNavigationManager and by RebuildTree, so the first build and later rebuilds
// carry the same text.
constexpr char16_t kInitializingText[] = u"Initializing Navigator";

} // namespace

HRESULT CPathpaneNavigator::Sink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  // Any other interface id clears the caller's pointer, so a failed query never leaves a stale one
  // behind.
  if (iid != IID_IUnknown && iid != IID_IPathwardenEventSink) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IPathwardenEventSink*>(this);
  AddRef();
  return S_OK;
}

// The manager's events reach the navigator through this call. The other two are accepted without
// effect, and the cancel flag of OnBeforeNavigate is left as it came.
HRESULT CPathpaneNavigator::Sink::OnNavEvent(int code) { return m_owner.OnNavEvent(code); }
HRESULT CPathpaneNavigator::Sink::OnBeforeNavigate(BSTR, BOOL*) { return S_OK; }
HRESULT CPathpaneNavigator::Sink::OnProgressChange(LONG, LONG) { return S_OK; }

CPathpaneNavigator::CPathpaneNavigator(PathpaneServices services) : m_services(std::move(services)) {}

CPathpaneNavigator::~CPathpaneNavigator() {
  // The sink is a member of this object and its Release frees nothing, so the connection has to
  // end before the member goes. A zero cookie means that no connection was made.
  if (m_navigation && m_eventCookie) com::UnadviseSink(m_navigation.Get(), IID_IPathwardenEventSink, m_eventCookie);
  if (m_library && m_window) m_library->RemoveNotifyee(m_window);
}

// The library is created at the first call and kept from then on. Without a factory, or when the
// factory yields nothing, the result is null, which callers have to test; a later call tries
// again.
ICrateshelfAccess* CPathpaneNavigator::Library() {
  if (!m_library && m_services.newLibrary) m_library = m_services.newLibrary();
  return m_library.Get();
}

void CPathpaneNavigator::Attach(IStatusDisplay* status, CPaneTabCtrl* tabs, sys::HWND window) {
  m_status = status;
  m_tabs = tabs;
  m_window = window;
  // The Index list is known from the start, so that the refresh posted at the control's
  // creation fills it even when it arrives before the first paint.
  if (tabs) m_indexList = tabs->IndexList();
  // The destructor withdraws the registration by this same window handle, so m_window must not
  // change in between.
  if (ICrateshelfAccess* library = Library()) library->AddNotifyee(window);
}

void CPathpaneNavigator::ConnectNavigationManager(QTreeWidget* tree, CGroupComboBox* combo,
                                                  CExtentListBox* indexList) {
  m_closing = false;
  if (m_status) {
    m_status->ShowStatus();
    m_status->SetStatusText(QString::fromUtf16(kInitializingText));
    m_status->SetProgress(0);
  }
  if (tree) m_tree = tree;
  if (combo) m_combo = combo;
  if (indexList) m_indexList = indexList;
  m_state.grouping = false;
  m_installedOnly = false;

  // Both interfaces are dropped before the lookup. Without a registered manager they stay null,
  // and the later steps test for that.
  m_treeAccess.Reset();
  m_navigation.Reset();
  if (IUnknown* manager = RegisteredNavigationManager()) {
    manager->QueryInterface(IPathwardenTree::kIid, m_treeAccess.PutVoid());
    manager->QueryInterface(IPathwarden::kIid, m_navigation.PutVoid());
  }
  if (m_status) m_status->HideStatus();
  LoadState();
  // This tree stands if the saved group is all contents, because SelectGroup then sees no change
  // of view. A saved classification is left to SelectGroup, which builds it, and installed only
  // makes SelectGroup build again with the filter on.
  if (!m_state.grouping) BuildPackageTree();

  RefreshGroups();
  ApplySavedGroup();

  // The sink is advised after the tree and the groups are in place, so the manager's events find a
  // finished view.
  if (m_navigation) com::AdviseSink(m_navigation.Get(), IID_IPathwardenEventSink, &m_sink, &m_eventCookie);
  ScopedBstr location;
  // Any result but S_OK, S_FALSE included, counts as no page shown, and the method ends before the
  // selection and the saved tab.
  if (!m_navigation || m_navigation->GetLocationURL(location.Out()) != S_OK) return;
  if (!m_state.grouping) SelectURL(location.Text());
  ShowSavedTab();
}

void CPathpaneNavigator::ApplySavedGroup() {
  SelectGroup(m_state.groupIndex, m_state.groupName);
  if (m_tabs) m_tabs->SetGroupHeader(m_state.groupName, kHeadingImage);
  // From here on RefreshGroups no longer imposes the saved group, so a later refill of the combo
  // keeps the user's choice.
  m_groupsApplied = true;
}

void CPathpaneNavigator::ShowSavedTab() {
  if (m_tabs && m_state.currentTab != m_tabs->CurrentPage()) m_tabs->ShowPage(m_state.currentTab);
}

HRESULT CPathpaneNavigator::OnNavEvent(int code) {
  if (code == kNavEventComplete) {
    // The flag works once: this completion leaves the tree's selection alone, and the next one
    // selects again.
    if (m_suppressNextSelection) {
      m_suppressNextSelection = false;
      return S_OK;
    }
    if (!m_navigation) return E_FAIL;
    ScopedBstr location;
    ScopedBstr guid;
    if (m_navigation->GetLocationURL(location.Out()) != S_OK ||
        m_navigation->GetCurrentPackageGUID(guid.Out()) != S_OK)
      return E_FAIL;
    if (!m_state.grouping) SelectURL(location.Text());
  } else if (code == kNavEventContentChanged) {
    // This sets a flag and builds nothing. The tree changes at the next RefreshGroups, after the
    // combo has been refilled.
    RequestRebuild();
  }
  return S_OK;
}

void CPathpaneNavigator::SelectGroup(int index, const QString& name) {
  WaitCursor wait;
  m_state.groupName = name;
  m_state.groupIndex = index;
  bool rebuild = false;
  bool classification = false;
  if (index == kGroupInstalledOnly) {
    // A rebuild is due if the classification view is left or the filter changes. From all
    // contents, -3 gives true; choosing -3 again gives false and the tree stays.
    rebuild = m_state.grouping || !m_installedOnly;
    m_installedOnly = true;
  } else if (index == kGroupAllContents) {
    rebuild = m_state.grouping || m_installedOnly;
    m_installedOnly = false;
  } else {
    if (name.isEmpty() || index != kGroupClassification) return;
    // The grouped tree is built from the library's active classification, so the keyword has to be
    // set before BuildCurrentView runs.
    if (ICrateshelfAccess* library = Library()) {
      ScopedBstr keyword(name);
      LONG found = 0;
      library->SetActiveClassificationKeyword(keyword.Get(), &found);
    }
    classification = true;
    m_installedOnly = false;
    // Two classifications share the same view flags, so a change of keyword could not be told from
    // them; the tree is rebuilt each time.
    rebuild = true;
  }
  if (!rebuild) return;
  if (m_status) m_status->ShowStatus();
  // The old items go while m_state.grouping still names the view that made them, as the two views
  // keep different data in their items.
  DeleteAllItems();
  m_progressCounter = 100;
  m_state.grouping = classification;
  BuildCurrentView();
  SetProgress(1000);
  if (m_status) m_status->HideStatus();
}

void CPathpaneNavigator::RefreshGroups() {
  if (!m_combo) return;
  ICrateshelfAccess* library = Library();
  LONG count = 0;
  int remembered = -1;
  if (library && SUCCEEDED(library->GetGroupCount(&count))) {
    m_combo->clear();
    for (LONG i = 0; i < count; ++i) {
      ScopedBstr name;
      library->GetGroupAt(i, name.Out());
      // The position decides the kind: entry 0 gets -1, entry 1 gets -3, and entries from 2 on get
      // -2 and are told apart by their names.
      const int data = i == 0 ? kGroupAllContents : i == 1 ? kGroupInstalledOnly : kGroupClassification;
      m_combo->AddGroup(name.Text(), kHeadingImage, data);
      // The first entry with the saved name wins; later duplicates are ignored.
      if (remembered < 0 && name.Text() == m_state.groupName) remembered = static_cast<int>(i);
    }
  }
  if (!m_groupsApplied) {
    ValidateGroup();
    ApplySavedGroup();
  }
  // A saved name that is not in the list falls back to entry 0, all contents.
  if (m_combo->count() > 0) m_combo->SetCurSel(remembered < 0 ? 0 : remembered);
  // The rebuild comes last because it saves and restores the combo's current entry, which must
  // already belong to the refilled list.
  if (m_rebuildRequested) RebuildTree();
}

void CPathpaneNavigator::ValidateGroup() {
  ICrateshelfAccess* library = Library();
  if (!m_state.grouping || !library) return;
  ScopedBstr keyword(m_state.groupName);
  LONG found = 0;
  // The saved group is given up when the library answers that the keyword is unknown. A failed
  // call proves nothing and keeps it.
  if (SUCCEEDED(library->IsValidClassificationKeyword(keyword.Get(), &found)) && !found) {
    // m_state.grouping stays true on purpose of the next step: both callers go on to SelectGroup,
    // which sees the view change from classification to all contents, rebuilds and clears the
    // flag.
    m_state.groupName = QString::fromUtf16(kAllContents);
    m_state.groupIndex = kGroupAllContents;
  }
}

void CPathpaneNavigator::RebuildTree() {
  WaitCursor wait;
  if (m_status) m_status->ShowStatus();
  // The path is read from the live items, so it has to be saved before they are deleted.
  SaveSelection();
  DeleteAllItems();
  if (m_status) m_status->SetStatusText(QString::fromUtf16(kInitializingText));
  SetProgress(0);
  BuildCurrentView();
  RestoreSelection();
  if (m_status) m_status->HideStatus();
  m_rebuildRequested = false;
}

void CPathpaneNavigator::SaveSelection() {
  m_savedGroupEntry = m_combo ? m_combo->currentIndex() : -1;
  // Steps are put in front while climbing, and each ends in a tilde. With Optics selected under
  // Physics under the root, and PathStep leaving the texts as they are, the path is
  // "Physics~Optics~". The root itself, or no selection, gives an empty path.
  m_savedPath.clear();
  if (!m_tree) return;
  // The path runs from below the root item down to the selected item.
  for (QTreeWidgetItem* item = m_tree->currentItem(); item && item->parent(); item = item->parent())
    m_savedPath = PathStep(item->text(0)) + u'~' + m_savedPath;
}

void CPathpaneNavigator::RestoreSelection() {
  // The group comes before the path, since SelectGroup may rebuild the tree and would discard a
  // selection made earlier.
  if (m_combo && m_savedGroupEntry >= 0 && m_savedGroupEntry < m_combo->count()) {
    m_combo->SetCurSel(m_savedGroupEntry);
    bool readable = false;
    const int data = m_combo->itemData(m_savedGroupEntry).toInt(&readable);
    if (readable)
      SelectGroup(data, m_combo->itemText(m_savedGroupEntry));
    else
      SelectGroup(kGroupAllContents, QString());
  }
  if (!m_tree) return;
  QTreeWidgetItem* item = m_tree->topLevelItem(0);
  qsizetype start = 0;
  while (item) {
    // For "A~B~" the first round cuts A and moves start to 2, the second cuts B and moves it to 4,
    // and the third finds no tilde and ends on B.
    const qsizetype tilde = m_savedPath.indexOf(u'~', start);
    if (tilde < 0) break;
    // Children are loaded when an item expands, so it has to be open before they are searched.
    item->setExpanded(true);
    const QString step = m_savedPath.mid(start, tilde - start);
    start = tilde + 1;
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < item->childCount() && !next; ++i)
      if (PathStep(item->child(i)->text(0)) == step) next = item->child(i);
    // If a step no longer exists, the deepest item reached so far is selected instead.
    if (!next) break;
    item = next;
  }
  if (item) m_tree->setCurrentItem(item);
  m_savedPath.clear();
}

void CPathpaneNavigator::RefreshIndexList() {
  ICrateshelfAccess* library = Library();
  if (!m_indexList || !library) return;
  // Painting is held back while the list is emptied and refilled, and must be turned on again on
  // every path below.
  m_indexList->setUpdatesEnabled(false);
  KeywordCache& cache = ModuleKeywordCache();
  LONG count = 0;
  if (SUCCEEDED(library->GetKeywordCount(&count))) {
    // The count is the only test of the cache: an equal count is taken to mean the same keywords,
    // and the library's list is not read.
    if (count == cache.count) {
      ReplaceIndexList(cache.keywords);
    } else {
      cache.count = static_cast<int>(count);
      m_indexList->ResetContent();
      com::ComPtr<IStringList> keywords;
      if (SUCCEEDED(library->GetKeywordList(keywords.Put())) && keywords) {
        // ReadRemainingStrings starts at the list's current position, so the list is rewound
        // first.
        keywords->Reset();
        const std::vector<std::u16string> texts = library::ReadRemainingStrings(keywords.Get());
        cache.keywords.clear();
        cache.keywords.reserve(static_cast<qsizetype>(texts.size()));
        for (const std::u16string& text : texts) cache.keywords.push_back(QString::fromStdU16String(text));
        m_indexList->AddStrings(cache.keywords);
      }
    }
  }
  m_indexList->setUpdatesEnabled(true);
}

void CPathpaneNavigator::ReplaceIndexList(const QStringList& keywords) {
  m_indexList->ResetContent();
  m_indexList->AddStrings(keywords);
}

void CPathpaneNavigator::OpenItemURL(const QString& url) {
  ICrateshelfAccess* library = Library();
  ScopedBstr marker;
  if (!library || !m_navigation || FAILED(library->GetUninstalledPackageURL(marker.Out()))) return;
  // An empty marker counts as not found. indexOf would find it at 0 and turn every URL into a
  // download request.
  const qsizetype at = marker.Text().isEmpty() ? -1 : url.indexOf(marker.Text());
  if (at < 0) {
    ScopedBstr argument(url);
    m_navigation->ExecCommand(kCommandNavigate, argument.Get());
  } else {
    // The text before the marker is the package GUID: with marker "#M", "{G}#M" gives at = 3 and
    // the GUID "{G}".
    ScopedBstr guid(url.left(at));
    m_navigation->RequestDownload(guid.Get());
  }
}

void CPathpaneNavigator::OpenKeyword(const QString& keyword) {
  WaitCursor wait;
  ICrateshelfAccess* library = Library();
  if (!library || !m_navigation) return;
  com::ComPtr<IPackageResultList> result = MatchingPackages(library, keyword);
  if (!result) return;
  ScopedBstr marker;
  library->GetUninstalledPackageURL(marker.Out());
  CChoosePackageDlg dialog(m_tree ? m_tree->window() : nullptr);
  result->Reset();
  LONG more = 0;
  while (SUCCEEDED(result->MoreAvailable(&more)) && more) {
    com::ComPtr<ILibraryPackage> package;
    ScopedBstr title;
    ScopedBstr url;
    ScopedBstr guid;
    // A package that lacks its title, first page URL or GUID is left out of the choice, and the
    // loop goes on with the next.
    if (SUCCEEDED(result->CurrentItem(package.Put())) && package &&
        SUCCEEDED(package->GetPackageTitle(title.Out())) && SUCCEEDED(package->GetFirstPageURL(url.Out())) &&
        SUCCEEDED(package->GetGUID(guid.Out()))) {
      QString pageUrl = url.Text();
      LONG book = 0;
      // Unless the library confirms a book, the page after the first is opened if the manager
      // knows one; otherwise the first page stays.
      if (FAILED(library->IsBook(guid.Get(), &book)) || !book) {
        ScopedBstr next;
        if (m_navigation->GetNextPageURL(url.Get(), next.Out()) == S_OK && !next.Text().isEmpty())
          pageUrl = next.Text();
      }
      // Without a page the entry gets GUID plus marker, the form that OpenItemURL turns into a
      // download request.
      if (pageUrl.isEmpty()) pageUrl = guid.Text() + marker.Text();
      dialog.AddItem(title.Text(), pageUrl);
    }
    // If the list cannot advance, MoreAvailable could report the same entry for ever, so the loop
    // ends with what it has.
    if (FAILED(result->Next())) break;
  }
  QString chosen;
  if (dialog.Count() > 1) {
    // If the user declines, or no chooser service is set, the choice stays empty and nothing
    // opens.
    if (m_services.choosePackage && m_services.choosePackage(dialog)) chosen = dialog.ChosenURL();
  } else if (dialog.Count() == 1) {
    // A single match opens without asking.
    chosen = dialog.URLAt(0);
  }
  if (!chosen.isEmpty()) OpenItemURL(chosen);
}

void CPathpaneNavigator::LoadState() { m_state = PathpaneState::ReadSettings(); }

void CPathpaneNavigator::SaveState() { m_state.WriteSettings(); }

void CPathpaneNavigator::LoadProperties(const StateValues& values) {
  m_state = PathpaneState::FromValues(values);
  // The keyword is checked before use, as the library may no longer know the classification that
  // was stored.
  ValidateGroup();
  if (m_state.grouping) {
    SelectGroup(m_state.groupIndex, m_state.groupName);
    if (m_tabs) m_tabs->SetGroupHeader(m_state.groupName, kHeadingImage);
  }
  // A property set without this value leaves the shown tab as it is.
  if (values.contains(QStringLiteral("CurrentTab")) && m_tabs) ShowSavedTab();
}

StateValues CPathpaneNavigator::SaveProperties() const { return m_state.ToValues(); }

} // namespace navcontrol
