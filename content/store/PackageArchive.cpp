#include "content/store/PackageArchive.h"

#include "content/store/MemberNames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

namespace store {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

std::string ArchiveError(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

MemberKind KindOf(zip* archive, std::uint64_t index, const std::string& name) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
      system == ZIP_OPSYS_UNIX) {
    const mode_t mode = attributes >> 16;
    if (S_ISLNK(mode)) return MemberKind::Link;
    if (S_ISDIR(mode)) return MemberKind::Folder;
  }
  if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return MemberKind::Folder;
  return MemberKind::File;
}

} // namespace

PackageArchive::PackageArchive(zip* archive) : m_archive(archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  m_count = count > 0 ? static_cast<std::uint64_t>(count) : 0;
  m_byKey.reserve(m_count);
  for (std::uint64_t i = 0; i < m_count; ++i) {
    const char* name = zip_get_name(archive, i, 0);
    if (name && !m_byKey.try_emplace(MemberLookupKey(name), i).second && m_duplicate.empty()) m_duplicate = name;
  }
}

PackageArchive::~PackageArchive() { zip_discard(m_archive); }

namespace {

// Why a file that libzip finds no archive in is none: more plainly than libzip says it.
std::string NoArchiveReason(const std::string& path, int code) {
  struct stat status {};
  if (code == ZIP_ER_NOZIP && ::stat(path.c_str(), &status) == 0 && status.st_size == 0) return "the file is empty";
  char start[4] = {};
  FILE* file = code == ZIP_ER_NOZIP ? std::fopen(path.c_str(), "rb") : nullptr;
  const bool zipStart = file && std::fread(start, 1, 4, file) == 4 && std::memcmp(start, "PK\3\4", 4) == 0;
  if (file) std::fclose(file);
  if (zipStart) return "the archive is cut short: its directory at the end is missing";
  return ArchiveError(code);
}

} // namespace

std::unique_ptr<PackageArchive> PackageArchive::Open(const std::string& path, std::string& error) {
  int code = 0;
  zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!archive) {
    error = path + ": " + NoArchiveReason(path, code);
    return nullptr;
  }
  return std::unique_ptr<PackageArchive>(new PackageArchive(archive));
}

std::unique_ptr<PackageArchive> PackageArchive::OpenBytes(std::span<const std::uint8_t> bytes,
                                                          std::string& error) {
  if (bytes.empty()) {
    error = "no bytes";  // libzip keeps no buffer of length 0, so none is handed to it
    return nullptr;
  }
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The source frees its copy of the bytes when the archive is discarded.
  void* copy = std::malloc(bytes.size());
  if (!copy) throw std::bad_alloc();
  std::memcpy(copy, bytes.data(), bytes.size());
  zip_source_t* source = zip_source_buffer_create(copy, bytes.size(), 1, &zipError);
  if (!source) {
    std::free(copy);
    error = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return nullptr;
  }
  zip* archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
  if (!archive) {
    zip_source_free(source);
    error = zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return nullptr;
  }
  zip_error_fini(&zipError);
  return std::unique_ptr<PackageArchive>(new PackageArchive(archive));
}

std::optional<std::uint64_t> PackageArchive::Find(std::string_view name) const {
  const auto found = m_byKey.find(MemberLookupKey(name));
  if (found == m_byKey.end()) return std::nullopt;
  return found->second;
}

std::optional<MemberInfo> PackageArchive::Info(std::uint64_t index) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (index >= m_count || zip_stat_index(m_archive, index, 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_NAME)) {
    return std::nullopt;
  }
  MemberInfo info;
  info.name = stat.name;
  info.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
  info.crc = (stat.valid & ZIP_STAT_CRC) ? stat.crc : 0;
  info.packedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
  info.kind = KindOf(m_archive, index, info.name);
  return info;
}

bool PackageArchive::ReadChunks(std::uint64_t index,
                                const std::function<void(std::span<const std::uint8_t>)>& sink,
                                std::string& error, std::uint64_t limit) const {
  const std::optional<MemberInfo> info = Info(index);
  if (!info) {
    error = "its header cannot be read";
    return false;
  }
  if (info->size > limit) {
    error = "it inflates to more than " + std::to_string(limit) + " bytes";
    return false;
  }
  zip_file_t* file = zip_fopen_index(m_archive, index, 0);
  if (!file) {
    error = std::string("it cannot be opened: ") + zip_strerror(m_archive);
    return false;
  }
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunk, info->size + 1)));
  std::uint64_t total = 0;
  uLong crc = crc32(0, nullptr, 0);
  bool ok = true;
  for (;;) {
    const zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
    if (got < 0) {
      error = std::string("it cannot be read: ") + zip_file_strerror(file);
      ok = false;
      break;
    }
    if (got == 0) break;
    total += static_cast<std::uint64_t>(got);
    if (total > info->size) {
      error = "it inflates to more bytes than its header gives (" + std::to_string(info->size) + ")";
      ok = false;
      break;
    }
    crc = crc32(crc, chunk.data(), static_cast<uInt>(got));
    sink({chunk.data(), static_cast<std::size_t>(got)});
  }
  zip_fclose(file);
  if (!ok) return false;
  if (total != info->size) {
    error = "it inflates to " + std::to_string(total) + " bytes, its header gives " +
            std::to_string(info->size);
    return false;
  }
  if (static_cast<std::uint32_t>(crc) != info->crc) {
    error = "its CRC differs from its header";
    return false;
  }
  return true;
}

bool PackageArchive::ReadWhole(std::uint64_t index, std::vector<std::uint8_t>& bytes,
                               std::string& error) const {
  bytes.clear();
  // One block of the header's size (at most the limit), so a large member is never copied while
  // it grows; the header may lie, but reserved pages cost memory only once bytes fill them.
  if (const std::optional<MemberInfo> info = Info(index)) {
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(info->size, kMaxWholeMemberBytes)));
  }
  return ReadChunks(
      index, [&](std::span<const std::uint8_t> chunk) { bytes.insert(bytes.end(), chunk.begin(), chunk.end()); },
      error, kMaxWholeMemberBytes);
}

} // namespace store
