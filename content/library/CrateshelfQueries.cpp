// The query side of the package library object: named queries, keyword searches, answers about
// single packages, group names, classifications and the search words. None of them waits for
// a running update pass: they read the sections under their own locks and the engine's copies
// of the package lists.

#include "content/library/CrateshelfAccess.h"

#include "content/library/GroupResultList.h"
#include "content/library/LibraryText.h"
#include "content/library/OwnedBstr.h"
#include "content/library/PackageResultList.h"
#include "content/library/PackageUrl.h"
#include "content/library/StringList.h"
#include "platform/com/Border.h"
#include "platform/com/WideText.h"

namespace library {

namespace {

/// Filter flag bits of the queries.
constexpr LONG kIncludeUnpurchased = 1;
constexpr LONG kIncludeOwned = 2;
// Two bits that count as one switch: ListPackages wants both set. Flags 4 or 8 alone leave 4 or 8
// after masking with 12, not 12, and select the normal list; flags 12 or 15 select the full one.
constexpr LONG kIncludeCatalogueOnly = 4 | 8;

/// The GUID part of a package URL: after the prefix's length, up to the next '/'.
std::u16string GuidOfUrl(std::u16string_view url) {
  // The prefix is skipped by length and its text is not compared, so the caller must pass a URL of
  // the expected form. A URL no longer than the prefix gives an empty string.
  if (url.size() <= kPackageUrlPrefix.size()) {
    return {};
  }
  const std::u16string_view rest = url.substr(kPackageUrlPrefix.size());
  const std::size_t slash = rest.find(u'/');
  // The GUID must be closed by a slash: a rest of "ab/cd" gives "ab", while "ab" with nothing
  // after it gives an empty string, which the keyword search skips.
  return slash == std::u16string_view::npos ? std::u16string() : std::u16string(rest.substr(0, slash));
}

} // namespace

// Returns a pointer into m_queries, or null for an unknown handle. The caller must hold
// m_queryLock for as long as it uses the pointer.
CrateshelfAccess::QueryState* CrateshelfAccess::FindQuery(BSTR handle) {
  const auto found = m_queries.find(FromBstr(handle));
  return found == m_queries.end() ? nullptr : &found->second;
}

// Expects m_queryLock to be held. Erasing a name that has no cached grouping does nothing.
void CrateshelfAccess::DropGroupCache(const std::u16string& handle) { m_groupCache.erase(handle); }

// Creates the query that the setters and the two list getters look up by handle. An empty name or
// one already registered is refused with E_FAIL, so an existing query keeps its settings.
HRESULT CrateshelfAccess::RegisterHandle(BSTR handle) {
  if (!Ready()) {
    return E_FAIL;
  }
  const std::u16string name = FromBstr(handle);
  std::lock_guard lock(m_queryLock);
  if (name.empty() || m_queries.contains(name)) {
    return E_FAIL;
  }
  QueryState state;
  // The keyword list is created before the query goes into the map, so a failure here leaves no
  // half-built query behind under that name.
  const HRESULT hr = StringList::Create(state.keywords.Put());
  if (FAILED(hr)) {
    return hr;
  }
  m_queries.emplace(name, std::move(state));
  DropGroupCache(name);
  return S_OK;
}

template <class Change>
HRESULT CrateshelfAccess::ChangeQuery(BSTR handle, HRESULT missing, Change&& change) {
  if (!Ready()) {
    return E_FAIL;
  }
  std::lock_guard lock(m_queryLock);
  QueryState* query = FindQuery(handle);
  if (query == nullptr) {
    return missing;
  }
  // A grouped answer is built again once any of its settings changed.
  DropGroupCache(FromBstr(handle));
  return change(*query);
}

HRESULT CrateshelfAccess::SetFilterKeywordList(BSTR handle, IStringList* keywords) {
  return ChangeQuery(handle, E_FAIL, [&](QueryState& query) {
    // The query refers to the caller's own list object, not to a copy of its words, so a later
    // AddFilterKeyword on this handle also shows in the caller's list. A null list is accepted and
    // has the same effect as ClearFilterKeywordList.
    query.keywords = com::ComPtr<IStringList>(keywords);
    return S_OK;
  });
}

HRESULT CrateshelfAccess::ClearFilterKeywordList(BSTR handle) {
  return ChangeQuery(handle, E_FAIL, [](QueryState& query) {
    query.keywords = nullptr;
    return S_OK;
  });
}

HRESULT CrateshelfAccess::AddFilterKeyword(BSTR handle, BSTR keyword) {
  return ChangeQuery(handle, S_OK, [&](QueryState& query) {
    // ClearFilterKeywordList leaves the query without a list, so the first keyword added after it
    // has to create a new one.
    if (!query.keywords) {
      const HRESULT hr = StringList::Create(query.keywords.Put());
      if (FAILED(hr)) {
        return hr;
      }
    }
    return query.keywords->Add(keyword);
  });
}

HRESULT CrateshelfAccess::SetQueryFilterFlags(BSTR handle, LONG flags) {
  return ChangeQuery(handle, S_OK, [&](QueryState& query) {
    query.filterFlags = flags;
    return S_OK;
  });
}

HRESULT CrateshelfAccess::SetQuerySortOrder(BSTR handle, LONG sortOrder, LONG ascending) {
  // Valid orders are 0 to 5, so -1 and 6 give E_INVALIDARG, even for an unknown handle. Ready() is
  // asked first so that a library that is not ready reports E_FAIL from ChangeQuery, whatever the
  // arguments are.
  if (Ready() && (sortOrder < 0 || sortOrder > 5)) {
    return E_INVALIDARG;
  }
  return ChangeQuery(handle, E_FAIL, [&](QueryState& query) {
    query.sortOrder = sortOrder;
    query.ascending = ascending != 0;
    return S_OK;
  });
}

HRESULT CrateshelfAccess::SetQueryContentType(BSTR handle, LONG sheets, LONG books) {
  // Any non-zero value counts as true. With both values zero, the keyword search adds no package
  // at all.
  return ChangeQuery(handle, S_OK, [&](QueryState& query) {
    query.sheets = sheets != 0;
    query.books = books != 0;
    return S_OK;
  });
}

HRESULT CrateshelfAccess::SetGroupSongsBy(BSTR handle, LONG groupSongsBy) {
  if (Ready() && groupSongsBy != 0 && groupSongsBy != 1) {
    return E_INVALIDARG;
  }
  return ChangeQuery(handle, E_FAIL, [&](QueryState& query) {
    query.groupSongsBy = groupSongsBy;
    return S_OK;
  });
}

// Goes from the GUID to its package code and back to the GUID now filed under that code; if that
// is a different one, the given GUID has been replaced. A GUID or code that cannot be resolved
// counts as not superseded, so the package stays in the results.
bool CrateshelfAccess::IsSuperseded(Parts& parts, const std::u16string& guid) {
  std::lock_guard lock(parts.bookkeepingLock);
  std::string code;
  std::string current;
  const std::string text = Utf8(guid);
  return SUCCEEDED(parts.bookkeeping.GetPackageIDFromGuid(text, code)) &&
         SUCCEEDED(parts.bookkeeping.GetPackageGuidFromID(code, current)) && current != text;
}

// Writes the answer to installed and returns whether it could be determined. It takes
// bookkeepingLock itself in the first branch, so callers must not hold that lock already;
// IsSuperseded has released it by the time PassesFilter gets here.
bool CrateshelfAccess::InstalledAnswer(Parts& parts, const std::u16string& guid, LONG& installed) {
  // While the package lists may be out of date, the package list file decides.
  if (m_downloadSession || parts.engine->IsBusy() || !parts.engine->HasRefreshedPackageList()) {
    bool listed = false;
    std::lock_guard lock(parts.bookkeepingLock);
    const HRESULT hr = parts.bookkeeping.IsPackageListed(Utf8(guid), listed);
    // If the lookup fails, listed keeps its initial false: installed becomes FALSE and the return
    // value tells the caller that this is no real answer.
    installed = listed ? TRUE : FALSE;
    return SUCCEEDED(hr);
  }
  // Here every GUID the engine does not mark as catalogue only is reported as installed.
  installed = parts.engine->IsCatalogueOnly(guid) ? FALSE : TRUE;
  return true;
}

// Decides from bits 1 and 2 whether a package belongs in a result. With both set everything passes
// without a lookup; with neither set nothing passes, so flags 12 alone give an empty list while 15
// gives the full one.
bool CrateshelfAccess::PassesFilter(Parts& parts, const std::u16string& guid, LONG flags) {
  if ((flags & kIncludeUnpurchased) != 0 && (flags & kIncludeOwned) != 0) {
    return true;
  }
  bool purchased = false;
  // A failed purchase test or installed test counts as "no", so one package that cannot be checked
  // does not fail the whole query.
  if (FAILED(PurchaseTest(parts, guid, purchased))) {
    purchased = false;
  }
  const bool publicDomain = !purchased && parts.engine->IsPublicDomain(guid);
  LONG installed = FALSE;
  if (!InstalledAnswer(parts, guid, installed)) {
    installed = FALSE;
  }
  // Bit 1 admits packages that are installed but not bought. One that is neither installed nor
  // bought is left out when bit 1 stands alone, and shows when bit 2 is set as well.
  if (installed != FALSE && !purchased && (flags & kIncludeUnpurchased) != 0) {
    return true;
  }
  // Bit 2 admits bought packages whether installed or not, but an unbought public domain package
  // must be installed. With flags 2, a bought package that is not installed passes and a public
  // domain one in the same state does not.
  return (publicDomain ? installed != FALSE : purchased) && (flags & kIncludeOwned) != 0;
}

HRESULT CrateshelfAccess::ListPackages(Parts& parts, LONG flags, LONG sortOrder, bool ascending,
                                       bool sheets, bool books, IPackageResultList** resultList) {
  // The engine takes books before sheets, the reverse of this method's own parameter order.
  // Swapping them would compile without complaint, as both are bool.
  const std::vector<std::u16string> guids =
      (flags & kIncludeCatalogueOnly) == kIncludeCatalogueOnly
          ? parts.engine->CollectAllPackages(books, sheets)
          : parts.engine->CollectPackages(books, sheets);
  com::ComPtr<IPackageResultList> list = CreatePackageResultList(sortOrder, ascending != 0);
  if (!list) {
    return E_FAIL;
  }
  for (const std::u16string& guid : guids) {
    // IsSuperseded runs first, so a replaced GUID is dropped even when the flags would let
    // everything through.
    if (!IsSuperseded(parts, guid) && PassesFilter(parts, guid, flags)) {
      list->AddPackage(OwnedBstr(guid).Get());
    }
  }
  *resultList = list.Detach();
  return S_OK;
}

HRESULT CrateshelfAccess::GetQueryPackages(BSTR handle, IPackageResultList** resultList) {
  // The local shared_ptr keeps the parts alive until the method returns, even if the object lets
  // go of them meanwhile. The other methods that use parts rely on the same thing.
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || resultList == nullptr) {
    return E_FAIL;
  }
  // Held through the whole answer because query points into m_queries. The keyword branch calls
  // GetPackagesMatchingKeywordList, which locks m_queryLock again on the same thread, so this must
  // be a lock that its owner can take repeatedly.
  std::lock_guard lock(m_queryLock);
  const QueryState* query = FindQuery(handle);
  if (query == nullptr) {
    return E_FAIL;
  }
  // A handle starts with an empty keyword list: without a word to match, it lists the packages
  // as a query without a list does (the library tab's whole content), instead of nothing.
  LONG noWords = TRUE;
  if (query->keywords && SUCCEEDED(query->keywords->IsEmpty(&noWords)) && noWords == FALSE) {
    return GetPackagesMatchingKeywordList(query->filterFlags, query->sortOrder, query->ascending,
                                          query->sheets, query->books, query->keywords.Get(),
                                          resultList);
  }
  return com::CallAtBorder([&] {
    return ListPackages(*parts, query->filterFlags, query->sortOrder, query->ascending,
                        query->sheets, query->books, resultList);
  });
}

