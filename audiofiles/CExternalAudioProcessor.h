#pragma once
// CExternalAudioProcessor: every file read and seek of a wave clip passes through it. At the
// song's own tempo it reads the file unchanged. When the song's tempo is scaled it lets the
// outside time stretcher (IAudioStretcher) stretch the clip's 16-bit samples so that audio
// follows the scaled tempo: each read stretches the requested samples plus an overlap of 8192
// samples, and the overlap is crossfaded into the next read's start so that block edges do not
// click. Files in the application's temporary folder (recordings, previews) are never
// stretched. Without a stretcher, scaled playback of a clip delivers nothing.
// [render worker, inside the clip's render]

#include "audiofiles/AudioFile.h"
#include "audiofiles/PlaybackContext.h"
#include "platform/com/ComPtr.h"
#include "platform/stretch/IAudioStretcher.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audiofiles {

class CExternalAudioProcessor {
 public:
  /// Samples of overlap between stretched reads.
  static constexpr std::uint32_t kOverlapSamples = 8192;

  /// 100 %, 44100 Hz, 2 channels, 2 bytes per sample. The stretcher is created by its class id
  /// at the first setup (none when it is not registered). `context` must outlive the processor.
  explicit CExternalAudioProcessor(const PlaybackContext& context);

  /// Sets the processor up for a clip: takes the current tempo, stores the format, sets the
  /// stretcher up and drops any overlap; a non-empty `path` inside the temporary folder
  /// (compared upper-cased) excludes the clip from stretching.
  void CopyName(std::uint32_t sampleRate, int channels, int bytesPerSample, const std::string& path);
  /// Notes where the clip's data starts (the position its delivered bytes count from).
  void SetDataStart(std::uint64_t position) { m_dataStart = position; }

  /// Reads `bytes` bytes of (possibly stretched) samples from `file` into `buffer`;
  /// `bytesRead` gets the count. `blockFrames` is the clip's current block size (the length of
  /// the read-ahead). False when a scaled tempo cannot be followed (no stretcher, not 16-bit)
  /// or the stretched read finds no input.
  bool Process(AudioFile& file, void* buffer, std::size_t bytes, std::size_t& bytesRead, std::uint32_t blockFrames);

  /// Called before every seek of the clip's file by `offset` bytes of delivered (output)
  /// samples: turns the offset into one over the file's samples at the current tempo (not
  /// before the data start) and drops the overlap.
  void SetSource(std::int64_t& offset, AudioFile& file);

  int Speed() const { return m_speed; }
  bool Excluded() const { return m_excluded; }
  bool HasStretcher() const { return static_cast<bool>(m_stretcher); }
  /// Bytes delivered since the data start.
  std::uint64_t BytesDelivered() const { return m_bytesRead; }

  /// Replaces the stretcher (tests); null: none.
  void SetStretcher(com::ComPtr<IAudioStretcher> stretcher) {
    m_stretcher = std::move(stretcher);
    m_triedStretcher = true;
  }

 private:
  void Setup();
  /// Input samples (whole frames) for `outputSamples` output samples at the current speed.
  std::uint32_t InputShare(std::uint32_t outputSamples) const;
  bool StretchedRead(AudioFile& file, std::uint32_t samples, std::uint32_t overlap, std::vector<std::int16_t>& out);
  void Crossfade(std::vector<std::int16_t>& kept, std::size_t from, const std::vector<std::int16_t>& next) const;
  void Reposition(AudioFile& file);

  const PlaybackContext& m_context;
  int m_speed = 100;
  std::uint32_t m_sampleRate = 44100;
  int m_channels = 2;
  int m_bytesPerSample = 2;
  std::uint64_t m_bytesRead = 0;
  std::uint64_t m_filePosition = 0;
  std::uint64_t m_dataStart = 0;
  bool m_excluded = false;
  bool m_triedStretcher = false;
  com::ComPtr<IAudioStretcher> m_stretcher;
  std::vector<std::int16_t> m_overlap;  // the kept buffer: its overlap, then samples to deliver
  std::vector<std::int16_t> m_fresh;
  std::vector<std::int16_t> m_input;
  std::vector<std::uint8_t> m_cache;    // raw input bytes shared with the next read
};

} // namespace audiofiles
