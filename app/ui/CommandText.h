#pragma once
// Texts made from command strings: a command's short name (the tool-tip part, also the caller
// name of song locks and undo steps) and the menu text of the default song file's "Clear".

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

/// The tool-tip part of a command string ("status\ntool tip\ncategory"); a text without a
/// line break is its own short name.
std::string MakeTooltipText(std::string_view commandString);
/// The short name of `command` from the command tables; "" for a command without a string.
std::string LoadTooltipText(std::uint16_t command);
/// "<name> : <file name with extension>", or "<name> : ---" without a default file.
std::string ClearCommandText(std::string_view name, std::string_view defaultFile);

} // namespace app
