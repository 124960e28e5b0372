#pragma once
// The shared encodings of the index files and the reading and writing of one section file.
// Strings are written in the wide form (FF FE FF, the length, UTF-16LE units) and read in
// either form; U32 values are little-endian. A section is written to its file as it is stored,
// through one fixed buffer; reading takes the whole file and bounds every count by the bytes
// left.

#include "platform/archive/CArchive.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace library {

void WriteString(CArchive& ar, std::u16string_view text);
std::u16string ReadString(CArchive& ar);
void WriteU32(CArchive& ar, std::uint32_t value);
std::uint32_t ReadU32(CArchive& ar);

/// U32 values gathered in a fixed buffer and handed to the archive a bufferful at a time: the
/// bytes are those of WriteU32 one by one, in far fewer writes. Flush before the archive is
/// written otherwise, and at the end.
class U32Writer {
 public:
  explicit U32Writer(CArchive& ar) : m_ar(ar) {}
  U32Writer(const U32Writer&) = delete;
  U32Writer& operator=(const U32Writer&) = delete;

  void Add(std::uint32_t value) {
    if (m_used == sizeof m_bytes) {
      Flush();
    }
    for (int shift = 0; shift < 32; shift += 8) {
      m_bytes[m_used++] = static_cast<std::uint8_t>(value >> shift);
    }
  }
  /// Writes what the buffer holds; throws what the archive's write throws.
  void Flush();

 private:
  CArchive& m_ar;
  std::uint8_t m_bytes[512];
  std::size_t m_used = 0;
};
/// A U32 count of items of at least `minBytes` bytes each, checked against the bytes left.
std::uint32_t ReadU32Count(CArchive& ar, std::uint32_t minBytes);
/// A framework count (WORD, 0xFFFF escapes a DWORD) checked the same way.
std::uint32_t ReadCount(CArchive& ar, std::uint32_t minBytes);

/// How a section read ended.
enum class SectionRead : int {
  Missing, ///< the file could not be opened; nothing was read
  Failed,  ///< the reader threw part-way (truncated or malformed data)
  Done,    ///< the reader ran to its end
};

/// Reads the file at `path` with `read`. [any thread]
SectionRead ReadSectionFile(const std::string& path, const std::function<void(CArchive&)>& read);

/// Writes the bytes `write` stores to `path` (created or truncated), flushed to the disk.
/// False when the file cannot be written, and then no file is left at `path`. [any thread]
bool WriteSectionFile(const std::string& path, const std::function<void(CArchive&)>& write);

/// Writes the section with `write` only when `changed`, and clears `changed` once it is
/// written. True when nothing needed writing or the write succeeded. [any thread]
bool SaveChangedSection(const std::string& path, bool& changed,
                        const std::function<void(CArchive&)>& write);

/// Writes `bytes` to `path` (created or truncated) and flushes them to the disk.
bool WriteFileDurably(const std::string& path, std::string_view bytes);

} // namespace library
