#include "content/pathwarden/templates/PageBoundaryHandlers.h"

#include "content/pathwarden/templates/PageRefreshState.h"

namespace pathwarden {

StartOfPageHandler::StartOfPageHandler(IUnknown* pathwarden, const PlaceholderServices& services)
    : PlaceholderHandler("{?startofpage}", pathwarden, services) {}

void StartOfPageHandler::Expand(CChunkQueue&, const std::string&) { PageRefreshState::Process().BeginPage(); }

EndOfPageHandler::EndOfPageHandler(IUnknown* pathwarden, const PlaceholderServices& services)
    : PlaceholderHandler("{?endofpage}", pathwarden, services) {}

void EndOfPageHandler::Expand(CChunkQueue&, const std::string&) {
  if (PageRefreshState::Process().EndPage() && Services().fireEvent) Services().fireEvent(kPageDataArrivedEvent);
}

} // namespace pathwarden
