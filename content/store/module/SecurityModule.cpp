// The entry points of the module "security": the package store object (free to use from any
// thread) and the member stream class.
#include "content/store/CSecurityOb.h"
#include "content/store/CUnpackStream.h"
#include "platform/com/ComModule.h"

namespace {

const com::ClassEntry kClasses[] = {
    {store::kClsidSecurityOb, "security.SecurityOb", nullptr, "Both", "Zolm package store",
     &com::CreateInstanceOf<store::CSecurityOb>},
    {store::kClsidUnpackStream, "security.UnpackStream", nullptr, "Apartment",
     "Zolm package member stream", &com::CreateInstanceOf<store::CUnpackStream>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
