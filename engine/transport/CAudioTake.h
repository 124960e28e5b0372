#pragma once
// CAudioTake: records the armed audio tracks of a song into one wave file each while the
// transport records. The audio thread hands every captured block to the tracks' writers; a
// disk thread of the take accounts the recorded time against the scheduled windows and
// flushes the writers' rings; the UI thread makes the take blocks, shows their progress and,
// at the end, writes one MPWAVE event per take naming its stretch of the file. A loop pass
// starts a new take on a new track per armed track, on the same file's next stretch.

#include "engine/audio/CAudioEngine.h"
#include "engine/audio/IAudioTake.h"
#include "audiofiles/CWaveWriter.h"
#include "platform/sys/Event.h"
#include "song/CVelmoDoc.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace transport {

/// Status codes of an audio take (0 recording, 1 nothing armed).
enum AudioTakeResult : int {
  kAudioTakeOk = 0,
  kAudioTakeNothingArmed = 1,
  kAudioTakeFailed = 2,
  kAudioTakeBadPath = 32,
  kAudioTakeStepMode = 256,
  kAudioTakeNoInputDevice = 2048,  ///< an armed track's mixer input records no device input
};

/// The window message a disk error or an overrun of a writer's ring is posted with
/// (wParam 0, lParam the code).
inline constexpr std::uint32_t kMsgAudioDisk = 1259;

/// Record types: overdubbing keeps what the armed tracks hold; replace silences their blocks
/// while recording and erases what the takes cover at the end; punch in/out erases the punch
/// range first and keeps only the part of each take inside it.
enum AudioTakeType : std::uint32_t { kTakeOverdub = 0, kTakeReplace = 1, kTakePunch = 2 };

class CAudioTake final : public audioengine::IAudioTake {
 public:
  /// A take of `doc` of record type `type`; a punch take reads the punch range now (its end
  /// raised to its start when below).
  explicit CAudioTake(song::CVelmoDoc& doc, AudioTakeType type = kTakeOverdub);
  /// Stops the disk thread, drops unclosed files and closes the undo step.
  ~CAudioTake() override;
  CAudioTake(const CAudioTake&) = delete;
  CAudioTake& operator=(const CAudioTake&) = delete;

  /// Creates one file per armed audio track (each name taken exclusively, never over an
  /// existing file), opens the undo step and starts the disk thread: 0, 1 when no audio track
  /// is armed, 2, 32 (no usable path), 256 (step recording) or a writer's code. [UI thread]
  int Start(const audioengine::TakeStart& start) override;
  void SetSongTime(std::int64_t songTime, std::int64_t windowEnd) override;
  /// Stops the disk thread, closes the files and writes the take events: 0, a writer's close
  /// code, or 2 when an event could not be written. [UI thread]
  int Finish() override;
  /// Makes the take blocks that do not exist yet (a new loop pass: new tracks); 1 when all
  /// could be made. [UI thread, after 1255 code 3]
  int IsReady() override;
  /// Shows the recorded length in the current take blocks' value words; 1. [UI thread]
  int IsIdle() override;
  /// The count-in's length in 100 ns (low word, high word): that much input is dropped first.
  int SetRange(std::uint32_t low, std::uint32_t high) override;
  /// A scheduled window of song time. [transport thread]
  void OnWindow(std::int64_t start, std::int64_t end) override;
  /// [audio thread; no allocation, no lock]
  void OnCaptureBlock(std::uint32_t count, float* const* inputs) override;
  /// The engine's clip ids are its own; the takes follow their blocks through MoveBlock. 1.
  int RemoveClip(std::uint32_t trackId, std::uint32_t clipKey) override;
  /// The file and the takes of the track with handle `oldId` go to the track `newId` (0: the
  /// track is gone, its takes are dropped). 1.
  int RekeyTrack(std::uint32_t oldId, std::uint32_t newId) override;
  /// Takes on `oldTrack`/`oldBlock` follow the block to `newTrack`/`newBlock` (null: deleted,
  /// the take writes no event). [UI thread]
  void MoveBlock(song::Position oldTrack, song::Position oldBlock, song::Position newTrack,
                 song::Position newBlock);
  /// Takes and the file of `oldTrack` follow it to `newTrack` (null: deleted). [UI thread]
  void MoveTrack(song::Position oldTrack, song::Position newTrack);

