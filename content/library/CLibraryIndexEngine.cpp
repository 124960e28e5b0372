/*
 * Keeps the library index up to date and answers queries on it. A pass (RunUpdatePass, then
 * Rebuild) loads the index files if need be, imports the package list, sends installed and then
 * newly catalogued packages through IndexPackage, publishes copies of the lists, saves, and posts
 * to the notifyees. The worker thread sleeps on a stop and a request event between passes. Queries
 * read the published copies under short locks, or ask the sections or the catalogue. The mutexes
 * are not recursive, so a method that takes one must not be called with it held.
 */
#include "content/library/CLibraryIndexEngine.h"

#include "content/library/CKeywordExtractor.h"
#include "content/library/CStatusReporter.h"
#include "content/library/NerbElements.h"
#include "content/library/NodeRead.h"
#include "content/library/OwnedBstr.h"
#include "content/library/PlaceKeyword.h"
#include "content/library/SplitIntoWords.h"
#include "content/store/DataFiles.h"
#include "platform/com/Border.h"
#include "platform/com/WideText.h"
#include "shared/files/FilePaths.h"

#include <libxml/tree.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace library {

namespace {

/// The worker runs below normal priority: one step nicer than the threads of the program.
void LowerCurrentThreadPriority() {
  const auto thread = static_cast<id_t>(gettid());
  // getpriority can return -1 as a real priority, so only errno, cleared first, tells a failure. A
  // nice value of 0 becomes 1, and 19, the weakest, stays 19.
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, thread);
  if (errno == 0) {
    setpriority(PRIO_PROCESS, thread, std::min(current + 1, 19));
  }
}

/// The text of an attribute of `element`; false when it has none.
bool AttributeText(xmlNodePtr element, const char* name, std::u16string& text) {
  // xmlGetProp hands over a copy that this function must free; `text` is left as it was when the
  // attribute is missing.
  xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) {
    return false;
  }
  text = Utf16(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return true;
}

/// The book test of IsBookPackage on a package summary node (false for null).
bool IsBookSummary(IUnknown* summary) {
  return ReadNode(summary, [](xmlNodePtr node) {
    xmlNodePtr layout = FirstNerbChild(node, "PackageLayoutSummary");
    if (layout == nullptr) {
      return false;
    }
    if (CountNerbChildren(layout, "PageSummary", 3) >= 3) {
      return true;
    }
    std::u16string code;
    if (!AttributeText(node, "PackageCode", code)) {
      return false;
    }
    // The size test comes first because units 2 and 3 are read. "AB_S1" and "AB_s1" are no books;
    // "AB_X1" and "ABCD" are; "AB_" is too short and is none.
    return code.size() > 3 && (code[2] != u'_' || (code[3] != u's' && code[3] != u'S'));
  });
}

/// Whether `element` has the attribute `name`, in no namespace, with exactly `value`.
bool HasPlainAttribute(xmlNodePtr element, const char* name, const char* value) {
  xmlChar* found = xmlGetNoNsProp(element, reinterpret_cast<const xmlChar*>(name));
  const bool equal = found != nullptr && xmlStrEqual(found, reinterpret_cast<const xmlChar*>(value));
  xmlFree(found);
  return equal;
}

/// The test of EvaluatePublicDomain on a package node (false for null).
bool IsPublicDomainPackage(IUnknown* package) {
  return ReadNode(package, [](xmlNodePtr node) {
    // One purchased configuration among the direct children settles it; a package with no
    // configuration at all counts as public domain.
    for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
      if (IsNerbElement(child, "CurrentPackageConfiguration") && HasPlainAttribute(child, "Mode", "Purchased")) {
        return false;
      }
    }
    return true;
  });
}

} // namespace

// The thread starts last, when the paths are built and the members it uses exist. It does no
// indexing until the first RequestUpdate.
CLibraryIndexEngine::CLibraryIndexEngine(com::ComPtr<IListreader> catalogue,
                                         com::ComPtr<IPackageStore> store)
    : m_catalogue(std::move(catalogue)), m_store(std::move(store)) {
  m_files.BuildPaths();
  m_thread = std::thread([this] { ThreadMain(); });
}

// The worker uses the members, so it must have ended before they are destroyed; a std::thread
// destroyed while joinable would also terminate the program.
CLibraryIndexEngine::~CLibraryIndexEngine() { StopThread(); }

