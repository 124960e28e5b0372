#include "content/pages/update/CatalogUpdatedStamp.h"

#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

namespace pages {

std::string CompletedCatalogStamp(const std::string& prepared, std::time_t now) {
  if (!prepared.empty()) return prepared;
  std::tm date{};
  gmtime_r(&now, &date);
  return std::to_string(date.tm_year + 1900) + "-" + std::to_string(date.tm_mon + 1) + "-" +
         std::to_string(date.tm_mday);
}

void StampCatalogUpdated(std::time_t now) {
  const std::string stamp =
      CompletedCatalogStamp(settings::ReadSettingText(L"Installation", L"CatalogUpdated_", ""), now);
  settings::WriteSetting(L"Installation", L"CatalogUpdated", com::FromUtf8(stamp).c_str());
}

} // namespace pages
