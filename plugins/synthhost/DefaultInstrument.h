#pragma once
// The instrument the host loads when it connects: the machine setting "defaultvstplugin" of
// section "FileLocations", named by its catalogue name.

#include <string>

namespace synthhost {

/// Stores `name` as the default instrument unless a value is stored already (an empty value
/// too: the user chose none). False when the setting cannot be written. [any thread]
bool EnsureDefaultInstrument(const std::string& name);

} // namespace synthhost
