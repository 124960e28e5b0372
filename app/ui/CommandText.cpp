/*
 * Cuts short names out of command strings and builds the menu text that names a default file.
 */
#include "app/ui/CommandText.h"

#include "app/store/CommandTables.h"

namespace app {

// "Open a song\nOpen\nFile" gives "Open"; without a second line break the rest of the text is
// taken.
std::string MakeTooltipText(std::string_view commandString) {
  const std::size_t first = commandString.find('\n');
  if (first == std::string_view::npos) return std::string(commandString);
  const std::string_view rest = commandString.substr(first + 1);
  return std::string(rest.substr(0, rest.find('\n')));
}

std::string LoadTooltipText(std::uint16_t command) {
  const std::optional<std::string_view> text = CommandString(command);
  return text ? MakeTooltipText(*text) : std::string();
}

std::string ClearCommandText(std::string_view name, std::string_view defaultFile) {
  const std::size_t slash = defaultFile.find_last_of('/');
  // "songs/base.mid" gives "base.mid"; a path ending in a slash leaves nothing and shows "---".
  const std::string_view file = slash == std::string_view::npos ? defaultFile : defaultFile.substr(slash + 1);
  return std::string(name) + " : " + (file.empty() ? std::string("---") : std::string(file));
}

} // namespace app
