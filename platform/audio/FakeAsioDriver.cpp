/*
 * Plays a low-latency driver from a setup and writes what the host asks into a record. Buffers
 * follow CreateBuffers, Start, then DisposeBuffers, and a filled m_buffers marks the created state
 * that these calls check. No thread runs here: RunHalf and SendMessage call the host on the
 * caller's thread. The list wraps each driver it loads so that it can hand out the live one, and
 * it keeps the records, which outlast the drivers.
 */
#include "platform/audio/FakeAsioDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace audio {

FakeAsioDriver::FakeAsioDriver(FakeAsioSetup setup, FakeAsioRecord& record)
    : m_setup(std::move(setup)), m_record(record) {}

bool FakeAsioDriver::Init(std::uintptr_t) { return true; }

AsioError FakeAsioDriver::GetChannels(long* inputs, long* outputs) {
  *inputs = static_cast<long>(m_setup.inputTypes.size());
  *outputs = static_cast<long>(m_setup.outputTypes.size());
  return ASE_OK;
}

AsioError FakeAsioDriver::GetLatencies(long* input, long* output) {
  *input = m_setup.inputLatency;
  *output = m_setup.outputLatency;
  return ASE_OK;
}

AsioError FakeAsioDriver::GetBufferSize(long* minimum, long* maximum, long* preferred,
                                        long* granularity) {
  *minimum = *maximum = *preferred = m_setup.preferredFrames;
  *granularity = 0;
  return ASE_OK;
}

AsioError FakeAsioDriver::CanSampleRate(double rate) {
  // Rates are compared exactly, so 44100 passes with the default setup and 44100.5 gives
  // ASE_NoClock.
  return std::find(m_setup.rates.begin(), m_setup.rates.end(), rate) != m_setup.rates.end()
             ? ASE_OK
             : ASE_NoClock;
}

AsioError FakeAsioDriver::SetSampleRate(double rate) {
  // A refused rate leaves the recorded rate as it was.
  if (CanSampleRate(rate) != ASE_OK) return ASE_NoClock;
  m_record.rate = rate;
  return ASE_OK;
}

AsioError FakeAsioDriver::GetChannelInfo(AsioChannelInfo* info) {
  const auto& types = info->isInput ? m_setup.inputTypes : m_setup.outputTypes;
  // The range check comes before the index, so a negative or too large channel leaves the rest of
  // `info` untouched.
  if (info->channel < 0 || info->channel >= static_cast<long>(types.size()))
    return ASE_InvalidParameter;
  info->type = types[static_cast<std::size_t>(info->channel)];
  info->isActive = false;
  // Names count from 1: input channel 0 becomes "In 1". snprintf cuts to the size of the name
  // field and keeps the terminator.
  std::snprintf(info->name, sizeof(info->name), "%s %ld", info->isInput ? "In" : "Out",
                info->channel + 1);
  return ASE_OK;
}

AsioError FakeAsioDriver::CreateBuffers(AsioBufferInfo* infos, long count, long frames,
                                        const AsioCallbacks* callbacks) {
  // A second call is refused until DisposeBuffers empties m_buffers.
  if (!m_buffers.empty() || count <= 0 || frames <= 0) return ASE_InvalidMode;
  m_memory.clear();
  for (long i = 0; i < count; ++i) {
    AsioChannelInfo info;
    info.channel = infos[i].channelNum;
    info.isInput = infos[i].isInput;
    // The lookup supplies the sample type and also rejects channels the setup lacks. One bad
    // channel fails the whole call, and m_buffers stays empty, so the host can try again.
    if (GetChannelInfo(&info) != ASE_OK) {
      m_memory.clear();
      return ASE_InvalidParameter;
    }
    // 64 frames of a 32-bit float channel make 64 * 4 = 256 bytes for each half.
    const auto bytes = static_cast<std::size_t>(frames * AsioSampleBytes(info.type));
    for (long half = 0; half < 2; ++half) {
      // Growing m_memory moves the inner vectors but not their heap blocks, so the pointers
      // already given to the host stay valid.
      m_memory.emplace_back(bytes, 0);
      infos[i].buffers[half] = m_memory.back().data();
    }
  }
  m_buffers.assign(infos, infos + count);
  m_frames = frames;
  // The callback table is copied, but its context pointer still refers to the host's object.
  m_callbacks = *callbacks;
  m_record.lastBuffers = m_buffers;
  m_record.createdFrames.push_back(frames);
  m_record.createdCounts.push_back(count);
  m_record.createdFirstIsInput.push_back(infos[0].isInput);
  return ASE_OK;
}

AsioError FakeAsioDriver::DisposeBuffers() {
  if (m_buffers.empty()) return ASE_InvalidMode;
  // Emptying m_buffers lets CreateBuffers succeed again. The half pointers the host holds end with
  // m_memory.
  m_buffers.clear();
  m_memory.clear();
  return ASE_OK;
}

AsioError FakeAsioDriver::Start() {
  if (m_buffers.empty()) return ASE_InvalidMode;
  m_running = true;
  // Each start counts positions from 0 again, while the record's start count adds up over
  // restarts.
  m_position = 0;
  ++m_record.started;
  return ASE_OK;
}

AsioError FakeAsioDriver::Stop() {
  m_running = false;
  return ASE_OK;
}

AsioError FakeAsioDriver::GetSamplePosition(std::int64_t* position, std::int64_t* timeNs) {
  *position = m_position;
  *timeNs = m_position * 1000000000 / 44100;
  return ASE_OK;
}

