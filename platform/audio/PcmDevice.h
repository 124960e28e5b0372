#pragma once
// The device layer that the wave mode of the device core streams through: playback devices
// seen as a looping ring of bytes with a play position (as a sound card's buffer is played by
// its hardware pointer) and capture devices that fill blocks the caller queued, in order. Each
// backend (ALSA, the offline device, the fake device of the tests) lists its devices by name,
// answers which formats a device takes and opens it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

/// An interleaved integer PCM format.
struct PcmFormat {
  int rate = 44100;        ///< frames per second
  int channels = 2;        ///< 1 or 2
  int bytesPerSample = 2;  ///< 1 to 4; the device core streams 16-bit

  int BytesPerFrame() const { return channels * bytesPerSample; }
  friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

/// Which way a device carries sound.
enum class PcmDirection { Playback, Capture };

/// A playback device as a looping ring: the caller writes blocks ahead of the play position
/// and reads the position to know what has been played. Open leaves the ring silent.
class PlaybackPcm {
 public:
  virtual ~PlaybackPcm() = default;

  /// Makes a silent ring of `ringBytes` (whole frames) in `format`. False when the device
  /// refuses the format or cannot be reached. [UI thread]
  virtual bool Open(const PcmFormat& format, std::uint32_t ringBytes) = 0;
  /// Starts playing the ring from offset 0, looping. [UI thread]
  virtual bool Play() = 0;
  /// Stops playing; the position stays. [UI thread]
  virtual void Halt() = 0;
  /// The play offset in the ring in bytes, a whole frame. False when it cannot be read.
  /// [streaming threads]
  virtual bool PlayPosition(std::uint32_t* offsetBytes) = 0;
  /// Copies `bytes` into the ring at `offsetBytes`, wrapping at its end. [audio thread]
  virtual void Write(std::uint32_t offsetBytes, const void* data, std::uint32_t bytes) = 0;
  /// Releases the device; Open may be called again. [UI thread]
  virtual void Close() = 0;
  /// True when the device waits for a late block instead of playing on, so that a stream
  /// falling behind it loses nothing. [any thread]
  virtual bool WaitsForLateBlocks() const { return false; }
};

/// One block of a capture device: the caller queues it, the device fills it and marks it done.
struct CaptureSlot {
  std::uint8_t* data = nullptr;
  /// Set by the device when the block is filled (or handed back by Reset). [any thread]
  std::atomic<bool> done{false};
  /// Free for the caller's own bookkeeping (the device core's "taken" mark).
  std::atomic<int> user{0};
};

/// A capture device that fills queued blocks in the order they were queued.
class CapturePcm {
 public:
  virtual ~CapturePcm() = default;

  /// Opens in `format` for blocks of `blockFrames` frames into the `count` slots given (which
  /// outlive the device's use of them). False when refused. [UI thread]
  virtual bool Open(const PcmFormat& format, std::uint32_t blockFrames, CaptureSlot* slots,
                    std::uint32_t count) = 0;
  /// Queues slot `index` to be filled; its done mark clears. Slots are queued in ring order.
  /// [audio thread, allocation-free]
  virtual void Queue(std::uint32_t index) = 0;
  /// Starts filling. [UI thread]
  virtual bool Start() = 0;
  /// Stops and hands every queued slot back marked done (unfilled ones keep their bytes).
  /// [UI thread]
  virtual void Reset() = 0;
  /// Frames captured since Open. [streaming threads]
  virtual std::uint64_t PositionFrames() const = 0;
  /// Releases the device (after Reset). [UI thread]
  virtual void Close() = 0;
};

/// The devices of one kind of hardware (or stand-in).
class PcmBackend {
 public:
  virtual ~PcmBackend() = default;

  /// The names of the devices present now, in a stable order. [UI thread]
  virtual std::vector<std::string> DeviceNames(PcmDirection direction) = 0;
  /// True when device `name` takes `format` now (asked by opening and closing it at once).
  /// [UI thread]
  virtual bool Supports(PcmDirection direction, const std::string& name,
                        const PcmFormat& format) = 0;
  /// A closed playback device for `name`; null when there is no such device. [UI thread]
  virtual std::unique_ptr<PlaybackPcm> CreatePlayback(const std::string& name) = 0;
  /// A closed capture device for `name`; null when there is no such device. [UI thread]
  virtual std::unique_ptr<CapturePcm> CreateCapture(const std::string& name) = 0;
};

} // namespace audio
