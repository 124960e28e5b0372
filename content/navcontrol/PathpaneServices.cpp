/*
 * Supplies the default hooks: one creates the library through COM, the other runs the dialog in
 * its own event loop until it closes.
 */
#include "content/navcontrol/PathpaneServices.h"

#include "content/navcontrol/CChoosePackageDlg.h"
#include "platform/com/ComRuntime.h"

namespace navcontrol {

PathpaneServices PathpaneServices::System() {
  PathpaneServices services;
  services.newLibrary = []() -> com::ComPtr<ICrateshelfAccess> {
    com::ComPtr<ICrateshelfAccess> library;
    // A failed creation becomes a null pointer, so callers test the pointer.
    if (FAILED(com::CreateInstance(kCrateshelfClassId, library, CLSCTX_ALL))) return {};
    return library;
  };
  services.choosePackage = [](CChoosePackageDlg& dialog) { return dialog.exec() == QDialog::Accepted; };
  return services;
}

} // namespace navcontrol
