/*
 * Keeps which artists belong to which packages, in both directions. Two string tables turn names
 * and GUIDs into numbers, and two vectors indexed by those numbers hold sets of numbers from the
 * other table. Add, the query, Clear, Load and Save take the lock; ClearContents, Serialize and
 * SerializeSets do not and rely on their caller for it. Changes raise m_changed, which Load lowers
 * after a complete read and Save hands to the section writer.
 */
#include "content/library/CArtistIndex.h"

#include "content/library/SectionFile.h"

namespace library {

namespace {
constexpr std::u16string_view kArtistIndexBegin = u"AI 1.0 begin";
constexpr std::u16string_view kArtistIndexEnd = u"AI 1.0 end";
constexpr std::u16string_view kSetsBegin = u"I2IS 1.0 begin";
constexpr std::u16string_view kSetsEnd = u"I2IS 1.0 end";

// Grows the vector to reach `number`, which must not be negative: number 5 in a vector of 3 makes
// it 6 long, with empty sets between. The reference lasts until the next growth.
std::set<std::uint32_t>& EntryOf(std::vector<std::set<std::uint32_t>>& sets, int number) {
  if (sets.size() <= static_cast<std::size_t>(number)) {
    sets.resize(static_cast<std::size_t>(number) + 1);
  }
  return sets[static_cast<std::size_t>(number)];
}
} // namespace

void CArtistIndex::Add(const std::u16string& packageGuid, const std::u16string& artist) {
  std::lock_guard lock(m_lock);
  const int artistNumber = m_artists.Add(artist);
  const int packageNumber = m_packages.Add(packageGuid);
  // Both directions are updated together under one lock. The sets absorb a repeated pair, though
  // m_changed is raised even then.
  EntryOf(m_artistsOfPackage, packageNumber).insert(static_cast<std::uint32_t>(artistNumber));
  EntryOf(m_packagesOfArtist, artistNumber).insert(static_cast<std::uint32_t>(packageNumber));
  m_changed = true;
}

std::vector<std::u16string> CArtistIndex::ArtistsOfPackage(const std::u16string& packageGuid) const {
  std::lock_guard lock(m_lock);
  std::vector<std::u16string> names;
  const int number = m_packages.Find(packageGuid);
  // Find gives a negative number for an unknown package; the size check covers a package that has
  // a number but no set.
  if (number >= 0 && static_cast<std::size_t>(number) < m_artistsOfPackage.size()) {
    for (std::uint32_t artist : m_artistsOfPackage[static_cast<std::size_t>(number)]) {
      names.push_back(m_artists.GetAt(static_cast<int>(artist)));
    }
  }
  // An unknown package and one without artists give the same answer, so the result is never empty.
  if (names.empty()) {
    names.emplace_back(kUnknownArtist);
  }
  return names;
}

// The caller holds m_lock.
void CArtistIndex::ClearContents() {
  m_artists.Clear();
  m_packages.Clear();
  m_artistsOfPackage.clear();
  m_packagesOfArtist.clear();
  m_changed = true;
}

void CArtistIndex::Clear() {
  std::lock_guard lock(m_lock);
  ClearContents();
}

bool CArtistIndex::IsChanged() const {
  std::lock_guard lock(m_lock);
  return m_changed;
}

// Writes the number of sets, then each set's size and elements, between two markers. Reading must
// follow the same order.
void CArtistIndex::SerializeSets(CArchive& ar, IndexSets& sets) {
  if (ar.IsStoring()) {
    WriteString(ar, kSetsBegin);
    WriteU32(ar, static_cast<std::uint32_t>(sets.size()));
    for (const auto& set : sets) {
      WriteU32(ar, static_cast<std::uint32_t>(set.size()));
      for (std::uint32_t element : set) {
        WriteU32(ar, element);
      }
    }
    WriteString(ar, kSetsEnd);
    return;
  }
  sets.clear();
  // Without the begin marker the sets stay empty, and the string just read is already consumed.
  if (ReadString(ar) != kSetsBegin) {
    return;
  }
  const std::uint32_t count = ReadU32Count(ar, 4);
  for (std::uint32_t i = 0; i < count; ++i) {
    auto& set = sets.emplace_back();
    const std::uint32_t size = ReadU32Count(ar, 4);
    for (std::uint32_t j = 0; j < size; ++j) {
      set.insert(ReadU32(ar));
    }
  }
  // Moves past the end marker without comparing it, so that the next part starts at the right
  // place.
  ReadString(ar);
}

void CArtistIndex::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteString(ar, kArtistIndexBegin);
  } else if (ReadString(ar) != kArtistIndexBegin) {
    return;
  }
  // Tables first, then sets, in one sequence for both directions of the archive; changing the
  // order makes existing files unreadable.
  m_artists.Serialize(ar);
  m_packages.Serialize(ar);
  SerializeSets(ar, m_artistsOfPackage);
  SerializeSets(ar, m_packagesOfArtist);
  if (ar.IsStoring()) {
    WriteString(ar, kArtistIndexEnd);
  } else {
    ReadString(ar);
  }
}

void CArtistIndex::Load(const std::string& path) {
  std::lock_guard lock(m_lock);
  // Clears first, so nothing old mixes with what is read. This raises m_changed, which only a Done
  // read lowers.
  ClearContents();
  if (ReadSectionFile(path, [this](CArchive& ar) { Serialize(ar); }) == SectionRead::Done) {
    m_changed = false;
  }
}

bool CArtistIndex::Save(const std::string& path) {
  // Held through the whole write, so an Add cannot alter the sets while they are being stored.
  std::lock_guard lock(m_lock);
  return SaveChangedSection(path, m_changed, [this](CArchive& ar) { Serialize(ar); });
}

} // namespace library
