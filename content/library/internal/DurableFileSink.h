#pragma once
// An archive's bytes straight into a file, through one fixed buffer: a section of tens of
// megabytes is never held whole in memory, nor copied again each time a growing buffer
// would double. Finish flushes the file to the disk.

#include "platform/archive/ByteSink.h"

#include <cstddef>
#include <memory>
#include <string>

namespace library::internal {

class DurableFileSink final : public archive::ByteSink {
 public:
  /// Creates or truncates the file at `path`; IsOpen tells whether that worked (it fails too
  /// when the buffer cannot be had). Throws nothing.
  explicit DurableFileSink(const std::string& path);
  /// Closes the file when Finish did not.
  ~DurableFileSink() override;
  DurableFileSink(const DurableFileSink&) = delete;
  DurableFileSink& operator=(const DurableFileSink&) = delete;

  bool IsOpen() const { return m_fd >= 0; }
  /// Buffers the bytes, writing the buffer out whenever it fills; false when a write failed.
  bool Write(const void* data, std::size_t size) override;
  /// Writes out what the buffer holds; false when that failed.
  bool Flush() override;
  /// Flush, then fsync and close; false when any of them failed, or an earlier write did.
  bool Finish();

 private:
  bool WriteOut(const void* data, std::size_t size);

  static constexpr std::size_t kBufferBytes = 256 * 1024;

  std::unique_ptr<unsigned char[]> m_buffer;
  int m_fd = -1;
  bool m_failed = false;
  std::size_t m_used = 0;
};

} // namespace library::internal