  /// Captured blocks dropped because a writer's ring was full. [any thread]
  std::uint64_t Overruns() const { return m_overruns.load(); }
  /// The files being recorded, in track order.
  std::vector<std::filesystem::path> Files() const;

 private:
  struct Window {
    std::int64_t start = 0, end = 0;
    std::int64_t recordedBefore = 0;  ///< recorded time of every earlier window
    std::int64_t recorded = 0;        ///< recorded time inside this window
  };
  struct Take {
    song::Position track = nullptr;
    song::Position block = nullptr;
    std::uint32_t trackId = 0;        ///< the track's handle
    std::size_t file = 0;             ///< index into m_files
    std::int32_t startTick = 0;
    std::ptrdiff_t window = -1;       ///< index into m_windows, -1 none yet
  };
  struct File {
    song::Position track = nullptr;         ///< the track its newest take is on
    std::uint32_t trackId = 0;
    std::filesystem::path path;
    std::unique_ptr<audiofiles::CWaveWriter> writer;
  };

  /// The take file of armed `track`: what its mixer input (of `inputs`) records; 0 also for a
  /// track whose channel names no input (it records nothing), 2048 for an input without a
  /// device input, or the code of the failed step.
  int CreateFile(song::Position track, const song::SongTrackInfo& info,
                 const std::vector<audioengine::TakeInput>& inputs, std::int32_t& counter);
  int OpenFiles(const audioengine::TakeStart& start);
  /// Replace: silences the armed tracks' blocks; punch: erases the punch range on them.
  bool PrepareTracks();
  /// Replace: erases what each take covers in the silenced blocks, then clears the marks.
  bool EraseReplaced();
  std::int32_t StartTickOf(std::int64_t windowStart) const;
  void DiskLoop();
  void AdvanceWindow();
  void AddWindow(std::int64_t start, std::int64_t end);
  bool StartNewTakes();
  bool InsertTakeBlock(Take& take);
  bool InsertTakeEvents();
  void StopDiskThread();
  /// Drops the files not closed yet, with the names taken for them, and their takes.
  void DiscardFiles();
  /// DiscardFiles, then `code`: a start that fails leaves no file behind.
  int Refuse(int code);
  /// Posts 1259 (0, 128) once for the blocks dropped since the last report. [m_lock held]
  void ReportOverruns();
  std::int64_t SamplesToTime(std::int64_t samples) const;

  song::CVelmoDoc& m_doc;
  AudioTakeType m_type;
  std::int32_t m_punchIn = 0, m_punchOut = 0;          ///< ticks
  std::int64_t m_punchInTime = 0, m_punchOutTime = 0;  ///< reference time
  bool m_undoOpen = false;
  std::vector<File> m_files;
  std::vector<Window> m_windows;
  std::vector<Take> m_takes;
  std::ptrdiff_t m_current = -1;      ///< current window
  bool m_newPass = false;             ///< the current window has no takes yet

  std::uint32_t m_blockSize = 512;
  std::uint32_t m_sampleRate = 44100;
  int m_bitsPerSample = 16;
  std::uint32_t m_flushInterval = 64;
  std::int64_t m_latency = 0;
  std::int64_t m_samplesWritten = 0;
  std::int64_t m_recordedTime = 0;
  std::atomic<std::int64_t> m_samplesToSkip{0};

  mutable std::mutex m_lock;          ///< windows, takes, counters; before the song lock
  sys::Event m_data{sys::EventReset::Auto};
  std::atomic<std::uint64_t> m_pendingBlocks{0};
  std::atomic<std::uint64_t> m_overruns{0};
  std::uint64_t m_reportedOverruns = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_running{false};
  std::thread m_disk;
};

/// Makes the takes the engines ask for, by record type. One object serves every engine of the
/// program (EngineEnvironment::takes).
class CAudioTakeFactory final : public audioengine::IAudioTakeFactory {
 public:
  audioengine::IAudioTake* CreateTake(song::CVelmoDoc& document, std::uint32_t recordType) override;
};

/// The program's take factory. [UI thread]
CAudioTakeFactory& AudioTakes();

/// The take recording `doc` now, or null. [UI thread]
CAudioTake* LiveTake(const song::CVelmoDoc& doc);

} // namespace transport
