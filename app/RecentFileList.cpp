/*
 * Keeps the recent paths in memory, newest first, and mirrors them to numbered profile entries;
 * Add and Remove save at once after a change.
 */
#include "app/RecentFileList.h"

#include "platform/registry/Profile.h"

#include <algorithm>

namespace app {

namespace {

constexpr const char* kSection = "Recent File List";

// Index 0 is stored as "File1".
std::string EntryName(std::size_t index) { return "File" + std::to_string(index + 1); }

} // namespace

void RecentFileList::Load() {
  m_paths.clear();
  for (std::size_t i = 0; i < kMaxEntries; ++i) {
    std::string path = m_profile.GetProfileString(kSection, EntryName(i).c_str());
    // Empty slots are skipped, so gaps in the profile close up and list positions may differ from
    // slot numbers.
    if (!path.empty()) m_paths.push_back(std::move(path));
  }
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  // Removing an equal path first moves a reopened file to the front instead of listing it twice.
  std::erase(m_paths, path);
  m_paths.insert(m_paths.begin(), path);
  if (m_paths.size() > kMaxEntries) m_paths.resize(kMaxEntries);
  Save();
}

void RecentFileList::Remove(std::size_t index) {
  if (index >= m_paths.size()) return;
  m_paths.erase(m_paths.begin() + static_cast<std::ptrdiff_t>(index));
  Save();
}

void RecentFileList::Save() {
  // Every slot is written: a slot the list no longer fills loses its old entry.
  for (std::size_t i = 0; i < kMaxEntries; ++i)
    m_profile.WriteProfileString(kSection, EntryName(i).c_str(), i < m_paths.size() ? m_paths[i].c_str() : nullptr);
}

} // namespace app
