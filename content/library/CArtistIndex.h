#pragma once
// Which artists each package has: artist names and package GUIDs numbered in string tables,
// and two index-set lists (artists of each package, packages of each artist). Stored as
// ArtistIndex.idx: String "AI 1.0 begin", the artist table, the package table, the two
// index-set lists (each String "I2IS 1.0 begin", U32 n, n sets as U32 m and m ascending U32,
// String "I2IS 1.0 end"), String "AI 1.0 end". Written only when changed. [any thread]

#include "content/library/CStringTable.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace library {

/// The name given for a package without known artists.
inline constexpr char16_t kUnknownArtist[] = u"Unknown artist";

class CArtistIndex {
 public:
  /// Files the artist under the package (each pair once); marks the index changed.
  void Add(const std::u16string& packageGuid, const std::u16string& artist);
  /// The package's artists in the order they were first added to the index, or the single
  /// name "Unknown artist".
  std::vector<std::u16string> ArtistsOfPackage(const std::u16string& packageGuid) const;
  void Clear();
  bool IsChanged() const;

  /// Empties the index and reads the file. An unknown first marker gives an empty index marked
  /// unchanged; a read that fails part-way keeps what was read, marked changed.
  void Load(const std::string& path);
  /// Writes the file when changed; false when that write failed.
  bool Save(const std::string& path);

 private:
  using IndexSets = std::vector<std::set<std::uint32_t>>;
  static void SerializeSets(CArchive& ar, IndexSets& sets);
  void Serialize(CArchive& ar);
  void ClearContents();

  mutable std::mutex m_lock;
  CStringTable m_artists;
  CStringTable m_packages;
  IndexSets m_artistsOfPackage;
  IndexSets m_packagesOfArtist;
  bool m_changed = true;
};

} // namespace library
