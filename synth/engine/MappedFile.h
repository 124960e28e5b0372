#pragma once
// A whole regular file mapped read-only into memory. Its pages are the system's file cache,
// shared with every process that maps or reads the file, so opening it copies nothing; they
// are faulted in when the file is opened, so that reading them later (from the audio thread)
// does not fault. A file replaced by a rename keeps the mapping of the one opened.
//
// Thread: any one thread at a time; the bytes may be read from any thread while it is open.

#include <cstddef>
#include <cstdint>
#include <string>

namespace synth {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  /// Maps the file at `path`, closing what was mapped before; false for a missing, empty or
  /// unreadable file or one that is not a regular file (nothing is mapped then).
  bool Open(const std::string& path);
  /// The file's bytes, or nullptr when nothing is mapped.
  const uint8_t* data() const { return static_cast<const uint8_t*>(m_address); }
  /// The file's length in bytes (0 when nothing is mapped).
  size_t size() const { return m_size; }

 private:
  void Close();

  void* m_address = nullptr;
  size_t m_size = 0;
};

}  // namespace synth
