#pragma once
// NavObject ("Pathpane.Pathpane.1"): the companion object through which the host hands the
// control module its navigation manager. [UI thread]

#include "content/navcontrol/IPathpane.h"
#include "platform/com/ComObject.h"

namespace navcontrol {

class NavObject final : public com::ComObject<IPathpane> {
 public:
  HRESULT RegisterNavigationManager(IUnknown* manager) override;
};

} // namespace navcontrol
