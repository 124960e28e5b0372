#pragma once
// The library index in memory and on disk: the eight sections, loaded once from their files,
// brought up to date by update passes (on the engine's worker thread or on a caller's thread),
// saved after every pass that was not stopped, and announced to the notifyee windows when a
// pass indexed something (messages 0x3400, 0x3401, 0x3402).
//
// Queries never wait for a running pass: each section guards itself, the package list is
// read under its own short lock, and the installed and catalogue-only lists are copies that a
// pass replaces at its end. Passes never overlap (the pass lock). Lock order: pass lock, then
// the package list lock, then the section locks; the list, group-name, notifyee and reporter
// locks are taken alone.

#include "content/catalog/IListreader.h"
#include "content/library/BucketMap.h"
#include "content/library/CIndexFileSet.h"
#include "content/library/CIndexSections.h"
#include "content/library/CKeyword.h"
#include "content/library/CListreaderProxy.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ComPtr.h"
#include "platform/sys/Event.h"
#include "platform/sys/MessageTarget.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class CStatusReporter;

namespace library {

/// The messages a pass that indexed something posts to every notifyee, in this order.
inline constexpr UINT kIndexChangedMessages[] = {0x3400, 0x3401, 0x3402};
/// The place filed for the search words of a package that is only catalogued.
inline constexpr char16_t kUninstalledPackageUrl[] = u"(uninstalled)";

class CLibraryIndexEngine {
 public:
  /// An engine over the catalogue store and the package store (either may be null), with the
  /// index file paths from the settings; starts the worker thread (below normal priority).
  /// The files are loaded by Load. [any thread]
  CLibraryIndexEngine(com::ComPtr<IListreader> catalogue, com::ComPtr<IPackageStore> store);
  /// Stops the worker thread (a pass in progress ends at its next stop check, unsaved).
  ~CLibraryIndexEngine();
  CLibraryIndexEngine(const CLibraryIndexEngine&) = delete;
  CLibraryIndexEngine& operator=(const CLibraryIndexEngine&) = delete;

  /// True while the worker thread runs a pass. [any thread]
  bool IsBusy() const;
  /// Asks the worker thread for a pass. [any thread]
  void RequestUpdate();
  /// Runs one pass on the calling thread (waiting for a running one), then posts to the
  /// notifyees when it indexed something. [any thread]
  void RunUpdatePass();
  /// Ends the worker thread and waits for it; later requests start nothing. [any thread]
  void StopThread();
  bool IsStopRequested() const { return m_stop.IsSet(); }

  /// Keeps the first reporter it is given (not owned). [any thread]
  void SetStatusReporter(CStatusReporter* reporter);
  /// min(progress, 1000) to the reporter, when there is one. [pass thread]
  void ReportProgress(int progress);

  /// Loads the index files once; later calls return at once. [any thread]
  void Load();
  /// Saves every changed section (the file set's transaction); false when it did not
  /// complete. [pass thread]
  bool Save();

  /// Adds a window to the notifyees (null ignored); it is posted the messages at once when
  /// the last finished pass already posted. [any thread]
  void AddNotifyee(sys::HWND window);
  void RemoveNotifyee(sys::HWND window);

  /// The sections that guard themselves (every section but the package list). [any thread]
  CClassificationIndex& GroupIndex() { return m_sections.groupIndex; }
  CKeywordIndex& SearchIndex() { return m_sections.searchIndex; }
  CBookList& BookList() { return m_sections.bookList; }
  CArtistIndex& ArtistIndex() { return m_sections.artistIndex; }
  CUrlTitleIndex& UrlTitles() { return m_sections.urlTitles; }
  CListreaderProxy& Catalogue() { return m_catalogue; }
  CIndexFileSet& FileSet() { return m_files; }

  /// Runs `read` on the package list under its lock and returns its result. [any thread]
  template <class F>
  auto ReadPackageList(F&& read) const {
    std::lock_guard lock(m_packageListLock);
    return read(static_cast<const CPackageList&>(m_sections.packageList));
  }
  /// True once a pass refreshed the package list from PackageList.xml. [any thread]
  bool HasRefreshedPackageList() const { return m_refreshed.load(); }
  /// Whether the GUID is in the copy of the catalogue-only list. [any thread]
  bool IsCatalogueOnly(const std::u16string& guid) const;

