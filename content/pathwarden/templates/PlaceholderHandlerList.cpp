/*
 * Builds the home page's handlers, which enter themselves in the placeholder registry as they are
 * constructed, and destroys them one at a time.
 */
#include "content/pathwarden/templates/PlaceholderHandlerList.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/pathwarden/IPathwarden.h"
#include "content/navigation/BstrText.h"
#include "content/pathwarden/templates/PageBoundaryHandlers.h"
#include "content/pathwarden/templates/PromotionalBannerHandler.h"
#include "content/pathwarden/templates/RecentlyPlayedHandler.h"
#include "content/pathwarden/templates/ServerListHandlers.h"

namespace pathwarden {

PlaceholderHandlerList::PlaceholderHandlerList() = default;

PlaceholderHandlerList::~PlaceholderHandlerList() {
  // Resetting by index fixes the order, which the standard leaves open for a vector's own
  // destruction. Each handler unregisters and drops its cache requests before the next one goes.
  for (std::unique_ptr<PlaceholderHandler>& handler : m_handlers) handler.reset();
}

void PlaceholderHandlerList::CreateHandlers(IPathwarden* pathwarden, const PlaceholderServices& services) {
  // "play" is neither "songs" nor "books", so this handler shows the played list, under
  // "{?most_recently_played_play}".
  m_handlers.push_back(std::make_unique<RecentlyPlayedHandler>("play", pathwarden, services));
  m_handlers.push_back(std::make_unique<AnnouncementsHandler>(pathwarden, services));
  m_handlers.push_back(std::make_unique<ProductsHandler>(pathwarden, services));
  m_handlers.push_back(std::make_unique<FeaturedTitlesHandler>(pathwarden, services));
  m_handlers.push_back(std::make_unique<TopTenSongsHandler>(pathwarden, services));
  m_handlers.push_back(std::make_unique<TopTenBooksHandler>(pathwarden, services));
  m_handlers.push_back(std::make_unique<PromotionalBannerHandler>(pathwarden, services));
  m_handlers.push_back(std::make_unique<StartOfPageHandler>(pathwarden, services));
  m_handlers.push_back(std::make_unique<EndOfPageHandler>(pathwarden, services));
  // Without a library object the handlers stay in place and only the query handles go
  // unregistered.
  if (const com::ComPtr<ICrateshelfAccess> library = services.newLibrary ? services.newLibrary() : nullptr) {
    for (const char* handle : {"full_content", "my_content"}) library->RegisterHandle(navigation::OwnedBstr(handle).Get());
  }
}

} // namespace pathwarden
