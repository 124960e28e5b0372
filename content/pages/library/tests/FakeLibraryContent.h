#pragma once
// A package library of packages described in the test: package objects with every property
// the library page and the package panel read, grouped query results of those packages, and
// the library's installed, book, artist, server-address and updating answers. Used by the
// library page's tests and benchmark.

#include "content/library/ILibraryPackage.h"
#include "content/library/IPackageResultList.h"
#include "content/library/IStringList.h"
#include "content/library/LibraryText.h"
#include "content/library/PackageTexts.h"
#include "content/library/StringList.h"
#include "content/navigation/BstrText.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "content/navigation/tests/StubLibraryPackage.h"
#include "platform/com/ComObject.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pages::testing {

using Texts = std::optional<std::vector<std::u16string>>;

/// One package as the test describes it.
struct PackageFacts {
  std::string guid;
  std::string code;
  std::string title;
  Texts authors;
  Texts artists;
  Texts instruments;
  Texts summary;
  Texts publisher;
  Texts copyright;
  std::string firstPage;  ///< empty: no installed page
  std::string purchaseUrl;
  std::string price;
  bool purchased = false;
  bool publicDomain = false;
  bool book = false;
  bool installed = false;
  std::string bookTitle;
};

class FakePackage final : public navigation::testing::StubLibraryPackage {
 public:
  explicit FakePackage(PackageFacts facts) : m_facts(std::move(facts)) {}

  HRESULT GetGUID(BSTR* out) override { return Text(m_facts.guid, out); }
  HRESULT GetPackageTitle(BSTR* out) override { return Text(m_facts.title, out); }
  HRESULT GetPackageTitleAppendFormat(BSTR* out) override { return Text(m_facts.title, out); }
  HRESULT GetFirstPageURL(BSTR* out) override { return Text(m_facts.firstPage, out); }
  HRESULT GetPackageCode(BSTR* out) override { return Text(m_facts.code, out); }
  HRESULT GetPurchaseURL(BSTR* out) override { return Text(m_facts.purchaseUrl, out); }
  HRESULT GetPriceFromServer(BSTR* out) override { return Text(m_facts.price, out); }
  HRESULT GetAuthor(VARIANT* out) override { return Value(m_facts.authors, out); }
  HRESULT GetArtist(VARIANT* out) override { return Value(m_facts.artists, out); }
  HRESULT GetInstrument(VARIANT* out) override { return Value(m_facts.instruments, out); }
  HRESULT GetSummary(VARIANT* out) override { return Value(m_facts.summary, out); }
  HRESULT GetPublisher(VARIANT* out) override { return Value(m_facts.publisher, out); }
  HRESULT GetCopyright(VARIANT* out) override { return Value(m_facts.copyright, out); }
  HRESULT IsPublicDomain(LONG* out) override { return *out = m_facts.publicDomain, S_OK; }
  HRESULT IsPurchased(LONG* out) override { return *out = m_facts.purchased, S_OK; }
  HRESULT IsBook(LONG* out) override { return *out = m_facts.book, S_OK; }
  HRESULT IsSong(LONG* out) override { return *out = !m_facts.book, S_OK; }

 private:
  static HRESULT Text(const std::string& text, BSTR* out) { return *out = navigation::NewBstr(text), S_OK; }
  static HRESULT Value(const Texts& texts, VARIANT* out) {
    VariantInit(out);
    if (texts) *out = library::MakeStringArray(*texts);
    return S_OK;
  }

  PackageFacts m_facts;
};

/// One group of a grouped result.
class FakePackageList final : public com::ComObject<IPackageResultList> {
 public:
  FakePackageList(std::string name, bool book, const std::vector<PackageFacts>& packages) : m_name(std::move(name)), m_book(book) {
    for (const PackageFacts& facts : packages) m_packages.push_back(com::MakeObject<FakePackage>(facts));
  }

