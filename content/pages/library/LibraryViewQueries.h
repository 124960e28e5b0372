#pragma once
// What the library page asks of its view: per query handle of the package library ("full_content"
// for the whole catalogue), the grouped result it cached and the group numbers of the names its
// headers showed, and the HTML fragments built from them: the group layout, a group's header,
// a group's package rows, a package's details and the row of a package. Catalogue texts are
// escaped as they go into a fragment. Absent answers (no library, no cached result, no such
// group or row) are std::nullopt, -1 or false. [UI thread]

#include "content/pages/library/PackageDetails.h"
#include "platform/com/ComPtr.h"

#include <map>
#include <optional>
#include <string>

struct ICrateshelfAccess;
struct IGroupResultList;
struct IPackageResultList;

namespace pages {

class LibraryViewQueries {
 public:
  /// `library` may be null: every answer is then absent. `details` fills the details rows.
  LibraryViewQueries(com::ComPtr<ICrateshelfAccess> library, PackageDetailSources details);
  ~LibraryViewQueries();
  LibraryViewQueries(const LibraryViewQueries&) = delete;
  LibraryViewQueries& operator=(const LibraryViewQueries&) = delete;

  /// Runs the grouped query of `handle` and keeps its result in place of the earlier one.
  void CacheQuery(const std::string& handle);
  /// The page's group layout: the "Lessons" header, the book groups, the "Sheet Music" header
  /// and the song groups. Records the group numbers anew.
  std::optional<std::string> GetGroups(const std::string& handle);
  /// A group's header link with its name and title count; records the name's group number.
  std::optional<std::string> GetGroupExpandHtml(const std::string& handle, long group, bool expanded);
  /// The rows of the group's packages.
  std::optional<std::string> PopulateGroup(const std::string& handle, long group);
  /// The details of the package of row `rowId` ("group<n>row<m>") from "PackageInfo.html".
  std::optional<std::string> GetPackageDetailsHtml(const std::string& handle, const std::string& rowId);
  /// The row id of the package `guid` in the group its headers named.
  std::optional<std::string> LookupRowID(const std::string& handle, const std::string& guid);
  std::optional<std::string> GetGroupName(const std::string& handle, long group);
  /// The group number recorded for `name`; -1 when none is.
  long GetGroupIndex(const std::string& handle, const std::string& name) const;
  bool IsBookGroup(const std::string& handle, long group);
  /// The number of groups of the cached result; -1 without one.
  long CountGroups(const std::string& handle);
  /// Whether the library is updating its index (searching must wait); false without one.
  bool IsLibraryUpdating() const;
  bool HasLibrary() const { return static_cast<bool>(m_library); }

 private:
  /// The cached result of `handle` (an empty entry is made for a new handle), or null.
  IGroupResultList* CachedGroups(const std::string& handle);
  com::ComPtr<IPackageResultList> GroupAt(const std::string& handle, long group);

  com::ComPtr<ICrateshelfAccess> m_library;
  PackageDetailSources m_details;
  std::map<std::string, com::ComPtr<IGroupResultList>> m_queryCache;
  std::map<std::string, std::map<std::string, long>> m_groupIndex;
};

} // namespace pages