  /// "All Content", "Installed Content", then the group index's names, as of the last pass.
  int GetGroupNameCount() const;
  bool GetGroupNameAt(int index, std::u16string& name) const;
  bool IsGroupName(const std::u16string& name) const;

  /// Three or more page summaries, or a package code whose third unit is not '_' or whose
  /// fourth is not 's' or 'S'; false for a package without a layout summary. [any thread]
  bool IsBookPackage(const std::u16string& guid);
  /// IsBookPackage, filing a book in the book list.
  bool CheckBook(const std::u16string& guid);
  /// Public domain unless the catalogue holds a purchased current configuration for it.
  bool EvaluatePublicDomain(const std::u16string& guid);
  /// EvaluatePublicDomain, stored in the public-domain list.
  bool CheckPublicDomain(const std::u16string& guid);
  /// The public-domain list's answer, else CheckPublicDomain.
  bool IsPublicDomain(const std::u16string& guid);
  /// Membership of the book list.
  bool IsBook(const std::u16string& guid) const { return m_sections.bookList.Contains(guid); }
  /// The installed GUIDs for which (book ? includeBooks : includeSheets) holds; the All form
  /// appends the catalogue-only ones by the same test. [any thread]
  std::vector<std::u16string> CollectPackages(bool includeBooks, bool includeSheets) const;
  std::vector<std::u16string> CollectAllPackages(bool includeBooks, bool includeSheets) const;

 private:
  void ThreadMain();
  /// One pass; false when a stop ended it (nothing saved). The caller holds the pass lock.
  bool Rebuild();
  /// Indexes the package, installed in `installedFolder` or, for null, catalogue-only; for a
  /// catalogue-only one, returns the summary line its list entry now holds (empty for none).
  std::u16string IndexPackage(const std::u16string& guid, const std::u16string* installedFolder);
  /// Files `book` in the book list when true, and returns it.
  bool FileBook(const std::u16string& guid, bool book);
  /// Stores `publicDomain` in the public-domain list, and returns it.
  bool FilePublicDomain(const std::u16string& guid, bool publicDomain);
  void MergeSearchMember(const std::u16string& installedFolder, schema::IXmlNode* summary,
                         const std::u16string& title);
  /// Files the words of a catalogue-only package's summary line at the uninstalled packages'
  /// place, whose numbers `place` holds once filed (filed here with the first word when it
  /// holds none); false when a stop ended it.
  bool IndexSummaryWords(const std::u16string& summary, std::optional<PlaceNumbers>& place);
  void PublishLists();
  void RebuildGroupNames();
  void PostToNotifyees();
  void AppendMatching(const std::vector<std::u16string>& guids, bool includeBooks,
                      bool includeSheets, std::vector<std::u16string>& out) const;

  CListreaderProxy m_catalogue;
  CIndexSections m_sections{m_catalogue};
  CIndexFileSet m_files{m_sections};
  com::ComPtr<IPackageStore> m_store;

  std::mutex m_reporterLock;
  CStatusReporter* m_reporter = nullptr;

  mutable std::mutex m_packageListLock;
  std::atomic<bool> m_refreshed{false};
  std::mutex m_loadLock;

  std::mutex m_notifyeeLock;
  std::set<sys::HWND> m_notifyees;
  bool m_notificationPending = true;

  std::mutex m_passLock;
  bool m_indexChanged = false;

  mutable std::mutex m_listLock;
  std::vector<std::u16string> m_installedList;
  // Shared with the package list, which makes a new list when it changes.
  std::shared_ptr<const std::vector<std::u16string>> m_catalogueOnlyList =
      std::make_shared<const std::vector<std::u16string>>();
  // The GUIDs of m_catalogueOnlyList (views into its strings) for IsCatalogueOnly, which a
  // query asks of every package it answers; a flat table, which makes no node per GUID.
  BucketMap<std::u16string_view, bool> m_catalogueOnly;

  mutable std::mutex m_groupNamesLock;
  std::vector<std::u16string> m_groupNames;

  sys::Event m_busy{sys::EventReset::Manual};
  sys::Event m_stop{sys::EventReset::Manual};
  sys::Event m_updateRequest{sys::EventReset::Manual};
  std::thread m_thread;
  std::mutex m_threadLock;
};

} // namespace library
