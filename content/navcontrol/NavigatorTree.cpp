// The tree operations of CPathpaneNavigator: building the package view and the classification
// view, lazy insertion with pass-through nodes, the open request and following the page shown.
#include "content/navcontrol/CPathpaneNavigator.h"

#include "content/library/IKeyword.h"
#include "content/navcontrol/BstrString.h"
#include "content/navcontrol/IStatusDisplay.h"
#include "content/navcontrol/NavImages.h"
#include "content/navcontrol/NavigatorText.h"

#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace navcontrol {
namespace {

// Text of the placeholder child that makes an unloaded item expandable; it holds no node.
constexpr char16_t kDummyText[] = u"DUMMY";
constexpr char16_t kRootText[] = u"Tunelark World";
constexpr char16_t kTitlePageText[] = u"Title";
constexpr char16_t kPageLayoutKey[] = u"PC";

/// The node an item holds (no reference added), or null.
INavTreeNode* NodeOf(QTreeWidgetItem* item) {
  // The pointer is stored as a plain integer, so Qt knows nothing of the reference behind it;
  // ReleaseItems has to give it back.
  return item ? reinterpret_cast<INavTreeNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

/// Gives the item `node`'s reference to hold.
void Hold(QTreeWidgetItem* item, com::ComPtr<INavTreeNode> node) {
  // Detach hands the reference over without releasing it. An item that already holds a node must
  // be released first, or that reference is lost.
  item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node.Detach())));
}

void SetImage(QTreeWidgetItem* item, int image) { item->setData(0, kImageRole, image); }

// Kinds above 7 are treated as kind 2. On failure ok is false and the returned kind means nothing.
int NodeKind(INavTreeNode* node, bool& ok) {
  int kind = 0;
  ok = SUCCEEDED(node->GetNodeKind(&kind));
  return kind > 7 ? 2 : kind;
}

// The member pointer selects the getter. ok tells a failed call from a text that is merely empty,
// a difference the callers rely on.
QString NodeText(INavTreeNode* node, HRESULT (INavTreeNode::*read)(BSTR*), bool& ok) {
  ScopedBstr text;
  ok = SUCCEEDED((node->*read)(text.Out()));
  return text.Text();
}

// Stops at the first child that holds a node, so a real node titled "DUMMY" is kept.
void DeleteLeadingDummies(QTreeWidgetItem* item) {
  while (item->childCount() > 0 && item->child(0)->text(0) == QStringView(kDummyText) &&
         !NodeOf(item->child(0)))
    delete item->takeChild(0);
}

/// Whether `url` splits into a scheme, a server and a non-empty object path.
bool HasObjectPath(const QString& url) {
  const qsizetype schemeEnd = url.indexOf(u"://");
  if (schemeEnd <= 0) return false;
  const qsizetype slash = url.indexOf(u'/', schemeEnd + 3);
  return slash > schemeEnd + 3 && slash + 1 < url.size();
}

/// Re-adds the children of `parent` in a stable order by `before`.
template <class Before>
void SortChildren(QTreeWidgetItem* parent, Before before) {
  QList<QTreeWidgetItem*> children = parent->takeChildren();
  // Stability keeps items with equal keys in their earlier order, which matters when
  // BuildGroupedTree sorts the same children repeatedly.
  std::stable_sort(children.begin(), children.end(), before);
  parent->addChildren(children);
}

bool ItemTextBefore(const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
  return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
}

} // namespace

void CPathpaneNavigator::TickProgress() {
  SetProgress(m_progressCounter);
  // The amount of work is not known ahead, so the bar cycles: after 500 has been shown, the next
  // tick shows 100.
  if (++m_progressCounter > 500) m_progressCounter = 100;
}

void CPathpaneNavigator::SetProgress(int position) {
  if (m_status) m_status->SetProgress(position);
}

void CPathpaneNavigator::BuildCurrentView() {
  if (m_state.grouping)
    BuildGroupedTree();
  else
    BuildPackageTree();
}

