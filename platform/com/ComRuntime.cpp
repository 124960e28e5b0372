/*
 * Exposes the runtime as free functions that forward to the object ZolmComRuntime returns. Looking
 * up and registering class objects run inside CallAtBorder, so exceptions there become failure
 * codes. Instance creation builds on the lookup: it fetches a factory, then lets that create the
 * object.
 */
#include "platform/com/ComRuntime.h"

#include "platform/com/Border.h"
#include "platform/com/internal/Runtime.h"

namespace {

com::internal::Runtime& Runtime() { return *ZolmComRuntime(); }

} // namespace

HRESULT CoInitialize(void*) { return Runtime().Initialize(COINIT_APARTMENTTHREADED); }

HRESULT CoInitializeEx(void*, DWORD coInit) { return Runtime().Initialize(coInit); }

void CoUninitialize() { Runtime().Uninitialize(); }

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  return com::CallAtBorder([&] { return Runtime().GetClassObject(clsid, context, iid, object); });
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                         void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Holds the factory only for this call; its reference is released on every return path.
  com::ComPtr<IClassFactory> factory;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.PutVoid());
  if (FAILED(hr)) return hr;
  // Aggregation is left to the factory, which receives `outer` unchanged.
  return factory->CreateInstance(outer, iid, object);
}

// The unnamed fourth argument is ignored and has no effect on the registration.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD context, DWORD,
                              DWORD* cookie) {
  return com::CallAtBorder(
      [&] { return Runtime().RegisterClassObject(clsid, classObject, context, cookie); });
}

HRESULT CoRevokeClassObject(DWORD cookie) { return Runtime().RevokeClassObject(cookie); }

void CoFreeUnusedLibraries() { Runtime().FreeUnusedLibraries(); }

namespace com {

void SetLoadLog(LoadLog log) { Runtime().SetLoadLog(log); }

std::string LastLoadError() { return Runtime().LastLoadError(); }

} // namespace com
