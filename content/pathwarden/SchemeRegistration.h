#pragma once
// What puts the content schemes in place for the navigation manager's view: the protocol's
// module state and the browser engine's handlers of x-nerb and x-nerblib. [UI thread]

#include "content/pathwarden/ProtocolModule.h"

namespace pathwarden {

class SchemeRegistration {
 public:
  virtual ~SchemeRegistration() = default;
  /// Sets the protocol's module state up from `services` and has both schemes served; true
  /// when they are.
  virtual bool Register(const ProtocolServices& services) = 0;
  /// Undoes Register: the protocol's module state ends and its cache files go.
  virtual void Unregister() = 0;
};

} // namespace pathwarden
