// The module zolmprobe: the one class "zolmprobe.SysInfo".
#include "platform/com/ComModule.h"
#include "reporter/probe/CSysInfo.h"

namespace {

const com::ClassEntry kClasses[] = {
    {probe::kClsidSysInfo, "zolmprobe.SysInfo.1", probe::kSysInfoProgId, "Apartment", "SysInfo Class",
     &com::CreateInstanceOf<probe::CSysInfo>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
