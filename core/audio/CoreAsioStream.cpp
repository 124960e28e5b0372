/*
 * Runs one audio driver as a stream: Open loads it, sets the rate, builds the channel tables and
 * creates the buffers, and Start lets the driver call back. From then on each buffer switch
 * arrives in ProcessHalf, which turns active inputs into floats, lets the client process the block
 * and writes active outputs back. The channel tables, float memory and buffer records are built in
 * Open and read by the callbacks without a lock, so they must not change until Close has stopped
 * the driver. Driver messages take a separate path through OnMessage, gated by the passage flag.
 */
#include "core/audio/CoreAsioStream.h"

#include "core/audio/AsioSampleConvert.h"
#include "platform/audio/StreamClock.h"
#include "platform/rt/AudioCallbackScope.h"
#include "platform/sys/MultimediaTimer.h"

#include <algorithm>

namespace core::audio {

namespace {

using namespace ::audio;

// Parallel to kRateBits: entry i of one belongs to entry i of the other, so both must grow
// together.
constexpr std::uint32_t kRates[] = {11025, 22050, 44100, 48000, 96000};
constexpr DWORD kRateBits[] = {1, 2, 4, 32, 128};

} // namespace

// The driver receives a pointer to m_callbacks, and the static callbacks find the stream through
// its context. The object must therefore stay at one address, which the deleted copy operations
// help ensure.
CoreAsioStream::CoreAsioStream(AsioDriverList* drivers) : m_drivers(drivers) {
  m_callbacks.bufferSwitch = &CoreAsioStream::BufferSwitch;
  m_callbacks.bufferSwitchTimeInfo = &CoreAsioStream::BufferSwitchTimeInfo;
  m_callbacks.sampleRateDidChange = &CoreAsioStream::SampleRateDidChange;
  m_callbacks.asioMessage = &CoreAsioStream::Message;
  m_callbacks.context = this;
}

CoreAsioStream::~CoreAsioStream() { Close(); }

std::vector<std::string> CoreAsioStream::DriverNames() const {
  return m_drivers ? m_drivers->Names() : std::vector<std::string>{};
}

HRESULT CoreAsioStream::OpenDriver(std::unique_ptr<AsioDriver>& driver, const std::string& name,
                                   std::uintptr_t window) const {
  if (!m_drivers) return E_FAIL;
  driver = m_drivers->Load(name);
  // Resetting on a failed Init leaves the caller's pointer null, so m_driver is never left holding
  // a driver that did not initialise.
  if (!driver || !driver->Init(window)) {
    driver.reset();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CoreAsioStream::ProbeDriver(AsioDriver& driver, CoreAsioCaps* caps) const {
  long inputs = 0, outputs = 0, inputLatency = 0, outputLatency = 0;
  long minimum = 0, maximum = 0, preferred = 0, granularity = 0;
  if (driver.GetChannels(&inputs, &outputs) != ASE_OK ||
      driver.GetLatencies(&inputLatency, &outputLatency) != ASE_OK ||
      driver.GetBufferSize(&minimum, &maximum, &preferred, &granularity) != ASE_OK)
    return E_FAIL;
  caps->inputChannels = static_cast<LONG>(inputs);
  caps->outputChannels = static_cast<LONG>(outputs);
  caps->inputLatencyFrames = static_cast<LONG>(inputLatency);
  caps->outputLatencyFrames = static_cast<LONG>(outputLatency);
  caps->preferredBufferFrames = static_cast<LONG>(preferred);
  caps->rateMask = 0;
  for (std::size_t i = 0; i < std::size(kRates); ++i)
    if (driver.CanSampleRate(kRates[i]) == ASE_OK) caps->rateMask |= kRateBits[i];
  // Future reports success with ASE_SUCCESS, a different value from ASE_OK, so the two must not be
  // swapped here.
  caps->canInputMonitor = driver.Future(kAsioCanInputMonitor, nullptr) == ASE_SUCCESS ? 1 : 0;
  return S_OK;
}

HRESULT CoreAsioStream::Probe(const std::string& name, std::uintptr_t window, CoreAsioCaps* caps) {
  // An open stream answers from its loaded driver. The m_driver test is needed because m_setup
  // keeps its name after Close.
  if (m_driver && name == m_setup.driverName) return ProbeDriver(*m_driver, caps);
  std::unique_ptr<AsioDriver> driver;
  if (FAILED(OpenDriver(driver, name, window))) return E_FAIL;
  return ProbeDriver(*driver, caps);
}

// The local record may go out of scope because its buffer pointers are never used. Within Open,
// m_buffers is still empty at this point, so a buffer switch would return from ProcessHalf at
// once.
AsioError CoreAsioStream::CreateOneChannel(AsioDriver& driver, long outputs, long frames) {
  AsioBufferInfo one;
  one.isInput = outputs == 0;
  one.channelNum = 0;
  return driver.CreateBuffers(&one, 1, frames, &m_callbacks);
}

HRESULT CoreAsioStream::ControlPanel(const std::string& name, std::uintptr_t window) {
  std::unique_ptr<AsioDriver> driver;
  if (FAILED(OpenDriver(driver, name, window))) return E_FAIL;
  CoreAsioCaps caps;
  if (FAILED(ProbeDriver(*driver, &caps))) return E_FAIL;
  // The panel is shown even if no buffer could be made; the flag just ensures that DisposeBuffers
  // matches a successful creation.
  const bool buffered = caps.inputChannels + caps.outputChannels > 0 &&
                        CreateOneChannel(*driver, caps.outputChannels, caps.preferredBufferFrames) == ASE_OK;
  const AsioError result = driver->ControlPanel();
  if (buffered) driver->DisposeBuffers();
  return result == ASE_NotPresent ? E_UNEXPECTED : S_OK;
}

HRESULT CoreAsioStream::Open(const AsioStreamSetup& setup, CoreOpenFormat* record) {
  Close();
  m_setup = setup;
  HRESULT result = OpenDriver(m_driver, setup.driverName, setup.window);
  if (FAILED(result)) return result;
  // Failures after loading leave through here, so the driver is unloaded and the tables are
  // emptied. The record is filled at the very end and stays untouched on failure.
  auto fail = [&](HRESULT code) {
    Release();
    return code;
  };
  AsioDriver& driver = *m_driver;
  long inputs = 0, outputs = 0, minimum = 0, maximum = 0, preferred = 0, granularity = 0;
  if (driver.GetChannels(&inputs, &outputs) != ASE_OK || inputs + outputs < 1 ||
      driver.GetBufferSize(&minimum, &maximum, &preferred, &granularity) != ASE_OK)
    return fail(E_FAIL);

  // The rate is set with a one-channel buffer in place, as some drivers need; the messages
  // this causes are the device's own business.
  SetPassage(false);
  const bool rateSet = CreateOneChannel(driver, outputs, preferred) == ASE_OK &&
                       driver.SetSampleRate(setup.rate) == ASE_OK;
  driver.DisposeBuffers();
  // Until this point OnMessage answers reset and similar requests with 1 without calling the
  // client.
  SetPassage(true);
  if (!rateSet) return fail(E_FAIL);

  // Setting the rate may change the channel layout. The enable flags and counts in the setup were
  // chosen for the probed layout, so a mismatch ends the attempt; latencies and buffer sizes are
  // also read again at the new rate.
  if (driver.GetChannels(&inputs, &outputs) != ASE_OK || inputs != setup.probed.inputChannels ||
      outputs != setup.probed.outputChannels)
    return fail(E_FAIL);
  m_deviceInputs = inputs;
  m_deviceOutputs = outputs;
  long inputLatency = 0, outputLatency = 0;
  if (driver.GetLatencies(&inputLatency, &outputLatency) != ASE_OK ||
      driver.GetBufferSize(&minimum, &maximum, &preferred, &granularity) != ASE_OK || preferred <= 0)
    return fail(E_FAIL);
  m_blockFrames = preferred;
  // This first call is a test: if the driver accepts it, ProcessHalf repeats it after each block's
  // outputs are written.
  m_outputReady = driver.OutputReady() == ASE_OK;

  auto table = [&](std::vector<Channel>& channels, long count, const std::vector<bool>& enabled,
                   bool isInput) {
    channels.assign(static_cast<std::size_t>(count), Channel{});
    for (long i = 0; i < count; ++i) {
      AsioChannelInfo info;
      info.channel = i;
      info.isInput = isInput;
      if (driver.GetChannelInfo(&info) != ASE_OK) return false;
      channels[static_cast<std::size_t>(i)].type = info.type;
      // A channel beyond the end of the flag list counts as disabled.
      channels[static_cast<std::size_t>(i)].active =
          static_cast<std::size_t>(i) < enabled.size() && enabled[static_cast<std::size_t>(i)];
    }
    return true;
  };
  if (!table(m_inputs, inputs, setup.inputEnabled, true) || !table(m_outputs, outputs, setup.outputEnabled, false))
    return fail(E_FAIL);

  const auto active = [](const std::vector<Channel>& channels) {
    return static_cast<std::size_t>(std::count_if(channels.begin(), channels.end(), [](const Channel& c) { return c.active; }));
  };
  const std::size_t activeCount = active(m_inputs) + active(m_outputs);
  // Sized once before any pointer into it is taken, since a later resize could move the memory and
  // leave Channel::floats and the client's pointers dangling.
  m_floatMemory.assign(activeCount * static_cast<std::size_t>(m_blockFrames), 0.0f);
  m_inputPointers.assign(static_cast<std::size_t>(std::max<LONG>(setup.inputCount, 0)), nullptr);
  m_outputPointers.assign(static_cast<std::size_t>(std::max<LONG>(setup.outputCount, 0)), nullptr);
  m_raw[0].assign(static_cast<std::size_t>(inputs), nullptr);
  m_raw[1].assign(static_cast<std::size_t>(inputs), nullptr);
  m_buffers.clear();
  m_buffers.reserve(activeCount);
  std::size_t next = 0;
  // Active channels take consecutive slices, while the pointer lists keep device numbering with
  // null for inactive ones. With 512 frames, three inputs and only 0 and 2 active, the slices
  // start at 0 and 512 and the list reads slice, null, slice. A channel beyond the reported count
  // still gets a slice but no pointer.
  auto wire = [&](std::vector<Channel>& channels, std::vector<float*>& pointers, bool isInput) {
    for (std::size_t i = 0; i < channels.size(); ++i) {
      if (!channels[i].active) continue;
      channels[i].floats = m_floatMemory.data() + next++ * static_cast<std::size_t>(m_blockFrames);
      if (i < pointers.size()) pointers[i] = channels[i].floats;
      AsioBufferInfo buffer;
      buffer.isInput = isInput;
      buffer.channelNum = static_cast<long>(i);
      m_buffers.push_back(buffer);
    }
  };
  wire(m_inputs, m_inputPointers, true);
  wire(m_outputs, m_outputPointers, false);
  if (m_buffers.empty()) return fail(E_FAIL);
  // Addresses are taken after the last push_back, which might otherwise move the records. The
  // driver then fills in the same records, so the channels see their buffers without another copy.
  for (AsioBufferInfo& buffer : m_buffers)
    (buffer.isInput ? m_inputs : m_outputs)[static_cast<std::size_t>(buffer.channelNum)].buffer = &buffer;
  if (driver.CreateBuffers(m_buffers.data(), static_cast<long>(m_buffers.size()), m_blockFrames, &m_callbacks) != ASE_OK) {
    // A non-empty m_buffers tells Release that the driver holds buffers, so it is cleared when
    // creation fails.
    m_buffers.clear();
    return fail(E_FAIL);
  }
  // Keeps the driver's own input buffers by half and channel for the client, which can read
  // samples in their native type; inactive inputs stay null.
  for (const AsioBufferInfo& buffer : m_buffers) {
    if (!buffer.isInput) continue;
    m_raw[0][static_cast<std::size_t>(buffer.channelNum)] = buffer.buffers[0];
    m_raw[1][static_cast<std::size_t>(buffer.channelNum)] = buffer.buffers[1];
  }
  record->inputLatencyFrames = static_cast<LONG>(inputLatency);
  record->outputLatencyFrames = static_cast<LONG>(outputLatency);
  record->blockFrames = static_cast<LONG>(m_blockFrames);
  m_sampleCounter = 0;
  return S_OK;
}

HRESULT CoreAsioStream::Start() {
  if (!m_driver) return E_FAIL;
  // The fallback position counts from the start of each run.
  m_sampleCounter = 0;
  return m_driver->Start() == ASE_OK ? S_OK : E_FAIL;
}

void CoreAsioStream::Stop() {
  if (m_driver) m_driver->Stop();
}

// The driver goes before the tables because its callbacks read them. Calling this with nothing
// loaded is harmless, as happens on a first Open or a repeated Close.
void CoreAsioStream::Release() {
  if (m_driver && !m_buffers.empty()) m_driver->DisposeBuffers();
  m_driver.reset();
  m_buffers.clear();
  m_inputs.clear();
  m_outputs.clear();
  m_floatMemory.clear();
  m_inputPointers.clear();
  m_outputPointers.clear();
  m_raw[0].clear();
  m_raw[1].clear();
}

void CoreAsioStream::Close() {
  if (m_driver) m_driver->Stop();
  Release();
}

long CoreAsioStream::InputType(LONG channel) const {
  if (!m_driver || channel < 0 || channel >= static_cast<LONG>(m_inputs.size())) return -1;
  return m_inputs[static_cast<std::size_t>(channel)].type;
}

HRESULT CoreAsioStream::SetInputMonitor(const CoreInputMonitor* monitor) {
  if (!m_driver) return E_FAIL;
  const AsioError result = m_driver->Future(kAsioSetInputMonitor, const_cast<CoreInputMonitor*>(monitor));
  if (result == ASE_SUCCESS) return S_OK;
  return result == ASE_InvalidParameter ? E_UNEXPECTED : E_FAIL;
}

long CoreAsioStream::OnMessage(long selector, long value) {
  switch (selector) {
    case kAsioSelectorSupported: return value >= 1 && value <= 8 ? 1 : 0;
    case kAsioEngineVersion: return 2;
    case kAsioSupportsTimeInfo: return 1;
    case kAsioResetRequest:
    case kAsioBufferSizeChange:
    case kAsioResyncRequest:
    case kAsioLatenciesChanged: {
      ICoreAudioClient* client = m_messageClient.load(std::memory_order_acquire);
      // Without a client, or with the passage closed, the request is acknowledged here.
      if (!client || !m_passage.load(std::memory_order_acquire)) return 1;
      const HRESULT answer = client->OnDeviceEvent(0, selector, selector == kAsioBufferSizeChange ? value : 0);
      // A reset request is acknowledged whatever the client answers; the other three report 1 only
      // for S_OK.
      return selector == kAsioResetRequest ? 1 : (answer == S_OK ? 1 : 0);
    }
    default: return 0;
  }
}

void CoreAsioStream::BufferSwitch(long half, bool, void* context) {
  auto& stream = *static_cast<CoreAsioStream*>(context);
  AsioTimeInfo time;
  // The fields are marked valid only if the driver supplied them; ProcessHalf replaces missing
  // ones with its own estimates.
  if (stream.m_driver && stream.m_driver->GetSamplePosition(&time.samplePosition, &time.systemTimeNs) == ASE_OK)
    time.flags = AsioTimeInfo::kSamplePositionValid | AsioTimeInfo::kSystemTimeValid;
  stream.ProcessHalf(time, half);
}

void CoreAsioStream::BufferSwitchTimeInfo(const AsioTimeInfo* time, long half, bool, void* context) {
  static_cast<CoreAsioStream*>(context)->ProcessHalf(*time, half);
}

void CoreAsioStream::SampleRateDidChange(double, void*) {}

long CoreAsioStream::Message(long selector, long value, void* context) {
  return static_cast<CoreAsioStream*>(context)->OnMessage(selector, value);
}

// Runs on the driver's callback path. The setup's clock, timing and streamLock are used without a
// null test, so they must be set whenever a client is.
void CoreAsioStream::ProcessHalf(const AsioTimeInfo& time, long half) {
  if (m_buffers.empty() || !m_setup.client) return;
  rt::AudioCallbackScope callback;
  half &= 1;
  const std::int64_t startCounter = MonotonicNanoseconds();
  CoreAudioClock& clock = *m_setup.clock;
  CoreBlockTiming& timing = *m_setup.timing;

  // The position is cut to 32 bits and wraps like the fallback counter, which holds the first
  // frame of this block because it is advanced further down. Without a driver time, the clock
  // estimates one from that position.
  const std::uint32_t position = time.flags & AsioTimeInfo::kSamplePositionValid
                                     ? static_cast<std::uint32_t>(time.samplePosition)
                                     : m_sampleCounter;
  const std::uint32_t blockTime = time.flags & AsioTimeInfo::kSystemTimeValid
                                      ? static_cast<std::uint32_t>(time.systemTimeNs / 1000000)
                                      : clock.SampleToTime(position);
  m_sampleCounter += static_cast<std::uint32_t>(m_blockFrames);
  for (const Channel& channel : m_inputs)
    if (channel.active) AsioToFloat(channel.type, channel.buffer->buffers[half], channel.floats, m_blockFrames);

  const HRESULT result = m_setup.client->ProcessBlock(
      blockTime, m_setup.inputCount, m_raw[half].data(), m_inputPointers.data(), m_setup.outputCount,
      m_outputPointers.data(), timing.TicksPerMs(), timing.LastLoad());
  for (const Channel& channel : m_outputs) {
    if (!channel.active) continue;
    // If the client fails, silence replaces whatever its float buffers hold, so no stale or
    // half-written block is played.
    if (result < 0) std::fill(channel.floats, channel.floats + m_blockFrames, 0.0f);
    FloatToAsio(channel.type, channel.floats, channel.buffer->buffers[half], m_blockFrames);
  }
  // Comes after all outputs are converted, since it tells the driver that this half is ready to
  // play.
  if (m_outputReady) m_driver->OutputReady();

  // The audio is already delivered, so when another thread holds the lock this block's timing
  // update is skipped and the callback does not wait. The measured span starts before input
  // conversion and so includes both conversions and the client's work.
  if (!m_setup.streamLock->TryEnter()) return;
  timing.AfterBlock(sys::timeGetTime(), startCounter, MonotonicNanoseconds(), clock,
                    [&](ClockObservation& observation) {
                      observation = {blockTime, position};
                      return true;
                    });
  m_setup.streamLock->Leave();
}

} // namespace core::audio
