/*
 * Plays the navigation manager from data the test sets: the control asks it for a root node, walks
 * down through FakeNode children and fetches a package's pages by GUID. The test plays the view's
 * part through NavigateTo or Fire, which call the connected sinks directly, so the control has
 * reacted by the time they return. Requests that would act on the outside world are written to log
 * as text and change nothing else. Helper functions build the nodes, and the trees share them by
 * reference count.
 */
#pragma once
// A navigation manager and its node tree in their least form for the control's tests: nodes
// built in the test, a catalogue tree and page trees by package GUID, a location the test
// sets, and a log of the commands, downloads and media requests the control asks for.

#include "content/navcontrol/BstrString.h"
#include "content/navigation/INavTreeNode.h"
#include "content/pathwarden/IPathwarden.h"
#include "content/pathwarden/IPathwardenEventSink.h"
#include "content/pathwarden/IPathwardenTree.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace navcontrol::testing {

/// One node: what the test gives it and nothing more.
class FakeNode final : public com::ComObject<INavTreeNode> {
 public:
  int kind = 2;
  int viewFlags = 3;
  QString title;
  QString guid;
  QString url;
  QString code;
  std::vector<com::ComPtr<FakeNode>> children;
  // Makes GetTitle fail while the node's other calls still work, to test a node whose title can't
  // be read.
  bool failTitle = false;

  HRESULT GetNodeKind(int* value) override { return *value = kind, S_OK; }
  HRESULT GetViewState(int* value) override { return *value = viewFlags, S_OK; }
  HRESULT GetChildCount(int* count) override {
    *count = static_cast<int>(children.size());
    return S_OK;
  }
  HRESULT GetChild(int index, INavTreeNode** child) override {
    // An index out of range gives a null child with S_FALSE, which SUCCEEDED takes for success; a
    // caller has to compare with S_OK or test the pointer.
    if (index < 0 || index >= static_cast<int>(children.size())) return *child = nullptr, S_FALSE;
    *child = com::ComPtr<FakeNode>(children[static_cast<std::size_t>(index)]).Detach();
    return S_OK;
  }
  /// The child on the way to the package node of `packageGuid` (itself for that package).
  HRESULT FindPackageNode(BSTR packageGuid, INavTreeNode** node) override {
    *node = nullptr;
    const QString wanted = FromBstr(packageGuid);
    // The caller releases what it gets, so the node adds a reference before it hands out itself.
    // Both kind and GUID must match, since pages carry their package's GUID too.
    if (kind == 1 && guid == wanted) return AddRef(), *node = this, S_OK;
    // Searches depth first and returns the direct child that leads to the package, not the package
    // found below it. For World > Songs > package G, World answers Songs, Songs answers the
    // package, and the package answers itself. With duplicates the first in child order wins.
    for (auto& child : children) {
      com::ComPtr<INavTreeNode> below;
      // S_OK must be compared exactly, because a miss is S_FALSE and that is a success code as
      // well.
      if (child->FindPackageNode(packageGuid, below.Put()) == S_OK) {
        *node = com::ComPtr<FakeNode>(child).Detach();
        return S_OK;
      }
    }
    return S_FALSE;
  }
  HRESULT GetTitle(BSTR* value) override {
    if (failTitle) return E_FAIL;
    return *value = NewBstr(title), S_OK;
  }
  HRESULT GetPackageGuid(BSTR* value) override { return *value = NewBstr(guid), S_OK; }
  HRESULT GetUrl(BSTR* value) override { return *value = NewBstr(url), S_OK; }
  // Null with S_FALSE stands for "has none", as opposed to a failed call.
  HRESULT GetElementCode(BSTR* value) override { return *value = nullptr, S_FALSE; }
  HRESULT GetPackageCode(BSTR* value) override { return *value = NewBstr(code), S_OK; }
  HRESULT GetPackageFlag(int* flag) override { return *flag = 0, S_FALSE; }
  HRESULT ReservedSlot1(LONG, LONG) override { return S_FALSE; }
  HRESULT ReservedSlot2(LONG) override { return S_FALSE; }
  HRESULT ReservedSlot3(LONG) override { return S_FALSE; }
};