// Builds the package list through GetQueryPackages and sorts each GUID into groups, then keeps the
// result per handle. The first call returns the new list with S_OK; a second returns the same list
// with E_FAIL; after a setter such as SetGroupSongsBy the next call builds it again. Callers must
// therefore look at the pointer and not just the result code.
HRESULT CrateshelfAccess::GetQueryGroups(BSTR handle, IGroupResultList** resultList) {
  if (!Ready() || resultList == nullptr) {
    return E_FAIL;
  }
  const std::u16string name = FromBstr(handle);
  std::lock_guard lock(m_queryLock);
  if (const auto cached = m_groupCache.find(name); cached != m_groupCache.end()) {
    // The list built before is handed out again, with E_FAIL telling that it is not new.
    *resultList = com::ComPtr<IGroupResultList>(cached->second).Detach();
    return E_FAIL;
  }
  const QueryState* query = FindQuery(handle);
  if (query == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    com::ComPtr<IGroupResultList> groups(com::MakeObject<GroupResultList>().Get());
    com::ComPtr<IPackageResultList> packages;
    // Runs with m_queryLock already held and takes it again, which is one more reason the lock
    // must allow re-entry.
    HRESULT hr = GetQueryPackages(handle, packages.Put());
    if (SUCCEEDED(hr) && packages) {
      hr = packages->ResetGuidIterator();
      LONG more = FALSE;
      // The loop normally ends with a successful hr and more at FALSE. A failing iterator call
      // ends it early, and that hr becomes the method's result.
      while (SUCCEEDED(hr = packages->MoreGuidsAvailable(&more)) && more != FALSE) {
        OwnedBstr guid;
        if (FAILED(hr = packages->CurrentGuid(guid.Put()))) {
          break;
        }
        groups->AddPackage(guid.Get(), query->sortOrder, query->ascending, query->groupSongsBy);
        if (FAILED(hr = packages->NextGuid())) {
          break;
        }
      }
    }
    // The cache takes its reference before Detach, which empties groups; in the other order an
    // empty pointer would be stored.
    m_groupCache[name] = groups;
    *resultList = groups.Detach();
    return hr;
  });
}

