#pragma once
// Writes a RIFF/WAVE file of 16-bit (or other integer) PCM as it streams: the samples go to a
// temporary file beside the target, the header's sizes are filled in at the end, and only a
// complete file is renamed to the target's name. A file abandoned half-way is removed.

#include "platform/audio/PcmDevice.h"
#include "platform/storage/PendingFile.h"

#include <cstdint>
#include <string>

namespace audio {

class WaveFileWriter {
 public:
  WaveFileWriter() = default;
  ~WaveFileWriter();  ///< abandons an unfinished file
  WaveFileWriter(const WaveFileWriter&) = delete;
  WaveFileWriter& operator=(const WaveFileWriter&) = delete;

  /// Starts a file for `path` in `format`. False (nothing left behind) when the temporary
  /// file cannot be made. [any thread]
  bool Open(const std::string& path, const PcmFormat& format);
  /// Appends sample bytes (whole frames). False after a write error. [any thread]
  bool Append(const void* data, std::uint32_t bytes);
  /// Fills in the sizes, flushes and renames the file to its name. False (the temporary file
  /// removed) when any write failed or the file would pass 4 GiB. [any thread]
  bool Commit();
  /// Removes the unfinished file. [any thread]
  void Abandon();

  bool IsOpen() const { return m_file.Descriptor() >= 0; }

 private:
  storage::PendingFile m_file;
  PcmFormat m_format;
  std::uint64_t m_dataBytes = 0;
  bool m_failed = false;
};

} // namespace audio
