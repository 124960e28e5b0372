#pragma once
// A package archive (a ZIP file) open read-only through libzip: its members by index and by
// name, and their bytes read whole or in chunks with the inflated size and CRC checked
// against the member's header. Member names are never turned into paths.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace store {

/// Whole reads refuse members that inflate to more than this.
inline constexpr std::uint64_t kMaxWholeMemberBytes = 256ull * 1024 * 1024;

/// What a member entry is.
enum class MemberKind { File, Folder, Link };

/// The header of one member.
struct MemberInfo {
  std::string name;        ///< the stored name (UTF-8)
  std::uint64_t size = 0;  ///< inflated size the header gives
  std::uint32_t crc = 0;   ///< CRC-32 the header gives
  MemberKind kind = MemberKind::File;
  std::uint64_t packedSize = 0;  ///< bytes the member takes in the archive
};

/// One archive open read-only. [one thread at a time]
class PackageArchive {
 public:
  /// Opens the ZIP file at `path`; null with `error` set when it is missing or no archive.
  static std::unique_ptr<PackageArchive> Open(const std::string& path, std::string& error);
  /// Opens an archive held in memory (the bytes are copied). As Open.
  static std::unique_ptr<PackageArchive> OpenBytes(std::span<const std::uint8_t> bytes,
                                                   std::string& error);
  ~PackageArchive();
  PackageArchive(const PackageArchive&) = delete;
  PackageArchive& operator=(const PackageArchive&) = delete;

  /// Number of members.
  std::uint64_t Count() const { return m_count; }

  /// The index of the first member whose whole stored name equals `name`, ASCII case and the
  /// separators "\" and "/" aside; nullopt when there is none.
  std::optional<std::uint64_t> Find(std::string_view name) const;

  /// The first name that two members share (compared as Find compares); empty when none does.
  const std::string& DuplicateName() const { return m_duplicate; }

  /// The header of member `index` (< Count()); nullopt when libzip cannot read it.
  std::optional<MemberInfo> Info(std::uint64_t index) const;

  /// Feeds the bytes of member `index` to `sink` in order, checking that they inflate to the
  /// header's size and CRC and that no more than `limit` bytes come. False with `error` set
  /// (what is wrong, without the member's name) when reading fails or a check does not hold.
  bool ReadChunks(std::uint64_t index, const std::function<void(std::span<const std::uint8_t>)>& sink,
                  std::string& error, std::uint64_t limit = UINT64_MAX) const;

  /// The whole bytes of member `index`, checked as ReadChunks; members over
  /// kMaxWholeMemberBytes are refused. False with `error` set.
  bool ReadWhole(std::uint64_t index, std::vector<std::uint8_t>& bytes, std::string& error) const;

 private:
  explicit PackageArchive(zip* archive);

  zip* m_archive;
  std::uint64_t m_count = 0;
  std::unordered_map<std::string, std::uint64_t> m_byKey;
  std::string m_duplicate;
};

} // namespace store