// Despite its name, the all parameter carries the same filter flags as SetQueryFilterFlags and
// goes straight to PassesFilter. GetQueryPackages uses this method for queries that have words,
// and callers can use it without a registered handle.
HRESULT CrateshelfAccess::GetPackagesMatchingKeywordList(LONG all, LONG sortOrder,
                                                         LONG ascending, LONG sheets, LONG books,
                                                         IStringList* keywords,
                                                         IPackageResultList** resultList) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || keywords == nullptr || resultList == nullptr) {
    return E_FAIL;
  }
  // Reading moves the list's own position, and the list may belong to a query. The lock keeps a
  // setter or another search on this object from getting in between.
  std::lock_guard lock(m_queryLock);
  return com::CallAtBorder([&] {
    // Every word must match: one the index does not know leaves nothing.
    keywords->Reset();
    // Reads from the current position to the end, so without the Reset above a list that was read
    // before would lose its first words.
    std::vector<std::u16string> words = ReadRemainingStrings(keywords);
    for (std::u16string& word : words) {
      word = ToLower(word);
    }
    com::ComPtr<IPackageResultList> list = CreatePackageResultList(sortOrder, ascending != 0);
    if (!list) {
      return E_FAIL;
    }
    std::map<std::u16string, std::u16string> places;
    parts->engine->SearchIndex().MatchTexts(words, places);
    for (const auto& [url, title] : places) {
      const std::u16string guid = GuidOfUrl(url);
      if (guid.empty() || IsSuperseded(*parts, guid) || !PassesFilter(*parts, guid, all)) {
        continue;
      }
      // A book is judged by the books value and anything else by sheets: with books 1 and sheets
      // 0, sheet packages are dropped here. ListPackages leaves this choice to the engine.
      if (parts->engine->IsBook(guid) ? books != 0 : sheets != 0) {
        list->AddPackage(OwnedBstr(guid).Get());
      }
    }
    *resultList = list.Detach();
    return S_OK;
  });
}

