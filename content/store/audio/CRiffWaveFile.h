#pragma once
// RIFF WAVE files read and written by the store's audio toolkit. Reading bounds every chunk by
// the bytes left in the file; writing goes to a temporary file beside the target that becomes
// the target when the file is finished.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audiofiles {
class PlainAudioFile;
} // namespace audiofiles

namespace storage {
class PendingFile;
} // namespace storage

namespace store {

/// The format tag of MPEG Layer 3 in a WAVE file, whose format block gives the frame size.
inline constexpr std::uint16_t kWaveFormatMpegLayer3 = 0x55;

/// One WAVE file open for reading or being written. [one thread at a time]
class CRiffWaveFile {
 public:
  CRiffWaveFile();
  ~CRiffWaveFile();
  CRiffWaveFile(const CRiffWaveFile&) = delete;
  CRiffWaveFile& operator=(const CRiffWaveFile&) = delete;

  /// Opens a WAVE file: 0, or 1 when it is no readable WAVE file (no format, no data, a
  /// chunk that runs past the end). The read position is the start of the data.
  int OpenRead(const std::string& path);
  /// Starts a new file with `format` (a format block of at least 18 bytes: the fixed fields
  /// and cbSize extra bytes): 0, or 1 when it cannot be made.
  int Create(const std::string& path, const std::vector<std::uint8_t>& format);
  /// Create with PCM (or IEEE float for 32 bits) of the given shape.
  int CreatePcm(const std::string& path, std::uint32_t rate, std::uint16_t channels, std::uint16_t bits);

  /// Reads up to `count` data bytes at the read position: the bytes read (0 at the end), or -1
  /// when the file is closed or not open for reading.
  long Read(void* buffer, long count);
  /// Reads up to `count` data bytes from data offset `offset`: as Read.
  long ReadAt(void* buffer, long count, long offset);
  /// Appends `count` bytes to the data: `count`, or -1 when not being written or the write
  /// fails (the file then cannot be completed: Finish gives 2).
  long Write(const void* bytes, long count);

  /// Completes the file being written with `format` in place of the one it was created with
  /// (null: keep it) and `frames` as the frame count (-1: keep it), then closes it. 0; 1 when
  /// the new format's tag or extra size differs (the file is then completed with the old one);
  /// 2 when the file cannot be completed (the target is left as it was).
  int Finish(const std::vector<std::uint8_t>* format, long frames);
  /// Finish with a PCM format of the given shape.
  int FinishPcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits);
  /// Closes; a file being written is completed first.
  void Close();
  /// Closes; a file being written is dropped and its target left as it was.
  void Abandon();

  /// The format block, null when closed.
  const std::uint8_t* Format() const { return m_format.empty() ? nullptr : m_format.data(); }
  /// Bytes of the format block (extra size + 18), 0 when closed.
  std::size_t FormatSize() const { return m_format.size(); }
  std::uint16_t FormatTag() const;
  std::uint16_t Channels() const;
  std::uint32_t SampleRate() const;
  std::uint16_t BitsPerSample() const;
  /// Bytes per frame (the block alignment).
  std::uint16_t FrameSize() const;
  std::uint64_t DataSize() const { return m_dataSize; }
  std::uint64_t FrameCount() const { return m_frames; }

  /// A PCM (or float) format block.
  static std::vector<std::uint8_t> PcmFormat(std::uint32_t rate, std::uint16_t channels,
                                             std::uint16_t bits);

 private:
  /// The headers up to the data for the format block, the frame count and the data size.
  std::vector<std::uint8_t> Headers() const;
  bool Complete();

  std::unique_ptr<audiofiles::PlainAudioFile> m_reader;
  std::unique_ptr<storage::PendingFile> m_temporary;
  bool m_writing = false;
  bool m_writeFailed = false;
  std::vector<std::uint8_t> m_format;
  std::uint64_t m_dataOffset = 0;
  std::uint64_t m_dataSize = 0;
  std::uint64_t m_readPosition = 0;
  std::uint64_t m_frames = 0;
};

} // namespace store
