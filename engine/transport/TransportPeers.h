#pragma once
// What the transport drives beside the device core: the song's host audio engine and the
// application shell. Both are optional (null: the song has no audio engine / no shell), so the
// transport plays MIDI on its own and tests attach recording fakes.

#include "engine/audio/CAudioEngine.h"

#include <cstdint>

namespace transport {

/// Mode flags handed to the audio engine around starts.
enum AudioModeFlags : std::uint32_t {
  kAudioModeStopped = 0,
  kAudioModeStart = 0x10000040,
  kAudioModeStartAfterCountIn = 0x8000040,
  kAudioModeCountIn = 0x40000000,
  kAudioModeExternalHold = 0x80000000,
  kAudioModeExternalRun = 64,
};

/// The host audio engine as the transport drives it. [transport thread]
class ITransportAudio {
 public:
  virtual ~ITransportAudio() = default;
  /// True while an engine is there to run the song's blocks. A song may hold none while its
  /// audio mode is on (its engine failed to start); the core's own clock then runs the song.
  virtual bool HasEngine() const = 0;
  virtual void ResetPosition() = 0;
  /// Non-zero on success.
  virtual int OpenDevice() = 0;
  virtual int StartStreaming() = 0;
  virtual void StopStreaming() = 0;
  virtual void RemoveAllTracks() = 0;
  virtual void FlushMidi(std::uint32_t flags) = 0;
  virtual void SetModeFlags(std::uint32_t flags) = 0;
  /// Renders one block ahead.
  virtual void RenderTracks() = 0;
  /// A scheduling window starts at `startTime` (100-ns units).
  virtual void QueueSequencerEvent(std::int64_t startTime) = 0;
  /// A copy of a song event for the software instruments, flags as the sequencer takes them
  /// (kSeqTimed: at its tick in the window being scheduled); non-zero when the engine took it.
  virtual int SendMidiEvent(const tagMPEVENT& event, std::uint32_t flags) = 0;
  /// A clip of the window about to be scheduled (its start counts from the window's start);
  /// non-zero when the engine took it.
  virtual int AddTrackClip(const audioengine::AudioClipRecord& clip) = 0;
  /// A volume (7) or pan (10) point of a clip, `time` from the window's start.
  virtual void AddTrackControlEvent(std::uint32_t trackId, std::uint32_t clipId, std::int64_t time,
                                    int controller, int value) = 0;
  /// The window [from, to) of song time was scheduled; tells an active audio recorder.
  virtual void ScheduleWindow(std::int64_t from, std::int64_t to, int recordFlag) = 0;
  /// The count-in's reference-time length before recorded audio counts.
  virtual void SetRecordRange(std::int64_t countInLength) = 0;
  /// One word per track (state | transpose << 16), in track order.
  virtual void SetTrackStates(std::uint32_t count, const std::uint32_t* words) = 0;
};

/// The application shell's part in transport commands. [transport or UI thread]
class ITransportShell {
 public:
  virtual ~ITransportShell() = default;
  /// Inverts the on/off switch of the application's remote-control settings.
  virtual void ToggleRemoteControl() = 0;
  /// Switches audio off and on again (reopens the audio device).
  virtual void ToggleAudioMode() = 0;
  /// The song port of the application's default MIDI output, -1 none.
  virtual std::int32_t DefaultMidiOutput() = 0;
  /// A media command for the plug-in host's media players ("close all" at every stop).
  virtual void MediaCommand(const char* command) = 0;
};

} // namespace transport