void CLibraryIndexEngine::ThreadMain() {
  LowerCurrentThreadPriority();
  sys::HANDLE events[] = {&m_stop, &m_updateRequest};
  // Only the request event, second in the array, keeps the loop going. The stop event, or a failed
  // wait, ends the thread.
  while (sys::WaitForMultipleObjects(2, events, FALSE, sys::INFINITE) == sys::WAIT_OBJECT_0 + 1) {
    m_busy.Set();
    // Reset before the pass, not after it: a request made while the pass runs leaves the event set
    // and brings another pass. Requests made before this line merge into one.
    m_updateRequest.Reset();
    com::CallAtBorder([&] { RunUpdatePass(); });
    m_busy.Reset();
  }
}

// Tells only of the worker's passes; one that a caller runs through RunUpdatePass does not set the
// event.
bool CLibraryIndexEngine::IsBusy() const { return m_busy.IsSet(); }

void CLibraryIndexEngine::RequestUpdate() { m_updateRequest.Set(); }

void CLibraryIndexEngine::StopThread() {
  // The lock lets several threads ask for the stop: the first joins, the others wait here and then
  // find nothing to join. It must not be called from the worker itself, which cannot join itself.
  std::lock_guard lock(m_threadLock);
  if (m_thread.joinable()) {
    m_stop.Set();
    m_thread.join();
  }
}

void CLibraryIndexEngine::SetStatusReporter(CStatusReporter* reporter) {
  std::lock_guard lock(m_reporterLock);
  if (m_reporter == nullptr) {
    m_reporter = reporter;
  }
}

void CLibraryIndexEngine::ReportProgress(int progress) {
  CStatusReporter* reporter = nullptr;
  {
    std::lock_guard lock(m_reporterLock);
    // The pointer is copied so that the report runs without the lock. As the reporter is not owned
    // and never cleared here, it must outlive the passes.
    reporter = m_reporter;
  }
  if (reporter != nullptr) {
    reporter->ReportProgress(std::min(progress, 1000));
  }
}

void CLibraryIndexEngine::Load() {
  // A second caller waits here until the first load is done, then finds the files loaded. The load
  // lock is taken before the package list lock, which the caller must not hold.
  std::lock_guard loadLock(m_loadLock);
  if (m_files.IsLoaded()) {
    return;
  }
  std::lock_guard lock(m_packageListLock);
  m_files.Load();
  PublishLists();
  RebuildGroupNames();
}

bool CLibraryIndexEngine::Save() {
  std::lock_guard lock(m_packageListLock);
  return m_files.Save();
}

void CLibraryIndexEngine::RunUpdatePass() {
  std::lock_guard pass(m_passLock);
  // m_indexChanged is guarded by the pass lock and was set by the Rebuild just finished. A stopped
  // pass returns false, so nothing is posted for it.
  if (Rebuild() && m_indexChanged) {
    PostToNotifyees();
    m_indexChanged = false;
  }
}

