#include "content/library/CPublicDomainList.h"

#include "content/library/LibraryText.h"
#include "content/library/SectionFile.h"

#include <algorithm>
#include <vector>

namespace library {

namespace {
constexpr std::u16string_view kVersion = u"PDList 1.0";
constexpr std::u16string_view kPublicDomain = u"PD";
constexpr std::u16string_view kNotPublicDomain = u"NonPD";
constexpr std::u16string_view kPublicDomainListEnd = u"End";

/// A GUID of a set with its leading eight units beside it, so that sorting reads the GUID
/// itself only when those agree: GUIDs share their opening brace and differ soon after.
struct KeyedGuid {
  std::uint64_t first;
  std::uint64_t second;
  const std::u16string* guid;
};

void WriteSet(CArchive& ar, std::u16string_view name, const CStringTable& set) {
  std::vector<KeyedGuid> ascending;
  ascending.reserve(set.Texts().size());
  for (const std::u16string& guid : set.Texts()) {
    ascending.push_back({LeadingUnitsKey(guid, 0), LeadingUnitsKey(guid, 4), &guid});
  }
  std::sort(ascending.begin(), ascending.end(), [](const KeyedGuid& a, const KeyedGuid& b) {
    if (a.first != b.first) {
      return a.first < b.first;
    }
    if (a.second != b.second) {
      return a.second < b.second;
    }
    return *a.guid < *b.guid;
  });
  WriteString(ar, name);
  WriteU32(ar, static_cast<std::uint32_t>(ascending.size()));
  for (const KeyedGuid& keyed : ascending) {
    WriteString(ar, *keyed.guid);
  }
}

/// Reads a set; a different name ends the set's read (false), the next part goes on from there.
bool ReadSet(CArchive& ar, std::u16string_view name, CStringTable& set) {
  if (ReadString(ar) != name) {
    return false;
  }
  const std::uint32_t count = ReadU32Count(ar, 1);
  for (std::uint32_t i = 0; i < count; ++i) {
    set.Add(ReadString(ar));
  }
  return true;
}
} // namespace

HRESULT CPublicDomainList::GetStatus(const std::u16string& guid, LONG& flag) const {
  std::lock_guard lock(m_lock);
  if (m_publicDomain.Find(guid) >= 0) {
    flag = TRUE;
    return S_OK;
  }
  if (m_notPublicDomain.Find(guid) >= 0) {
    flag = FALSE;
    return S_OK;
  }
  return E_FAIL;
}

void CPublicDomainList::SetStatus(const std::u16string& guid, bool publicDomain) {
  std::lock_guard lock(m_lock);
  (publicDomain ? m_publicDomain : m_notPublicDomain).Add(guid);
}

void CPublicDomainList::Clear() {
  std::lock_guard lock(m_lock);
  m_publicDomain.Clear();
  m_notPublicDomain.Clear();
}

void CPublicDomainList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteString(ar, kVersion);
    WriteSet(ar, kPublicDomain, m_publicDomain);
    WriteSet(ar, kNotPublicDomain, m_notPublicDomain);
    WriteString(ar, kPublicDomainListEnd);
    return;
  }
  if (ReadString(ar) != kVersion) {
    return;
  }
  ReadSet(ar, kPublicDomain, m_publicDomain);
  ReadSet(ar, kNotPublicDomain, m_notPublicDomain);
  ReadString(ar);
}

void CPublicDomainList::Load(const std::string& path) {
  std::lock_guard lock(m_lock);
  m_publicDomain.Clear();
  m_notPublicDomain.Clear();
  ReadSectionFile(path, [this](CArchive& ar) { Serialize(ar); });
}

bool CPublicDomainList::Save(const std::string& path) {
  std::lock_guard lock(m_lock);
  return WriteSectionFile(path, [this](CArchive& ar) { Serialize(ar); });
}

} // namespace library
