#pragma once
// The purchase prompt and the package information panel of a content page: made for one
// navigation event (a page has loaded, or the page asks for its panel), it places the prompt
// in the page's "PurchaseNag3D008878" element, shows or hides the package details in
// "PackageInfo3D008878" and names the next step on "PackageInfoShowHideTrigger3D008878". A
// page without those elements, an unknown package or a missing template leave the page as it
// is. [UI thread; blocks while the page answers and the thumbnail is probed]

#include "content/download/NerbDownload.h"
#include "content/pathwarden/IPathwarden.h"
#include "content/pages/library/PackageDetails.h"
#include "content/pages/library/PageElement.h"
#include "platform/com/ComPtr.h"

#include <optional>
#include <string>

namespace pages {

class CPagePanelContext {
 public:
  /// `details` gives the translations and the thumbnail probe; its library is made per call.
  CPagePanelContext(com::ComPtr<IPathwarden> navigation, com::ComPtr<INerbDownloadData> downloadData,
                    PackageDetailSources details);

  /// The element `id` of the page the navigation manager shows, or none.
  std::optional<PageElement> GetPageElement(const std::string& id) const;
  /// Places the purchase prompt of a package that is not public domain; whether it was placed.
  bool PlacePurchasePrompt();
  /// On a package's page: places the prompt, then shows a hidden panel with the package's
  /// details or hides a shown one, and renames the trigger. Other pages are left alone.
  void TogglePackageInfoPanel();

 private:
  com::ComPtr<IPathwarden> m_navigation;
  com::ComPtr<INerbDownloadData> m_downloadData;
  PackageDetailSources m_details;
};

} // namespace pages
