#pragma once
// What the mixer module's registration writes for the host: the class keys of the document
// and the page, the plug-in key (Type 322: a listed plug-in; NativeType 0x80000002: the
// audio mixer, one instance), and the help file where the host's help list exists. [any thread]

#include "platform/com/ComModule.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"

#include <span>

namespace mixerui {

inline constexpr DWORD kMixerPluginType = 322;
inline constexpr DWORD kMixerNativeType = 0x80000002;

/// DllRegisterServer: SELFREG_E_CLASS when the class keys or the plug-in key cannot be
/// written; the help value is written only where the help list exists, and never fails it.
HRESULT RegisterMixer(std::span<const com::ClassEntry> classes, const void* addressInModule) noexcept;
/// DllUnregisterServer: the plug-in key, then both class keys, each with all below it;
/// SELFREG_E_CLASS at the first that cannot be deleted (also one that is not there), so a
/// second unregistration fails. Then the help value.
HRESULT UnregisterMixer() noexcept;

} // namespace mixerui
