#pragma once
// PluginTableInfo: the registry and placement fields of one plug-in entry, in the order the
// entry keeps them, handed as one record to CPluginTable::SetInfo. Interface fields hold one
// reference each, so copying the record shares the plug-in's interfaces safely.

#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"
#include "player/AudioInterfaces.h"
#include "player/PlayerContract.h"
#include "pluginsdk/pages/WindowPlacement.h"

#include <cstdint>
#include <string>

namespace pluginhost {

/// The Type bit of a window-bound plug-in: it lives as long as its window.
inline constexpr DWORD kTypeWindowBound = 0x10;
/// NativeType bits.
inline constexpr DWORD kNativeSingleInstance = 0x80000000;
inline constexpr DWORD kNativeAudioMixer = 0x2;
inline constexpr DWORD kNativeAudioPlugin = 0x4;
inline constexpr DWORD kNativeLoadAtAttach = 0x10;

/// Queue flags handed to a plug-in at connection: every stage but offline, or offline only.
inline constexpr DWORD kQueueFlagsPlay = 119;
inline constexpr DWORD kQueueFlagsOffline = 128;

/// A plug-in frame window as the main frame names it; 0 for none. Meaningful only while the
/// window lives.
using PluginWindow = std::uintptr_t;

/// The placement record an entry keeps for its window.
using pluginpages::WindowPlacement;

struct PluginTableInfo {
  std::string clsid;        ///< class identifier text in braces
  std::string displayName;  ///< from the class registration
  std::string folder;       ///< HelpDir, or the folder of the server file
  DWORD type = 0;           ///< registry value "Type"
  DWORD nativeType = 0;     ///< registry value "NativeType"
  DWORD timeFormat = MPTIME_MUSIC;  ///< the format the plug-in exchanges times in
  DWORD formatWord2 = 2;    ///< kept and stored; nothing reads it
  com::ComPtr<IMPInitialise> plugin;
  com::ComPtr<IMPFormatSelect> processing;
  DWORD queueFlags = 0;
  com::ComPtr<IStream> savedState;  ///< the plug-in's state, in a memory stream
  DWORD listIndex = 0;      ///< index of the entry in the application's enumerator
  DWORD reserved = 0;       ///< kept and stored; nothing reads it
  PluginWindow window = 0;
  WindowPlacement placement;
  com::ComPtr<IAudioMixerProcess> mixer;
  com::ComPtr<IUnknown> proxyClient;  ///< the per-plug-in connection object, when one was made
  com::ComPtr<ISynthRender> renderer;
};

} // namespace pluginhost
