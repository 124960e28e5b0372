/*
 * Reads the default style of each meter from an ini file and searches the two tables in order, the
 * first exact match winning. Lines are numbered from 1 and reading stops at the first missing or
 * empty one, so a gap hides what follows.
 */
#include "plugins/arranger/catalogue/StyleTables.h"

#include "platform/registry/PrivateProfile.h"

#include <cstdio>

namespace arranger {

bool StyleTables::LoadDefaultStyles(const std::string& path) {
  m_defaults.clear();
  for (int n = 1;; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "DefaultStyle%d", n);
    char value[256] = {};
    if (GetPrivateProfileString("DefaultStyle", key, "", value, 255, path.c_str()) == 0) break;
    const std::string line = value;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    m_defaults.push_back({line.substr(0, colon), line.substr(colon + 1)});
  }
  return !m_defaults.empty();
}

std::string StyleTables::GetDefaultStyle(const std::string& meterText) const {
  const StyleTableEntry* fallback = nullptr;
  for (const StyleTableEntry& entry : m_defaults) {
    if (entry.left == meterText) return entry.right;
    if (entry.left == "0") fallback = &entry;
  }
  return fallback ? fallback->right : std::string();
}

// The pointer refers into the style vector and is valid only until that vector changes through
// Styles().
const StyleListEntry* StyleTables::FindByName(const std::string& styleName, const std::string& folder) const {
  for (const StyleListEntry& entry : m_styles)
    if (entry.folder == folder && entry.styleName == styleName) return &entry;
  return nullptr;
}

// The genre is not compared, so of two folders with the same file name the earlier entry wins.
const StyleListEntry* StyleTables::FindByFile(const std::string& fileName) const {
  for (const StyleListEntry& entry : m_styles)
    if (entry.fileName == fileName) return &entry;
  return nullptr;
}

} // namespace arranger
