#pragma once
// A text file that is either UTF-16 little-endian with the mark FF FE (a "Unicode file") or
// 8-bit text in a code page. The server query cache keeps its answers in Unicode files.
// [one thread at a time]

#include <cstdint>
#include <cstdio>
#include <string>

namespace pathwarden {

class UnicodeTextFile {
 public:
  /// Open flags: reading, writing (an existing file is kept), creation (an existing file is
  /// emptied), and UTF-16 output with a mark at the start.
  static constexpr std::uint32_t modeRead = 0x0000;
  static constexpr std::uint32_t modeWrite = 0x0001;
  static constexpr std::uint32_t modeCreate = 0x1000;
  static constexpr std::uint32_t modeWriteUnicode = 0x20000;

  /// A file whose 8-bit text is in `codePage` (an iconv name; empty: the legacy code page).
  explicit UnicodeTextFile(std::string codePage = {});
  ~UnicodeTextFile();
  UnicodeTextFile(const UnicodeTextFile&) = delete;
  UnicodeTextFile& operator=(const UnicodeTextFile&) = delete;

  /// Opens `path`; false when it cannot be opened. An existing file that begins with FF FE is
  /// read as UTF-16.
  bool Open(const std::string& path, std::uint32_t flags);
  /// Flushes and closes; false when a buffered write failed.
  bool Close();
  /// Whether the open file is a Unicode file.
  bool IsUnicode() const { return m_unicode; }

  /// Writes the text: UTF-16 (the mark first at position 0) with modeWriteUnicode, else in the
  /// code page without terminator. False when the write failed.
  bool WriteString(const std::u16string& text);
  /// Reads one line without its line end; false at the end of the file.
  bool ReadString(std::u16string& line);
  /// Reads the rest of the file (the lines of an 8-bit file joined without line ends); true
  /// when everything was read.
  bool ReadAll(std::u16string& text);

 private:
  /// Skips the mark when the file is a Unicode file read from its start.
  void SkipMark();

  std::string m_codePage;
  std::FILE* m_file = nullptr;
  std::uint32_t m_flags = 0;
  bool m_unicode = false;
};

/// How ReplaceTextFile stores its text.
enum class TextFileForm {
  Unicode,   ///< a Unicode file: the mark FF FE, then UTF-16 little-endian
  BareUtf16, ///< UTF-16 little-endian alone, without mark or terminator
};

/// Writes `text` to `path` in `form` through a temporary file beside it that is renamed over
/// it, so a failed write keeps the old file. False when nothing was replaced.
bool ReplaceTextFile(const std::string& path, const std::u16string& text, TextFileForm form);

/// The whole content of a BareUtf16 file; empty when it is missing or unreadable (a trailing
/// odd byte is dropped).
std::u16string ReadBareUtf16File(const std::string& path);

} // namespace pathwarden
