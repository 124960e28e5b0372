/*
 * Implements the runtime on top of the class object table, the module table and the registry
 * lookups. A class request goes to the registered objects first, then to the registry for a module
 * path, then to that module. Apartment depth and the last load error are kept per thread, while
 * the tables, the log callback and the count of initialized threads belong to the runtime
 * instance.
 */
#include "platform/com/internal/ProcessRuntime.h"

#include "platform/com/internal/ClassStore.h"

#include <string>

namespace com::internal {

namespace {

/// The apartment of this thread: how often it was entered and with which model.
struct Apartment {
  long depth = 0;
  bool multithreaded = false;
};

thread_local Apartment t_apartment;
thread_local std::string t_lastLoadError;

} // namespace

HRESULT ProcessRuntime::Initialize(DWORD coInit) {
  const bool multithreaded = (coInit & COINIT_APARTMENTTHREADED) == 0;
  if (t_apartment.depth > 0) {
    // A refused call leaves the depth alone, so it must not be paired with an Uninitialize.
    if (t_apartment.multithreaded != multithreaded) return RPC_E_CHANGED_MODE;
    ++t_apartment.depth;
    return S_FALSE;
  }
  t_apartment.depth = 1;
  t_apartment.multithreaded = multithreaded;
  m_initializedThreads.fetch_add(1, std::memory_order_acq_rel);
  return S_OK;
}

void ProcessRuntime::Uninitialize() {
  // At depth 0 the first test ends the call before the decrement, so a surplus call cannot make
  // the depth negative.
  if (t_apartment.depth == 0 || --t_apartment.depth > 0) return;
  // fetch_sub returns the count before the subtraction, so 1 means that the last initialized
  // thread is leaving.
  if (m_initializedThreads.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeUnusedLibraries();
}

HRESULT ProcessRuntime::GetClassObject(REFCLSID clsid, DWORD context, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (ComPtr<IUnknown> registered = m_classObjects.Find(clsid, context))
    return registered->QueryInterface(iid, object);
  if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  return GetFromModule(clsid, iid, object);
}

HRESULT ProcessRuntime::GetFromModule(REFCLSID clsid, REFIID iid, void** object) {
  // Cleared before the registry lookup, so a class without a module path does not leave the text
  // of an older failure behind.
  t_lastLoadError.clear();
  const std::optional<std::string> path = InprocServerPath(clsid);
  if (!path) return REGDB_E_CLASSNOTREG;
  const HRESULT hr = m_modules.GetClassObject(*path, clsid, iid, object, t_lastLoadError);
  // The text decides, not `hr`: an error code that comes without text is returned but not logged.
  if (!t_lastLoadError.empty()) {
    if (LoadLog log = m_log.load(std::memory_order_acquire)) log(t_lastLoadError.c_str());
  }
  return hr;
}

HRESULT ProcessRuntime::RegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context,
                                            DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!object) return E_INVALIDARG;
  *cookie = m_classObjects.Add(clsid, object, context);
  return S_OK;
}

HRESULT ProcessRuntime::RevokeClassObject(DWORD cookie) {
  return m_classObjects.Remove(cookie) ? S_OK : CO_E_OBJNOTREG;
}

void ProcessRuntime::FreeUnusedLibraries() { m_modules.FreeUnused(); }

void ProcessRuntime::SetLoadLog(LoadLog log) { m_log.store(log, std::memory_order_release); }

std::string ProcessRuntime::LastLoadError() { return t_lastLoadError; }

} // namespace com::internal
