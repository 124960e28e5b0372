/*
 * Composes store file names by plain concatenation, without touching the disk.
 */
#include "content/catalog/StoreFiles.h"

namespace catalog {

std::string StoreFilePath(const std::string& basePath, StoreFileKind kind, int number) {
  switch (kind) {
  case StoreFileKind::Main:
    return basePath + "Main.xml";
  case StoreFileKind::PackageList:
    // The number keeps its sign: base "conf/PackageCatalog" gives "conf/PackageCatalogPk32.xml"
    // for 32 and "conf/PackageCatalogPk-5.xml" for -5.
    return basePath + "Pk" + std::to_string(number) + ".xml";
  case StoreFileKind::SummaryList:
    return basePath + "Su" + std::to_string(number) + ".xml";
  case StoreFileKind::IdIndex:
    return basePath + ".index";
  case StoreFileKind::TimeIndex:
    return basePath + "Modtime.index";
  case StoreFileKind::LookupIndex:
    return basePath + "Lookup.index";
  case StoreFileKind::Tree:
    return basePath + "Tree.xml";
  }
  // Reached only by a value outside the enumerators.
  return basePath;
}

} // namespace catalog
