// Arbitrary bytes as a cache or stamp file: read whole and line by line, as Unicode or 8-bit
// text by its first bytes.
#include "content/pathwarden/templates/UnicodeTextFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    char name[] = "/tmp/zolm-textfile-fuzz-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) std::abort();
    ::close(fd);
    return std::string(name);
  }();
  static const bool removedAtExit = std::atexit([] { ::unlink(path.c_str()); }) == 0;
  (void)removedAtExit;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  pathwarden::UnicodeTextFile reader;
  std::u16string text;
  if (reader.Open(path, pathwarden::UnicodeTextFile::modeRead)) reader.ReadAll(text);
  if (reader.Open(path, pathwarden::UnicodeTextFile::modeRead)) {
    std::u16string line;
    while (reader.ReadString(line)) {
    }
  }
  pathwarden::ReadBareUtf16File(path);
  return 0;
}
