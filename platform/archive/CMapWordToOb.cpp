/*
 * Holds object pointers under 16-bit keys, walks them and moves them to and from an archive.
 * GetStartPosition and GetNextAssoc pass along a cursor made from a key, not a node address, so a
 * step searches the map afresh. Loading fills a separate map and touches the member map only after
 * the last entry is accepted.
 */
#include "platform/archive/CMapWordToOb.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/internal/LoadedObjects.h"

#include <cstdint>

IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)

namespace {

// A position encodes the key it stands at plus one, so that it survives removals.
POSITION KeyPosition(WORD key) {
  // Adding one keeps key 0 apart from the null position. Key 65535 becomes 65536, so the sum needs
  // a type wider than WORD.
  return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(key) + 1);
}

} // namespace

CMapWordToOb::CMapWordToOb(int) {}

bool CMapWordToOb::Lookup(WORD key, CObject*& object) const {
  const auto it = m_map.find(key);
  if (it == m_map.end()) return false;
  object = it->second;
  return true;
}

POSITION CMapWordToOb::GetStartPosition() const {
  return m_map.empty() ? nullptr : KeyPosition(m_map.begin()->first);
}

void CMapWordToOb::GetNextAssoc(POSITION& position, WORD& key, CObject*& object) const {
  const auto from = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(position) - 1);
  // Finds the next larger key if this one has gone: with 20 removed from 1, 20, 30, a position for
  // 20 gives 30.
  auto it = m_map.lower_bound(from);
  if (it == m_map.end()) {
    position = nullptr;
    return;
  }
  key = it->first;
  object = it->second;
  ++it;
  position = it == m_map.end() ? nullptr : KeyPosition(it->first);
}

void CMapWordToOb::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(m_map.size());
    for (const auto& [key, object] : m_map) {
      ar << key;
      ar.WriteObject(object);
    }
    return;
  }
  const DWORD count = ar.ReadCount();
  // Every entry takes at least its key and a two-byte tag.
  ar.EnsureAvailable(std::uint64_t{count} * 4, "a map of " + std::to_string(count) + " entries");
  std::map<WORD, CObject*> loaded;
  archive::internal::LoadedObjects created;
  for (DWORD i = 0; i < count; ++i) {
    const std::uint64_t keyOffset = ar.Position();
    WORD key = 0;
    ar >> key;
    CObject* object = created.Read(ar);
    // The emplace catches a key repeated in the archive, the count one already in this map, which
    // merge would leave behind in `loaded`.
    if (!loaded.emplace(key, object).second || m_map.count(key)) {
      throw CArchiveException(CArchiveException::genericException,
                              "map key " + std::to_string(key) + " stored twice", keyOffset);
    }
  }
  // Ownership can be given up here because merge only relinks nodes and allocates nothing.
  created.Keep();
  m_map.merge(loaded);
}
