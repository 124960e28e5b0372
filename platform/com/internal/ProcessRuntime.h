#pragma once
// The implementation of the runtime: apartments counted per thread, the in-process class
// objects, the loaded modules and the load log.

#include "platform/com/internal/ClassObjectTable.h"
#include "platform/com/internal/ModuleTable.h"
#include "platform/com/internal/Runtime.h"

#include <atomic>

namespace com::internal {

class ProcessRuntime final : public Runtime {
 public:
  HRESULT Initialize(DWORD coInit) override;
  void Uninitialize() override;
  HRESULT GetClassObject(REFCLSID clsid, DWORD context, REFIID iid, void** object) override;
  HRESULT RegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context,
                              DWORD* cookie) override;
  HRESULT RevokeClassObject(DWORD cookie) override;
  void FreeUnusedLibraries() override;
  void SetLoadLog(LoadLog log) override;
  std::string LastLoadError() override;

 private:
  HRESULT GetFromModule(REFCLSID clsid, REFIID iid, void** object);

  ClassObjectTable m_classObjects;
  ModuleTable m_modules;
  std::atomic<LoadLog> m_log{nullptr};
  std::atomic<long> m_initializedThreads{0};
};

} // namespace com::internal
