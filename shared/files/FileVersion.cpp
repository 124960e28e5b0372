/*
 * Finds the product version inside an ELF file and turns it into text. ReadVersionNote checks the
 * identification bytes, which settle the byte order and the 32- or 64-bit layout, then
 * FindVersionNote walks the section table and hands each note section to FindInNotes. File access
 * goes through FileBytes, and numbers wider than a byte pass through InOrder before use. Damaged
 * or foreign files end in an empty optional, which the text functions turn into an empty string.
 */
#include "shared/files/FileVersion.h"

#include "platform/sys/ModulePath.h"
#include "shared/files/VersionNote.h"

#include <elf.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <vector>

namespace files {

namespace {

/// Reads bounded pieces of a file; every read outside the file fails.
class FileBytes {
 public:
  explicit FileBytes(const std::string& path) : m_in(path, std::ios::binary) {
    if (m_in) {
      m_in.seekg(0, std::ios::end);
      const std::streamoff end = m_in.tellg();
      // tellg gives -1 on failure; that becomes size 0, and reads of any bytes are then refused.
      m_size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    }
  }
  bool Read(std::uint64_t offset, std::uint64_t count, void* out) {
    // Subtracting avoids the overflow that offset + count could have. With a size of 100, offset
    // 90 and count 20 fail because only 10 bytes remain.
    if (!m_in || offset > m_size || count > m_size - offset) return false;
    m_in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(m_in.read(static_cast<char*>(out), static_cast<std::streamsize>(count)));
  }
  std::uint64_t Size() const { return m_size; }

 private:
  std::ifstream m_in;
  std::uint64_t m_size = 0;
};

// The width is picked at compile time, so one FindVersionNote body serves both ELF classes, whose
// e_shoff is 4 bytes in one and 8 in the other.
template <typename T>
T InOrder(T value, bool swap) {
  if (!swap) return value;
  if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(value));
  else if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(value));
  else return static_cast<T>(__builtin_bswap64(value));
}

std::uint32_t Word(const unsigned char* p, bool swap) {
  std::uint32_t v;
  // memcpy because the bytes carry no alignment guarantee for a 32-bit read.
  std::memcpy(&v, p, sizeof v);
  return InOrder(v, swap);
}

/// Looks for our note among the notes of one note section.
std::optional<std::array<std::uint32_t, 4>> FindInNotes(const std::vector<unsigned char>& notes,
                                                       std::uint64_t align, bool swap) {
  const auto padded = [align](std::uint64_t n) { return (n + align - 1) / align * align; };
  std::uint64_t at = 0;
  // `at` never passes notes.size(), thanks to the check on `desc` below, so this unsigned
  // subtraction cannot wrap. 12 bytes are the three words of a note header.
  while (notes.size() - at >= 12) {
    const std::uint32_t nameSize = Word(&notes[at], swap);
    const std::uint32_t descSize = Word(&notes[at + 4], swap);
    const std::uint32_t type = Word(&notes[at + 8], swap);
    const std::uint64_t name = at + 12;
    // For our own note at 0 with alignment 4, the name starts at 12, its 5 bytes are padded to 8,
    // the descriptor starts at 20 and the next note at 36.
    const std::uint64_t desc = name + padded(nameSize);
    if (desc > notes.size() || padded(descSize) > notes.size() - desc) return std::nullopt;
    // The owner must match as well, since each owner numbers its note types for itself. Testing
    // nameSize first also ensures that memcmp stays within the bytes checked above.
    if (type == kVersionNoteType && nameSize == sizeof kVersionNoteOwner &&
        std::memcmp(&notes[name], kVersionNoteOwner, sizeof kVersionNoteOwner) == 0 &&
        descSize == kVersionNoteDescSize) {
      std::array<std::uint32_t, 4> parts{};
      for (std::size_t i = 0; i < parts.size(); ++i) parts[i] = Word(&notes[desc + 4 * i], swap);
      return parts;
    }
    at = desc + padded(descSize);
  }
  return std::nullopt;
}

template <typename Ehdr, typename Shdr>
std::optional<std::array<std::uint32_t, 4>> FindVersionNote(FileBytes& file, bool swap) {
  Ehdr header;
  if (!file.Read(0, sizeof header, &header)) return std::nullopt;
  const std::uint64_t tableOffset = InOrder(header.e_shoff, swap);
  const std::uint16_t entrySize = InOrder(header.e_shentsize, swap);
  const std::uint16_t count = InOrder(header.e_shnum, swap);
  if (tableOffset == 0 || entrySize < sizeof(Shdr)) return std::nullopt;
  for (std::uint16_t i = 0; i < count; ++i) {
    Shdr section;
    // entrySize is the stride, so entries longer than Shdr work too; only their known front part
    // is read.
    if (!file.Read(tableOffset + std::uint64_t{i} * entrySize, sizeof section, &section)) {
      return std::nullopt;
    }
    if (InOrder(section.sh_type, swap) != SHT_NOTE) continue;
    const std::uint64_t size = InOrder(section.sh_size, swap);
    // Tested before the vector is allocated, so a damaged size cannot ask for more memory than the
    // file has bytes.
    if (size > file.Size()) return std::nullopt;
    std::vector<unsigned char> notes(size);
    if (!file.Read(InOrder(section.sh_offset, swap), size, notes.data())) return std::nullopt;
    // Values other than 8, including 0, count as 4, which also keeps the padding from dividing by
    // zero.
    const std::uint64_t align = InOrder(section.sh_addralign, swap) == 8 ? 8 : 4;
    if (auto parts = FindInNotes(notes, align, swap)) return parts;
  }
  return std::nullopt;
}

} // namespace

std::optional<std::array<std::uint32_t, 4>> ReadVersionNote(const std::string& path) {
  if (path.empty()) return std::nullopt;
  FileBytes file(path);
  unsigned char ident[EI_NIDENT];
  if (!file.Read(0, sizeof ident, ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0) {
    return std::nullopt;
  }
  const bool littleFile = ident[EI_DATA] == ELFDATA2LSB;
  if (!littleFile && ident[EI_DATA] != ELFDATA2MSB) return std::nullopt;
  // True when file and machine differ: a big-endian file on a little-endian machine gives false !=
  // true, so its numbers are swapped.
  const bool swap = littleFile != (std::endian::native == std::endian::little);
  if (ident[EI_CLASS] == ELFCLASS64) return FindVersionNote<Elf64_Ehdr, Elf64_Shdr>(file, swap);
  if (ident[EI_CLASS] == ELFCLASS32) return FindVersionNote<Elf32_Ehdr, Elf32_Shdr>(file, swap);
  return std::nullopt;
}

std::string GetFileVersionText(const std::string& path) {
  const auto parts = ReadVersionNote(path);
  if (!parts) return {};
  std::string text;
  for (std::uint32_t part : *parts) {
    if (!text.empty()) text += '.';
    // Only the low 16 bits are shown: a stored 65537 would print as 1, while ReadVersionNote
    // returns it whole.
    text += std::to_string(part & 0xFFFF);
  }
  return text;
}

std::string GetModuleVersionText(const void* address) {
  return GetFileVersionText(sys::ModulePathOf(address));
}

} // namespace files
