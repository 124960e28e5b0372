#pragma once
// The program's built-in command tables: the sequencer frame's menu bar (menu 128) and context
// menu (menu 150), the command strings of the commands that can take a shortcut without a
// menu item, and the default keys (accelerators 128).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// One menu item: a command (popup empty), a popup (its items), or a separator (text empty,
/// command 0).
struct MenuItem {
  std::string text;
  std::uint16_t command = 0;
  std::vector<MenuItem> popup;
  bool IsPopup() const { return !popup.empty(); }
};

/// The menu bar of the sequencer frame, top-level popups in order: File, Edit, View,
/// Insert, Setup, Plug-in, Window, Help.
const std::vector<MenuItem>& MainMenu();

/// The context menu (menu 150): one pop-up "Popup" with the tools, the "View" pop-up at
/// position 7, the clipboard commands and the block commands.
const std::vector<MenuItem>& ContextMenuTable();

/// The command string of `command`: status prompt, "\n", shortcut name, "\n", group; none
/// when the command has no string.
std::optional<std::string_view> CommandString(std::uint16_t command);

/// The commands whose strings take part in the shortcut list besides the menu, ascending.
std::span<const std::uint16_t> ShortcutStringCommands();

/// One default key: accelerator flags, virtual-key code and command.
struct DefaultKey {
  std::uint8_t flags;
  std::uint16_t key;
  std::uint16_t command;
};

/// The default keys in resource order.
std::span<const DefaultKey> DefaultAccelerators();

} // namespace app