void CPathpaneNavigator::BuildPackageTree() {
  m_build = {};
  if (!m_treeAccess || !m_tree) return;
  com::ComPtr<INavTreeNode> root;
  if (FAILED(m_treeAccess->GetRootNode(m_installedOnly ? 2 : 0, root.Put())) || !root) return;
  bool ok = false;
  const int kind = NodeKind(root.Get(), ok);
  if (!ok) return;
  TickProgress();
  // Nothing is in the tree yet, so leaving here drops just the local root reference.
  if (m_closing) return;
  auto* rootItem = new QTreeWidgetItem(QStringList(QString::fromUtf16(kRootText)));
  SetImage(rootItem, ImageIndexFor(kind, 0));
  INavTreeNode* rootNode = root.Get();
  // The item gets its own copy of the pointer; root keeps its reference for the rest of the
  // method.
  Hold(rootItem, root);
  m_tree->addTopLevelItem(rootItem);
  int count = 0;
  if (FAILED(rootNode->GetChildCount(&count))) return;
  TickProgress();
  if (!InsertChildren(rootNode, count, rootItem, Insertion::Build)) return;
  TickProgress();
}

// The first child that cannot be read or inserted ends the loop, and false travels up through the
// recursion to stop the whole insertion. Items added before that stay in the tree.
bool CPathpaneNavigator::InsertChildren(INavTreeNode* node, int count, QTreeWidgetItem* parent,
                                        Insertion insertion) {
  for (int i = 0; i < count; ++i) {
    com::ComPtr<INavTreeNode> child;
    if (node->GetChild(i, child.Put()) != S_OK || !child) return false;
    if (!InsertNode(std::move(child), parent, insertion)) return false;
  }
  return true;
}

bool CPathpaneNavigator::InsertPageTree(const QString& packageGuid, QTreeWidgetItem* parent,
                                        Insertion insertion) {
  ScopedBstr guid(packageGuid);
  ScopedBstr layout(QString::fromUtf16(kPageLayoutKey));
  com::ComPtr<INavTreeNode> pageTree;
  if (FAILED(m_treeAccess->GetChildNode(guid.Get(), layout.Get(), 0, pageTree.Put())) || !pageTree)
    return true;  // a package without a page tree simply has no pages to show
  return InsertNode(std::move(pageTree), parent, insertion);
}

// A missing library or a failed call counts as not held.
bool CPathpaneNavigator::LibraryHolds(const QString& packageGuid) {
  ICrateshelfAccess* library = Library();
  if (!library) return false;
  ScopedBstr guid(packageGuid);
  LONG exists = 0;
  return SUCCEEDED(library->PackageExists(guid.Get(), &exists)) && exists;
}

// Adds one node and, within the depth limit, its subtree. False aborts the whole insertion; true
// also covers a node that was left out on purpose, so that its siblings still follow. Build and
// expansion count depth separately.
bool CPathpaneNavigator::InsertNode(com::ComPtr<INavTreeNode> node, QTreeWidgetItem* parent,
                                    Insertion insertion) {
  if (m_closing) return false;
  Depth& pair = insertion == Insertion::Build ? m_build : m_expansion;
  const int entryDepth = pair.depth;
  // Every way out restores the depth this call raised.
  struct Restore {
    Depth& pair;
    int depth;
    ~Restore() { pair.depth = depth; }
  } restore{pair, entryDepth};
  ++pair.depth;
  const bool atLimit = pair.depth >= pair.limit;

  bool ok = false;
  const QString title = NodeText(node.Get(), &INavTreeNode::GetTitle, ok);
  if (!ok) return false;
  int viewFlags = 0;
  if (FAILED(node->GetViewState(&viewFlags))) return false;
  // Out-of-range flags become 1, which leads to variant 1 below. A build lets 4 through, but 4 has
  // neither of the two low bits and ends at variant 1 too.
  if (viewFlags > (insertion == Insertion::Build ? 4 : 3)) viewFlags = 1;
  const int kind = NodeKind(node.Get(), ok);
  if (!ok) return false;
  if (kind == 2 || kind == 3) {
    // The URL text is not used; a node of these kinds that cannot answer for it ends the
    // insertion.
    NodeText(node.Get(), &INavTreeNode::GetUrl, ok);
    if (!ok) return false;
  }
  int childCount = 0;
  if (FAILED(node->GetChildCount(&childCount))) return true;

  // Decided before the depth limit applies, so an untitled node at the limit still yields its
  // children instead of a placeholder.
  if (title.isEmpty() || ((kind == 1 || kind == 6 || kind == 7) && childCount == 1)) {
    // Passed through: the children take the node's place. An expansion keeps them at the
    // node's own depth; a build counts the node as a level.
    if (insertion == Insertion::Expand) pair.depth = entryDepth;
    return InsertChildren(node.Get(), childCount, parent, insertion);
  }

  const QString packageGuid = NodeText(node.Get(), &INavTreeNode::GetPackageGuid, ok);
  int variant = 0;
  if (viewFlags != 0) {
    // Both low bits are needed for a viewable image: flags 3 give variant 0, while 1, 2 and 4 give
    // variant 1.
    variant = (viewFlags & 1) && (viewFlags & 2) ? 0 : 1;
  } else if (kind == 1) {
    // Without view flags the library decides: a package it holds looks viewable, and one it lacks
    // is left out in installed-only mode.
    if (LibraryHolds(packageGuid))
      variant = 0;
    else if (m_installedOnly)
      return true;
    else
      variant = 2;
  } else if (kind == 4 || kind == 6) {
    variant = 0;
  } else {
    variant = 2;
  }

  if (m_closing) return false;
  auto* item = new QTreeWidgetItem(QStringList(title));
  SetImage(item, ImageIndexFor(kind, variant));
  // The next line moves node away, so the raw pointer serves the recursion; the item's reference
  // keeps it valid.
  INavTreeNode* raw = node.Get();
  Hold(item, std::move(node));
  parent->addChild(item);

  if (atLimit) {
    // Packages the library holds get a placeholder even with no direct children, because their
    // pages come from a separate page tree that is fetched on opening.
    if ((kind == 1 && variant != 2) || childCount > 0)
      item->addChild(new QTreeWidgetItem(QStringList(QString::fromUtf16(kDummyText))));
    return true;
  }
  // Below a package the page tree is inserted, not the node's own children.
  const bool inserted = kind == 1 ? InsertPageTree(packageGuid, item, insertion)
                                  : InsertChildren(raw, childCount, item, insertion);
  if (!inserted) return false;
  TickProgress();
  return true;
}

