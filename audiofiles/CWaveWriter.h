#pragma once
// CWaveWriter: writes recorded audio into a RIFF/WAVE file while recording runs. Captured
// blocks of float samples go into a ring of B blocks of F frames on the capture thread; a
// disk-writer thread converts and writes up to half the ring at a time; Close writes what is
// still waiting, completes the header and only then puts the file in place of the target (a
// temporary file beside it until then, so a failed or abandoned recording leaves the old file).
//
// 8, 16 and 24 bits are integer PCM (tag 1); 32 bits are the floats themselves, under tag 3.
// A block that arrives while the ring holds B unwritten blocks is dropped and counted rather
// than overwriting them.

#include "audiofiles/DiskSpace.h"
#include "audiofiles/WaveFormat.h"
#include "platform/storage/PendingFile.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace audiofiles {

/// Result codes of the writer; 0 is success.
enum WaveWriterResult : int {
  kWaveWriterOk = 0,
  kWaveWriterDiskCheckFailed = 2,  ///< the disk check failed, or no open file at a flush
  kWaveWriterNoSpaceQuery = 4,     ///< no free-space query for the volume
  kWaveWriterDiskFull = 8,         ///< fewer than 30,000,000 bytes free
  kWaveWriterBadFormat = 16,       ///< unsupported format or bad argument
  kWaveWriterCannotCreate = 64,    ///< the file cannot be created, or one is already open
  kWaveWriterWriteFailed = 128,    ///< a write to the file failed
  kWaveWriterOutOfMemory = 1024,
};

class CWaveWriter {
 public:
  /// 2 channels, 16 bits, 44100 Hz, nothing open.
  CWaveWriter() = default;
  /// Drops an unclosed file (the target stays as it was).
  ~CWaveWriter() = default;
  CWaveWriter(const CWaveWriter&) = delete;
  CWaveWriter& operator=(const CWaveWriter&) = delete;

  /// Starts a file at `path`: tag 1; 1 or 2 channels; 11025, 22050, 44100, 48000 or 96000 Hz;
  /// 8, 16, 24 or 32 bits; F frames per block and an even block count B of at least 2; the
  /// first input channel K. Checks the free space, allocates the ring and writes a header with
  /// size 0. Codes 16, the disk check's code, 64 (a file already open, or creation failed),
  /// 1024. [UI or recorder thread]
  int Create(const std::filesystem::path& path, int formatTag, int channels, std::uint32_t sampleRate,
             int bitsPerSample, std::uint32_t framesPerBlock, std::uint32_t blockCount, int firstChannel);

  /// Copies F frames of the input channel K (mono) or of the even-aligned pair holding K
  /// (stereo, left first) from `count` float buffers into the ring. 16 without an open file,
  /// with K not below `count`, a pair reaching past the last buffer or a null buffer. A block
  /// that would overwrite unwritten ones is dropped (counted, result 0).
  /// [capture thread; no allocation, no lock]
  int WriteBlock(int count, const float* const* buffers);

  /// Converts and writes up to B / 2 waiting blocks. 2 without a file; the disk check's code
  /// (nothing is written then); 128 when the write fails. [disk-writer thread]
  int Flush();

  /// Writes every waiting block, the pad byte of an odd data size and the final header, then
  /// puts the file in place of the target. 2 without a file, else Flush's codes, 128.
  int Close();

  /// Blocks received but not written yet. [any thread]
  std::uint64_t BlocksWaiting() const;
  /// Blocks dropped because the ring was full. [any thread]
  std::uint64_t BlocksDropped() const { return m_dropped.load(std::memory_order_relaxed); }
  /// Sample bytes written so far. [any thread]
  std::uint64_t DataBytes() const { return m_dataBytes.load(std::memory_order_relaxed); }
  const WaveFormat& Format() const { return m_format; }

  /// Replaces the free-space check (tests).
  void SetDiskSpaceCheck(DiskSpaceCheck check) { m_spaceCheck = check; }

 private:
  int WriteFrames(std::uint64_t firstBlock, std::uint32_t blocks);

  WaveFormat m_format = MakeWaveFormat(kWaveFormatPcm, 2, 44100, 16);
  std::uint32_t m_framesPerBlock = 0;
  std::uint32_t m_blockCount = 0;
  int m_firstChannel = 0;
  std::filesystem::path m_folder;
  DiskSpaceCheck m_spaceCheck = &CheckDiskSpace;
  std::vector<float> m_ring;         // planar: channel 0's B slots, then channel 1's
  std::vector<float> m_interleaved;  // B / 2 blocks of frames, interleaved, before conversion
  std::vector<std::uint8_t> m_output;
  storage::PendingFile m_file;
  bool m_open = false;
  std::atomic<std::uint64_t> m_received{0};
  std::atomic<std::uint64_t> m_flushed{0};
  std::atomic<std::uint64_t> m_dropped{0};
  std::atomic<std::uint64_t> m_dataBytes{0};
};

} // namespace audiofiles
