#pragma once
// The client side of components: thread initialisation, creating objects by class id, class
// objects registered in-process (tests and programs that serve their own classes), and
// unloading of modules that no longer have live objects.
//
// CoGetClassObject and CoCreateInstance first consult the class objects registered with
// CoRegisterClassObject (newest first), then the module registered for the class in the
// registry store (HKEY_CLASSES_ROOT "CLSID\{...}\InprocServer32"), which is loaded once with
// dlopen and entered through its DllGetClassObject. The runtime state is one per process: a
// program that links this library exports it, and the modules it loads use the program's.

#include "platform/com/ComPtr.h"

#include <string>

/// Where a class may run; only in-process servers exist here.
enum CLSCTX : DWORD {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10,
  CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
  CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
  CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER |
               CLSCTX_REMOTE_SERVER,
};

/// Threading model of a thread's CoInitializeEx.
enum COINIT : DWORD {
  COINIT_MULTITHREADED = 0x0,
  COINIT_APARTMENTTHREADED = 0x2,
  COINIT_DISABLE_OLE1DDE = 0x4,
  COINIT_SPEED_OVER_MEMORY = 0x8,
};

/// Use of a class object registered with CoRegisterClassObject. Every registration here serves
/// any number of creations (REGCLS_SINGLEUSE is treated as REGCLS_MULTIPLEUSE).
enum REGCLS : DWORD {
  REGCLS_SINGLEUSE = 0,
  REGCLS_MULTIPLEUSE = 1,
  REGCLS_MULTI_SEPARATE = 2,
  REGCLS_SUSPENDED = 4,
};

/// CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED).
HRESULT CoInitialize(void* reserved);

/// Enters the component runtime on this thread. S_OK the first time, S_FALSE for each further
/// call with the same model (each needs its CoUninitialize), RPC_E_CHANGED_MODE when the thread
/// already runs the other model (nothing is counted then). Objects may be created without it;
/// it only counts. [any thread]
HRESULT CoInitializeEx(void* reserved, DWORD coInit);

/// Leaves the runtime once on this thread. When the last initialised thread of the process
/// leaves, modules that allow it are unloaded (CoFreeUnusedLibraries). [any thread]
void CoUninitialize();

/// The class object of `clsid` as interface `iid` (usually IClassFactory). E_POINTER for a
/// null `object`; REGDB_E_CLASSNOTREG when no class object is registered in-process and no
/// module is registered for the class (or `context` excludes in-process servers);
/// CO_E_DLLNOTFOUND when the registered module file does not exist; CO_E_ERRORINDLL when it
/// cannot be loaded or lacks DllGetClassObject; else what DllGetClassObject returns. A load
/// failure is described in com::LastLoadError() and passed to the load log. [any thread]
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid,
                         void** object);

/// Creates an object of `clsid` through its class factory and returns interface `iid`.
/// E_POINTER for a null `object`; the failures of CoGetClassObject; then what
/// IClassFactory::CreateInstance returns (CLASS_E_NOAGGREGATION for an `outer`). [any thread]
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                         void** object);

/// Registers `classObject` (one reference is kept) as the class object of `clsid` for this
/// process; it is found before any registered module and hides earlier registrations of the
/// class until revoked. *cookie identifies the registration. E_INVALIDARG for a null object,
/// E_POINTER for a null cookie. [any thread]
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD context, DWORD flags,
                              DWORD* cookie);

/// Removes the registration `cookie` and releases its object; CO_E_OBJNOTREG for an unknown
/// cookie. [any thread]
HRESULT CoRevokeClassObject(DWORD cookie);

/// Asks every module loaded by CoGetClassObject whether it can unload (DllCanUnloadNow) and
/// unloads (dlclose) those that answer S_OK. [any thread]
void CoFreeUnusedLibraries();

namespace com {

/// Receives one line for every module that failed to load ("cannot load /x/y.so: ..."). The
/// function is called on the thread that asked for the class.
using LoadLog = void (*)(const char* message);

/// Sets the receiver of load failures (nullptr: none). [any thread]
void SetLoadLog(LoadLog log);

/// The description of the last load failure on this thread, empty when the last class lookup
/// on this thread loaded fine. [any thread]
std::string LastLoadError();

/// Creates an object of `clsid` and returns its interface T:
/// `com::ComPtr<IStream> s; hr = com::CreateInstance(kClsid, s);`
template <class T>
HRESULT CreateInstance(REFCLSID clsid, ComPtr<T>& out, DWORD context = CLSCTX_INPROC_SERVER) {
  return CoCreateInstance(clsid, nullptr, context, IidOf<T>(), out.PutVoid());
}

} // namespace com
