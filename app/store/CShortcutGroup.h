#pragma once
// Keyboard shortcuts as the system store keeps them: named groups (a top-level menu text such
// as "&File", or the group part of a command string such as "Transport Bar") of named
// entries, each a command with its key.

#include "app/store/CStoreItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Accelerator flag bits of a shortcut; kExtendedKey never reaches the accelerator table.
enum ShortcutFlag : std::uint8_t {
  FVIRTKEY = 0x01,
  FNOINVERT = 0x02,
  FSHIFT = 0x04,
  FCONTROL = 0x08,
  FALT = 0x10,
  kExtendedKey = 0x40,
};

/// One entry: flags, virtual-key code (0: no shortcut), command id and shown name.
struct CShortcut {
  std::uint8_t flags = 0;
  std::uint16_t key = 0;
  std::uint16_t command = 0;
  std::string name;
  friend bool operator==(const CShortcut&, const CShortcut&) = default;
};

/// One category of shortcuts. Stream: name, entry count as a 32-bit value, then per entry
/// flags (byte), key (word), command (word) and name.
class CShortcutGroup final : public CStoreItem {
 public:
  CShortcutGroup() = default;
  explicit CShortcutGroup(std::string name) : m_name(std::move(name)) {}

  const std::string& Name() const { return m_name; }
  std::vector<CShortcut>& Entries() { return m_entries; }
  const std::vector<CShortcut>& Entries() const { return m_entries; }
  /// The first entry whose name equals `name` ignoring case, or null.
  CShortcut* FindByName(std::string_view name);
  /// The first entry with `command`, or null.
  CShortcut* FindByCommand(std::uint16_t command);

  /// Reading bounds the entry count by the bytes left and replaces the group only when the
  /// whole stream was read.
  void Serialize(CArchive& ar) override;

 private:
  std::string m_name;
  std::vector<CShortcut> m_entries;
};

/// The owning, ordered list of groups.
using CShortcutList = std::vector<std::unique_ptr<CShortcutGroup>>;

/// The first group of `list` named `name` (ignoring case); appended empty when there is none.
CShortcutGroup& FindOrAddGroup(CShortcutList& list, std::string_view name);

/// Appends a deep copy of every group of `from` to `to`.
void AppendCopies(const CShortcutList& from, CShortcutList& to);

/// True when the texts are equal ignoring ASCII case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

} // namespace app
