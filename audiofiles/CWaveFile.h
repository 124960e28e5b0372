#pragma once
// CWaveFile: one wave clip as the audio engine plays it. It reads a wave file (or an MP3 file
// as its wave stream), keeps a queue of playback regions cut from it and the clip's volume and
// pan curves, and renders one block at a time into a track's float channel buffers, through a
// rate converter when the file's rate is not the engine's and through the tempo-following
// processor always. It also serves as a plain wave format reader (ReadFormat, GetDataSize).
//
// Volume and pan follow their control points with linear ramps; a ramp towards a point beyond
// the block goes on in the next block from where this one ended. The gains are the mixing
// engine's extra source volume table (V) and its pan table (T): pan 0 sounds on the right only,
// 126 and 127 on the left only, 63 on both at -3 dB.
// [render worker under the engine lock; regions and points are added under the same lock]

#include "audiofiles/AudioFile.h"
#include "audiofiles/CExternalAudioProcessor.h"
#include "audiofiles/CRateConverter.h"
#include "audiofiles/PlaybackContext.h"
#include "audiofiles/WaveParser.h"
#include "platform/com/HResult.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace audiofiles {

class CWaveFile {
 public:
  /// A region of the file, in frames at the file's rate.
  struct Region {
    std::int64_t start;        ///< silence before it (from the render position for the first)
    std::int64_t sourceStart;  ///< first frame played
    std::int64_t sourceEnd;    ///< frame after the last one played
    std::int64_t tail;         ///< silence after the played frames
  };
  /// A volume or pan point: engine samples on the render time line, value 0..127.
  struct ControlPoint {
    std::int64_t position;
    std::int32_t value;
  };

  /// A format reader (no playback).
  CWaveFile();
  /// A clip for an engine of `engineRate`, blocks of at most `blockLimit` target frames, a track
  /// of `targetChannels` (1 or 2), and the interpolation `converterMode` (0 linear, 1
  /// four-point). `context` gives the song's tempo and the temporary folder and must outlive
  /// the clip.
  CWaveFile(const PlaybackContext& context, std::uint32_t engineRate, std::uint32_t blockLimit, int targetChannels,
            int converterMode);
  virtual ~CWaveFile();
  CWaveFile(const CWaveFile&) = delete;
  CWaveFile& operator=(const CWaveFile&) = delete;

  /// Reads the format of the wave file at `path`: E_POINTER for a null `format`; E_FAIL when the
  /// file cannot be opened or is not an accepted wave file (LastError says why). The data size is
  /// kept for GetDataSize; the file is closed again.
  HRESULT ReadFormat(const std::filesystem::path& path, WaveFormat* format);
  /// Bytes of the "data" chunk found by the last ReadFormat (or Open).
  std::uint32_t GetDataSize() const { return m_layout.dataBytes; }

  /// Opens and parses the file, sets up the rate converter when the rates differ and leaves
  /// the file at the first data byte. False when already open or the file is refused.
  virtual bool Open(const std::filesystem::path& path);
  /// Drops the converter (and the converter mode) and both seen flags; closes the file. The
  /// regions stay.
  virtual void Close();
  /// Moves the file by `bytes` of delivered samples (the processor scales them at a scaled
  /// tempo). False when the file refuses.
  virtual bool Seek(std::int64_t bytes, SeekOrigin origin);
  /// Reads through the processor. False when it cannot deliver.
  virtual bool ReadData(void* buffer, std::size_t bytes, std::size_t& read);

  /// Queues a region (times in 100 ns; `offset` turns `start` into a time from the render
  /// position), opening the file on first use; a continuation that starts where the last
  /// region ends extends it. Source times are bounded by the file's frames. False when the
  /// file cannot be opened.
  bool AddRegion(const std::filesystem::path& name, std::int64_t start, std::int64_t sourceStart,
                 std::int64_t sourceEnd, std::int64_t tail, std::int64_t offset);
  /// A control change of `controller` (7 volume, 10 pan; others are ignored) at `position`
  /// (engine samples). False for a point before the last one of its curve; a point at the
  /// same position replaces the last one's value.
  bool AddControlPoint(int controller, int value, std::int64_t position);

  /// Adds `length` target frames of the clip for the block at `position` into `channels` at
  /// `ringOffset`, with the engine's two work buffers (each at least length x 80 bytes). False
  /// when `length` exceeds the block limit (nothing consumed) or a read or conversion fails.
  /// [render worker; allocates nothing]
  bool Render(float* const* channels, int channelCount, std::uint32_t ringOffset, std::uint32_t length,
              std::int64_t position, void* work1, void* work2);

  bool IsOpen() const { return m_file != nullptr; }
  const WaveFormat& Format() const { return m_layout.format; }
  std::uint32_t FrameCount() const { return m_layout.Frames(); }
  const std::deque<Region>& Regions() const { return m_regions; }
  /// Frames at the file's rate until the end of the last queued region.
  std::int64_t RemainingLength() const { return m_remaining; }
  bool Converting() const { return m_converter != nullptr; }
  CExternalAudioProcessor& Processor() { return m_processor; }
  const std::string& LastError() const { return m_error; }

 protected:
  /// Takes `file` (an open stream of a wave file, null: refused) as the clip's file, as Open
  /// does after opening `path`: parses it, sets up the rate converter and leaves it at the
  /// first data byte. Subclasses that serve their own data open through it.
  bool OpenStream(std::unique_ptr<AudioFile> file, const std::filesystem::path& path);
  /// Scales the block's samples (as read, or as converted) by the volume curve.
  virtual bool ApplyVolume(int channels, std::uint32_t length, std::int64_t position);

 private:
  struct Segment {
    std::int64_t first;
    std::int64_t end;
  };
  bool ReadStep(std::uint32_t length, std::uint32_t& sourceFrames);
  bool ReadFrames(std::int64_t frames, std::int64_t at);
  void ScaleRange(std::uint32_t from, std::uint32_t to, float g0, float g1, std::int64_t a, std::int64_t b);
  void MixStep(float* const* channels, int channelCount, std::uint32_t ringOffset, std::uint32_t length,
               std::int64_t position);
  /// Calls `use` with a reader of the block's samples (as read, or as converted):
  /// `(frame, channel) -> float`, made once for the samples' format.
  template <class Use>
  void WithBlockSamples(Use use) const;

  std::uint32_t m_engineRate = 0;
  std::uint32_t m_blockLimit = 0;
  int m_targetChannels = 0;
  std::deque<Region> m_regions;
  std::vector<Segment> m_segments;
  std::unique_ptr<AudioFile> m_file;
  std::filesystem::path m_path;
  WaveLayout m_layout;
  bool m_panSeen = false;
  bool m_volumeSeen = false;
  float m_currentPan = 63.0f;
  std::optional<float> m_currentGain;  // none until a volume point applied
  std::deque<ControlPoint> m_panPoints;
  std::deque<ControlPoint> m_volumePoints;
  std::unique_ptr<CRateConverter> m_converter;
  int m_converterMode = 0;
  std::int64_t m_remaining = 0;
  CExternalAudioProcessor m_processor;
  // Set only during Render.
  std::uint8_t* m_work1 = nullptr;
  float* m_work2 = nullptr;
  std::uint32_t m_currentBlock = 0;
  double m_rateRatio = 1.0;
  std::string m_error;
};

} // namespace audiofiles