bool CLibraryIndexEngine::Rebuild() {
  {
    std::lock_guard lock(m_notifyeeLock);
    // From here until PostToNotifyees, AddNotifyee posts nothing itself, so a new window is not
    // told of an index that is still being changed.
    m_notificationPending = true;
  }
  ReportProgress(0);
  Load();

  std::vector<std::u16string> installed;
  std::vector<CPackage> records;
  {
    std::lock_guard lock(m_packageListLock);
    CPackageList& list = m_sections.packageList;
    list.SetPackageStore(m_store.Get());
    // Without a readable package list nothing is installed, yet the catalogue still counts.
    if (!list.ImportPackageListXml()) {
      list.UpdateCatalogueOnly();
    }
    installed = list.Added();
    // The records are copied out in step with `installed`, so that the long indexing below runs
    // without the package list lock and queries on the list can go on.
    records.resize(installed.size());
    for (std::size_t i = 0; i < installed.size(); ++i) {
      list.GetAdded(i, records[i]);
    }
  }
  m_refreshed = true;
  // Read in place, without the package list lock: only a pass, which holds the pass lock,
  // changes the newly seen list (the import above, the save at the end), and every other
  // reader only reads.
  const std::vector<std::u16string>& catalogued = m_sections.packageList.NewlySeen();
  const std::size_t total = installed.size() + catalogued.size();

  for (std::size_t i = 0; i < installed.size(); ++i) {
    // With 3 installed and 1 catalogued package, `total` is 4 and this loop reports 1, 251 and
    // 501. `total` cannot be 0 inside the loop, as there is a package to index.
    ReportProgress(static_cast<int>(i * 1000 / total + 1));
    if (IsStopRequested()) {
      return false;
    }
    IndexPackage(installed[i], &records[i].installedPath);
  }
  if (IsStopRequested()) {
    return false;
  }
  {
    // Reached only when the installed packages have all been indexed; a stop returns earlier and
    // leaves the added list unflushed.
    std::lock_guard lock(m_packageListLock);
    m_sections.packageList.FlushAdded();
  }

  // Every summary word has the one place of the uninstalled packages: its texts are filed
  // with the first word, and the tables, which only grow during the pass, keep their numbers.
  std::optional<PlaceNumbers> uninstalledPlace;
  for (std::size_t j = 0; j < catalogued.size(); ++j) {
    ReportProgress(static_cast<int>(j * 1000 / total + 1));
    const std::u16string summary = IndexPackage(catalogued[j], nullptr);
    if (IsStopRequested() || !IndexSummaryWords(summary, uninstalledPlace)) {
      return false;
    }
  }

  ReportProgress(1000);
  m_indexChanged = total > 0;
  {
    // The block ends before Save, which takes the same lock itself.
    std::lock_guard lock(m_packageListLock);
    PublishLists();
  }
  RebuildGroupNames();
  Save();
  return true;
}

std::u16string CLibraryIndexEngine::IndexPackage(const std::u16string& guid,
                                                 const std::u16string* installedFolder) {
  com::ComPtr<IUnknown> packageNode;
  com::ComPtr<IUnknown> summaryNode;
  // The result is not looked at: a failed fetch shows as null nodes, and each later step tests for
  // them or reads null as empty or false.
  com::CallAtBorder([&] {
    return m_catalogue.GetPackageAndSummaryNodes(OwnedBstr(guid).Get(), packageNode.Put(),
                                                 summaryNode.Put());
  });
  // The title, the summary and both tests read the nodes just fetched instead of fetching
  // them again.
  CListreaderProxy::TitleAndSummary texts = CListreaderProxy::TitleAndSummaryOfPackageNode(packageNode.Get());
  const std::u16string& title = texts.title;
  std::u16string filedSummary;
  if (installedFolder == nullptr) {
    // Without both nodes the package node alone may still be read, as the summary asks.
    std::u16string summary = packageNode ? std::move(texts.summary) : m_catalogue.GetSummaryString(guid);
    std::lock_guard lock(m_packageListLock);
    // The filed text is copied while the lock is held, because the pointer comes from the list,
    // which others may read or change once the lock is gone.
    if (const std::u16string* filed = m_sections.packageList.SetSummary(guid, std::move(summary))) {
      filedSummary = *filed;
    }
  }
  // Both answers are needed before the extractor runs, as it takes them as arguments. With null
  // nodes, no book is filed and the public-domain status is stored as false.
  const bool book = FileBook(guid, IsBookSummary(summaryNode.Get()));
  const bool publicDomain = FilePublicDomain(guid, IsPublicDomainPackage(packageNode.Get()));
  const com::ComPtr<schema::IXmlNode> summary = AsXmlNode(summaryNode.Get());
  const com::ComPtr<schema::IXmlNode> description = AsXmlNode(packageNode.Get());
  CKeywordExtractor extractor(m_sections.groupIndex, m_sections.keywordIndex,
                              m_sections.searchIndex);
  if (summary) {
    extractor.ExtractFromSummary(summary.Get(), description.Get(), guid, title, book,
                                 publicDomain);
  }
  // Runs even without a summary node, in which case the merge gets a null summary.
  if (installedFolder != nullptr) {
    MergeSearchMember(*installedFolder, summary.Get(), title);
  }
  if (description) {
    CKeywordExtractor::ExtractArtists(description.Get(), guid, m_sections.artistIndex);
  }
  return filedSummary;
}

