#pragma once
// The placeholder handlers of a navigation manager: made once by the manager, registered
// while they live, deleted with the manager.

#include "content/pathwarden/templates/PlaceholderServices.h"

#include <memory>
#include <vector>

struct IPathwarden;

namespace pathwarden {

class PlaceholderHandler;

class PlaceholderHandlerList {
 public:
  PlaceholderHandlerList();
  /// Deletes the handlers in the order they were made.
  ~PlaceholderHandlerList();
  PlaceholderHandlerList(const PlaceholderHandlerList&) = delete;
  PlaceholderHandlerList& operator=(const PlaceholderHandlerList&) = delete;

  /// Makes the nine handlers of the home page for `pathwarden`, then registers the package
  /// library's query handles "full_content" and "my_content". [UI thread]
  void CreateHandlers(IPathwarden* pathwarden, const PlaceholderServices& services);

 private:
  std::vector<std::unique_ptr<PlaceholderHandler>> m_handlers;
};

} // namespace pathwarden
