/*
 * Creates objects through the stored creator and counts server locks in one counter shared by the
 * module's factories.
 */
#include "platform/com/ClassFactory.h"

namespace com {

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  return m_creator(iid, object);
}

HRESULT ClassFactory::LockServer(BOOL lock) {
  if (lock) {
    g_moduleLockCount.fetch_add(1, std::memory_order_acq_rel);
    return S_OK;
  }
  long held = g_moduleLockCount.load(std::memory_order_acquire);
  while (held > 0) {
    // A failed exchange reloads `held`, so the loop sees zero again and never takes the count
    // below it.
    if (g_moduleLockCount.compare_exchange_weak(held, held - 1, std::memory_order_acq_rel))
      return S_OK;
  }
  return E_UNEXPECTED;
}

} // namespace com
