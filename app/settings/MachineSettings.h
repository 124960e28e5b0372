#pragma once
// Machine-side settings under HKEY_LOCAL_MACHINE "Software\Corvane\Zolm": the installation
// values, the developer switch that shows the sequencer frame, and the device core classes.

#include "core/ICoreMain.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <string_view>

namespace app {

/// The text of value `name` in `subkey` (empty: the key itself) under HKEY_LOCAL_MACHINE
/// "Software\Corvane\Zolm"; `fallback` when the value is missing or empty. [any thread]
std::string ReadMachineSetting(std::string_view subkey, std::string_view name,
                               std::string_view fallback = {});

/// True when every installation value ("Installation": "Skin", "Menu") names an existing file
/// or folder; otherwise shows message 50300 (value missing) or 50301 (path missing) for the
/// first that fails and returns false. [UI thread]
bool CheckInstallation();

/// True when the machine value "showtarn" is exactly "mapleton". [any thread]
bool IsSequencerWindowShown();

/// The device core: the first class listed as a subkey of HKEY_LOCAL_MACHINE
/// "Software\Corvane\Zolm\Core", in registry order, that can be created in process; null when
/// none can. [UI thread]
com::ComPtr<ICoreMain> CreateCore();

} // namespace app
