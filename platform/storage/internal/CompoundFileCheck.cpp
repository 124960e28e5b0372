/*
 * Walks the raw bytes of a compound file and stops at the first broken rule. Checker::Run takes
 * its steps in a fixed order because each needs what the one before stored: the header gives the
 * sector size and count, these bound the FAT, the FAT gives the directory's chain, and the
 * directory leads to the streams. The chains share claim lists, so a sector that two of them use
 * is found when the second reaches it. A broken rule throws Failure, which CheckCompoundFile turns
 * into a result code and a message.
 */
#include "platform/storage/internal/CompoundFileCheck.h"

#include <cstring>
#include <vector>

namespace storage::internal {

namespace {

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// Same number as kFreeSector, but it ends links between directory entries, not sector numbers.
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::uint32_t kMiniSectorSize = 64;
constexpr int kMaxStorageDepth = 256;

// Built byte by byte, so the result depends neither on the host's byte order nor on the alignment
// of p: 00 10 00 00 gives 0x1000, which is 4096.
std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Thrown inside Checker and caught in CheckCompoundFile, so it does not leave this translation
// unit.
struct Failure {
  HRESULT code;
  std::string message;
};

class Checker {
 public:
  explicit Checker(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  void Run() {
    ReadHeader();
    ReadFat();
    m_claimed.assign(m_sectorCount, false);
    m_directory = Chain(Le32(Header() + 0x30), m_fat, m_claimed, "directory");
    ReadDirectory();
  }

 private:
  [[noreturn]] static void Corrupt(std::string message) {
    throw Failure{STG_E_DOCFILECORRUPT, std::move(message)};
  }
  const std::uint8_t* Header() const { return m_bytes.data(); }
  // The header fills the first sector's space, hence the + 1: with 512-byte sectors, sector 0
  // starts at byte 512. n must already be below m_sectorCount, as nothing is checked here.
  const std::uint8_t* Sector(std::uint32_t n) const {
    return m_bytes.data() + (std::size_t{n} + 1) * m_sectorSize;
  }

  void ReadHeader() {
    // The 512-byte minimum also covers the fixed-offset header reads that follow; the last of the
    // 109 FAT index entries ends exactly at byte 512.
    if (m_bytes.size() < 512 || std::memcmp(m_bytes.data(), kSignature, 8) != 0) {
      throw Failure{STG_E_INVALIDHEADER, "no compound-file signature"};
    }
    const std::uint16_t major = Le16(Header() + 0x1A);
    const std::uint16_t shift = Le16(Header() + 0x1E);
    // Version and sector size are accepted only as a pair: 3 with 512 bytes (shift 9), 4 with 4096
    // bytes (shift 12).
    if (Le16(Header() + 0x1C) != 0xFFFE || !((major == 3 && shift == 9) || (major == 4 && shift == 12))) {
      throw Failure{STG_E_INVALIDHEADER, "unknown compound-file version " + std::to_string(major) +
                                             " with sector shift " + std::to_string(shift)};
    }
    if (Le16(Header() + 0x20) != 6) Corrupt("mini sector shift is not 6");
    m_sectorSize = std::size_t{1} << shift;
    m_major = major;
    // A version 4 file may have passed the 512-byte test and still be shorter than 4096 bytes; the
    // unsigned subtraction below would then wrap to a huge sector count.
    if (m_bytes.size() < m_sectorSize) Corrupt("file shorter than its header");
    // The division drops a partial sector at the end: 1300 bytes hold (1300 - 512) / 512 = 1
    // sector. The cap keeps the count below the special values such as kEndOfChain, so those fail
    // any range check against it.
    m_sectorCount = static_cast<std::uint32_t>(
        std::min<std::size_t>((m_bytes.size() - m_sectorSize) / m_sectorSize, 0xFFFFFFF0u));
    m_miniCutoff = Le32(Header() + 0x38);
    if (m_miniCutoff != 4096) Corrupt("mini stream cutoff is not 4096");
  }

  void CheckSector(std::uint32_t n, const char* what) const {
    if (n >= m_sectorCount) {
      Corrupt(std::string(what) + " names sector " + std::to_string(n) + " of " +
              std::to_string(m_sectorCount));
    }
  }

  void ReadFat() {
    const std::uint32_t fatSectors = Le32(Header() + 0x2C);
    // Bounds the lists built below by the file's real size before the header's number is used as a
    // loop limit.
    if (fatSectors > m_sectorCount) Corrupt("more FAT sectors than the file holds");
    std::vector<std::uint32_t> fatList;
    for (std::size_t i = 0; i < kHeaderDifatEntries && fatList.size() < fatSectors; ++i) {
      fatList.push_back(Le32(Header() + 0x4C + 4 * i));
    }
    std::uint32_t difat = Le32(Header() + 0x44);
    const std::uint32_t difatSectors = Le32(Header() + 0x48);
    // The last number in a FAT index sector links to the next one, which leaves 127 entries in 512
    // bytes. A file with 300 FAT sectors lists 109 in the header, 127 in the first index sector
    // and 64 in the second.
    const std::size_t perDifat = m_sectorSize / 4 - 1;
    std::vector<bool> seen(m_sectorCount, false);
    // Not entered when the header alone lists enough sectors, so the index start and count are
    // then not looked at.
    for (std::uint32_t i = 0; fatList.size() < fatSectors; ++i) {
      if (i >= difatSectors || difat == kEndOfChain || difat == kFreeSector) {
        Corrupt("the FAT index lists fewer than " + std::to_string(fatSectors) + " FAT sectors");
      }
      CheckSector(difat, "the FAT index");
      if (seen[difat]) Corrupt("the FAT index loops at sector " + std::to_string(difat));
      seen[difat] = true;
      const std::uint8_t* s = Sector(difat);
      for (std::size_t k = 0; k < perDifat && fatList.size() < fatSectors; ++k) {
        fatList.push_back(Le32(s + 4 * k));
      }
      difat = Le32(s + 4 * perDifat);
    }
    m_fat.reserve(fatList.size() * (m_sectorSize / 4));
    // Joins the FAT sectors in list order into one table, so that m_fat[n] is the sector after n.
    for (std::uint32_t f : fatList) {
      CheckSector(f, "the FAT index");
      const std::uint8_t* s = Sector(f);
      for (std::size_t k = 0; k < m_sectorSize / 4; ++k) m_fat.push_back(Le32(s + 4 * k));
    }
  }

  /// The sectors of a chain in `table` (the FAT or the mini FAT), checked for range; `claimed`
  /// marks the sectors of every chain read so far, so a loop or a sector that two chains
  /// share is found.
  static std::vector<std::uint32_t> Chain(std::uint32_t start,
                                          const std::vector<std::uint32_t>& table,
                                          std::vector<bool>& claimed, const std::string& what) {
    // The walk must end, because each step claims a sector that was free until then. With links 3,
    // 5, 3 the second visit to 3 finds it claimed. A start of kEndOfChain gives an empty chain and
    // no error.
    std::vector<std::uint32_t> chain;
    for (std::uint32_t s = start; s != kEndOfChain;) {
      // Both limits are needed: the table can be shorter than the file has sectors, or longer. A
      // link of kFreeSector fails here as well.
      if (s >= claimed.size() || s >= table.size()) {
        Corrupt("the chain of the " + what + " names sector " + std::to_string(s) +
                " beyond the file");
      }
      if (claimed[s]) {
        Corrupt("the chain of the " + what + " loops or shares sector " + std::to_string(s));
      }
      claimed[s] = true;
      chain.push_back(s);
      s = table[s];
    }
    return chain;
  }

  std::uint64_t StreamSize(const std::uint8_t* entry) const {
    const std::uint64_t low = Le32(entry + 0x78);
    // Version 3 takes the size from the low half alone, so whatever stands in the high half is
    // ignored.
    return m_major == 3 ? low : low | std::uint64_t{Le32(entry + 0x7C)} << 32;
  }

  void ReadDirectory() {
    const std::size_t perSector = m_sectorSize / kEntrySize;
    m_entryCount = m_directory.size() * perSector;
    if (m_entryCount == 0) Corrupt("the directory is empty");
    const std::uint8_t* root = Entry(0);
    if (root[0x42] != 5) Corrupt("directory entry 0 is not the root storage");
    // The root has no siblings; a reader that followed such links would find entries that
    // belong to no storage.
    if (Le32(root + 0x44) != kNoStream || Le32(root + 0x48) != kNoStream) {
      Corrupt("the root storage has sibling links");
    }
    // The mini stream is the root entry's chain; mini sectors are counted from its size.
    const std::uint64_t miniStreamSize = StreamSize(root);
    const auto miniStream = Chain(Le32(root + 0x74), m_fat, m_claimed, "mini stream");
    if (std::uint64_t{miniStream.size()} * m_sectorSize < miniStreamSize) {
      Corrupt("the mini stream is longer than its chain");
    }
    // The chain check above bounds the mini stream by the file's size.
    m_miniClaimed.assign(static_cast<std::size_t>(miniStreamSize / kMiniSectorSize), false);
    const std::uint32_t miniFatStart = Le32(Header() + 0x3C);
    if (miniFatStart != kEndOfChain) {
      for (std::uint32_t s : Chain(miniFatStart, m_fat, m_claimed, "mini FAT")) {
        const std::uint8_t* p = Sector(s);
        for (std::size_t k = 0; k < m_sectorSize / 4; ++k) m_miniFat.push_back(Le32(p + 4 * k));
      }
    }
    std::vector<bool> visited(m_entryCount, false);
    // The root counts as visited from the start, so a link back to entry 0 is reported as linked
    // twice.
    visited[0] = true;
    Walk(Le32(root + 0x4C), visited, 1);
  }

  // Goes through the directory's chain, whose sectors need not be adjacent: with 4 entries to a
  // sector, entry 6 is the third entry of m_directory[1]. id must be below m_entryCount.
  const std::uint8_t* Entry(std::size_t id) const {
    const std::size_t perSector = m_sectorSize / kEntrySize;
    return Sector(m_directory[id / perSector]) + (id % perSector) * kEntrySize;
  }

  // Visits a storage's tree of children (left/right siblings) without recursion over siblings,
  // so a long sibling chain cannot exhaust the stack; storages nest at most kMaxStorageDepth.
  void Walk(std::uint32_t first, std::vector<bool>& visited, int depth) {
    // The root's children are at depth 1, so depth 256 still passes and 257 is refused.
    if (depth > kMaxStorageDepth) Corrupt("storages nested deeper than 256");
    std::vector<std::uint32_t> pending;
    if (first != kNoStream) pending.push_back(first);
    while (!pending.empty()) {
      const std::uint32_t id = pending.back();
      pending.pop_back();
      if (id >= m_entryCount) {
        Corrupt("a directory link names entry " + std::to_string(id) + " of " +
                std::to_string(m_entryCount));
      }
      // One list serves the whole tree, so this finds cycles as well as an entry that two storages
      // share.
      if (visited[id]) Corrupt("directory entry " + std::to_string(id) + " is linked twice");
      visited[id] = true;
      const std::uint8_t* e = Entry(id);
      const std::uint16_t nameBytes = Le16(e + 0x40);
      // The length includes the closing zero character, two bytes each: "Song" takes 10 bytes, and
      // 64 bytes hold 31 characters and the zero.
      if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0) {
        Corrupt("directory entry " + std::to_string(id) + " has a name of " +
                std::to_string(nameBytes) + " bytes");
      }
      const std::uint8_t type = e[0x42];
      if (type == 2) {
        CheckStream(id, e);
      } else if (type == 1) {
        Walk(Le32(e + 0x4C), visited, depth + 1);
      } else {
        Corrupt("directory entry " + std::to_string(id) + " of type " + std::to_string(type) +
                " is linked into the tree");
      }
      for (std::uint32_t link : {Le32(e + 0x44), Le32(e + 0x48)}) {
        if (link != kNoStream) pending.push_back(link);
      }
    }
  }

