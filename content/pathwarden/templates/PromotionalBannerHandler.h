#pragma once
// "{?promotionalbanner}": the web service's banner fragment, inserted into the page without
// its active content; offline, the block "showZOLMlogo" that makes the page show its logo.

#include "content/pathwarden/templates/PlaceholderHandler.h"

namespace pathwarden {

class PromotionalBannerHandler final : public PlaceholderHandler {
 public:
  PromotionalBannerHandler(IUnknown* pathwarden, const PlaceholderServices& services);

  void Expand(CChunkQueue& page, const std::string& handle) override;
};

} // namespace pathwarden
