#pragma once
// The fuzzers hand their input to file-based readers through one scratch file per process.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace store::fuzz {

/// A private scratch folder of this process (made once) and `name` inside it.
inline std::string ScratchPath(const char* name) {
  static const std::string folder = [] {
    std::string pattern = "/tmp/zolm-store-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    ::setenv("TMPDIR", pattern.c_str(), 1);  // the store's temporary entries go there too
    static std::string removeAtExit = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
    return pattern;
  }();
  return folder + "/" + name;
}

/// Replaces the file at `path` with the bytes.
inline void WriteScratch(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

} // namespace store::fuzz