/// A node of `kind` titled `title` with `children`.
inline com::ComPtr<FakeNode> Node(int kind, const QString& title, std::vector<com::ComPtr<FakeNode>> children = {},
                                  int viewFlags = 3) {
  auto node = com::MakeObject<FakeNode>();
  node->kind = kind;
  node->title = title;
  node->viewFlags = viewFlags;
  node->children = std::move(children);
  return node;
}

/// A page of package `guid` with file `file`: URL "x-nerb://package.<guid>/<file>".
inline com::ComPtr<FakeNode> Page(const QString& title, const QString& guid, const QString& file) {
  auto node = Node(2, title);
  node->guid = guid;
  // GetCurrentPackageGUID cuts 36 characters out of such a URL, so a test that relies on it needs
  // a GUID of full length.
  node->url = QStringLiteral("x-nerb://package.%1/%2").arg(guid, file);
  return node;
}

/// A package node of `guid` (view flags 0: the library decides).
inline com::ComPtr<FakeNode> Package(const QString& title, const QString& guid) {
  // Kind 1 is what FindPackageNode looks for. The node has no children of its own; its pages are
  // set apart in pageTrees under the same GUID.
  auto node = Node(1, title, {}, 0);
  node->guid = guid;
  return node;
}

class FakeNavigationManager final
    : public com::ComObject<com::ConnectionPointContainerImpl, IPathwarden, IPathwardenTree> {
 public:
  com::ComPtr<FakeNode> catalogRoot;
  com::ComPtr<FakeNode> installedRoot;
  QMap<QString, com::ComPtr<FakeNode>> pageTrees;  ///< by package GUID
  QString location;                                 ///< empty: no view (GetLocationURL fails)
  // Maps a page URL to the URL that follows it; a page that is not listed has no next page.
  QMap<QString, QString> nextPages;
  bool mediaAvailable = true;
  QStringList log;
  com::ConnectionPoint<IPathwardenEventSink> events{*this};

  /// Fires a navigation event to the sinks; their last answer.
  HRESULT Fire(int code) {
    // Stays S_OK when no sink is connected; with several, each answer replaces the one before.
    HRESULT result = S_OK;
    events.Broadcast([&](IPathwardenEventSink* sink) { result = sink->OnNavEvent(code); });
    return result;
  }
  /// The number of sinks connected.
  int SinkCount() {
    // Broadcast runs the function once for each sink, so counting needs no call on the sinks
    // themselves.
    int count = 0;
    events.Broadcast([&](IPathwardenEventSink*) { ++count; });
    return count;
  }
  /// Makes `url` the location and fires event 0.
  HRESULT NavigateTo(const QString& url) {
    // Set before the event goes out, because a sink may ask for the location while it handles the
    // event.
    location = url;
    return Fire(kNavEventComplete);
  }

  HRESULT GetRootNode(int kind, INavTreeNode** root) override {
    // Kind 2 selects the installed tree and every other value the catalogue. A root the test left
    // unset gives E_FAIL.
    const com::ComPtr<FakeNode>& node = kind == 2 ? installedRoot : catalogRoot;
    if (!node) return *root = nullptr, E_FAIL;
    *root = com::ComPtr<FakeNode>(node).Detach();
    return S_OK;
  }
  HRESULT GetChildNode(BSTR packageGUID, BSTR layout, int, INavTreeNode** node) override {
    // Logged before the lookup, so a request for an unknown package shows up too. The layout is
    // only logged; the GUID alone picks the tree.
    log.push_back(QStringLiteral("page tree %1 %2").arg(FromBstr(packageGUID), FromBstr(layout)));
    const auto found = pageTrees.find(FromBstr(packageGUID));
    if (found == pageTrees.end()) return *node = nullptr, E_FAIL;
    *node = com::ComPtr<FakeNode>(found.value()).Detach();
    return S_OK;
  }

  HRESULT Navigate(BSTR) override { return E_NOTIMPL; }
  HRESULT GetLocationURL(BSTR* url) override {
    // Without a location the answer is a null URL with S_FALSE, not an error code.
    if (location.isEmpty()) return *url = nullptr, S_FALSE;
    return *url = NewBstr(location), S_OK;
  }
  HRESULT GetCurrentPackageGUID(BSTR* guid) override {
    const QString packageGuid = location.startsWith(u"x-nerb://package.") ? location.mid(17, 36) : QString();
    if (packageGuid.isEmpty()) return *guid = nullptr, S_FALSE;
    return *guid = NewBstr(packageGuid), S_OK;
  }
  HRESULT IsCurrentPackagePD(BOOL*) override { return E_NOTIMPL; }
  HRESULT GetCurrentPackageID(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetHtmlDocument(IUnknown**) override { return E_NOTIMPL; }
  HRESULT CreateView(HWND, HWND*) override { return E_NOTIMPL; }
  HRESULT DestroyView() override { return E_NOTIMPL; }
  HRESULT GetCommandState(int*) override { return E_NOTIMPL; }
  HRESULT ExecCommand(int command, BSTR argument) override {
    // Command 5 with argument "abc" is logged as "command 5 abc"; tests compare this text, so its
    // form must stay.
    log.push_back(QStringLiteral("command %1 %2").arg(command).arg(FromBstr(argument)));
    return S_OK;
  }
  HRESULT GetDurireBaseURL(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetCustomerGUID(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetComponentList(schema::IXmlNode**) override { return E_NOTIMPL; }
  HRESULT GetComponentConfiguration(BSTR, schema::IXmlNode**) override { return E_NOTIMPL; }
  HRESULT PrintPage() override { return E_NOTIMPL; }
  HRESULT PrintPreviewPage() override { return E_NOTIMPL; }
  HRESULT PrintPackage(IUnknown*) override { return E_NOTIMPL; }
  HRESULT PrintSetup() override { return E_NOTIMPL; }
  HRESULT GetBusy(BOOL*) override { return E_NOTIMPL; }
  HRESULT GetInstalledPackageAt(int, BSTR*, BOOL*) override { return E_NOTIMPL; }
  HRESULT GetServerConfigurationStamps(BSTR*, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetStyleSheetTimes(BSTR*, BSTR*) override { return E_NOTIMPL; }
  HRESULT DeletePackageConfigurations() override { return E_NOTIMPL; }
  HRESULT SetViewState(int) override { return E_NOTIMPL; }
  HRESULT RequestDownload(BSTR packageGUID) override {
    log.push_back(QStringLiteral("download %1").arg(FromBstr(packageGUID)));
    return S_OK;
  }
  HRESULT SetDownloadManager(IUnknown*) override { return E_NOTIMPL; }
  HRESULT GetPackageTitleFromCode(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT EnsurePackageMedia(BSTR packageGUID) override {
    // Logged whether or not mediaAvailable lets the call succeed, so a test can check the request
    // in both cases.
    log.push_back(QStringLiteral("media %1").arg(FromBstr(packageGUID)));
    return mediaAvailable ? S_OK : E_FAIL;
  }
  HRESULT IsPackageUpdateNeeded(BSTR, BSTR, BOOL*) override { return E_NOTIMPL; }
  // Tests raise events with Fire, which also returns the sinks' answer.
  HRESULT FireEvent(int) override { return E_NOTIMPL; }
  HRESULT GetNextPageURL(BSTR url, BSTR* next) override {
    const QString found = nextPages.value(FromBstr(url));
    *next = NewBstr(found);
    // The result tells the two cases apart: S_OK with a listed page, S_FALSE with an empty text.
    return found.isEmpty() ? S_FALSE : S_OK;
  }
};

} // namespace navcontrol::testing
