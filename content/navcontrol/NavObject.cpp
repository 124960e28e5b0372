/*
 * Stores the host's manager in the module-wide slot and maps picture dispatch ids to image-list
 * entries.
 */
#include "content/navcontrol/NavObject.h"

#include "content/navcontrol/ModuleShared.h"

namespace navcontrol {

HRESULT NavObject::RegisterNavigationManager(IUnknown* manager) {
  RegisteredNavigationManager() = manager;
  return S_OK;
}

int ImageEntryOfProperty(int dispId) {
  switch (dispId) {
    case kDispPackageImage: return 0;
    case kDispPageImage: return 1;
    case kDispElementImage: return 2;
    // Entry 3 is skipped, so from here on entry and id are equal, while the ids before map to id
    // minus one.
    case kDispPackageGroupImage: return 4;
    case kDispPageGroupImage: return 5;
    case kDispPackageTreeImage: return 6;
    case kDispPageTreeImage: return 7;
    default: return -1;
  }
}

} // namespace navcontrol
