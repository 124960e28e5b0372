/*
 * Turns cached group results of the package library into HTML fragments for the page's script.
 * CacheQuery must run first for a handle; GetGroups then lays out the groups and, through
 * GetGroupExpandHtml, records the number of each name, which LookupRowID needs to find a package's
 * row. Groups and rows are addressed by their zero-based position in the cached result, so numbers
 * the page holds lose their meaning once CacheQuery replaces that result. The lists carry their
 * own cursor, which is why each walk begins with Reset.
 */
#include "content/pages/library/LibraryViewQueries.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/ILibraryPackage.h"
#include "content/library/IPackageResultList.h"
#include "content/library/IStringList.h"
#include "content/navigation/BstrText.h"
#include "content/pages/library/PackageProperties.h"
#include "content/pages/library/PackageRowHtml.h"
#include "shared/markup/HtmlEscape.h"

#include <utility>

namespace pages {

namespace {

using navigation::OwnedBstr;

constexpr char kFullContent[] = "full_content";
constexpr char kLessons[] = "Lessons";
constexpr char kSheetMusic[] = "Sheet Music";
// Negative numbers cannot collide with group positions, which start at 0. GroupAt refuses them, so
// a header has no packages of its own.
constexpr long kLessonsHeader = -1;
constexpr long kSheetMusicHeader = -2;

/// Book groups are the ones that say so, or cannot say.
bool IsBookList(IPackageResultList& group) {
  LONG book = 0;
  return FAILED(group.IsBookGroup(&book)) || book != 0;
}

int PackageCount(IPackageResultList& group) {
  INT count = 0;
  return SUCCEEDED(group.GetCount(&count)) ? count : 0;
}

// Writes two sibling divisions: for number 3 the ids are groupDiv3 for the header and
// groupInsertionDiv3, left empty as a place for content. `inner` goes in as it is, so the caller
// must have escaped it.
std::string GroupDivision(long number, const std::string& styleClass, const std::string& inner) {
  const std::string n = std::to_string(number);
  return "<div id = \"groupDiv" + n + "\" class = \"" + styleClass + "\">" + inner + "</div><div id = \"groupInsertionDiv" +
         n + "\"></div>";
}

std::string StaticHeader(const std::string& title, int count, long number) {
  return GroupDivision(number, "groupStatic", count == 0 ? title + " - No entries" : title);
}

} // namespace

LibraryViewQueries::LibraryViewQueries(com::ComPtr<ICrateshelfAccess> library, PackageDetailSources details)
    : m_library(std::move(library)), m_details(std::move(details)) {
  // Replaces any library pointer the caller put in `details`. It is a borrowed pointer that
  // m_library keeps alive, and it has to be read from the member because the parameter has been
  // moved from.
  m_details.library = m_library.Get();
}

LibraryViewQueries::~LibraryViewQueries() = default;

void LibraryViewQueries::CacheQuery(const std::string& handle) {
  if (!m_library) return;
  com::ComPtr<IGroupResultList> groups;
  // A failed query or a null result leaves the earlier entry in place. The recorded group numbers
  // are not touched here; GetGroups rebuilds them.
  if (SUCCEEDED(m_library->GetQueryGroups(OwnedBstr(handle).Get(), groups.Put())) && groups)
    m_queryCache[handle] = std::move(groups);
}

// The pointer is borrowed from the map entry; a CacheQuery that replaces the entry may release the
// object behind it.
IGroupResultList* LibraryViewQueries::CachedGroups(const std::string& handle) { return m_queryCache[handle].Get(); }

com::ComPtr<IPackageResultList> LibraryViewQueries::GroupAt(const std::string& handle, long group) {
  com::ComPtr<IPackageResultList> packages;
  IGroupResultList* groups = CachedGroups(handle);
  INT count = 0;
  // With 3 groups the numbers 0 to 2 pass. The range check also makes the narrowing to INT
  // lossless, as `group` lies below an INT count by then.
  if (!groups || group < 0 || FAILED(groups->GetCount(&count)) || group >= count ||
      FAILED(groups->GetGroupAt(static_cast<INT>(group), packages.Put())))
    return nullptr;
  return packages;
}

std::optional<std::string> LibraryViewQueries::GetGroups(const std::string& handle) {
  // Cleared even when no result is cached, so names from an earlier layout stop resolving.
  m_groupIndex[handle].clear();
  IGroupResultList* groups = CachedGroups(handle);
  if (!groups) return std::nullopt;
  // A first pass counts both kinds, because the Lessons header is written before the groups and
  // must already know whether it says "No entries".
  int books = 0;
  int sheets = 0;
  INT count = 0;
  if (SUCCEEDED(groups->GetCount(&count)))
    for (INT i = 0; i < count; ++i)
      if (com::ComPtr<IPackageResultList> group; SUCCEEDED(groups->GetGroupAt(i, group.Put())) && group)
        ++(IsBookList(*group) ? books : sheets);

  std::string html = StaticHeader(kLessons, books, kLessonsHeader);
  bool sheetHeaderWritten = false;
  groups->Reset();
  LONG more = 0;
  // `i` advances together with Next, also on `continue`, so it stays equal to the position that
  // GetGroupAt takes. A group that cannot be read leaves a gap in the numbers instead of shifting
  // the later ones.
  for (long i = 0; SUCCEEDED(groups->MoreAvailable(&more)) && more != 0; ++i, groups->Next()) {
    com::ComPtr<IPackageResultList> group;
    if (FAILED(groups->CurrentItem(group.Put())) || !group) continue;
    const bool book = IsBookList(*group);
    if (!book && !sheetHeaderWritten) {
      sheetHeaderWritten = true;
      // With the groups book, song, song, the full catalogue gets header -2 and then divisions 1
      // and 2. Any other handle gets the header as division 1, without a link in it, and then
      // division 2.
      if (handle != kFullContent) {
        // The header stands in the first song group's place; its rows go under it.
        html += StaticHeader(kSheetMusic, sheets, i);
        continue;
      }
      html += StaticHeader(kSheetMusic, sheets, kSheetMusicHeader);
    }
    html += GroupDivision(i, book ? "bookGroupClosed" : "groupClosed", GetGroupExpandHtml(handle, i, false).value_or(""));
  }
  if (!sheetHeaderWritten) html += StaticHeader(kSheetMusic, sheets, kSheetMusicHeader);
  return html;
}

std::optional<std::string> LibraryViewQueries::GetGroupExpandHtml(const std::string& handle, long group, bool expanded) {
  const com::ComPtr<IPackageResultList> packages = GroupAt(handle, group);
  const int count = packages ? PackageCount(*packages) : 0;
  // A missing group, an unreadable count and an empty group all end here, before a name is
  // recorded.
  if (count < 1) return std::nullopt;
  const std::string name = ReadPackageText([&](BSTR* out) { return packages->GetName(out); });
  // The unescaped name is the key, since LookupRowID searches with the text the library gives.
  // When two groups share a name, the later call wins.
  m_groupIndex[handle][name] = group;
  const std::string label =
      markup::EscapeHtml(name) + " (" + std::to_string(count) + " " + (count == 1 ? "title" : "titles") + ")";
  const char* image = expanded ? "\"x-nerblib://navigator/group_closed.png\"" : "\"x-nerblib://navigator/group_open.gif\" ";
  const char* tip = expanded ? "Close this group" : "View this group";
  return "<a href = \"#\" onClick = \"javascript:toggleShowGroup(" + std::to_string(group) +
         "); return false;\"><img src = " + image + " border=\"0px\" title = \"" + tip + "\"></a> " + label;
}

std::optional<std::string> LibraryViewQueries::PopulateGroup(const std::string& handle, long group) {
  if (!m_library) return std::nullopt;
  const com::ComPtr<IPackageResultList> packages = GroupAt(handle, group);
  if (!packages) return std::nullopt;
  const bool wholeCatalogue = handle == kFullContent;
  std::string html;
  packages->Reset();
  LONG more = 0;
  for (long row = 0; SUCCEEDED(packages->MoreAvailable(&more)) && more != 0; ++row, packages->Next()) {
    com::ComPtr<ILibraryPackage> package;
    // A package that cannot be read ends the call: the page gets no half-built group.
    if (FAILED(packages->CurrentItem(package.Put())) || !package) return std::nullopt;
    PackageRowValues values;
    values.title = ReadPackageText([&](BSTR* out) { return package->GetPackageTitleAppendFormat(out); });
    if (values.title.empty()) values.title = ReadPackageText([&](BSTR* out) { return package->GetPackageTitle(out); });
    const bool book = ReadPackageFlag(*package, &ILibraryPackage::IsBook);
    // The full catalogue shows the author for songs as well; elsewhere a song shows its artist.
    values.person = ReadDisplayProperty(*package, wholeCatalogue || book ? &ILibraryPackage::GetAuthor : &ILibraryPackage::GetArtist);
    values.instrument = ReadDisplayProperty(*package, &ILibraryPackage::GetInstrument);
    values.owned = ReadPackageFlag(*package, &ILibraryPackage::IsPurchased) || ReadPackageFlag(*package, &ILibraryPackage::IsPublicDomain);
    values.firstPage = ReadPackageText([&](BSTR* out) { return package->GetFirstPageURL(out); });
    values.code = ReadPackageText([&](BSTR* out) { return package->GetPackageCode(out); });
    values.purchaseUrl = ReadPackageText([&](BSTR* out) { return package->GetPurchaseURL(out); });
    const std::string guid = ReadPackageText([&](BSTR* out) { return package->GetGUID(out); });
    LONG installed = 0;
    values.installed = SUCCEEDED(m_library->IsInstalled(OwnedBstr(guid).Get(), &installed)) && installed != 0;
    AppendPackageRows(values, group, row, html);
  }
  return html;
}

std::optional<std::string> LibraryViewQueries::GetPackageDetailsHtml(const std::string& handle,
                                                                     const std::string& rowId) {
  long group = 0;
  long row = 0;
  // A negative row is refused here and a negative group in GroupAt; the upper limit for the row is
  // left to GetPackageAt.
  if (!ParseRowId(rowId, group, row) || row < 0) return std::nullopt;
  const com::ComPtr<IPackageResultList> packages = GroupAt(handle, group);
  com::ComPtr<ILibraryPackage> package;
  if (!packages || FAILED(packages->GetPackageAt(static_cast<INT>(row), package.Put())) || !package)
    return std::nullopt;
  std::string html = LoadHtmlResource("PackageInfo.html");
  FillPackageDetails(*package, m_details, html);
  FillPrintRights(*package, m_details, "addToCart", html);
  return html;
}

std::optional<std::string> LibraryViewQueries::LookupRowID(const std::string& handle, const std::string& guid) {
  if (!m_library) return std::nullopt;
  const OwnedBstr id(guid);
  std::string name;
  LONG book = 0;
  // The name has to equal a recorded group name: a book is looked up by its title, another package
  // by the current artist of its list after Reset.
  if (SUCCEEDED(m_library->IsBook(id.Get(), &book)) && book != 0) {
    name = ReadPackageText([&](BSTR* out) { return m_library->GetBookTitle(id.Get(), out); });
  } else if (com::ComPtr<IStringList> artists; SUCCEEDED(m_library->GetArtists(id.Get(), artists.Put())) && artists) {
    artists->Reset();
    name = ReadPackageText([&](BSTR* out) { return artists->CurrentItem(out); });
  }
  if (name.empty()) return std::nullopt;
  const long group = GetGroupIndex(handle, name);
  const com::ComPtr<IPackageResultList> packages = group < 0 ? nullptr : GroupAt(handle, group);
  if (!packages) return std::nullopt;
  packages->Reset();
  LONG more = 0;
  for (long row = 0; SUCCEEDED(packages->MoreAvailable(&more)) && more != 0; ++row, packages->Next()) {
    com::ComPtr<ILibraryPackage> package;
    if (SUCCEEDED(packages->CurrentItem(package.Put())) && package &&
        ReadPackageText([&](BSTR* out) { return package->GetGUID(out); }) == guid)
      return RowId(group, row);
  }
  return std::nullopt;
}

std::optional<std::string> LibraryViewQueries::GetGroupName(const std::string& handle, long group) {
  const com::ComPtr<IPackageResultList> packages = GroupAt(handle, group);
  if (!packages) return std::nullopt;
  return ReadPackageText([&](BSTR* out) { return packages->GetName(out); });
}

long LibraryViewQueries::GetGroupIndex(const std::string& handle, const std::string& name) const {
  const auto names = m_groupIndex.find(handle);
  if (names == m_groupIndex.end()) return -1;
  const auto found = names->second.find(name);
  return found == names->second.end() ? -1 : found->second;
}

bool LibraryViewQueries::IsBookGroup(const std::string& handle, long group) {
  const com::ComPtr<IPackageResultList> packages = GroupAt(handle, group);
  LONG book = 0;
  return packages && SUCCEEDED(packages->IsBookGroup(&book)) && book != 0;
}

long LibraryViewQueries::CountGroups(const std::string& handle) {
  IGroupResultList* groups = CachedGroups(handle);
  INT count = 0;
  // A result without groups gives 0, which the page can tell from the -1 of a handle without a
  // result.
  return groups && SUCCEEDED(groups->GetCount(&count)) ? count : -1;
}

bool LibraryViewQueries::IsLibraryUpdating() const {
  LONG updating = 0;
  return m_library && SUCCEEDED(m_library->IsUpdating(&updating)) && updating != 0;
}

} // namespace pages
