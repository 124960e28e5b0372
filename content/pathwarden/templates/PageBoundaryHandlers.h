#pragma once
// "{?startofpage}" and "{?endofpage}", the first and last placeholders of the home page: they
// write nothing and mark the page's start and end in the page refresh state, so that the
// data-arrived event follows the page's expansion.

#include "content/pathwarden/templates/PlaceholderHandler.h"

namespace pathwarden {

class StartOfPageHandler final : public PlaceholderHandler {
 public:
  StartOfPageHandler(IUnknown* pathwarden, const PlaceholderServices& services);
  void Expand(CChunkQueue& page, const std::string& handle) override;
};

/// Fires the data-arrived event when every fetch of the page came back before its end.
class EndOfPageHandler final : public PlaceholderHandler {
 public:
  EndOfPageHandler(IUnknown* pathwarden, const PlaceholderServices& services);
  void Expand(CChunkQueue& page, const std::string& handle) override;
};

} // namespace pathwarden