void CLibraryIndexEngine::MergeSearchMember(const std::u16string& installedFolder,
                                            schema::IXmlNode* summary,
                                            const std::u16string& title) {
  // The member is optional: without a store, a member or a temporary file name the method returns
  // quietly, and the package keeps the keywords found elsewhere.
  if (!m_store) {
    return;
  }
  com::ComPtr<IStream> member;
  const std::wstring folder = com::FromUtf16(installedFolder);
  if (FAILED(m_store->OpenPackageMember(folder.c_str(), L"SearchIndex.edx", member.Put())) ||
      !member) {
    return;
  }
  // The member is merged from a file of its own, which goes when the merge is done.
  const std::string copy = files::MakeTempFileName("sie");
  if (copy.empty()) {
    return;
  }
  if (SUCCEEDED(store::WriteStreamToFile(copy, member.Get(), TRUE))) {
    m_sections.searchIndex.MergePackageMember(copy, summary, title);
  }
  std::remove(copy.c_str());
}

bool CLibraryIndexEngine::IndexSummaryWords(const std::u16string& summary,
                                            std::optional<PlaceNumbers>& place) {
  // The words share one place: a word filed before takes the place by number, and a keyword
  // object is made only for a word filed new. Each is lower-cased into one buffer.
  std::u16string lowered;
  bool stopped = false;
  ForEachSummaryWord(summary, [&](std::u16string_view word) {
    // ForEachSummaryWord takes no stop signal from the callback, so after a stop the remaining
    // words are simply passed over.
    if (stopped) {
      return;
    }
    // `place` belongs to the caller and lasts over the whole pass: the first word of the first
    // summary that has one files it, and later summaries reuse its numbers. Summaries without
    // words file nothing.
    if (!place) {
      place = FilePlaceTexts(kUninstalledPackageUrl, u"");
    }
    PlaceKeyword keyword(LowerInto(word, lowered), *place);
    m_sections.searchIndex.Merge(keyword);
    stopped = IsStopRequested();
  });
  return !stopped;
}

// Both callers hold the package list lock, which this needs to read the package list; m_listLock
// then keeps queries from seeing one list replaced and the other not.
void CLibraryIndexEngine::PublishLists() {
  std::lock_guard lock(m_listLock);
  m_installedList = m_sections.packageList.Indexed();
  // Cleared before the list is replaced: the keys are views into the old list's strings, which may
  // go with the assignment below. The new keys are taken from the kept list for the same reason.
  m_catalogueOnly.Clear();
  m_catalogueOnlyList = m_sections.packageList.SharedCatalogueOnly();
  m_catalogueOnly.Reserve(m_catalogueOnlyList->size());
  for (const std::u16string& guid : *m_catalogueOnlyList) {
    m_catalogueOnly.Insert(guid, true);
  }
}

void CLibraryIndexEngine::RebuildGroupNames() {
  // The two fixed names come first, so code i of the group index stands at i + 2; 3 codes make 5
  // names. The list is built unlocked and only moved in under the lock.
  std::vector<std::u16string> names = {u"All Content", u"Installed Content"};
  const int count = m_sections.groupIndex.GetCount();
  for (int i = 0; i < count; ++i) {
    names.push_back(m_sections.groupIndex.GetCodeAt(i));
  }
  std::lock_guard lock(m_groupNamesLock);
  m_groupNames = std::move(names);
}

void CLibraryIndexEngine::PostToNotifyees() {
  std::lock_guard lock(m_notifyeeLock);
  // The set and the pending flag change under one lock, so a window is either in the set now or
  // finds the flag cleared when it is added and gets its messages there.
  for (sys::HWND window : m_notifyees) {
    for (UINT message : kIndexChangedMessages) {
      sys::PostMessage(window, message, 0, 0);
    }
  }
  m_notificationPending = false;
}

void CLibraryIndexEngine::AddNotifyee(sys::HWND window) {
  if (window == nullptr) {
    return;
  }
  std::lock_guard lock(m_notifyeeLock);
  m_notifyees.insert(window);
  if (!m_notificationPending) {
    for (UINT message : kIndexChangedMessages) {
      sys::PostMessage(window, message, 0, 0);
    }
  }
}

void CLibraryIndexEngine::RemoveNotifyee(sys::HWND window) {
  if (window == nullptr) {
    return;
  }
  std::lock_guard lock(m_notifyeeLock);
  m_notifyees.erase(window);
}

bool CLibraryIndexEngine::IsCatalogueOnly(const std::u16string& guid) const {
  std::lock_guard lock(m_listLock);
  return m_catalogueOnly.Contains(guid);
}

