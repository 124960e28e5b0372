/*
 * Keeps the registered class objects in the order they were added, under one mutex. Add hands out
 * the cookie that Remove needs later, and Find returns a reference of its own, so the object stays
 * alive for the caller even when it is revoked meanwhile.
 */
#include "platform/com/internal/ClassObjectTable.h"

#include <algorithm>

namespace com::internal {

DWORD ClassObjectTable::Add(REFCLSID clsid, IUnknown* object, DWORD context) {
  std::lock_guard lock(m_mutex);
  auto inUse = [&](DWORD cookie) {
    return std::any_of(m_registrations.begin(), m_registrations.end(),
                       [&](const Registration& r) { return r.cookie == cookie; });
  };
  // The counter can wrap, so 0 and cookies still in use are passed over.
  do {
    ++m_lastCookie;
  } while (m_lastCookie == 0 || inUse(m_lastCookie));
  m_registrations.push_back({m_lastCookie, clsid, context, ComPtr<IUnknown>(object)});
  return m_lastCookie;
}

bool ClassObjectTable::Remove(DWORD cookie) {
  // std::mutex is not recursive: a destructor that called back into the table under the lock would
  // deadlock.
  ComPtr<IUnknown> released;
  {
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                           [&](const Registration& r) { return r.cookie == cookie; });
    if (it == m_registrations.end()) return false;
    released = std::move(it->object);
    m_registrations.erase(it);
  }
  return true;
}

ComPtr<IUnknown> ClassObjectTable::Find(REFCLSID clsid, DWORD context) const {
  std::lock_guard lock(m_mutex);
  for (auto it = m_registrations.rbegin(); it != m_registrations.rend(); ++it) {
    if (it->clsid == clsid && (it->context & context) != 0) return it->object;
  }
  return nullptr;
}

} // namespace com::internal
