#pragma once
// The entry points of a page-control module: the component entry points over the module's
// class table, with registration that also marks each class as a control, for the current
// user under "Software\Classes\CLSID\{clsid}":
//
//   Control, Programmable (when set), Insertable (when set)   empty keys
//   ToolboxBitmap32   (default) "<module path>, <bitmap id>"
//   MiscStatus        (default) "0"; MiscStatus\1 (default) the status bits in decimal
//   TypeLib           (default) the type-library id; Version (default) its version
//   and "Software\Classes\TypeLib\{typelib}\<version>" (default) the library's name.
//
// The container places only classes with the "Control" key (IsRegisteredControl). No
// type-library file exists: the key names the library for tools that list controls.
//
//   const pagehost::ControlEntry kControls[] = {{kClsidPacedial, kLibPacedial, "1.0", ...}};
//   ZOLM_CONTROL_MODULE(kClasses, kControls)

#include "platform/com/ComModule.h"

#include <span>
#include <string>
#include <vector>

/// The failure of registering a type library.
inline constexpr HRESULT SELFREG_E_TYPELIB = MakeHResult(0x80040200);

namespace pagehost {

/// What a module registers of one of its control classes (also listed in its class table).
struct ControlEntry {
  CLSID clsid;
  GUID typeLibrary;
  const char* typeLibraryVersion;  ///< "1.0"
  const char* typeLibraryName;
  DWORD miscStatus;                ///< the status bits of aspect 1
  int toolboxBitmap;               ///< the bitmap's resource id
  bool programmable;
  bool insertable;
};

/// DllRegisterServer of a control module: the class keys (com::ModuleRegisterServer) and the
/// control keys above, in one registry transaction. SELFREG_E_CLASS when a class key fails,
/// SELFREG_E_TYPELIB when a type-library key fails; nothing is written then. [any thread]
HRESULT ControlRegisterServer(std::span<const com::ClassEntry> classes, std::span<const ControlEntry> controls,
                              const void* addressInModule) noexcept;

/// DllUnregisterServer of a control module: removes the type-library keys and the class keys
/// in one transaction; keys already gone are fine. SELFREG_E_CLASS when a deletion fails.
/// [any thread]
HRESULT ControlUnregisterServer(std::span<const com::ClassEntry> classes,
                                std::span<const ControlEntry> controls) noexcept;

/// Whether `clsid` is registered as a control (its class key has "Control"). [any thread]
bool IsRegisteredControl(const CLSID& clsid);

/// Every class registered as a control. [any thread]
std::vector<CLSID> RegisteredControlClasses();

} // namespace pagehost

/// Defines the four entry points of a control module over its class and control tables.
/// Use once, in one source file of the module, at namespace scope.
#define ZOLM_CONTROL_MODULE(classTable, controlTable)                                          \
  extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {            \
    return com::ModuleGetClassObject(classTable, clsid, iid, object);                          \
  }                                                                                            \
  extern "C" HRESULT DllCanUnloadNow() { return com::ModuleCanUnload(); }                      \
  extern "C" HRESULT DllRegisterServer() {                                                     \
    return pagehost::ControlRegisterServer(classTable, controlTable,                           \
                                           reinterpret_cast<const void*>(&DllRegisterServer)); \
  }                                                                                            \
  extern "C" HRESULT DllUnregisterServer() {                                                   \
    return pagehost::ControlUnregisterServer(classTable, controlTable);                        \
  }
