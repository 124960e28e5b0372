#pragma once
// What the navigation manager asks of page printing: the printed page images of the page
// shown or of the whole current package, one image per sheet, and the printer setup. The Qt
// side implements it. [UI thread]

#include "platform/com/HResult.h"
#include "platform/com/PropertyPage.h"

#include <string>

namespace pathwarden {

class PagePrinter {
 public:
  virtual ~PagePrinter() = default;
  /// Prints the images of the package page `url`. S_OK (also after a cancel in the progress
  /// dialog), S_FALSE when the user cancelled the print dialog, E_FAIL when it failed.
  virtual HRESULT PrintPage(const std::string& url, HWND parent) = 0;
  /// Prints the images of every page of package `packageGuid`; results as PrintPage.
  virtual HRESULT PrintPackage(const std::string& packageGuid, HWND parent) = 0;
  /// Shows the printer setup; its choice is kept for later jobs. S_OK.
  virtual HRESULT PrintSetup(HWND parent) = 0;
  /// Print preview is not offered: E_FAIL.
  virtual HRESULT PrintPreview() = 0;
};

} // namespace pathwarden
