#pragma once
// What the placeholder handlers of a navigation manager use of it: new package library
// objects, and the firing of navigation events on the manager's own thread.

#include "platform/com/ComPtr.h"

#include <functional>

struct ICrateshelfAccess;

namespace pathwarden {

struct PlaceholderServices {
  /// A new package library object; null when it cannot be made. [any thread]
  std::function<com::ComPtr<ICrateshelfAccess>()> newLibrary;
  /// Fires navigation event `code` to the manager's sinks on the manager's thread (posted
  /// when called from another thread). [any thread]
  std::function<void(int code)> fireEvent;
};

} // namespace pathwarden
