/*
 * Keeps the sinks advised on one connection point and hands out copies of that list. Advise stores
 * a queried sink under a fresh cookie and Unadvise removes it by that cookie, both under m_mutex,
 * which Snapshot and IsAdvised also take. Enumerators work on a copy, so they never see later
 * changes. Reference counts go to the owning container.
 */
#include "platform/com/ConnectionPoint.h"

#include "platform/com/Border.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "platform/com/internal/SnapshotEnum.h"

#include <algorithm>

namespace com {

namespace internal {

struct HeldConnection {
  ComPtr<IUnknown> sink;
  DWORD cookie;
};

// The returned record carries a reference of its own for the receiver; the one in `held` stays
// with the list.
inline CONNECTDATA ToElement(const HeldConnection& held) {
  held.sink->AddRef();
  return {held.sink.Get(), held.cookie};
}

using ConnectionEnum = SnapshotEnum<IEnumConnections, CONNECTDATA, HeldConnection>;

} // namespace internal

ConnectionPointBase::ConnectionPointBase(ConnectionPointContainerImpl& container, REFIID sinkIid)
    : m_container(container), m_sinkIid(sinkIid) {
  // The container is a base of the object that has this point as a member, so m_points is already
  // constructed here.
  container.m_points.push_back(this);
}

HRESULT ConnectionPointBase::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid != IID_IUnknown && iid != IID_IConnectionPoint) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

ULONG ConnectionPointBase::AddRef() { return m_container.AddRef(); }

ULONG ConnectionPointBase::Release() { return m_container.Release(); }

HRESULT ConnectionPointBase::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = m_sinkIid;
  return S_OK;
}

HRESULT ConnectionPointBase::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  m_container.AddRef();
  *container = &m_container;
  return S_OK;
}

HRESULT ConnectionPointBase::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  void* queried = nullptr;
  // Queried before the lock is taken: the sink's code may call back into this point, and m_mutex
  // is not recursive.
  if (FAILED(sink->QueryInterface(m_sinkIid, &queried)) || !queried)
    return CONNECT_E_CANNOTCONNECT;
  // The queried pointer carries the reference; every interface starts with IUnknown.
  ComPtr<IUnknown> typed = ComPtr<IUnknown>::Attach(static_cast<IUnknown*>(queried));
  return CallAtBorder([&] {
    std::lock_guard lock(m_mutex);
    auto inUse = [&](DWORD c) {
      return std::any_of(m_connections.begin(), m_connections.end(),
                         [&](const Connection& k) { return k.cookie == c; });
    };
    // The counter can wrap: after 0xFFFFFFFF it becomes 0, which is skipped because no connection
    // may have that cookie; then 1 is tried, and 2 if 1 is still in use.
    do {
      ++m_lastCookie;
    } while (m_lastCookie == 0 || inUse(m_lastCookie));
    m_connections.push_back({m_lastCookie, std::move(typed)});
    *cookie = m_lastCookie;
    return S_OK;
  });
}

HRESULT ConnectionPointBase::Unadvise(DWORD cookie) {
  ComPtr<IUnknown> released; // released after the lock is dropped: its Release may call back
  {
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_connections.begin(), m_connections.end(),
                           [&](const Connection& c) { return c.cookie == cookie; });
    if (it == m_connections.end()) return CONNECT_E_NOCONNECTION;
    released = std::move(it->sink);
    m_connections.erase(it);
    // Raised under the same lock as the erase. A Broadcast that sees the new number asks
    // IsAdvised, which no longer finds this cookie.
    ++m_ended;
  }
  return S_OK;
}

HRESULT ConnectionPointBase::EnumConnections(IEnumConnections** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = nullptr;
  return CallAtBorder([&] {
    auto list = std::make_shared<internal::ConnectionEnum::List>();
    // Snapshot returns a copy, so moving the sinks out of it leaves m_connections untouched.
    for (Connection& c : Snapshot()) list->push_back({std::move(c.sink), c.cookie});
    *enumerator = MakeObject<internal::ConnectionEnum>(std::move(list)).Detach();
    return S_OK;
  });
}

std::vector<ConnectionPointBase::Connection> ConnectionPointBase::Snapshot() const {
  std::lock_guard lock(m_mutex);
  return m_connections;
}

bool ConnectionPointBase::IsAdvised(DWORD cookie) const {
  std::lock_guard lock(m_mutex);
  return std::any_of(m_connections.begin(), m_connections.end(),
                     [&](const Connection& c) { return c.cookie == cookie; });
}

} // namespace com
