#pragma once
// The offline device: a playback device without hardware. Its play position follows a clock
// at the stream's rate (the monotonic clock, or one a test drives), and it can write what it
// plays to a wave file, so a song can be played and heard on a machine without a sound card.
// Having no hardware deadline, it never plays past what the stream wrote: when the next block
// is late the position waits for it, and the time it waited is left out of the clock, so the
// stream goes on without a gap. What plays goes to the wave file through a queue that a thread
// of the file's writer empties, so reading the position never waits for the disk; when the
// writer falls behind by the whole queue, the position waits for it in the same way. Closing
// the device writes the number of such waits to the event log.

#include "platform/audio/RingPlayback.h"
#include "platform/audio/StreamClock.h"
#include "platform/audio/QueuedWaveWriter.h"

#include <atomic>
#include <mutex>
#include <string>

namespace audio {

/// The name under which the offline device is listed.
inline constexpr const char* kOfflineDeviceName = "Offline output";

/// What the position does when it reaches the end of what was written.
enum class LateBlock {
  Wait,    ///< stands still until the block is there (the offline device)
  PlayOn,  ///< moves on over the ring's old contents, as hardware does (the tests' fake device)
};

/// One offline playback stream.
class OfflinePlayback final : public RingPlayback {
 public:
  /// Plays at `clock`'s pace; with a non-empty `wavePath` writes what it plays there (the
  /// file appears when the device closes). [UI thread]
  OfflinePlayback(const StreamClock& clock, std::string wavePath, LateBlock late = LateBlock::Wait);
  ~OfflinePlayback() override;

  bool Play() override;
  void Halt() override;
  /// Copies into the ring and moves the end of what was written past it. [the audio thread]
  void Write(std::uint32_t offsetBytes, const void* data, std::uint32_t bytes) override;
  /// Moves the position to the clock's time and queues what it passed for the wave file.
  /// Never waits: while another thread moves the position, gives the last one.
  /// [the stream's timer or audio thread]
  bool PlayPosition(std::uint32_t* offsetBytes) override;
  bool WaitsForLateBlocks() const override { return m_late == LateBlock::Wait; }

  /// Frames played since the first Play. [any thread]
  std::uint64_t PlayedFrames() const;
  /// The times the position caught up with the written data and waited for a late block,
  /// since the device opened. [any thread]
  std::uint64_t LateBlocks() const;
  /// The times the position waited for the wave file's writer to catch up, since the device
  /// opened. [any thread]
  std::uint64_t FileWaits() const;

 private:
  bool OpenDevice() override;
  void CloseDevice() override;
  // Brings m_played up to the clock, or to the end of what was written when that is nearer.
  // Called with m_mutex held.
  void CatchUp();
  // Writes the counts of waits to the event log when there were any. [UI thread]
  void ReportWaits() const;

  const StreamClock& m_clock;
  const std::string m_wavePath;
  const LateBlock m_late;
  QueuedWaveWriter m_wave;
  // Held while the position moves: by the stream's thread that reads it (which only
  // try-locks) and by the user-interface thread's calls.
  mutable std::mutex m_mutex;
  bool m_playing = false;
  std::int64_t m_playStartNs = 0;
  std::uint64_t m_framesAtPlay = 0;
  std::uint64_t m_played = 0;
  // Clock frames since Play that the position spent waiting for late blocks.
  std::uint64_t m_waitedFrames = 0;
  std::uint64_t m_lateBlocks = 0;
  bool m_waiting = false;
  std::uint64_t m_fileWaits = 0;
  bool m_waitingForFile = false;
  // The stream frame at which what was written ends; 0 until the first write, so the ring's
  // silence before a stream's first block plays at the clock's pace. Only Write stores it.
  std::atomic<std::uint64_t> m_writtenEnd{0};
  // m_played for Write and for a PlayPosition that finds the lock held.
  std::atomic<std::uint64_t> m_playedShared{0};
};

/// The backend with the one offline playback device.
class OfflineBackend final : public PcmBackend {
 public:
  /// Streams at `clock`'s pace (which outlives the backend). [UI thread]
  explicit OfflineBackend(const StreamClock& clock);

  /// Where the next opened stream writes what it plays ("" for nowhere). [UI thread]
  void SetWavePath(std::string path);
  /// The 16-bit wave file the next opened input reads; the input is listed only while one is
  /// named ("" for none). [UI thread]
  void SetCaptureWavePath(std::string path);

  std::vector<std::string> DeviceNames(PcmDirection direction) override;
  bool Supports(PcmDirection direction, const std::string& name, const PcmFormat& format) override;
  std::unique_ptr<PlaybackPcm> CreatePlayback(const std::string& name) override;
  std::unique_ptr<CapturePcm> CreateCapture(const std::string& name) override;

 private:
  const StreamClock& m_clock;
  std::mutex m_mutex;
  std::string m_wavePath;
  std::string m_captureWavePath;
};

} // namespace audio