  void CheckStream(std::uint32_t id, const std::uint8_t* e) {
    const std::uint64_t size = StreamSize(e);
    const std::string what = "stream in directory entry " + std::to_string(id);
    // An empty stream needs no chain, so its start sector is not looked at.
    if (size == 0) return;
    // The size alone decides where the start sector points: 4095 bytes lie in the mini stream,
    // 4096 in sectors of their own.
    if (size < m_miniCutoff) {
      const auto chain = Chain(Le32(e + 0x74), m_miniFat, m_miniClaimed, what);
      if (std::uint64_t{chain.size()} * kMiniSectorSize < size) {
        Corrupt("the " + what + " is longer than its mini chain");
      }
    } else {
      const auto chain = Chain(Le32(e + 0x74), m_fat, m_claimed, what);
      // A chain may be longer than the stream needs but not shorter. 5000 bytes need ten 512-byte
      // sectors (5120); nine hold only 4608.
      if (std::uint64_t{chain.size()} * m_sectorSize < size) {
        Corrupt("the " + what + " is longer than its chain");
      }
    }
  }

  // Not owned: the caller's bytes must outlive the Checker.
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_sectorSize = 512;
  std::uint16_t m_major = 3;
  std::uint32_t m_sectorCount = 0;
  std::uint32_t m_miniCutoff = 4096;
  std::size_t m_entryCount = 0;
  std::vector<std::uint32_t> m_fat;
  std::vector<std::uint32_t> m_miniFat;
  std::vector<std::uint32_t> m_directory;
  std::vector<bool> m_claimed;     ///< sectors in some chain
  std::vector<bool> m_miniClaimed; ///< mini sectors in some chain
};

} // namespace

HRESULT CheckCompoundFile(std::span<const std::uint8_t> bytes, std::string& error) {
  try {
    // Only Failure is caught; a std::bad_alloc from the vectors passes on to the caller. `error`
    // is left as it was when the check succeeds.
    Checker(bytes).Run();
    return S_OK;
  } catch (const Failure& f) {
    error = f.message;
    return f.code;
  }
}

} // namespace storage::internal