HRESULT CrateshelfAccess::PackageExists(BSTR guid, LONG* exists) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || exists == nullptr) {
    return E_FAIL;
  }
  // Asks the engine's package list directly; unlike IsInstalled, it has no fallback to the package
  // list file during a download or update.
  const std::u16string key = FromBstr(guid);
  *exists = parts->engine->ReadPackageList([&](const CPackageList& list) { return list.Contains(key); })
                ? TRUE
                : FALSE;
  return S_OK;
}

HRESULT CrateshelfAccess::IsInstalled(BSTR guid, LONG* isInstalled) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || isInstalled == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder(
      [&] { return InstalledAnswer(*parts, FromBstr(guid), *isInstalled) ? S_OK : E_FAIL; });
}

HRESULT CrateshelfAccess::GetGuidFromPackageCode(BSTR packageCode, BSTR* guid) {
  const std::shared_ptr<Parts> parts = Ready();
  return parts ? parts->catalogue.GetPackageGUIDFromID(packageCode, guid) : E_FAIL;
}

HRESULT CrateshelfAccess::GetPackageCodeFromGuid(BSTR guid, BSTR* packageCode) {
  const std::shared_ptr<Parts> parts = Ready();
  return parts ? parts->catalogue.GetPackageIDFromGUID(guid, packageCode) : E_FAIL;
}