  HRESULT Reset() override { return m_cursor = 0, S_OK; }
  HRESULT MoreAvailable(LONG* more) override { return *more = m_cursor < m_packages.size(), S_OK; }
  HRESULT CurrentItem(ILibraryPackage** package) override { return At(m_cursor, package); }
  HRESULT Next() override { return m_cursor < m_packages.size() ? (++m_cursor, S_OK) : E_FAIL; }
  HRESULT GetName(BSTR* name) override { return *name = navigation::NewBstr(m_name), S_OK; }
  HRESULT GetCount(INT* count) override { return *count = static_cast<INT>(m_packages.size()), S_OK; }
  HRESULT GetPackageAt(INT index, ILibraryPackage** package) override {
    return index < 0 ? E_FAIL : At(static_cast<std::size_t>(index), package);
  }
  HRESULT IsBookGroup(LONG* book) override { return *book = m_book, S_OK; }

  HRESULT ResetGuidIterator() override { return E_NOTIMPL; }
  HRESULT MoreGuidsAvailable(LONG*) override { return E_NOTIMPL; }
  HRESULT CurrentGuid(BSTR*) override { return E_NOTIMPL; }
  HRESULT NextGuid() override { return E_NOTIMPL; }
  HRESULT IsEmpty(LONG* empty) override { return *empty = m_packages.empty(), S_OK; }
  HRESULT Empty() override { return E_NOTIMPL; }
  HRESULT AddPackage(BSTR) override { return E_NOTIMPL; }
  HRESULT SetName(BSTR) override { return E_NOTIMPL; }
  HRESULT SetSortableName(BSTR) override { return E_NOTIMPL; }
  HRESULT GetSortableName(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetOrdinal(INT*) override { return E_NOTIMPL; }
  HRESULT SetOrdinal(INT) override { return E_NOTIMPL; }
  HRESULT SetBookGroup(LONG) override { return E_NOTIMPL; }

 private:
  HRESULT At(std::size_t index, ILibraryPackage** package) {
    if (index >= m_packages.size()) return E_FAIL;
    *package = com::ComPtr<ILibraryPackage>(m_packages[index].Get()).Detach();
    return S_OK;
  }

  std::string m_name;
  bool m_book;
  std::vector<com::ComPtr<FakePackage>> m_packages;
  std::size_t m_cursor = 0;
};

/// A group as the test describes it.
struct GroupSpec {
  std::string name;
  bool book = false;
  std::vector<PackageFacts> packages;
};

class FakeGroupList final : public com::ComObject<IGroupResultList> {
 public:
  explicit FakeGroupList(const std::vector<GroupSpec>& groups) {
    for (const GroupSpec& group : groups) m_groups.push_back(com::MakeObject<FakePackageList>(group.name, group.book, group.packages));
  }

  HRESULT Reset() override { return m_cursor = 0, S_OK; }
  HRESULT MoreAvailable(LONG* more) override { return *more = m_cursor < m_groups.size(), S_OK; }
  HRESULT CurrentItem(IPackageResultList** group) override { return At(m_cursor, group); }
  HRESULT Next() override { return m_cursor < m_groups.size() ? (++m_cursor, S_OK) : E_FAIL; }
  HRESULT IsEmpty(LONG* empty) override { return *empty = m_groups.empty(), S_OK; }
  HRESULT AddGroup(IPackageResultList*) override { return E_NOTIMPL; }
  HRESULT GetCount(INT* count) override { return *count = static_cast<INT>(m_groups.size()), S_OK; }
  HRESULT GetTotalPackages(INT*) override { return E_NOTIMPL; }
  HRESULT AddPackage(BSTR, INT, LONG, INT) override { return E_NOTIMPL; }
  HRESULT GetGroupAt(INT index, IPackageResultList** group) override {
    return index < 0 ? E_FAIL : At(static_cast<std::size_t>(index), group);
  }

