#pragma once
// The class objects registered in-process with CoRegisterClassObject.

#include "platform/com/ComPtr.h"

#include <mutex>
#include <vector>

namespace com::internal {

class ClassObjectTable {
 public:
  /// Adds a registration holding one reference to `object`; returns its cookie (never 0).
  DWORD Add(REFCLSID clsid, IUnknown* object, DWORD context);

  /// Removes the registration; false for an unknown cookie. The object is released after the
  /// table's lock is dropped, so its destructor may use the table.
  bool Remove(DWORD cookie);

  /// The newest registration of `clsid` whose context shares a bit with `context`.
  ComPtr<IUnknown> Find(REFCLSID clsid, DWORD context) const;

 private:
  struct Registration {
    DWORD cookie;
    CLSID clsid;
    DWORD context;
    ComPtr<IUnknown> object;
  };

  mutable std::mutex m_mutex;
  std::vector<Registration> m_registrations;
  DWORD m_lastCookie = 0;
};

} // namespace com::internal
