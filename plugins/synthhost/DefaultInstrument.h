#pragma once
// The instrument the host loads when it connects: the machine setting "defaultvstplugin" of
// section "FileLocations", named by its catalogue name; and the folder it finds VST
// instruments in, the setting "vstpluginsfolder" of the same section.

#include <string>

namespace synthhost {

/// Stores `name` as the default instrument unless a value is stored already (an empty value
/// too: the user chose none). False when the setting cannot be written. [any thread]
bool EnsureDefaultInstrument(const std::string& name);

/// Makes `folder` the one folder the host scans for VST instruments (in place of the default
/// folders). False when the setting cannot be written. [any thread]
bool SetInstrumentFolder(const std::string& folder);

} // namespace synthhost
