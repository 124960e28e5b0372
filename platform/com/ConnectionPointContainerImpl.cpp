/*
 * Finds the connection points of an object, either through an enumerator over a copied list or by
 * a linear search for the sink interface. Neither path takes a lock: m_points is filled by the
 * constructors of the points while the object is being built.
 */
#include "platform/com/ConnectionPointContainerImpl.h"

#include "platform/com/Border.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/internal/SnapshotEnum.h"

namespace com {

namespace internal {

struct HeldPoint {
  ComPtr<IConnectionPoint> point;
};

inline IConnectionPoint* ToElement(const HeldPoint& held) {
  held.point->AddRef();
  return held.point.Get();
}

using PointEnum = SnapshotEnum<IEnumConnectionPoints, IConnectionPoint*, HeldPoint>;

} // namespace internal

HRESULT ConnectionPointContainerImpl::EnumConnectionPoints(IEnumConnectionPoints** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = nullptr;
  return CallAtBorder([&] {
    auto list = std::make_shared<internal::PointEnum::List>();
    // Each entry holds a reference that counts on the owning object, so the object stays alive as
    // long as the list does.
    for (ConnectionPointBase* p : m_points) list->push_back({ComPtr<IConnectionPoint>(p)});
    *enumerator = MakeObject<internal::PointEnum>(std::move(list)).Detach();
    return S_OK;
  });
}

HRESULT ConnectionPointContainerImpl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  for (ConnectionPointBase* p : m_points) {
    if (p->SinkIid() == iid) {
      p->AddRef();
      *point = p;
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

} // namespace com
