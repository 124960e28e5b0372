#pragma once
// Where an archive's bytes go and where they come from. Implementations: MemorySink and
// MemorySource (MemoryBytes.h), StreamSink and StreamSource over an IStream (StreamBytes.h).

#include <cstddef>
#include <cstdint>

namespace archive {

/// Receives the bytes a storing archive writes. [one thread at a time]
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// Appends `size` bytes; false when they could not be taken (the archive then throws).
  virtual bool Write(const void* data, std::size_t size) = 0;
  /// Hands buffered bytes on to the final target; false on failure.
  virtual bool Flush() { return true; }
};

/// Supplies the bytes a loading archive reads. [one thread at a time]
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Copies up to `size` bytes into `data`; returns how many (fewer only at the end).
  virtual std::size_t Read(void* data, std::size_t size) = 0;
  /// Bytes that can still be read; every count and length is checked against it.
  virtual std::uint64_t Remaining() const = 0;
  /// Called when the archive is closed: gives back bytes read ahead but not used.
  virtual void Finish() {}
};

} // namespace archive
