// CSystemStore: building the shortcut groups from the menu, the command strings and the
// default keys, and the accelerator table from the groups.
#include "app/store/CSystemStore.h"

#include <array>

namespace app {

namespace {

/// Splits `text` at "\n" into at most three parts.
std::array<std::string_view, 3> SplitCommandString(std::string_view text) {
  // Parts that the text lacks stay empty, and anything after a third line break is dropped: "a\nb"
  // gives "a", "b" and an empty part. The views point into the caller's text.
  std::array<std::string_view, 3> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t cut = text.find('\n');
    parts[i] = text.substr(0, cut);
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return parts;
}

/// Key names for the virtual keys that have no printable character.
std::string_view NamedKey(std::uint16_t key, bool extended) {
  switch (key) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return extended ? "Num Enter" : "Enter";
    case 19: return "Pause";
    case 20: return "Caps Lock";
    case 27: return "Esc";
    case 32: return "Space";
    case 33: return extended ? "Page Up" : "Num 9";
    case 34: return extended ? "Page Down" : "Num 3";
    case 35: return extended ? "End" : "Num 1";
    case 36: return extended ? "Home" : "Num 7";
    case 37: return extended ? "Left" : "Num 4";
    case 38: return extended ? "Up" : "Num 8";
    case 39: return extended ? "Right" : "Num 6";
    case 40: return extended ? "Down" : "Num 2";
    case 45: return extended ? "Insert" : "Num 0";
    case 46: return extended ? "Delete" : "Num Del";
    case 106: return "Num *";
    case 107: return "Num +";
    case 109: return "Num -";
    case 110: return "Num Del";
    case 144: return "Num Lock";
    case 145: return "Scroll Lock";
    case 186: return ";";
    case 187: return "=";
    case 188: return ",";
    case 189: return "-";
    case 190: return ".";
    case 191: return "/";
    case 192: return "`";
    case 219: return "[";
    case 220: return "\\";
    case 221: return "]";
    case 222: return "'";
    default: return {};
  }
}

} // namespace

// The modifiers come in a fixed order: FCONTROL and FSHIFT with key 83 give "Ctrl+Shift+S".
void FormatShortcutKeyName(std::uint8_t flags, std::uint16_t key, std::string& text) {
  if (flags & FCONTROL) text += "Ctrl+";
  if (flags & FSHIFT) text += "Shift+";
  if (flags & FALT) text += "Alt+";
  if (key == 0) return;
  if (key == 111) {
    text += "Num /";
    return;
  }
  // Digit and letter keys have virtual-key codes equal to their ASCII characters, so the code is
  // the text.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
    text += static_cast<char>(key);
  } else if (key >= 96 && key <= 105) {
    // 96 gives "Num 0" and 105 gives "Num 9".
    text += "Num " + std::to_string(key - 96);
  } else if (key >= 112 && key <= 135) {
    // 112 gives "F1" and 135 gives "F24".
    text += "F" + std::to_string(key - 111);
  } else {
    // Navigation keys are named by the extended flag; entries from the default table carry
    // none, so they count as the main keyboard's keys.
    const bool extended = (flags & kExtendedKey) || (key >= 33 && key <= 46) || key == 144;
    std::string_view name = NamedKey(key, extended);
    // A code without a name shows as its number, so key 44 reads "44".
    text += name.empty() ? std::to_string(key) : std::string(name);
  }
}

// Flattens a menu level into one group by recursing into popups. Matching is by name: an entry
// already there keeps its flags and key and only takes the menu's command id, so a stored shortcut
// follows its menu text when the id changes.
void CSystemStore::ScanMenuLevel(const std::vector<MenuItem>& items, CShortcutGroup& group,
                                 const std::string& prefix) {
  for (const MenuItem& item : items) {
    if (item.IsPopup()) {
      ScanMenuLevel(item.popup, group, item.text + "-");
      continue;
    }
    if (item.text.empty()) continue;
    // Cuts the key label after the tab: "&Open\tCtrl+O" becomes "&Open"; without a tab the whole
    // text stays.
    const std::string name = prefix + item.text.substr(0, item.text.find('\t'));
    if (CShortcut* entry = group.FindByName(name))
      entry->command = item.command;
    else
      group.Entries().push_back({0, 0, item.command, name});
  }
}

