#pragma once
// The entry points of a plug-in module: the component entry points over the module's class
// table, with registration that also lists each plug-in class where the host's plug-in
// enumerator looks for it, under HKEY_LOCAL_MACHINE:
//
//   Software\Corvane\Zolm\Plugins\{clsid}        Type, NativeType (32-bit values)
//   Software\Corvane\Zolm\PluginsNative\{clsid}  the same, for the program's native plug-ins
//
//   const com::ClassEntry kClasses[] = {{kClsidLyricsDoc, ...}, {kClsidLyricsPage, ...}};
//   const pluginsdk::PluginEntry kPlugins[] = {{kClsidLyricsDoc, pluginsdk::PluginList::Plugins, 18, 0}};
//   ZOLM_PLUGIN_MODULE(kClasses, kPlugins)

#include "platform/com/ComModule.h"

#include <initializer_list>
#include <span>
#include <string>

namespace pluginsdk {

/// The list that holds a plug-in: the plug-in enumerator's two, or the master-track section's.
enum class PluginList { Plugins, PluginsNative, MasterTrack };

/// "Software\Corvane\Zolm\Plugins", "...\PluginsNative" and "...\MasterTrack".
inline constexpr const char* kPluginsKey = "Software\\Corvane\\Zolm\\Plugins";
inline constexpr const char* kPluginsNativeKey = "Software\\Corvane\\Zolm\\PluginsNative";
inline constexpr const char* kMasterTrackKey = "Software\\Corvane\\Zolm\\MasterTrack";

/// One plug-in of a module: its class (also listed in the class table), its list and the
/// Type and NativeType bits the host reads.
struct PluginEntry {
  CLSID clsid;
  PluginList list;
  DWORD type;
  DWORD nativeType;
};

/// The key of `entry`: its list's key, a backslash and the class id text.
std::string PluginKeyOf(const PluginEntry& entry);

/// DllRegisterServer of a plug-in module: the class keys (com::ModuleRegisterServer) and each
/// plug-in's key with its Type and NativeType, in one registry transaction. SELFREG_E_CLASS
/// when anything fails; nothing is written then. [any thread]
HRESULT PluginRegisterServer(std::span<const com::ClassEntry> classes,
                             std::span<const PluginEntry> plugins,
                             const void* addressInModule) noexcept;

/// DllUnregisterServer of a plug-in module: removes the plug-ins' keys and the class keys in
/// one registry transaction; keys already gone are fine. SELFREG_E_CLASS when a deletion
/// fails. [any thread]
HRESULT PluginUnregisterServer(std::span<const com::ClassEntry> classes,
                               std::span<const PluginEntry> plugins) noexcept;

/// DllUnregisterServer of a module that must find what it registered: deletes the plug-in's
/// key, then each class key, each with its subkeys, and stops with SELFREG_E_CLASS at the first
/// one that is missing (the module was unregistered already) or cannot be deleted. [any thread]
HRESULT PluginUnregisterRegistered(const PluginEntry& plugin, std::initializer_list<CLSID> classes) noexcept;

/// "Software\Corvane\Zolm\QuickHelps": the help files of components by class id, kept by the
/// help system. Modules add their entry only where the key exists and never create it.
inline constexpr const char* kQuickHelpsKey = "Software\\Corvane\\Zolm\\QuickHelps";

/// Names `helpFile` as the help of `clsid` when QuickHelps exists and the name is not empty;
/// a failure is not reported. [any thread]
void RegisterQuickHelp(const CLSID& clsid, const std::string& helpFile) noexcept;

/// Removes the help entry of `clsid` when QuickHelps exists. [any thread]
void UnregisterQuickHelp(const CLSID& clsid) noexcept;

} // namespace pluginsdk

/// Defines the four entry points of a plug-in module over its class table and its plug-in
/// table. Use once, in one source file of the module, at namespace scope.
#define ZOLM_PLUGIN_MODULE(classTable, pluginTable)                                          \
  extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {          \
    return com::ModuleGetClassObject(classTable, clsid, iid, object);                        \
  }                                                                                          \
  extern "C" HRESULT DllCanUnloadNow() { return com::ModuleCanUnload(); }                    \
  extern "C" HRESULT DllRegisterServer() {                                                   \
    return pluginsdk::PluginRegisterServer(classTable, pluginTable,                          \
                                           reinterpret_cast<const void*>(&DllRegisterServer)); \
  }                                                                                          \
  extern "C" HRESULT DllUnregisterServer() {                                                 \
    return pluginsdk::PluginUnregisterServer(classTable, pluginTable);                       \
  }
