#pragma once
// What the chord-form module's registration writes for the host: the class keys of the
// document and the page, the plug-in key with its type and the window's size limits, and the
// help file where the host's help list exists. [any thread]

#include "platform/com/ComModule.h"

#include <span>

namespace chordform {

/// The plug-in type the host lists it under: a listed tool plug-in.
inline constexpr DWORD kFretchartPluginType = 0x12;
/// The host's window for the page: 257..504 x 265.
inline constexpr DWORD kMaxWidth = 504, kMaxHeight = 265, kMinWidth = 257, kMinHeight = 265;
/// The key where the host looks up help files by class id.

/// DllRegisterServer: the class keys and the plug-in key (SELFREG_E_CLASS when they cannot be
/// written), then the size values and the help file, whose failures are ignored.
HRESULT RegisterFretchart(std::span<const com::ClassEntry> classes, const void* addressInModule) noexcept;
/// DllUnregisterServer: deletes the plug-in key, then the document's and the page's class
/// keys, then the help value; SELFREG_E_CLASS at the first of the three keys that cannot be
/// deleted (also one that is not there), the later steps left undone.
HRESULT UnregisterFretchart() noexcept;

} // namespace chordform
