#pragma once
// AudioFile: the byte stream that every audio reader walks: a plain file, bytes in memory, or
// an MP3 file presented as a 16-bit PCM wave stream (CMp3WaveFile). OpenAudioFile picks the
// kind by the file's first bytes. [one thread at a time]

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace audiofiles {

enum class SeekOrigin { Begin, Current, End };

class AudioFile {
 public:
  virtual ~AudioFile() = default;
  /// Reads up to `bytes` bytes at the position and advances it; returns the bytes read (0 at
  /// the end or on a read error).
  virtual std::size_t Read(void* buffer, std::size_t bytes) = 0;
  /// Moves the position; returns the new position, or -1 when refused (the position is then
  /// unspecified for presented streams, unchanged for plain files). A stream of bytes as they
  /// stand takes any position from the start on, past the end too (reads there give nothing).
  virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
  /// The stream's length in bytes.
  std::uint64_t GetLength() const { return m_length; }
  /// The current position in bytes.
  std::uint64_t GetPosition() const { return m_position; }

  /// Reads exactly `bytes` bytes; false when fewer arrive.
  bool ReadExact(void* buffer, std::size_t bytes) { return Read(buffer, bytes) == bytes; }
  /// The bytes from the position to the end.
  std::uint64_t Remaining() const {
    const auto length = GetLength(), position = GetPosition();
    return position < length ? length - position : 0;
  }

 protected:
  explicit AudioFile(std::uint64_t length = 0) : m_length(length) {}

  /// What the stream holds and where the next read starts, in bytes; the kinds of stream keep
  /// them up to date as they read and seek.
  std::uint64_t m_length;
  std::uint64_t m_position = 0;
};

/// A file opened for reading (others may read, not write).
class PlainAudioFile final : public AudioFile {
 public:
  /// Opens `path`; null when it cannot be opened or is not a regular file.
  static std::unique_ptr<PlainAudioFile> Open(const std::filesystem::path& path);
  ~PlainAudioFile() override;
  PlainAudioFile(const PlainAudioFile&) = delete;
  PlainAudioFile& operator=(const PlainAudioFile&) = delete;

  std::size_t Read(void* buffer, std::size_t bytes) override;
  /// The file's modification time in nanoseconds since the epoch (index cache key).
  std::int64_t ModifiedNs() const { return m_modifiedNs; }

 private:
  PlainAudioFile(int fd, std::uint64_t length, std::int64_t modifiedNs)
      : AudioFile(length), m_fd(fd), m_modifiedNs(modifiedNs) {}
  int m_fd;
  std::int64_t m_modifiedNs;
};

/// Bytes held in memory (fuzzers and tests).
class MemoryAudioFile final : public AudioFile {
 public:
  explicit MemoryAudioFile(std::vector<std::uint8_t> bytes)
      : AudioFile(bytes.size()), m_bytes(std::move(bytes)) {}
  std::size_t Read(void* buffer, std::size_t bytes) override;

 private:
  std::vector<std::uint8_t> m_bytes;
};

/// Opens `path` for reading: a file that starts with "RIFF" as it is (whatever its name),
/// anything else as an MP3 file presented as a wave stream. Null when the file cannot be
/// opened or the MP3 decoder does not accept it; then `error`, when given, becomes
/// "cannot open PATH: " and the reason. [any thread]
std::unique_ptr<AudioFile> OpenAudioFile(const std::filesystem::path& path, std::string* error = nullptr);

/// The new position of a seek on a stream of `length` bytes at `position`; -1 when it would
/// lie before the start.
std::int64_t SeekTarget(std::int64_t offset, SeekOrigin origin, std::uint64_t position,
                        std::uint64_t length);

} // namespace audiofiles