HRESULT CrateshelfAccess::GuidFromUrl(BSTR url, BSTR* guid) {
  // SysStringLen gives 0 for a null BSTR, so null and empty URLs both end in E_FAIL. A URL that is
  // present but malformed goes on to GuidOfUrl and yields an empty text.
  if (!Ready() || guid == nullptr || SysStringLen(url) == 0) {
    return E_FAIL;
  }
  return HandOutText(GuidOfUrl(FromBstr(url)), guid);
}

HRESULT CrateshelfAccess::GetUninstalledPackageURL(BSTR* url) {
  if (!Ready() || url == nullptr) {
    return E_FAIL;
  }
  return HandOutText(kUninstalledMarker, url);
}

HRESULT CrateshelfAccess::GetSummaryString(BSTR guid, BSTR* summary) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || summary == nullptr) {
    return E_FAIL;
  }
  const std::u16string key = FromBstr(guid);
  // The summary is copied out inside the callback, because record points into the list and must
  // not be used once the read is over. The package's own record comes first, then the
  // catalogue-only summary, then an empty text.
  const std::u16string text = parts->engine->ReadPackageList([&](const CPackageList& list) {
    if (const CPackage* record = list.Find(key)) {
      return record->summary;
    }
    return list.CatalogueOnlySummary(key).value_or(std::u16string());
  });
  return HandOutText(text, summary);
}

HRESULT CrateshelfAccess::IsBook(BSTR guid, LONG* isBook) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || isBook == nullptr) {
    return E_FAIL;
  }
  const std::u16string key = FromBstr(guid);
  return com::CallAtBorder([&] {
    // Packages the list knows are classified by IsBook, all others by IsBookPackage, so a GUID
    // missing from the list still gets an answer.
    const bool known =
        parts->engine->ReadPackageList([&](const CPackageList& list) { return list.IsKnown(key); });
    *isBook = (known ? parts->engine->IsBook(key) : parts->engine->IsBookPackage(key)) ? TRUE : FALSE;
  });
}

HRESULT CrateshelfAccess::IsPD(BSTR guid, LONG* isPublicDomain) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || isPublicDomain == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    *isPublicDomain = parts->engine->IsPublicDomain(FromBstr(guid)) ? TRUE : FALSE;
  });
}

HRESULT CrateshelfAccess::GetArtists(BSTR guid, IStringList** artists) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || artists == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    return StringList::CreateFrom(parts->engine->ArtistIndex().ArtistsOfPackage(FromBstr(guid)), artists);
  });
}

HRESULT CrateshelfAccess::GetGroupCount(LONG* count) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || count == nullptr) {
    return E_FAIL;
  }
  *count = parts->engine->GetGroupNameCount();
  return S_OK;
}

// Classifications and group names are one and the same list here, so counts and indexes from
// either pair of methods are interchangeable.
HRESULT CrateshelfAccess::GetClassificationCount(LONG* count) { return GetGroupCount(count); }

HRESULT CrateshelfAccess::GetGroupAt(LONG index, BSTR* group) {
  const std::shared_ptr<Parts> parts = Ready();
  std::u16string name;
  // No lock spans the count and this call, so the names may change between the two. Callers should
  // treat E_FAIL as the end of the list even below the count they read.
  if (!parts || group == nullptr || !parts->engine->GetGroupNameAt(index, name)) {
    return E_FAIL;
  }
  return HandOutText(name, group);
}

HRESULT CrateshelfAccess::GetClassificationAt(LONG index, BSTR* classification) {
  return GetGroupAt(index, classification);
}

HRESULT CrateshelfAccess::IsValidClassificationKeyword(BSTR keyword, LONG* found) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || found == nullptr) {
    return E_FAIL;
  }
  *found = parts->engine->IsGroupName(FromBstr(keyword)) ? TRUE : FALSE;
  return S_OK;
}

// Selects the classification that the methods below work on. An unknown code clears the earlier
// selection and still returns S_OK, so callers must read found to learn whether anything is
// selected.
HRESULT CrateshelfAccess::SetActiveClassificationKeyword(BSTR keyword, LONG* found) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || found == nullptr) {
    return E_FAIL;
  }
  const std::u16string code = FromBstr(keyword);
  // The empty callback makes this a plain existence test. What is stored afterwards is the code
  // and not the classification, so the later methods look it up again each time.
  const bool exists = parts->engine->GroupIndex().Lookup(code, [](CClassification&) {});
  std::lock_guard lock(m_queryLock);
  m_hasActiveClassification = exists;
  m_activeClassification = exists ? code : std::u16string();
  *found = exists ? TRUE : FALSE;
  return S_OK;
}

