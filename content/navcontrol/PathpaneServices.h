#pragma once
// What a control is built from: how it makes its package library instance and how it lets
// the user choose among several packages. The defaults are the system's own. [UI thread]

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "platform/com/ComPtr.h"

#include <QString>

#include <functional>

namespace navcontrol {

class CChoosePackageDlg;

struct PathpaneServices {
  /// A new package library instance; null when none can be made (calls are then skipped).
  std::function<com::ComPtr<ICrateshelfAccess>()> newLibrary;
  /// Shows the dialog modally; true when the user chose a package (its URL is then the
  /// dialog's chosen URL).
  std::function<bool(CChoosePackageDlg& dialog)> choosePackage;

  /// The registered package library and the modal dialog.
  static PathpaneServices System();
};

} // namespace navcontrol