void CSystemStore::ScanMenuCommands(const std::vector<MenuItem>& menu, CShortcutList* list) {
  for (const MenuItem& top : menu) {
    CShortcutGroup& group = FindOrAddGroup(Target(list), top.text);
    ScanMenuLevel(top.popup, group, {});
  }
}

// Matches by command, the reverse of the menu scan: a known command keeps its key and takes the
// name from its string. Only the group the string names is searched, so the same command can also
// have an entry in a menu group.
void CSystemStore::BuildShortcutList(std::uint16_t command, CShortcutList* list) {
  const std::optional<std::string_view> text = CommandString(command);
  if (!text) return;
  const auto [prompt, namePart, groupPart] = SplitCommandString(*text);
  // A string without a name part still yields an entry, shown under the decimal command id.
  const std::string name = namePart.empty() ? std::to_string(command) : std::string(namePart);
  CShortcutGroup& group =
      FindOrAddGroup(Target(list), groupPart.empty() ? std::string_view("Others") : groupPart);
  if (CShortcut* entry = group.FindByCommand(command))
    entry->name = name;
  else
    group.Entries().push_back({0, 0, command, name});
}

void CSystemStore::LoadDefaultAccelerators(CShortcutList* list) {
  for (const DefaultKey& key : DefaultAccelerators()) {
    // Only the first group holding the command gets the key; the `break` leaves this inner loop
    // and the next default key follows. Should two defaults name one command, the later replaces
    // the earlier.
    for (auto& group : Target(list)) {
      if (CShortcut* entry = group->FindByCommand(key.command)) {
        entry->flags = key.flags;
        entry->key = key.key;
        break;
      }
    }
  }
}

// The scans come before the default keys because LoadDefaultAccelerators changes entries but adds
// none. With `applyDefaults` false the table is left as it is and the caller rebuilds it, as
// LoadFromRoot does.
void CSystemStore::CollectShortcutCommands(CShortcutList* list, bool applyDefaults) {
  ScanMenuCommands(MainMenu(), list);
  for (std::uint16_t command : ShortcutStringCommands()) BuildShortcutList(command, list);
  if (applyDefaults) LoadDefaultAccelerators(list);
  if (!list && applyDefaults) RebuildAcceleratorTable();
}

// The table keeps group and entry order, which decides the command when two entries share a key
// and modifiers. Flags 0x49 are stored as 0x09, without kExtendedKey.
bool CSystemStore::RebuildAcceleratorTable() {
  m_accelerators.clear();
  for (const auto& group : m_groups)
    for (const CShortcut& entry : group->Entries())
      if (entry.key != 0)
        m_accelerators.push_back(
            {static_cast<std::uint8_t>(entry.flags & ~kExtendedKey), entry.key, entry.command});
  return !m_accelerators.empty();
}

// The store's former groups are destroyed, so pointers to them or their entries end here. `list`
// must not be the store's own list, which the clear would empty.
bool CSystemStore::ReplaceShortcutList(CShortcutList& list) {
  m_groups = std::move(list);
  list.clear();
  return RebuildAcceleratorTable();
}

std::string CSystemStore::GetShortcutText(std::uint16_t command) const {
  for (const auto& group : m_groups)
    for (const CShortcut& entry : group->Entries())
      if (entry.command == command) {
        std::string text;
        FormatShortcutKeyName(entry.flags, entry.key, text);
        return text;
      }
  return {};
}

std::uint16_t CSystemStore::TranslateAccelerator(std::uint8_t flags, std::uint16_t key) const {
  // Only these bits, 0x1C together, are compared: flags 0x08 match an entry with 0x09, whatever
  // FVIRTKEY and FNOINVERT say.
  constexpr std::uint8_t kModifiers = FSHIFT | FCONTROL | FALT;
  for (const Accelerator& entry : m_accelerators)
    if (entry.key == key && (entry.flags & kModifiers) == (flags & kModifiers))
      return entry.command;
  return 0;
}

} // namespace app
