// The entry points of the module "Crateshelf": the one package library object of the process
// (every creation gets it) and the package result list in its default order.
#include "content/library/CrateshelfAccess.h"
#include "content/library/PackageResultList.h"
#include "platform/com/ComModule.h"

namespace {

const com::ClassEntry kClasses[] = {
    {kCrateshelfClassId, "Crateshelf.CrateshelfAccess.1", "Crateshelf.CrateshelfAccess", "Free",
     "CrateshelfAccess Class", &library::CreateSharedCrateshelf},
    {library::kClsidPackageResultList, "PackageResultList.PackageResultList.1",
     "PackageResultList.PackageResultList", "Single", "PackageResultList Class",
     &com::CreateInstanceOf<library::PackageResultList>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
