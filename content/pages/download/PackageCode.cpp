/*
 * Widens the UTF-8 code, since the download manager's check, which alone decides, takes wide text.
 */
#include "content/pages/download/PackageCode.h"

#include "content/download/DownloadChecks.h"
#include "platform/com/WideText.h"

namespace pages {

bool IsPackageCode(std::string_view code) { return download::IsValidPkgCode(com::FromUtf8(code)); }

} // namespace pages
