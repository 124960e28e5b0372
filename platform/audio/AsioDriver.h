#pragma once
// The low-latency driver interface of the device core's mode 0: the calls and callbacks of a
// double-buffered driver (two halves per channel; the driver calls the host back once per
// half to fill its outputs and read its inputs). The JACK driver and the test driver
// implement it; the driver list loads one by name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

/// Results of the driver calls.
using AsioError = long;
inline constexpr AsioError ASE_OK = 0;
inline constexpr AsioError ASE_SUCCESS = 0x3F4847A0;  ///< the answer of a supported Future call
inline constexpr AsioError ASE_NotPresent = -1000;
inline constexpr AsioError ASE_HWMalfunction = -999;
inline constexpr AsioError ASE_InvalidParameter = -998;
inline constexpr AsioError ASE_InvalidMode = -997;
inline constexpr AsioError ASE_NoClock = -995;
inline constexpr AsioError ASE_NoMemory = -994;

/// Sample types of a channel's buffers.
enum AsioSampleType : long {
  ASIOSTInt16MSB = 0, ASIOSTInt24MSB = 1, ASIOSTInt32MSB = 2, ASIOSTFloat32MSB = 3,
  ASIOSTFloat64MSB = 4, ASIOSTInt32MSB16 = 8, ASIOSTInt32MSB18 = 9, ASIOSTInt32MSB20 = 10,
  ASIOSTInt32MSB24 = 11, ASIOSTInt16LSB = 16, ASIOSTInt24LSB = 17, ASIOSTInt32LSB = 18,
  ASIOSTFloat32LSB = 19, ASIOSTFloat64LSB = 20, ASIOSTInt32LSB16 = 24, ASIOSTInt32LSB18 = 25,
  ASIOSTInt32LSB20 = 26, ASIOSTInt32LSB24 = 27,
};

/// Bytes of one sample of a type (0 for an unknown type).
int AsioSampleBytes(long type);

/// Future selectors used here.
inline constexpr long kAsioSetInputMonitor = 3;
inline constexpr long kAsioCanInputMonitor = 9;

/// Message selectors of the host callback.
inline constexpr long kAsioSelectorSupported = 1;
inline constexpr long kAsioEngineVersion = 2;
inline constexpr long kAsioResetRequest = 3;
inline constexpr long kAsioBufferSizeChange = 4;
inline constexpr long kAsioResyncRequest = 5;
inline constexpr long kAsioLatenciesChanged = 6;
inline constexpr long kAsioSupportsTimeInfo = 7;

/// What the driver tells of one channel.
struct AsioChannelInfo {
  long channel = 0;     ///< in: the channel number
  bool isInput = false; ///< in: the direction
  bool isActive = false;
  long channelGroup = 0;
  long type = ASIOSTFloat32LSB;
  char name[32] = {};
};

/// One channel's pair of half buffers, filled in by CreateBuffers.
struct AsioBufferInfo {
  bool isInput = false;
  long channelNum = 0;
  void* buffers[2] = {nullptr, nullptr};
};

/// Timing of one half: flags say which fields hold.
struct AsioTimeInfo {
  static constexpr unsigned kSystemTimeValid = 1;
  static constexpr unsigned kSamplePositionValid = 2;
  double sampleRate = 0;
  std::int64_t systemTimeNs = 0;   ///< monotonic time at the start of the half
  std::int64_t samplePosition = 0; ///< frames since the driver started
  unsigned flags = 0;
};

/// The host's callbacks; `context` is handed back on every call.
struct AsioCallbacks {
  void (*bufferSwitch)(long halfIndex, bool directProcess, void* context) = nullptr;
  void (*bufferSwitchTimeInfo)(const AsioTimeInfo* time, long halfIndex, bool directProcess,
                               void* context) = nullptr;
  void (*sampleRateDidChange)(double rate, void* context) = nullptr;
  long (*asioMessage)(long selector, long value, void* context) = nullptr;
  void* context = nullptr;
};

/// A loaded driver. Calls come from the host's thread; the callbacks from the driver's.
class AsioDriver {
 public:
  virtual ~AsioDriver() = default;

  /// Connects to the device; `systemReference` is the host's window value. [host thread]
  virtual bool Init(std::uintptr_t systemReference) = 0;
  virtual AsioError GetChannels(long* inputs, long* outputs) = 0;
  virtual AsioError GetLatencies(long* input, long* output) = 0;
  virtual AsioError GetBufferSize(long* minimum, long* maximum, long* preferred,
                                  long* granularity) = 0;
  virtual AsioError CanSampleRate(double rate) = 0;
  virtual AsioError SetSampleRate(double rate) = 0;
  /// Fills `info` for info->channel and info->isInput. [host thread]
  virtual AsioError GetChannelInfo(AsioChannelInfo* info) = 0;
  /// Makes the half buffers of the `count` channels, `frames` frames each, and keeps the
  /// callbacks (which outlive the buffers). [host thread]
  virtual AsioError CreateBuffers(AsioBufferInfo* infos, long count, long frames,
                                  const AsioCallbacks* callbacks) = 0;
  virtual AsioError DisposeBuffers() = 0;
  virtual AsioError Start() = 0;
  virtual AsioError Stop() = 0;
  /// Frames played since Start and the monotonic time of that frame in ns. [any thread]
  virtual AsioError GetSamplePosition(std::int64_t* position, std::int64_t* timeNs) = 0;
  virtual AsioError ControlPanel() = 0;
  /// Optional features by selector; ASE_SUCCESS when done. [host thread]
  virtual AsioError Future(long selector, void* argument) = 0;
  /// ASE_OK when the driver wants to hear that the outputs of a half are ready. [any thread]
  virtual AsioError OutputReady() = 0;
};

/// The drivers of the system, listed by name and loaded one at a time.
class AsioDriverList {
 public:
  virtual ~AsioDriverList() = default;
  /// The names of the installed drivers. [host thread]
  virtual std::vector<std::string> Names() = 0;
  /// A new driver object for `name` (not yet initialised); null when unknown. [host thread]
  virtual std::unique_ptr<AsioDriver> Load(const std::string& name) = 0;
};

} // namespace audio
