#pragma once
// Mode 0 streaming through one low-latency driver: probing, the control panel, opening with
// the host's channel selection, the driver's buffer switch as the per-block step, sample type
// conversion and the driver's messages to the host. Only one driver is loaded at a time.

#include "core/ICoreAudio.h"
#include "core/audio/CoreAudioClock.h"
#include "core/audio/CoreBlockTiming.h"
#include "platform/audio/AsioDriver.h"
#include "platform/sys/CriticalSection.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace core::audio {

/// What a mode 0 stream opens with.
struct AsioStreamSetup {
  std::string driverName;
  CoreAsioCaps probed;                 ///< the driver's record from its last probe
  std::vector<bool> inputEnabled;      ///< one flag per device input channel
  std::vector<bool> outputEnabled;
  LONG inputCount = 0;                 ///< the counts reported to the host
  LONG outputCount = 0;
  std::uint32_t rate = 44100;
  std::uintptr_t window = 0;
  ICoreAudioClient* client = nullptr;
  CoreAudioClock* clock = nullptr;
  CoreBlockTiming* timing = nullptr;
  sys::CriticalSection* streamLock = nullptr;
};

class CoreAsioStream {
 public:
  /// Loads drivers from `drivers` (null: none). [UI thread]
  explicit CoreAsioStream(::audio::AsioDriverList* drivers);
  ~CoreAsioStream();
  CoreAsioStream(const CoreAsioStream&) = delete;
  CoreAsioStream& operator=(const CoreAsioStream&) = delete;

  /// The installed drivers' names. [UI thread]
  std::vector<std::string> DriverNames() const;

  /// Probes driver `name` into `caps`: loaded and initialised with `window` for the call, or
  /// the loaded driver itself while the stream is open with it. E_FAIL when it cannot be
  /// reached. [UI thread]
  HRESULT Probe(const std::string& name, std::uintptr_t window, CoreAsioCaps* caps);
  /// Shows driver `name`'s control panel (with a one-channel buffer around it when the
  /// driver is not loaded). E_UNEXPECTED for a driver without one, E_FAIL when it cannot be
  /// reached. [UI thread]
  HRESULT ControlPanel(const std::string& name, std::uintptr_t window);

  /// Opens the driver with the selection and fills the record. E_FAIL (driver unloaded)
  /// on any driver failure, E_OUTOFMEMORY. [UI thread]
  HRESULT Open(const AsioStreamSetup& setup, CoreOpenFormat* record);
  /// Starts the driver; the first block updates the sample clock. [UI thread, streaming lock]
  HRESULT Start();
  /// Stops the driver. [UI thread]
  void Stop();
  /// Disposes the buffers and unloads the driver. [UI thread]
  void Close();
  /// True while a driver is loaded for streaming. [UI thread]
  bool IsOpen() const { return m_driver != nullptr; }
  /// The name of the driver open now. [UI thread]
  const std::string& OpenDriver() const { return m_setup.driverName; }

  /// The driver's sample type of device input `channel` while open; -1 otherwise. [any thread]
  long InputType(LONG channel) const;
  /// Passes an input-monitor record to the driver. [UI thread]
  HRESULT SetInputMonitor(const CoreInputMonitor* monitor);
  /// Lets driver messages reach the host (or answers them itself). [any thread]
  void SetPassage(bool open) { m_passage.store(open, std::memory_order_release); }
  /// Registers (or with null forgets) the host that driver messages reach. [UI thread]
  void SetMessageClient(ICoreAudioClient* client) { m_messageClient.store(client, std::memory_order_release); }

  /// The driver's message, answered as the table of selectors says. [driver thread]
  long OnMessage(long selector, long value);

 private:
  struct Channel {
    bool active = false;
    long type = ::audio::ASIOSTFloat32LSB;
    ::audio::AsioBufferInfo* buffer = nullptr;
    float* floats = nullptr;
  };

  static void BufferSwitch(long half, bool direct, void* context);
  static void BufferSwitchTimeInfo(const ::audio::AsioTimeInfo* time, long half, bool direct, void* context);
  static void SampleRateDidChange(double rate, void* context);
  static long Message(long selector, long value, void* context);
  void ProcessHalf(const ::audio::AsioTimeInfo& time, long half);
  HRESULT OpenDriver(std::unique_ptr<::audio::AsioDriver>& driver, const std::string& name,
                     std::uintptr_t window) const;
  HRESULT ProbeDriver(::audio::AsioDriver& driver, CoreAsioCaps* caps) const;
  // Buffers for one channel (an input only for a driver without outputs) at `frames`.
  ::audio::AsioError CreateOneChannel(::audio::AsioDriver& driver, long outputs, long frames);
  void Release();

  ::audio::AsioDriverList* const m_drivers;
  ::audio::AsioCallbacks m_callbacks;
  std::unique_ptr<::audio::AsioDriver> m_driver;
  AsioStreamSetup m_setup;
  long m_deviceInputs = 0;
  long m_deviceOutputs = 0;
  long m_blockFrames = 0;
  bool m_outputReady = false;
  std::vector<Channel> m_inputs;
  std::vector<Channel> m_outputs;
  std::vector<::audio::AsioBufferInfo> m_buffers;
  std::vector<float> m_floatMemory;
  std::vector<float*> m_inputPointers;
  std::vector<float*> m_outputPointers;
  std::vector<void*> m_raw[2];
  std::uint32_t m_sampleCounter = 0;
  std::atomic<bool> m_passage{true};
  std::atomic<ICoreAudioClient*> m_messageClient{nullptr};
};

} // namespace core::audio