AsioError FakeAsioDriver::ControlPanel() {
  ++m_record.controlPanelCalls;
  return m_setup.controlPanelResult;
}

AsioError FakeAsioDriver::Future(long selector, void*) {
  // The query answers from the setup without marking monitorCalled; only the set request does
  // that.
  if (selector == kAsioCanInputMonitor) return m_setup.canInputMonitor ? ASE_SUCCESS : ASE_NotPresent;
  if (selector == kAsioSetInputMonitor) {
    m_record.monitorCalled = true;
    return m_setup.inputMonitorResult;
  }
  return ASE_InvalidParameter;
}

AsioError FakeAsioDriver::OutputReady() {
  // A driver that doesn't want the call refuses it and leaves the count unchanged.
  if (!m_setup.wantsOutputReady) return ASE_NotPresent;
  ++m_record.outputReadyCalls;
  return ASE_OK;
}

void FakeAsioDriver::RunHalf(long half) {
  // Halves run before Start or after Stop do nothing, and the position stands still.
  if (!m_running || !m_callbacks.bufferSwitchTimeInfo) return;
  AsioTimeInfo time;
  time.sampleRate = m_record.rate;
  time.samplePosition = m_position;
  // Only the position is flagged as valid; systemTimeNs stays 0 and must not be read as a time.
  time.flags = AsioTimeInfo::kSamplePositionValid;
  m_callbacks.bufferSwitchTimeInfo(&time, half, false, m_callbacks.context);
  // Advancing after the callback gives the host the position of the half's first frame: with 64
  // frames, 0, 64, 128.
  m_position += m_frames;
}

long FakeAsioDriver::SendMessage(long selector, long value) {
  return m_callbacks.asioMessage ? m_callbacks.asioMessage(selector, value, m_callbacks.context) : 0;
}

void* FakeAsioDriver::HalfBuffer(std::size_t index, long half) const {
  // The mask turns any half number into 0 or 1, so a test can pass a running count. An index past
  // the created channels gives null.
  return index < m_buffers.size() ? m_buffers[index].buffers[half & 1] : nullptr;
}

// A fake driver that tells its list when it goes, so Loaded() never hands out a dead one.
class LoadedFakeDriver final : public AsioDriver {
 public:
  // Holds a reference to the list, which must outlive each driver it loads.
  LoadedFakeDriver(FakeAsioDriverList& list, std::unique_ptr<FakeAsioDriver> driver)
      : m_list(list), m_driver(std::move(driver)) {
    m_list.m_loaded = m_driver.get();
  }
  ~LoadedFakeDriver() override {
    // A later Load may have replaced the pointer. If A is loaded, then B, destroying A must leave
    // B reachable.
    if (m_list.m_loaded == m_driver.get()) m_list.m_loaded = nullptr;
  }
  bool Init(std::uintptr_t r) override { return m_driver->Init(r); }
  AsioError GetChannels(long* i, long* o) override { return m_driver->GetChannels(i, o); }
  AsioError GetLatencies(long* i, long* o) override { return m_driver->GetLatencies(i, o); }
  AsioError GetBufferSize(long* a, long* b, long* c, long* d) override {
    return m_driver->GetBufferSize(a, b, c, d);
  }
  AsioError CanSampleRate(double r) override { return m_driver->CanSampleRate(r); }
  AsioError SetSampleRate(double r) override { return m_driver->SetSampleRate(r); }
  AsioError GetChannelInfo(AsioChannelInfo* i) override { return m_driver->GetChannelInfo(i); }
  AsioError CreateBuffers(AsioBufferInfo* i, long n, long f, const AsioCallbacks* c) override {
    return m_driver->CreateBuffers(i, n, f, c);
  }
  AsioError DisposeBuffers() override { return m_driver->DisposeBuffers(); }
  AsioError Start() override { return m_driver->Start(); }
  AsioError Stop() override { return m_driver->Stop(); }
  AsioError GetSamplePosition(std::int64_t* p, std::int64_t* t) override {
    return m_driver->GetSamplePosition(p, t);
  }
  AsioError ControlPanel() override { return m_driver->ControlPanel(); }
  AsioError Future(long s, void* a) override { return m_driver->Future(s, a); }
  AsioError OutputReady() override { return m_driver->OutputReady(); }

 private:
  FakeAsioDriverList& m_list;
  std::unique_ptr<FakeAsioDriver> m_driver;
};

void FakeAsioDriverList::Add(const std::string& name, FakeAsioSetup setup) {
  // Only a new name is appended, so replacing a setup neither lists the driver twice nor changes
  // its place.
  if (!m_setups.count(name)) m_names.push_back(name);
  // Drivers already loaded keep their own copy of the old setup; the new one counts from the next
  // Load.
  m_setups[name] = std::move(setup);
}

// An unknown name gets an empty record, so a test can take the reference before the driver is
// loaded. Map references stay valid as other names are added.
FakeAsioRecord& FakeAsioDriverList::Record(const std::string& name) { return m_records[name]; }

FakeAsioDriver* FakeAsioDriverList::Loaded() const { return m_loaded; }

std::vector<std::string> FakeAsioDriverList::Names() { return m_names; }

std::unique_ptr<AsioDriver> FakeAsioDriverList::Load(const std::string& name) {
  const auto setup = m_setups.find(name);
  if (setup == m_setups.end()) return nullptr;
  // Loading a name again reuses its record, so counts add up over all drivers loaded under that
  // name.
  return std::make_unique<LoadedFakeDriver>(
      *this, std::make_unique<FakeAsioDriver>(setup->second, m_records[name]));
}

} // namespace audio
