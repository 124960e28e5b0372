/*
 * Finds shortcuts in named groups and moves a group to or from an archive. Lookups run in order
 * and return the first match. Their pointers lead into the entry vector, so adding an entry may
 * invalidate them, whereas a reference from FindOrAddGroup survives growth of the list because
 * each group is allocated separately.
 */
#include "app/store/CShortcutGroup.h"

#include "platform/archive/CArchive.h"

#include <algorithm>
#include <cctype>

namespace app {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // std::tolower is undefined for most negative values, hence the unsigned char parameters; texts
  // of different length are never equal.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

CShortcut* CShortcutGroup::FindByName(std::string_view name) {
  for (CShortcut& entry : m_entries)
    if (EqualsIgnoringCase(entry.name, name)) return &entry;
  return nullptr;
}

CShortcut* CShortcutGroup::FindByCommand(std::uint16_t command) {
  for (CShortcut& entry : m_entries)
    if (entry.command == command) return &entry;
  return nullptr;
}

void CShortcutGroup::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_name << static_cast<std::uint32_t>(m_entries.size());
    for (const CShortcut& entry : m_entries)
      ar << entry.flags << entry.key << entry.command << entry.name;
    return;
  }
  std::string name;
  std::uint32_t count = 0;
  ar >> name >> count;
  // Each entry takes at least six bytes: flags, key, command and an empty name's length.
  ar.EnsureAvailable(std::uint64_t{count} * 6, "the shortcut entries");
  // Allocation waits for the size check, whose product is 64-bit: 715827883 entries need
  // 4294967298 bytes, which 32 bits would wrap to 2.
  std::vector<CShortcut> entries(count);
  for (CShortcut& entry : entries) ar >> entry.flags >> entry.key >> entry.command >> entry.name;
  m_name = std::move(name);
  m_entries = std::move(entries);
}

CShortcutGroup& FindOrAddGroup(CShortcutList& list, std::string_view name) {
  for (auto& group : list)
    if (EqualsIgnoringCase(group->Name(), name)) return *group;
  list.push_back(std::make_unique<CShortcutGroup>(std::string(name)));
  return *list.back();
}

void AppendCopies(const CShortcutList& from, CShortcutList& to) {
  for (const auto& group : from) to.push_back(std::make_unique<CShortcutGroup>(*group));
}

} // namespace app
