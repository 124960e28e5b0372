#pragma once
// The process-wide state behind ComRuntime.h. Every program and module that links the
// component library has a copy of this code; the program exports ZolmComRuntime, so the
// modules it loads bind to the program's instance and all of them share one table of loaded
// modules and registered class objects. The methods are virtual so that the program's code
// runs on the program's state.

#include "platform/com/ComRuntime.h"

namespace com::internal {

class Runtime {
 public:
  virtual HRESULT Initialize(DWORD coInit) = 0;
  virtual void Uninitialize() = 0;
  virtual HRESULT GetClassObject(REFCLSID clsid, DWORD context, REFIID iid, void** object) = 0;
  virtual HRESULT RegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context,
                                      DWORD* cookie) = 0;
  virtual HRESULT RevokeClassObject(DWORD cookie) = 0;
  virtual void FreeUnusedLibraries() = 0;
  virtual void SetLoadLog(LoadLog log) = 0;
  virtual std::string LastLoadError() = 0;

 protected:
  ~Runtime() = default;
};

} // namespace com::internal

/// The process's runtime (created on first use, never destroyed, so that objects released
/// during exit still find it).
extern "C" [[gnu::visibility("default")]] com::internal::Runtime* ZolmComRuntime();
