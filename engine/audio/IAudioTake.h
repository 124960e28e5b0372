#pragma once
// The audio recording take the engine runs while an audio recording is armed (overdubbing,
// replace, punch in/out). The takes themselves belong to the transport; until it installs a
// factory, BeginRecording finds none and fails with 2.

#include <cstdint>
#include <vector>

namespace song {
class CVelmoDoc;
}

namespace audioengine {

/// One input of the song's mixer as a take reads it: the device input it records (-1: none)
/// and whether it records that input and its pair partner as stereo.
struct TakeInput {
  std::int32_t deviceInput = -1;
  bool stereo = false;
};

struct TakeStart {
  std::uint32_t a = 0, b = 0;       ///< the caller's two arguments
  std::uint32_t sampleRate = 44100;
  std::uint32_t bitsPerSample = 16;
  std::uint32_t blockSize = 512;
  std::uint32_t buffers = 64;       ///< twice the render blocks
  std::int64_t startOffsetTime = 0; ///< the device's start offset, 100 ns
  /// The mixer's inputs by index, which an audio track names; empty when no mixer takes the
  /// engine's inputs.
  std::vector<TakeInput> inputs;
};

class IAudioTake {
 public:
  virtual ~IAudioTake() = default;
  /// 0 = recording.
  virtual int Start(const TakeStart& start) = 0;
  /// The current song time and the last scheduled window's end when recording starts while
  /// playing.
  virtual void SetSongTime(std::int64_t songTime, std::int64_t windowEnd) = 0;
  /// 0 when finished (the take may then be deleted).
  virtual int Finish() = 0;
  virtual int IsReady() = 0;
  virtual int IsIdle() = 0;
  virtual int SetRange(std::uint32_t a, std::uint32_t b) = 0;
  /// A scheduled window. [transport thread]
  virtual void OnWindow(std::int64_t start, std::int64_t end) = 0;
  /// The device's input of one block. [audio thread; no allocation]
  virtual void OnCaptureBlock(std::uint32_t count, float* const* inputs) = 0;
  virtual int RemoveClip(std::uint32_t trackId, std::uint32_t clipKey) = 0;
  virtual int RekeyTrack(std::uint32_t oldId, std::uint32_t newId) = 0;
};

/// Makes the take of `document` of record type 0 overdubbing, 1 replace, 2 punch in/out; null
/// for another type or when none can be made.
class IAudioTakeFactory {
 public:
  virtual ~IAudioTakeFactory() = default;
  virtual IAudioTake* CreateTake(song::CVelmoDoc& document, std::uint32_t recordType) = 0;
};

} // namespace audioengine
