#pragma once
// One downloaded temporary file for the length of its hand-over: it can be read whole into
// memory and is deleted when the object goes, whatever happened in between.

#include <cstdint>
#include <string>

namespace download {

/// The largest file ReadAll takes into memory (64 MiB); a bigger one raises E_FAIL.
inline constexpr std::uint32_t kMaxTempFileBytes = 64u << 20;

class CTempFileData {
 public:
  /// Owns the file at `path`; reads nothing.
  explicit CTempFileData(const char* path);
  /// Deletes the file (errors ignored), then frees the buffer.
  virtual ~CTempFileData();
  CTempFileData(const CTempFileData&) = delete;
  CTempFileData& operator=(const CTempFileData&) = delete;

  /// Reads the whole file into Data(). Raises DownloadError E_FAIL for a missing, unreadable,
  /// empty or too large file, E_OUTOFMEMORY when the buffer cannot be had. A smaller file
  /// reuses the buffer of an earlier read.
  void ReadAll();

  const std::string& Path() const { return m_path; }
  /// The bytes of the last ReadAll (null before).
  const std::uint8_t* Data() const { return m_data; }
  /// Bytes read by the last ReadAll.
  std::uint32_t Size() const { return m_size; }

 private:
  void FreeBuffer();

  std::string m_path;
  std::uint8_t* m_data = nullptr;
  std::uint32_t m_capacity = 0;
  std::uint32_t m_size = 0;
};

} // namespace download