 private:
  HRESULT At(std::size_t index, IPackageResultList** group) {
    if (index >= m_groups.size()) return E_FAIL;
    *group = com::ComPtr<IPackageResultList>(m_groups[index].Get()).Detach();
    return S_OK;
  }

  std::vector<com::ComPtr<FakePackageList>> m_groups;
  std::size_t m_cursor = 0;
};

/// The library: each query handle answers the groups the test gave it.
class FakeContentLibrary final : public navigation::testing::FakeLibrary {
 public:
  std::map<std::string, std::vector<GroupSpec>> queries;
  std::map<std::string, std::string> serverUrls;
  bool updating = false;
  std::vector<std::string> filterCalls;  ///< "clear <handle>" and each keyword added

  HRESULT ClearFilterKeywordList(BSTR handle) override {
    filterCalls.push_back("clear " + navigation::BstrText(handle));
    return S_OK;
  }
  HRESULT AddFilterKeyword(BSTR, BSTR keyword) override {
    filterCalls.push_back(navigation::BstrText(keyword));
    return S_OK;
  }
  HRESULT GetQueryGroups(BSTR handle, IGroupResultList** groups) override {
    const auto found = queries.find(navigation::BstrText(handle));
    if (found == queries.end()) return E_FAIL;
    m_byGuid.clear();
    for (const auto& [name, list] : queries)
      for (const GroupSpec& group : list)
        for (const PackageFacts& facts : group.packages) m_byGuid.emplace(facts.guid, facts);
    *groups = com::MakeObject<FakeGroupList>(found->second).Detach();
    return S_OK;
  }
  HRESULT GetLibraryPackage(BSTR guid, ILibraryPackage** package) override {
    const PackageFacts* facts = Find(navigation::BstrText(guid));
    if (!facts) return E_FAIL;
    *package = com::MakeObject<FakePackage>(*facts).Detach();
    return S_OK;
  }
  HRESULT IsInstalled(BSTR guid, LONG* installed) override {
    const PackageFacts* facts = Find(navigation::BstrText(guid));
    return *installed = facts && facts->installed, S_OK;
  }
  HRESULT IsBook(BSTR guid, LONG* book) override {
    const PackageFacts* facts = Find(navigation::BstrText(guid));
    return *book = facts && facts->book, S_OK;
  }
  HRESULT GetBookTitle(BSTR guid, BSTR* title) override {
    const PackageFacts* facts = Find(navigation::BstrText(guid));
    return *title = navigation::NewBstr(facts ? facts->bookTitle : std::string()), S_OK;
  }
  HRESULT GetArtists(BSTR guid, IStringList** artists) override {
    auto list = com::MakeObject<library::StringList>();
    if (const PackageFacts* facts = Find(navigation::BstrText(guid)); facts && facts->artists)
      for (const std::u16string& artist : *facts->artists) list->Add(navigation::OwnedBstr(library::Utf8(artist)).Get());
    *artists = list.Detach();
    return S_OK;
  }
  HRESULT GetServerURL(BSTR code, BSTR* url) override {
    const auto found = serverUrls.find(navigation::BstrText(code));
    return *url = navigation::NewBstr(found == serverUrls.end() ? std::string() : found->second), S_OK;
  }
  HRESULT IsUpdating(LONG* isUpdating) override { return *isUpdating = updating, S_OK; }

 private:
  /// The package of `guid`: from the copies made when a query last ran (lookups stay cheap
  /// for large catalogues), else from the queries as they stand.
  const PackageFacts* Find(const std::string& guid) const {
    if (const auto indexed = m_byGuid.find(guid); indexed != m_byGuid.end()) return &indexed->second;
    for (const auto& [handle, groups] : queries)
      for (const GroupSpec& group : groups)
        for (const PackageFacts& facts : group.packages)
          if (facts.guid == guid) return &facts;
    return nullptr;
  }

  std::unordered_map<std::string, PackageFacts> m_byGuid;
};

} // namespace pages::testing