int CLibraryIndexEngine::GetGroupNameCount() const {
  std::lock_guard lock(m_groupNamesLock);
  return static_cast<int>(m_groupNames.size());
}

bool CLibraryIndexEngine::GetGroupNameAt(int index, std::u16string& name) const {
  std::lock_guard lock(m_groupNamesLock);
  // A pass may replace the names between a caller's count and this call, so an index that was
  // valid can fail here; `name` is then unchanged.
  if (index < 0 || static_cast<std::size_t>(index) >= m_groupNames.size()) {
    return false;
  }
  name = m_groupNames[static_cast<std::size_t>(index)];
  return true;
}

bool CLibraryIndexEngine::IsGroupName(const std::u16string& name) const {
  std::lock_guard lock(m_groupNamesLock);
  return std::find(m_groupNames.begin(), m_groupNames.end(), name) != m_groupNames.end();
}

// Fetches the summary node from the catalogue on each call, where IsBook only looks in the book
// list.
bool CLibraryIndexEngine::IsBookPackage(const std::u16string& guid) {
  com::ComPtr<IUnknown> summary;
  if (FAILED(m_catalogue.GetPackageSummaryNode(guid, summary.Put())) || !summary) {
    return false;
  }
  return IsBookSummary(summary.Get());
}

bool CLibraryIndexEngine::CheckBook(const std::u16string& guid) {
  return FileBook(guid, IsBookPackage(guid));
}

bool CLibraryIndexEngine::FileBook(const std::u16string& guid, bool book) {
  // Only a yes is filed; a no leaves the list as it is and does not remove an earlier entry.
  if (book) {
    m_sections.bookList.InsertKey(guid);
  }
  return book;
}

bool CLibraryIndexEngine::EvaluatePublicDomain(const std::u16string& guid) {
  com::ComPtr<IUnknown> package;
  // A package that cannot be fetched counts as not public domain, and CheckPublicDomain stores
  // that answer like any other.
  if (FAILED(m_catalogue.GetPackageNode(guid, package.Put())) || !package) {
    return false;
  }
  return IsPublicDomainPackage(package.Get());
}

bool CLibraryIndexEngine::CheckPublicDomain(const std::u16string& guid) {
  return FilePublicDomain(guid, EvaluatePublicDomain(guid));
}

bool CLibraryIndexEngine::FilePublicDomain(const std::u16string& guid, bool publicDomain) {
  // Both answers are stored, unlike in FileBook, so that IsPublicDomain can tell a known no from a
  // package not yet checked.
  m_sections.publicDomainList.SetStatus(guid, publicDomain);
  return publicDomain;
}

bool CLibraryIndexEngine::IsPublicDomain(const std::u16string& guid) {
  LONG flag = FALSE;
  // A failed lookup means no stored status; the catalogue is then asked and the answer stored, so
  // the next query is answered from the list.
  if (SUCCEEDED(m_sections.publicDomainList.GetStatus(guid, flag))) {
    return flag != FALSE;
  }
  return CheckPublicDomain(guid);
}

void CLibraryIndexEngine::AppendMatching(const std::vector<std::u16string>& guids,
                                         bool includeBooks, bool includeSheets,
                                         std::vector<std::u16string>& out) const {
  for (const std::u16string& guid : guids) {
    // The caller holds m_listLock. With includeBooks true and includeSheets false only books are
    // kept; with both false nothing is.
    if (IsBook(guid) ? includeBooks : includeSheets) {
      out.push_back(guid);
    }
  }
}

std::vector<std::u16string> CLibraryIndexEngine::CollectPackages(bool includeBooks,
                                                                 bool includeSheets) const {
  std::vector<std::u16string> out;
  std::lock_guard lock(m_listLock);
  AppendMatching(m_installedList, includeBooks, includeSheets, out);
  return out;
}

std::vector<std::u16string> CLibraryIndexEngine::CollectAllPackages(bool includeBooks,
                                                                    bool includeSheets) const {
  std::vector<std::u16string> out;
  // One hold of the lock covers both lists, so a pass cannot publish between them. The
  // catalogue-only pointer starts at an empty list, so it can be read before Load.
  std::lock_guard lock(m_listLock);
  AppendMatching(m_installedList, includeBooks, includeSheets, out);
  AppendMatching(*m_catalogueOnlyList, includeBooks, includeSheets, out);
  return out;
}

} // namespace library
