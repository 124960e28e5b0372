#pragma once
// CWaveClipMixer: renders a list of wave clips (pieces of wave or MP3 files placed on a time
// line) into one new wave file, offline and in one pass: each clip is read, turned into floats,
// converted to the output rate when its own differs, and added into one float buffer at its
// position; the sum is written in the output format. The output file replaces the target only
// when the whole mix succeeded.
//
// Its wave reader (OpenWave, SeekData, ReadData, CloseWave) and whole-file writer
// (WriteWaveFile) also serve the effect conversion, which sets the output format itself.
// [one thread at a time]

#include "audiofiles/AudioFile.h"
#include "audiofiles/WaveParser.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace audiofiles {

struct WaveMixClip {
  std::filesystem::path path;
  std::int64_t position = 0;   ///< start on the output time line, 100 ns
  std::int64_t clipStart = 0;  ///< start inside the file, 100 ns
  std::int64_t clipEnd = 0;    ///< end inside the file, 100 ns
};

struct WaveMixJob {
  std::filesystem::path outputPath;
  std::int32_t channels = 2;
  std::int32_t sampleRate = 44100;
  std::int32_t bitsPerSample = 16;
  std::int32_t floatOutput = 0;  ///< 1: 32-bit output as IEEE floats (tag 3)
  std::vector<WaveMixClip> clips;
  std::int32_t converterKind = 1;  ///< 0 linear, 1 four-point, for clips of another rate
};

/// Result codes of Mix.
enum WaveMixResult : int {
  kWaveMixOk = 0,
  kWaveMixOutOfMemory = -1,
  kWaveMixBadClip = -2,      ///< a clip's file cannot be opened or is not an accepted wave file
  kWaveMixWriteFailed = -3,  ///< the output cannot be written (the old file stays)
  kWaveMixBadFormat = -4,    ///< an unsupported output format or a failed rate conversion
};

class CWaveClipMixer {
 public:
  /// Integer PCM, 2 channels, 16 bits, 44100 Hz; nothing open.
  CWaveClipMixer();
  ~CWaveClipMixer();

  /// Mixes the job's clips into its output file. [worker or UI thread]
  int Mix(const WaveMixJob& job);

  /// Opens a wave file (or an MP3 file as its wave stream) and leaves it at the first sample.
  /// False when one is open already or the file is not an accepted wave file (LastError says
  /// why).
  bool OpenWave(const std::filesystem::path& path);
  /// Closes the open file, if any.
  void CloseWave();
  /// Moves within the sample data: Begin counts from the first sample byte. False when no file
  /// is open or the target lies outside the data.
  bool SeekData(std::int64_t offset, SeekOrigin origin);
  /// Reads up to `bytes` bytes of sample data (never past the data chunk); returns the count.
  std::size_t ReadData(void* buffer, std::size_t bytes);
  /// The open file's format and data size.
  const WaveFormat& InputFormat() const { return m_input.format; }
  std::uint32_t InputDataBytes() const { return m_input.dataBytes; }
  std::uint32_t InputFrames() const { return m_input.Frames(); }

  /// The format WriteWaveFile writes.
  void SetOutputFormat(const WaveFormat& format) { m_output = format; }
  const WaveFormat& OutputFormat() const { return m_output; }
  /// Writes a whole wave file of the output format with `bytes` of samples (and a pad byte for
  /// an odd size) to a temporary file that then replaces `path`. False when it cannot be
  /// written; the old file stays then.
  bool WriteWaveFile(const std::filesystem::path& path, const void* samples, std::size_t bytes);

  /// Why the last OpenWave or Mix failed.
  const std::string& LastError() const { return m_error; }

 private:
  int MixClip(const WaveMixClip& clip, std::int64_t firstPosition, std::vector<float>& mix, std::int64_t frames,
              int converterKind);

  WaveFormat m_output;
  std::unique_ptr<AudioFile> m_file;
  WaveLayout m_input;
  std::uint64_t m_dataRead = 0;
  std::string m_error;
};

} // namespace audiofiles
