/*
 * Keeps the map from package GUID to title behind one mutex and moves it to and from its section
 * file. Being listed and having a title are separate states: InsertKey creates entries with no
 * title, and SetTitleIfPresent fills in existing ones. Load and Save hold the lock around
 * Serialize, which must not lock by itself because std::mutex is not recursive.
 */
#include "content/library/CBookList.h"

#include "content/library/SectionFile.h"

namespace library {

namespace {
constexpr std::u16string_view kVersion1 = u"BookList 1.0";
constexpr std::u16string_view kVersion2 = u"BookList 2.0";
constexpr std::u16string_view kBookListEnd = u"End";
} // namespace

bool CBookList::Contains(const std::u16string& guid) const {
  std::lock_guard lock(m_lock);
  return m_titles.count(guid) != 0;
}

void CBookList::InsertKey(const std::u16string& guid) {
  std::lock_guard lock(m_lock);
  m_titles.emplace(guid, std::u16string());
}

bool CBookList::GetTitle(const std::u16string& guid, std::u16string& title) const {
  std::lock_guard lock(m_lock);
  auto it = m_titles.find(guid);
  // The output is overwritten on a miss too, so a caller's earlier text never passes for a title.
  title = it == m_titles.end() ? std::u16string() : it->second;
  return !title.empty();
}

bool CBookList::HasTitle(const std::u16string& guid) const {
  std::u16string title;
  return GetTitle(guid, title);
}

bool CBookList::SetTitleIfPresent(const std::u16string& guid, const std::u16string& title) {
  std::lock_guard lock(m_lock);
  auto it = m_titles.find(guid);
  if (it == m_titles.end()) {
    return false;
  }
  it->second = title;
  return true;
}

void CBookList::Clear() {
  std::lock_guard lock(m_lock);
  m_titles.clear();
}

std::size_t CBookList::Count() const {
  std::lock_guard lock(m_lock);
  return m_titles.size();
}

void CBookList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteString(ar, kVersion2);
    WriteU32(ar, static_cast<std::uint32_t>(m_titles.size()));
    for (const auto& [guid, title] : m_titles) {
      WriteString(ar, guid);
      WriteString(ar, title);
    }
    WriteString(ar, kBookListEnd);
    return;
  }
  const std::u16string version = ReadString(ar);
  const bool withTitles = version == kVersion2;
  if (!withTitles && version != kVersion1) {
    // Load has emptied the map before this point, so returning here leaves the list empty.
    return;
  }
  // A 2.0 entry is two strings and a 1.0 entry is one, hence 2 or 1.
  const std::uint32_t count = ReadU32Count(ar, withTitles ? 2 : 1);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::u16string guid = ReadString(ar);
    std::u16string title = withTitles ? ReadString(ar) : std::u16string();
    // When a GUID occurs twice in the file, emplace keeps the first title.
    m_titles.emplace(std::move(guid), std::move(title));
  }
  ReadString(ar);
}

void CBookList::Load(const std::string& path) {
  std::lock_guard lock(m_lock);
  m_titles.clear();
  ReadSectionFile(path, [this](CArchive& ar) { Serialize(ar); });
}

bool CBookList::Save(const std::string& path) {
  std::lock_guard lock(m_lock);
  return WriteSectionFile(path, [this](CArchive& ar) { Serialize(ar); });
}

} // namespace library
