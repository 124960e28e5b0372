#pragma once
// Mixdown to a wave file: the choice the mixdown dialog checks (file, measure range, format)
// and the recording run that plays the range through the engine, captures the master output
// into a temporary ".mix" file and converts it into the chosen format at the end. The windows
// themselves belong to the shell; this is their logic.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace audioengine {

/// One entry of the format list: bits, 1 for 32-bit float, the rate.
struct MixdownFormat {
  int bits;
  int floatSamples;
  std::uint32_t rate;
};
inline constexpr int kMixdownFormatCount = 25;
inline constexpr int kMixdownDefaultFormat = 7;  ///< 16 bit, 44.100 kHz
const std::array<MixdownFormat, kMixdownFormatCount>& MixdownFormats();
/// "%d bit %s - %.3f kHz" with "Int" or "Float" for the 32-bit entries.
std::string MixdownFormatText(int index);

/// String ids of the checks.
enum MixdownMessage : std::uint32_t {
  kMixdownOk = 0,
  kStrPleaseSelectFormat = 3009,
  kStrInvalidRange = 3027,
  kStrReplaceCancelled = 1,  ///< the user kept an existing target
};

struct MixdownChoice {
  std::filesystem::path tempPath;    ///< name + ".mix" in the chosen folder, numbered when taken
  std::filesystem::path targetPath;  ///< the chosen name with ".wav"
  std::int32_t startTick = 0;
  std::int32_t endTick = 0;
  MixdownFormat format{16, 0, 44100};
};

/// The dialog's OK check: a format must be chosen, the range must not be empty, and a ".wav"
/// target that exists under another name than the one the file dialog confirmed is confirmed
/// through `confirmReplace` before it may be replaced. kMixdownOk fills `choice`.
std::uint32_t CheckMixdownChoice(const std::filesystem::path& chosen, int formatIndex, std::int32_t startTick,
                                 std::int32_t endTick,
                                 const std::function<bool(const std::filesystem::path&)>& confirmReplace,
                                 MixdownChoice& choice);

/// What the recording run asks of the song document.
class IMixdownSong {
 public:
  virtual ~IMixdownSong() = default;
  virtual void StopAndWait() = 0;
  virtual void Locate(std::int32_t tick) = 0;
  /// Starts capturing the master output into `path`; false when it cannot.
  virtual bool StartWaveRecording(const std::filesystem::path& path) = 0;
  virtual void StopWaveRecording() = 0;
  virtual bool LoopOn() const = 0;
  virtual void SetLoopOn(bool on) = 0;
  virtual void SetPlaying(bool on) = 0;
  virtual std::int32_t PlayPosition() const = 0;
  virtual std::uint32_t SampleRate() const = 0;
};

/// The recording run of one mixdown (the progress dialog's steps).
class CMixdownRecording {
 public:
  CMixdownRecording(IMixdownSong& song, MixdownChoice choice);
  /// Deletes the temporary file always.
  ~CMixdownRecording();

  /// Stops, locates to the start, starts the recording (false: cancelled, nothing kept), takes
  /// the loop off and starts playback.
  bool Start();
  /// One timer tick: the progress (ticks from the start); past the end tick the run finishes:
  /// stops, restores the loop and converts into the target. Returns true once finished, with
  /// `result` the conversion's result (0 success).
  bool Tick(std::int32_t& progress, int& result);
  /// Stops everything without converting: no target is written.
  void Cancel();

 private:
  void StopRecording();

  IMixdownSong& m_song;
  MixdownChoice m_choice;
  bool m_recording = false;
  bool m_loopWasOn = false;
};

} // namespace audioengine
