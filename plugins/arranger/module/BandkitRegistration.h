#pragma once
// What the arranger module's registration writes for the host: the class keys of the
// document and the page, the plug-in key with its type, parameter flag, the window's fixed
// size and the style folder, and the help file where the host keeps a help list. [any thread]

#include "platform/com/ComModule.h"

#include <span>

namespace arranger {

/// The plug-in type the host lists it under: a listed tool plug-in.
inline constexpr DWORD kBandkitPluginType = 0x12;
/// The panel's fixed size, which the host's window keeps to.
inline constexpr DWORD kBandkitWidth = 233, kBandkitHeight = 190;

/// DllRegisterServer: the class keys and the plug-in key (SELFREG_E_CLASS when they cannot be
/// written), then the plug-in's values and the help file, whose write failures are ignored.
HRESULT RegisterBandkit(std::span<const com::ClassEntry> classes, const void* addressInModule) noexcept;
/// DllUnregisterServer: deletes the plug-in key with its subkeys, then the document's and the
/// page's class keys, then the help value; SELFREG_E_CLASS at the first key that cannot be
/// deleted (also one that is not there), the later steps left undone.
HRESULT UnregisterBandkit() noexcept;

} // namespace arranger
