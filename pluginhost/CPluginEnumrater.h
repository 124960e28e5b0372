#pragma once
// CPluginEnumrater: the list of every plug-in registered on the machine, read once at start-up
// from three keys under HKEY_LOCAL_MACHINE, in this order: "Software\Corvane\Zolm\PluginsNative",
// "Software\Corvane\Zolm\Plugins" and "Software\MIDI Plugins". Each entry's list index is the
// number of entries before it, so indices run on across the keys; duplicates stay. The entries
// are never connected.

#include "pluginhost/CPluginList.h"

#include <memory>
#include <string>

namespace pluginhost {

/// The keys the enumerator reads, in order.
inline constexpr const char* kPluginKeys[] = {
    "Software\\Corvane\\Zolm\\PluginsNative",
    "Software\\Corvane\\Zolm\\Plugins",
    "Software\\MIDI Plugins",
};

class CPluginEnumrater : public CPluginList {
 public:
  /// Reads the three keys. [UI thread, start-up]
  CPluginEnumrater();

  /// Appends an entry for every subkey of HKEY_LOCAL_MACHINE\`key` that has a class
  /// registration and a folder; a missing key adds nothing.
  void EnumRegistryKey(const std::string& key);
};

/// An unconnected entry for the plug-in whose class id text is `clsid`, registered under
/// `key`: the display name from the class registration and the folder from its HelpDir (whole)
/// or its server path (cut before the last path separator), Type and NativeType from
/// HKEY_LOCAL_MACHINE\`key`\`clsid` (0 when missing). Null when the class has no display name
/// or no folder.
std::unique_ptr<CPluginTable> CreatePluginTableFromRegistry(const std::string& clsid,
                                                           const std::string& key);

} // namespace pluginhost
