#pragma once
// Which transport bars the frame makes: one per subkey of the registered transport controls,
// by its "Bar Type" (1 transport, 2 recording, 3 location; anything else counts as 1). A later
// subkey of the same type replaces an earlier one.

#include <cstdint>
#include <map>
#include <string>

namespace app {

inline constexpr const char* kTransportControlsKey = "Software\\Corvane\\Ressa\\Transport";

/// The bar of each type: key type minus 1, value the control's class id (the subkey name).
std::map<std::uint8_t, std::string> ReadTransportBars();

/// The control id of a bar of key `key` (111, 112, 113).
inline int TransportBarControlId(std::uint8_t key) { return 111 + key; }

} // namespace app
