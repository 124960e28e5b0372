#pragma once
// CSystemStore: the user settings the program keeps in a file rather than in the registry:
// the keyboard shortcuts with the accelerator table built from them, the named window layouts
// and the tone maps of the MIDI output ports. The file "system.stg" is a compound file with a
// sub-storage per list ("Window Layout", "Tone Map", "Accel") and one stream per item.

#include "app/store/CShortcutGroup.h"
#include "app/store/CWindowLayout.h"
#include "app/store/CommandTables.h"
#include "engine/midi/CToneMapEntry.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace song {
class CMidiPortMap;
}

namespace app {

/// One entry of the accelerator table: flags (without kExtendedKey), key and command.
struct Accelerator {
  std::uint8_t flags = 0;
  std::uint16_t key = 0;
  std::uint16_t command = 0;
  friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

class CSystemStore {
 public:
  static constexpr const wchar_t* kShortcutListName = L"Accel";
  static constexpr const char* kFileName = "system.stg";

  /// The default tone maps are made from `outputs` (the application's MIDI output ports; may
  /// be null: none).
  explicit CSystemStore(const song::CMidiPortMap* outputs = nullptr) : m_outputs(outputs) {}

  /// Loads the three lists from `folder` + "system.stg" (`folder` ends with a separator).
  /// Without the file: default tone maps and, with `hasMainWindow`, the default shortcuts;
  /// false. A list that reads only in part keeps what it read; the shortcuts then get the
  /// default keys, the tone maps the defaults after them. [UI thread]
  bool Load(const std::string& folder, bool hasMainWindow = true);
  /// Loads the lists from the bytes of a system.stg, as Load does from the file.
  bool LoadFromBytes(std::span<const std::uint8_t> bytes, bool hasMainWindow = true);
  /// Writes the three lists to `folder` + "system.stg", replacing the file as a whole (the old
  /// file stays when any step fails before the rename). True only when the file was written
  /// and every shortcut group was in it. [UI thread]
  bool Save(const std::string& folder);

  // ---- Shortcuts -----------------------------------------------------------------------------
  CShortcutList& Shortcuts() { return m_groups; }
  /// Groups and entries from a menu: one group per top-level item, named by its text; the
  /// entries of its popup (nested popups prefix their items with "<popup>-"). `list` null
  /// means the store's own groups. [UI thread]
  void ScanMenuCommands(const std::vector<MenuItem>& menu, CShortcutList* list);
  /// An entry from the command's string (name its second part, group its third). [UI thread]
  void BuildShortcutList(std::uint16_t command, CShortcutList* list);
  /// Gives the entries of the default keys' commands those keys. [UI thread]
  void LoadDefaultAccelerators(CShortcutList* list);
  /// The menu scan, the command strings and, with `applyDefaults`, the default keys; for the
  /// store's own groups the accelerator table is rebuilt afterwards. [UI thread]
  void CollectShortcutCommands(CShortcutList* list, bool applyDefaults);
  /// Rebuilds the accelerator table from every entry with a key; true when it holds any.
  bool RebuildAcceleratorTable();
  /// Appends deep copies of the store's groups to `list`.
  void CopyShortcutList(CShortcutList& list) const { AppendCopies(m_groups, list); }
  /// Takes over every group of `list` (left empty) in place of the store's, rebuilds the
  /// table and returns its result.
  bool ReplaceShortcutList(CShortcutList& list);
  /// The key name of the first entry with `command`, empty when there is none.
  std::string GetShortcutText(std::uint16_t command) const;
  /// The table built from the groups (empty when no entry has a key).
  const std::vector<Accelerator>& AcceleratorTable() const { return m_accelerators; }
  /// The command of the first table entry for `flags` and `key`, 0 when none.
  std::uint16_t TranslateAccelerator(std::uint8_t flags, std::uint16_t key) const;

  // ---- Layouts and tone maps -----------------------------------------------------------------
  CWindowLayoutList& Layouts() { return m_layouts; }
  hostmidi::CToneMapList& ToneMaps() { return m_toneMaps; }

 private:
  CShortcutList& Target(CShortcutList* list) { return list ? *list : m_groups; }
  void ScanMenuLevel(const std::vector<MenuItem>& items, CShortcutGroup& group,
                     const std::string& prefix);
  void AddDefaultToneMaps();
  bool LoadFromRoot(IStorage* root, bool hasMainWindow);
  bool LoadToneMaps(IStorage* storage);
  bool SaveToneMaps(IStorage* storage);

  const song::CMidiPortMap* m_outputs;
  CShortcutList m_groups;
  std::vector<Accelerator> m_accelerators;
  CWindowLayoutList m_layouts;
  hostmidi::CToneMapList m_toneMaps;
};

/// Appends the name of a key with its modifiers ("Ctrl+", "Shift+", "Alt+", then the key's
/// name) to `text`. A key of 0 adds only the modifiers.
void FormatShortcutKeyName(std::uint8_t flags, std::uint16_t key, std::string& text);

} // namespace app
