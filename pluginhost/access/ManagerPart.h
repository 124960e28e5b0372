#pragma once
// ManagerPart<I>: one interface of the player object implemented by an object of its own. Its
// IUnknown goes to the manager, so every interface of the player answers for all the others
// and shares the manager's reference count.

#include "player/PlayerContract.h"

namespace pluginhost {

class CPluginManager;

namespace access {

/// The manager's IUnknown calls (CPluginManager.cpp), so that parts need not include it.
HRESULT ManagerQueryInterface(CPluginManager& manager, REFIID iid, void** object);
ULONG ManagerAddRef(CPluginManager& manager);
ULONG ManagerRelease(CPluginManager& manager);

template <class I>
class ManagerPart : public I {
 public:
  explicit ManagerPart(CPluginManager& manager) : m_manager(manager) {}
  ManagerPart(const ManagerPart&) = delete;
  ManagerPart& operator=(const ManagerPart&) = delete;
  virtual ~ManagerPart() = default;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return ManagerQueryInterface(m_manager, iid, object);
  }
  ULONG AddRef() override { return ManagerAddRef(m_manager); }
  ULONG Release() override { return ManagerRelease(m_manager); }

 protected:
  CPluginManager& m_manager;
};

} // namespace access
} // namespace pluginhost
