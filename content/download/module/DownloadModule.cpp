// The entry points of the module "Download": the download manager object.
#include "content/download/CDownloadMgr.h"
#include "platform/com/ComModule.h"

namespace {

const com::ClassEntry kClasses[] = {
    {kClsidDownloadMgr, "NerbDownloadMgr.DownloadMgr.1", "NerbDownloadMgr.DownloadMgr", "Apartment",
     "Nerb Download Manager", &com::CreateInstanceOf<download::CDownloadMgr>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
