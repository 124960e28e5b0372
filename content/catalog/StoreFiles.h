#pragma once
// The files of the catalogue store in the package configuration folder: a base path
// "<folder>/PackageCatalog" followed by the suffix of each kind.

#include <string>

namespace catalog {

/// The kinds of store file and their suffixes.
enum class StoreFileKind {
  Main = 0,        ///< "Main.xml": the catalogue root with its catalogue-level children
  PackageList = 1, ///< "Pk<n>.xml": the Package elements of file number n
  SummaryList = 2, ///< "Su<n>.xml": the PackageSummary elements of file number n
  IdIndex = 3,     ///< ".index": package ID -> GUID, then GUID -> package ID
  TimeIndex = 4,   ///< "Modtime.index": package ID -> modification time
  LookupIndex = 5, ///< "Lookup.index": GUID hash -> file number
  Tree = 6,        ///< "Tree.xml": the catalogue root with the PackageTree
};

/// `basePath` followed by the suffix of `kind`; `number` (decimal) names a numbered file.
std::string StoreFilePath(const std::string& basePath, StoreFileKind kind, int number = 0);

/// The older single-file catalogue in the same folder, only ever read.
inline constexpr char kOldCatalogFileName[] = "PackageCatalog.xml";

} // namespace catalog