HRESULT CrateshelfAccess::GetActiveClassificationCode(BSTR* code) {
  if (!Ready() || code == nullptr) {
    return E_FAIL;
  }
  std::lock_guard lock(m_queryLock);
  if (!m_hasActiveClassification || m_activeClassification.empty()) {
    return E_FAIL;
  }
  return HandOutText(m_activeClassification, code);
}

HRESULT CrateshelfAccess::GetActiveClassificationKeywordCount(LONG* count) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || count == nullptr) {
    return E_FAIL;
  }
  std::lock_guard lock(m_queryLock);
  if (!m_hasActiveClassification) {
    return E_FAIL;
  }
  // The selected classification may have left the index since it was chosen; then the callback
  // does not run, count stays untouched and the result is E_FAIL.
  const bool found = parts->engine->GroupIndex().Lookup(
      m_activeClassification,
      [&](CClassification& classification) { *count = static_cast<LONG>(classification.Count()); });
  return found ? S_OK : E_FAIL;
}

HRESULT CrateshelfAccess::GetActiveClassificationKeywordAt(LONG index, BSTR* keyword,
                                                           IKeyword** keywordObject) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || keyword == nullptr) {
    return E_FAIL;
  }
  std::lock_guard lock(m_queryLock);
  if (!m_hasActiveClassification) {
    return E_FAIL;
  }
  std::u16string text;
  com::ComPtr<CKeywordObject> object;
  // Stays false both when the index is out of range and when the classification is no longer
  // found, so one test covers both cases.
  bool inRange = false;
  parts->engine->GroupIndex().Lookup(m_activeClassification, [&](CClassification& classification) {
    inRange = classification.GetAt(index, text, object);
  });
  if (!inRange) {
    return E_FAIL;
  }
  const HRESULT hr = HandOutText(text, keyword);
  // The object is optional and is handed over after the text has succeeded. If the text fails, the
  // ComPtr releases the object and the caller owns nothing.
  if (SUCCEEDED(hr) && keywordObject != nullptr) {
    *keywordObject = object.Detach();
  }
  return hr;
}

HRESULT CrateshelfAccess::UpdateActiveClassificationKeyword(BSTR keyword, IKeyword* keywordObject) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || keywordObject == nullptr) {
    return E_FAIL;
  }
  std::lock_guard lock(m_queryLock);
  if (!m_hasActiveClassification) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    // The classification files keywords of its own kind: the given one is copied into one.
    com::ComPtr<CKeywordObject> copy = CKeywordObject::CreateWithText(FromBstr(keyword));
    copy->Add(keywordObject);
    // The keyword text serves both as the text of the copy and as the key of the entry to replace.
    // If the classification is gone, the copy is released and the caller gets E_FAIL.
    const bool found = parts->engine->GroupIndex().Lookup(
        m_activeClassification, [&](CClassification& classification) {
          classification.Replace(FromBstr(keyword), copy);
        });
    return found ? S_OK : E_FAIL;
  });
}

HRESULT CrateshelfAccess::ActiveClassificationLookupKeyword(BSTR keyword, IKeyword** keywordObject,
                                                            LONG* found) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || keywordObject == nullptr || found == nullptr) {
    return E_FAIL;
  }
  std::lock_guard lock(m_queryLock);
  if (!m_hasActiveClassification) {
    return E_FAIL;
  }
  com::ComPtr<CKeywordObject> object;
  // A missing keyword and a vanished classification look the same: object stays empty, found
  // becomes FALSE and the result is S_OK. keywordObject is not written then, so callers must test
  // found before using it.
  parts->engine->GroupIndex().Lookup(m_activeClassification, [&](CClassification& classification) {
    object = classification.Lookup(FromBstr(keyword));
  });
  *found = object ? TRUE : FALSE;
  if (object) {
    *keywordObject = object.Detach();
  }
  return S_OK;
}

HRESULT CrateshelfAccess::GetKeywordList(IStringList** keywords) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || keywords == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder(
      [&] { return StringList::CreateFrom(parts->engine->SearchIndex().ListTexts(), keywords); });
}

HRESULT CrateshelfAccess::GetKeywordCount(LONG* count) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || count == nullptr) {
    return E_FAIL;
  }
  *count = static_cast<LONG>(parts->engine->SearchIndex().Count());
  return S_OK;
}

} // namespace library
