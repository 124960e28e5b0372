#pragma once
// IConnectionPointContainer over the com::ConnectionPoint members of an object. List it first
// in the object's com::ComObject (it answers IConnectionPointContainer there); each
// ConnectionPoint member registers itself on construction.

#include "platform/com/ConnectionPoints.h"

#include <vector>

namespace com {

class ConnectionPointBase;

class ConnectionPointContainerImpl : public IConnectionPointContainer {
 public:
  /// The points in the order they were declared, as a snapshot. [any thread]
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** enumerator) override;
  /// The point for sink interface `iid`; CONNECT_E_NOCONNECTION when there is none.
  /// [any thread]
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

 protected:
  ConnectionPointContainerImpl() = default;
  ~ConnectionPointContainerImpl() = default;

 private:
  friend class ConnectionPointBase;
  std::vector<ConnectionPointBase*> m_points; ///< members of the object, set up on construction
};

} // namespace com