// Loads one item's children in package code order for OpenRequest. All children are collected
// before the first is inserted, since their order is known only then.
void CPathpaneNavigator::InsertSortedChildren(INavTreeNode* node, QTreeWidgetItem* parent) {
  int count = 0;
  if (FAILED(node->GetChildCount(&count)) || count <= 0) return;
  struct Keyed {
    QString key;
    com::ComPtr<INavTreeNode> node;
  };
  std::vector<Keyed> children;
  children.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Progress runs in thousandths: child 2 of 8 shows 250.
    SetProgress(1000 * i / count);
    com::ComPtr<INavTreeNode> child;
    // An unreadable child is skipped here, whereas InsertChildren gives up at that point.
    if (node->GetChild(i, child.Put()) != S_OK || !child) continue;
    bool ok = false;
    QString key = NodeText(child.Get(), &INavTreeNode::GetPackageCode, ok);
    // Zero padding makes text order match position: child 7 gets "0007" and sorts before "0012".
    if (key.isEmpty()) key = QString::asprintf("%.4d", i);
    children.push_back({std::move(key), std::move(child)});
  }
  std::stable_sort(children.begin(), children.end(),
                   [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  // The result is ignored, so a node that fails does not keep the later ones out.
  for (Keyed& child : children) InsertNode(std::move(child.node), parent, Insertion::Expand);
}

// Serves both opening and expanding: it loads missing children and finds the URL to show, and
// unless expanding it then navigates or asks for a download. Items of the classification view hold
// no node, so expanding one ends at the node test.
void CPathpaneNavigator::OpenRequest(QTreeWidgetItem* item, bool expanding) {
  if (!item || !m_navigation) return;
  if (m_state.grouping && !expanding) {
    const QString url = item->data(0, kUrlRole).toString();
    if (!url.isEmpty()) {
      ScopedBstr argument(url);
      m_navigation->ExecCommand(kCommandNavigate, argument.Get());
    }
    return;
  }
  INavTreeNode* node = NodeOf(item);
  if (!node) return;
  bool ok = false;
  const int kind = NodeKind(node, ok);
  if (!ok) return;
  const QString packageGuid = NodeText(node, &INavTreeNode::GetPackageGuid, ok);
  if (!ok) return;
  int viewFlags = 0;
  if (FAILED(node->GetViewState(&viewFlags))) return;
  if (kind == 1) {
    const bool held = LibraryHolds(packageGuid);
    // For a package the library's answer replaces the node's own flags; 3 means viewable and rules
    // out the download request at the end.
    viewFlags = held ? 3 : 0;
    if (!held && m_installedOnly) return;
  }

  // One level is loaded per opening; new items that have more below them get a placeholder.
  m_expansion = {1, 0};
  bool skipTitlePages = true;
  if (!packageGuid.isEmpty()) {
    if (ICrateshelfAccess* library = Library()) {
      ScopedBstr guid(packageGuid);
      LONG book = 0;
      // A book may open at its "Title" page; for anything else, or when the question fails, the
      // search looks past such pages.
      if (SUCCEEDED(library->IsBook(guid.Get(), &book)) && book) skipTitlePages = false;
    }
  }

  // With the placeholder gone, a child count of zero means that nothing is loaded yet. Items
  // already filled keep their children.
  DeleteLeadingDummies(item);
  if (item->childCount() == 0) {
    if (kind == 1) {
      ScopedBstr guid(packageGuid);
      // The media has to be in place before the page tree is read. On failure the item stays
      // empty, and a later opening tries again.
      if (SUCCEEDED(m_navigation->EnsurePackageMedia(guid.Get())))
        InsertPageTree(packageGuid, item, Insertion::Expand);
    } else {
      InsertSortedChildren(node, item);
    }
  }

  QString url;
  if (kind == 1)
    FindFirstURL(item, skipTitlePages, url);
  else if (kind == 2 || kind == 3)
    url = NodeText(node, &INavTreeNode::GetUrl, ok);
  // Expanding has done its work once the children exist; it must not change the page shown.
  if (expanding) return;
  if (!url.isEmpty()) {
    // Raised before the command runs, so that it is already set if the navigation leads to a
    // selection meanwhile.
    m_suppressNextSelection = true;
    ScopedBstr argument(url);
    m_navigation->ExecCommand(kCommandNavigate, argument.Get());
  } else if (viewFlags != 3 && !packageGuid.isEmpty()) {
    // Reached when there is no URL to show and the view flags are not 3: the package is requested
    // instead.
    ScopedBstr guid(packageGuid);
    m_navigation->RequestDownload(guid.Get());
  }
}

// Searches depth first. True means a URL with an object path was found; candidate may be filled
// even when the result is false, and OpenRequest uses it then as well.
bool CPathpaneNavigator::FindFirstURL(QTreeWidgetItem* item, bool skipTitlePages, QString& candidate) {
  if (INavTreeNode* node = NodeOf(item)) {
    bool ok = false;
    const QString url = NodeText(node, &INavTreeNode::GetUrl, ok);
    if (ok && !url.isEmpty()) {
      candidate = url;
      if (HasObjectPath(url)) return true;
    }
  }
  for (int i = 0; i < item->childCount(); ++i) {
    QTreeWidgetItem* child = item->child(i);
    // The recursion runs before the title test, so a skipped page still leaves its URL in
    // candidate. With "Title" followed by "Page 1" the second URL replaces the first; with "Title"
    // alone, its URL remains as the fallback.
    if (FindFirstURL(child, skipTitlePages, candidate) &&
        !(skipTitlePages && child->text(0) == QStringView(kTitlePageText)))
      return true;
  }
  return false;
}

void CPathpaneNavigator::OnItemExpanded(QTreeWidgetItem* item) {
  // SelectURL expands items itself and loads what it needs; without this guard its expansions
  // could start requests of their own.
  if (m_selecting || !item) return;
  m_tree->setCurrentItem(item);
  OpenRequest(item, true);
  UpdateItemImage(item);
}

void CPathpaneNavigator::OnItemCollapsed(QTreeWidgetItem* item) {
  if (m_selecting || !item) return;
  UpdateItemImage(item);
}

void CPathpaneNavigator::UpdateItemImage(QTreeWidgetItem* item) {
  // Classification items keep fixed images: OpenImageFor would turn a collapsed heading's 30 into
  // 30 % 8 = 6.
  if (m_state.grouping || !item) return;
  // Works from the image stored last, in both directions: 1 becomes 25 on expanding, and 25 % 8
  // gives 1 again on collapsing.
  SetImage(item, OpenImageFor(item->data(0, kImageRole).toInt(), item->isExpanded()));
}

QString CPathpaneNavigator::InfoTipFor(QTreeWidgetItem* item) {
  constexpr qsizetype kTipLength = 1024 - 1;
  if (m_state.grouping || !m_navigation) return {};
  INavTreeNode* node = NodeOf(item);
  ICrateshelfAccess* library = Library();
  if (!node || !library) return {};
  bool ok = false;
  ScopedBstr guid(NodeText(node, &INavTreeNode::GetPackageGuid, ok));
  ScopedBstr summary;
  // A node without a readable GUID or a package without a summary gives an empty tip.
  if (!ok || FAILED(library->GetSummaryString(guid.Get(), summary.Out()))) return {};
  return summary.Text().left(kTipLength);
}

// Walks from the root towards the package of the URL, loading a level where the next item is
// missing, and leaves the page search to ExpandToURL. The ways out of the loop are breaks, not
// returns, so that m_selecting is cleared at the end.
void CPathpaneNavigator::SelectURL(const QString& url) {
  if (!m_tree) return;
  m_selecting = true;
  QTreeWidgetItem* item = m_tree->topLevelItem(0);
  const QString packageGuid = PackageGuidOfPageURL(url);
  // A URL outside the package scheme skips the walk and leaves the current item as it is.
  if (packageGuid.isEmpty()) item = nullptr;
  ScopedBstr guid(packageGuid);
  while (item) {
    item->setExpanded(true);
    UpdateItemImage(item);
    INavTreeNode* node = NodeOf(item);
    if (!node) break;
    bool ok = false;
    if (NodeKind(node, ok) == 1 && ok) {
      ExpandToURL(url, item, node);
      break;
    }
    com::ComPtr<INavTreeNode> packageNode;
    // The node names the next step on the way to the package; without one the walk ends at this
    // item.
    if (node->FindPackageNode(guid.Get(), packageNode.Put()) != S_OK || !packageNode) break;
    QTreeWidgetItem* child = FindChildItem(item, packageNode.Get());
    // The children may not be loaded yet, so one level is inserted and the search repeated; if the
    // child is still missing, the null ends the loop.
    if (!child) {
      DeleteLeadingDummies(item);
      m_expansion = {1, 0};
      int count = 0;
      if (SUCCEEDED(node->GetChildCount(&count))) InsertChildren(node, count, item, Insertion::Expand);
      child = FindChildItem(item, packageNode.Get());
    }
    item = child;
  }
  m_selecting = false;
}

// Compares GUID and title rather than pointers, so that a different object for the same node still
// matches. Placeholders hold no node and are passed over.
QTreeWidgetItem* CPathpaneNavigator::FindChildItem(QTreeWidgetItem* parent, INavTreeNode* node) {
  bool ok = false;
  const QString guid = NodeText(node, &INavTreeNode::GetPackageGuid, ok);
  const QString title = NodeText(node, &INavTreeNode::GetTitle, ok);
  for (int i = 0; i < parent->childCount(); ++i) {
    INavTreeNode* childNode = NodeOf(parent->child(i));
    if (!childNode) continue;
    if (NodeText(childNode, &INavTreeNode::GetPackageGuid, ok) == guid &&
        NodeText(childNode, &INavTreeNode::GetTitle, ok) == title)
      return parent->child(i);
  }
  return nullptr;
}

void CPathpaneNavigator::ExpandToURL(const QString& url, QTreeWidgetItem* item, INavTreeNode* node) {
  // A limit of 99 loads the page tree deep enough for the wanted page to have an item, where a
  // plain opening stops after one level.
  m_expansion = {99, 0};
  DeleteLeadingDummies(item);
  if (item->childCount() == 0) {
    bool ok = false;
    InsertPageTree(NodeText(node, &INavTreeNode::GetPackageGuid, ok), item, Insertion::Expand);
  }
  SelectURLItem(item, url);
}

// Searches the whole subtree without stopping at a match, so with several matches the last one
// visited ends up current.
void CPathpaneNavigator::SelectURLItem(QTreeWidgetItem* item, const QString& url) {
  const QStringView shortUrl = WithoutFirstFragment(url);
  if (INavTreeNode* node = NodeOf(item)) {
    bool ok = false;
    const QString itemUrl = NodeText(node, &INavTreeNode::GetUrl, ok);
    // A differing size means the URL had a fragment. "p1#b" then matches an item for "p1#b" or for
    // "p1", but a plain "p1" does not match an item for "p1#b".
    if (ok && !itemUrl.isEmpty() && (itemUrl == url || (shortUrl.size() != url.size() && itemUrl == shortUrl))) {
      // Ancestors are opened first so that the item is visible when it is scrolled to.
      for (QTreeWidgetItem* ancestor = item->parent(); ancestor; ancestor = ancestor->parent()) {
        ancestor->setExpanded(true);
        UpdateItemImage(ancestor);
      }
      m_tree->setCurrentItem(item);
      m_tree->scrollToItem(item);
    }
  }
  for (int i = 0; i < item->childCount(); ++i) SelectURLItem(item->child(i), url);
}

// Builds heading, keywords and packages in one pass. Under "Key" the keywords are ordered by
// semitone and the packages keep the library's order; otherwise both levels are ordered by text
// without regard to case.
void CPathpaneNavigator::BuildGroupedTree() {
  ICrateshelfAccess* library = Library();
  if (!library || !m_tree) return;
  ScopedBstr code;
  if (FAILED(library->GetActiveClassificationCode(code.Out()))) return;
  auto* heading = new QTreeWidgetItem(QStringList(code.Text()));
  SetImage(heading, kHeadingImage);
  m_tree->addTopLevelItem(heading);
  const auto isKey = [&] {
    ScopedBstr again;
    return SUCCEEDED(library->GetActiveClassificationCode(again.Out())) && again.Text() == u"Key";
  };
  LONG count = 0;
  if (FAILED(library->GetActiveClassificationKeywordCount(&count))) count = 0;
  QString previous;
  bool hasPrevious = false;
  for (LONG i = 0; i < count && !m_closing; ++i) {
    ScopedBstr name;
    com::ComPtr<IKeyword> keyword;
    if (FAILED(library->GetActiveClassificationKeywordAt(i, name.Out(), keyword.Put())) || !keyword) continue;
    const QString text = name.Text();
    // Drops repeats that directly follow each other. hasPrevious lets an empty first keyword
    // through, which would otherwise equal the initial previous.
    if (hasPrevious && text == previous) continue;
    previous = text;
    hasPrevious = true;
    auto* item = new QTreeWidgetItem(QStringList(TitleCase(text)));
    SetImage(item, kHeadingImage);
    heading->addChild(item);
    AddKeywordPackages(keyword.Get(), item);
    if (isKey()) {
      // The rank is taken from the title-cased text, so "c#" counts as "C#" and gets 1, between C
      // and D.
      item->setData(0, kSortRole, KeySemitone(item->text(0)));
      SortChildren(heading, [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return a->data(0, kSortRole).toInt() < b->data(0, kSortRole).toInt();
      });
    } else {
      SortChildren(item, ItemTextBefore);
    }
    TickProgress();
  }
  if (!isKey()) {
    SortChildren(heading, ItemTextBefore);
  } else {
    // The ranks served the sorting alone and are removed again.
    for (int i = 0; i < heading->childCount(); ++i) heading->child(i)->setData(0, kSortRole, QVariant());
  }
  heading->setExpanded(true);
}

void CPathpaneNavigator::AddKeywordPackages(IKeyword* keyword, QTreeWidgetItem* item) {
  ICrateshelfAccess* library = Library();
  // The keyword object keeps its own position, so it is rewound to list the packages from the
  // start.
  keyword->ResetIterator();
  LONG more = 0;
  while (SUCCEEDED(keyword->MoreAvailable(&more)) && more) {
    ScopedBstr url;
    ScopedBstr title;
    if (FAILED(keyword->GetNextAssoc(url.Out(), title.Out()))) break;
    const QString packageGuid = PackageGuidFromURL(url.Text());
    // GetNextAssoc has already been called, so skipping an entry without a package GUID goes on to
    // the next one.
    if (packageGuid.isEmpty()) continue;
    ScopedBstr guid(packageGuid);
    LONG installed = 0;
    // Without a library, or when the call fails, the package is shown as not installed.
    const bool isInstalled = library && SUCCEEDED(library->IsInstalled(guid.Get(), &installed)) && installed;
    auto* child = new QTreeWidgetItem(QStringList(title.Text()));
    SetImage(child, isInstalled ? kInstalledPackageImage : kUninstalledPackageImage);
    // These items hold no node; OpenRequest navigates by this stored URL.
    child->setData(0, kUrlRole, url.Text());
    item->addChild(child);
  }
}

void CPathpaneNavigator::ReleaseItems(QTreeWidgetItem* item) {
  if (!item) return;
  if (INavTreeNode* node = NodeOf(item)) {
    // Cleared before the release, so that NodeOf cannot return a pointer whose reference is gone.
    item->setData(0, kNodeRole, QVariant());
    node->Release();
  }
  item->setData(0, kUrlRole, QVariant());
  for (int i = 0; i < item->childCount(); ++i) ReleaseItems(item->child(i));
}

void CPathpaneNavigator::DeleteAllItems() {
  if (!m_tree) return;
  // The references go back before clear, because Qt deletes the items without releasing the nodes
  // stored in them.
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) ReleaseItems(m_tree->topLevelItem(i));
  m_tree->clear();
}

} // namespace navcontrol
