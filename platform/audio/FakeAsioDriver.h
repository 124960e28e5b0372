#pragma once
// A low-latency driver for tests: channels, sample types, rates and latencies as the test
// sets them; the test runs buffer halves and sends driver messages itself, and reads what the
// host asked of the driver.

#include "platform/audio/AsioDriver.h"

#include <map>
#include <mutex>

namespace audio {

/// What a fake driver offers.
struct FakeAsioSetup {
  std::vector<long> inputTypes = {ASIOSTFloat32LSB, ASIOSTFloat32LSB};   ///< one per input
  std::vector<long> outputTypes = {ASIOSTFloat32LSB, ASIOSTFloat32LSB};  ///< one per output
  std::vector<double> rates = {44100, 48000};
  long preferredFrames = 64;
  long inputLatency = 64;
  long outputLatency = 128;
  bool canInputMonitor = false;
  bool wantsOutputReady = true;
  AsioError inputMonitorResult = ASE_SUCCESS;
  AsioError controlPanelResult = ASE_OK;
};

/// What the host did with a fake driver.
struct FakeAsioRecord {
  std::vector<AsioBufferInfo> lastBuffers;  ///< the channels of the last CreateBuffers
  std::vector<long> createdFrames;          ///< the frames of each CreateBuffers
  std::vector<long> createdCounts;          ///< the channel count of each CreateBuffers
  std::vector<bool> createdFirstIsInput;    ///< whether each one's first channel is an input
  double rate = 0;                          ///< the last rate set
  int outputReadyCalls = 0;
  int controlPanelCalls = 0;
  int started = 0;
  bool monitorCalled = false;
};

class FakeAsioDriver final : public AsioDriver {
 public:
  FakeAsioDriver(FakeAsioSetup setup, FakeAsioRecord& record);

  bool Init(std::uintptr_t systemReference) override;
  AsioError GetChannels(long* inputs, long* outputs) override;
  AsioError GetLatencies(long* input, long* output) override;
  AsioError GetBufferSize(long* minimum, long* maximum, long* preferred, long* granularity) override;
  AsioError CanSampleRate(double rate) override;
  AsioError SetSampleRate(double rate) override;
  AsioError GetChannelInfo(AsioChannelInfo* info) override;
  AsioError CreateBuffers(AsioBufferInfo* infos, long count, long frames,
                          const AsioCallbacks* callbacks) override;
  AsioError DisposeBuffers() override;
  AsioError Start() override;
  AsioError Stop() override;
  AsioError GetSamplePosition(std::int64_t* position, std::int64_t* timeNs) override;
  AsioError ControlPanel() override;
  AsioError Future(long selector, void* argument) override;
  AsioError OutputReady() override;

  /// Runs one half as the driver's thread would: the time-information callback with the
  /// position, then the position advances by one buffer. [test thread]
  void RunHalf(long half);
  /// Sends a message to the host; its answer. [test thread]
  long SendMessage(long selector, long value);
  /// The half buffer of buffer description `index` (in CreateBuffers order). [test thread]
  void* HalfBuffer(std::size_t index, long half) const;

 private:
  const FakeAsioSetup m_setup;
  FakeAsioRecord& m_record;
  AsioCallbacks m_callbacks;
  std::vector<std::vector<std::uint8_t>> m_memory;  // two halves per created channel
  std::vector<AsioBufferInfo> m_buffers;
  long m_frames = 0;
  std::int64_t m_position = 0;
  bool m_running = false;
};

/// Fake drivers by name. The last driver loaded is reachable for the test to drive.
class FakeAsioDriverList final : public AsioDriverList {
 public:
  /// Adds (or replaces) driver `name`. [test thread]
  void Add(const std::string& name, FakeAsioSetup setup);
  /// What the host did with driver `name`. [test thread]
  FakeAsioRecord& Record(const std::string& name);
  /// The driver loaded most recently, while it exists; null otherwise. [test thread]
  FakeAsioDriver* Loaded() const;

  std::vector<std::string> Names() override;
  std::unique_ptr<AsioDriver> Load(const std::string& name) override;

 private:
  friend class LoadedFakeDriver;
  std::vector<std::string> m_names;
  std::map<std::string, FakeAsioSetup> m_setups;
  std::map<std::string, FakeAsioRecord> m_records;
  FakeAsioDriver* m_loaded = nullptr;
};

} // namespace audio
