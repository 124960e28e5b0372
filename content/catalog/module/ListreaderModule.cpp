// The entry points of the module "Listreader": the catalogue store object (free to use from
// any thread) and the package list parser.
#include "content/catalog/CatalogParser.h"
#include "content/catalog/PackageListParser.h"
#include "platform/com/ComModule.h"

namespace {

const com::ClassEntry kClasses[] = {
    {catalog::kClsidCatalogParser, "Listreader.CatalogParser.1", "Listreader.CatalogParser",
     "Both", "CatalogParser Class", &com::CreateInstanceOf<catalog::CatalogParser>},
    {catalog::kClsidPackageListParser, "Listreader.PackageListParser.1",
     "Listreader.PackageListParser", "Both", "PackageListParser Class",
     &com::CreateInstanceOf<catalog::PackageListParser>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
