// The entry points of the module "Pathwarden": the navigation manager object.
#include "content/navigation/CPathwardenOb.h"
#include "platform/com/ComModule.h"

namespace {

const com::ClassEntry kClasses[] = {
    {kClsidPathwardenOb, "Pathwarden.PathwardenOb.1", "Pathwarden.PathwardenOb", "Apartment",
     "Pathwarden Navigation Manager", &com::CreateInstanceOf<navigation::CPathwardenOb>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
