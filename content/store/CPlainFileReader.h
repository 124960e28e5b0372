#pragma once
// A sequential reader of a whole file, which feeds the MP3 decoder.

#include <cstdint>
#include <string>

namespace store {

/// Status codes of the reader.
inline constexpr std::uint32_t kReaderNotOpen = 0x80010001;
inline constexpr std::uint32_t kReaderOpenFailed = 0x80010002;
inline constexpr std::uint32_t kReaderCloseFailed = 0x80010003;
inline constexpr std::uint32_t kReaderReadFailed = 0x80010004;

/// [one thread at a time]
class CPlainFileReader {
 public:
  CPlainFileReader() = default;
  ~CPlainFileReader() { Close(); }
  CPlainFileReader(const CPlainFileReader&) = delete;
  CPlainFileReader& operator=(const CPlainFileReader&) = delete;

  /// Opens an existing file for sequential reading: 0 or kReaderOpenFailed.
  std::uint32_t Open(const std::string& path);
  /// Reads up to `count` bytes; *read (may be null) gets the count; a read of 0 bytes sets the
  /// end flag. 0, kReaderNotOpen or kReaderReadFailed.
  std::uint32_t Read(void* buffer, std::uint32_t count, std::uint32_t* read);
  /// True once a read brought no bytes.
  bool IsAtEnd() const { return m_atEnd; }
  /// The file's size; 0 when closed or unknown.
  std::uint64_t GetSize() const;
  /// Moves the read position: origin 0 start, 1 current, 2 end; other origins and a closed
  /// file do nothing. Clears the end flag.
  void Seek(std::int64_t distance, int origin);
  /// 0, or kReaderCloseFailed; nothing to do when closed.
  std::uint32_t Close();

 private:
  int m_fd = -1;
  bool m_atEnd = false;
};

} // namespace store
