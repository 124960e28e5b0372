/*
 * Reads and writes text as UTF-16 little-endian or in a code page, converting to and from UTF-16
 * strings. Open looks for the mark and settles m_unicode, which the read methods follow, while
 * WriteString goes by the modeWriteUnicode flag. Reading relies on the file position: SkipMark
 * acts at position 0 and later reads carry on from where the last one stopped. ReplaceTextFile and
 * ReadBareUtf16File work on whole files without the class and share its byte conversions.
 */
#include "content/pathwarden/templates/UnicodeTextFile.h"

#include "platform/com/WideText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/sys/CodePage.h"

#include <cstdint>
#include <cstdio>
#include <span>

namespace pathwarden {

namespace {

constexpr unsigned char kMark[2] = {0xFF, 0xFE};
// Serves both as the block size of ReadRest and as the most bytes ReadString takes from an 8-bit
// file at once; a longer line arrives in several pieces.
constexpr std::size_t kLineBytes = 4096;

std::u16string FromCodePage(const std::string& bytes, const std::string& codePage) {
  return com::ToUtf16(sys::WideFromCodePage(bytes, codePage));
}

std::string Utf16LeBytes(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  // The bytes are split by value, so the file is little-endian on every host: 0x20AC is stored as
  // AC 20.
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::u16string FromUtf16LeBytes(const std::string& bytes) {
  // The halved size drops a trailing odd byte: 5 bytes give 2 units.
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the unsigned casts a byte from 0x80 up could be sign-extended and spoil the other
    // half of the unit.
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return text;
}

/// The rest of an open file; false on a read error.
bool ReadRest(std::FILE* file, std::string& bytes) {
  char buffer[kLineBytes];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  return !std::ferror(file);
}

} // namespace

UnicodeTextFile::UnicodeTextFile(std::string codePage)
    : m_codePage(codePage.empty() ? sys::LegacyCodePage() : std::move(codePage)) {}

UnicodeTextFile::~UnicodeTextFile() { Close(); }

bool UnicodeTextFile::Open(const std::string& path, std::uint32_t flags) {
  Close();
  m_flags = flags;
  m_unicode = false;
  // With modeCreate the old content is about to be emptied, so its mark does not matter.
  if (!(flags & modeCreate)) {
    if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
      unsigned char head[2] = {};
      m_unicode = std::fread(head, 1, 2, probe) == 2 && head[0] == kMark[0] && head[1] == kMark[1];
      std::fclose(probe);
    }
  }
  // "r+b" needs an existing file, so modeWrite without modeCreate fails when there is none.
  const char* mode = (flags & modeCreate) ? "w+b" : (flags & modeWrite) ? "r+b" : "rb";
  m_file = std::fopen(path.c_str(), mode);
  if (m_file && (flags & modeWriteUnicode)) m_unicode = true;
  return m_file != nullptr;
}

bool UnicodeTextFile::Close() {
  if (!m_file) return true;
  const bool ok = std::fclose(m_file) == 0;
  // Forgetting the handle makes a second Close, such as the destructor's, harmless. The destructor
  // ignores the result, so a writer that must know of a failed flush calls Close itself.
  m_file = nullptr;
  return ok;
}

bool UnicodeTextFile::WriteString(const std::u16string& text) {
  if (!m_file) return false;
  if (m_flags & modeWriteUnicode) {
    // The position test writes the mark once, however many strings follow.
    if (std::ftell(m_file) == 0 && std::fwrite(kMark, 1, 2, m_file) != 2) return false;
    const std::string bytes = Utf16LeBytes(text);
    return std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size();
  }
  const std::string bytes = sys::CodePageFromWide(com::FromUtf16(text), m_codePage);
  return std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size();
}

void UnicodeTextFile::SkipMark() {
  // Otherwise the mark would be read as a first character U+FEFF. Calling this before each read is
  // harmless, as the position is past 0 after the first.
  if (m_unicode && std::ftell(m_file) == 0) std::fseek(m_file, 2, SEEK_SET);
}

bool UnicodeTextFile::ReadString(std::u16string& line) {
  line.clear();
  if (!m_file) return false;
  SkipMark();
  if (m_unicode) {
    unsigned char pair[2];
    // Tells an empty line from the end of the file: "a", an empty line and "b" are three true
    // results, the second with empty text, and then comes false.
    bool any = false;
    while (std::fread(pair, 1, 2, m_file) == 2) {
      any = true;
      const char16_t unit = static_cast<char16_t>(pair[0] | (pair[1] << 8));
      if (unit == u'\n') break;
      line.push_back(unit);
    }
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    return any;
  }
  std::string bytes;
  int c = 0;
  // The size is tested before fgetc, so no byte is taken and lost when the limit is reached.
  while (bytes.size() < kLineBytes && (c = std::fgetc(m_file)) != EOF) {
    bytes.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (bytes.empty()) return false;
  if (bytes.ends_with("\r\n")) {
    bytes.resize(bytes.size() - 2);
  } else if (bytes.back() == '\r' || bytes.back() == '\n') {
    bytes.pop_back();
  }
  line = FromCodePage(bytes, m_codePage);
  return true;
}

bool UnicodeTextFile::ReadAll(std::u16string& text) {
  text.clear();
  if (!m_file) return false;
  SkipMark();
  if (!m_unicode) {
    std::u16string line;
    while (ReadString(line)) text += line;
    // ReadString returns false at the end and on an error alike, so the stream is asked which it
    // was.
    return !std::ferror(m_file);
  }
  std::string bytes;
  if (!ReadRest(m_file, bytes) || bytes.size() % 2 != 0) return false;
  text = FromUtf16LeBytes(bytes);
  return true;
}

bool ReplaceTextFile(const std::string& path, const std::u16string& text, TextFileForm form) {
  std::string bytes;
  // An empty text in this form still makes a file of two bytes.
  if (form == TextFileForm::Unicode) bytes.assign(reinterpret_cast<const char*>(kMark), sizeof kMark);
  bytes += Utf16LeBytes(text);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return SUCCEEDED(storage::ReplaceFileContent(path, std::span(data, bytes.size())));
}

// No mark is looked for, and a missing, an unreadable and an empty file all give the same empty
// text.
std::u16string ReadBareUtf16File(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {};
  std::string bytes;
  const bool read = ReadRest(file, bytes);
  std::fclose(file);
  return read ? FromUtf16LeBytes(bytes) : std::u16string();
}

} // namespace pathwarden
