/*
 * Presents a JACK client as a double-buffered driver. Init opens the client and lists the physical
 * ports, CreateBuffers registers a port of our own for each channel, and Start activates the
 * client and connects the ports. Each process cycle then copies the inputs into one half, calls
 * the host, and copies that half's outputs to the ports. m_ready tells the JACK callbacks whether
 * the channels and host callbacks may be used. Rate and buffer size are the server's and can't be
 * set here.
 */
#include "platform/audio/JackAsioDriver.h"

#include "platform/audio/CycleCounter.h"
#include "platform/audio/StreamClock.h"

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace audio {

namespace {

class JackAsioDriver final : public AsioDriver {
 public:
  explicit JackAsioDriver(std::string clientName) : m_clientName(std::move(clientName)) {}
  ~JackAsioDriver() override {
    if (!m_client) return;
    // The client is deactivated before its ports and half buffers go, since the process callback
    // uses both. It is closed last because unregistering ports needs it.
    jack_deactivate(m_client);
    DisposeBuffers();
    jack_client_close(m_client);
  }

  bool Init(std::uintptr_t) override {
    if (m_client) return true;
    jack_status_t status{};
    // With JackNoStartServer the open fails when no server runs, instead of launching one.
    m_client = jack_client_open(m_clientName.c_str(), JackNoStartServer, &status);
    if (!m_client) return false;
    // JACK accepts callbacks only while a client is inactive, so they are set here, before Start
    // activates it.
    jack_on_shutdown(m_client, &JackAsioDriver::OnShutdown, this);
    jack_set_buffer_size_callback(m_client, &JackAsioDriver::OnBufferSize, this);
    jack_set_latency_callback(m_client, &JackAsioDriver::OnLatency, this);
    jack_set_process_callback(m_client, &JackAsioDriver::OnProcess, this);
    // Directions are seen from the JACK graph: hardware capture ports output data into it, and
    // playback ports take data from it.
    m_capture = PhysicalPorts(JackPortIsOutput);
    m_playback = PhysicalPorts(JackPortIsInput);
    m_frames = static_cast<long>(jack_get_buffer_size(m_client));
    return true;
  }

  AsioError GetChannels(long* inputs, long* outputs) override {
    if (!m_client) return ASE_NotPresent;
    *inputs = static_cast<long>(m_capture.size());
    *outputs = static_cast<long>(m_playback.size());
    return ASE_OK;
  }

  AsioError GetLatencies(long* input, long* output) override {
    if (!m_client) return ASE_NotPresent;
    // With a 256-frame buffer and port latencies of 100 in and 512 out, the host gets max(256,
    // 100) = 256 and 256 + 512 = 768.
    const long buffer = static_cast<long>(jack_get_buffer_size(m_client));
    *input = std::max(buffer, PortLatency(m_capture, JackCaptureLatency));
    *output = buffer + PortLatency(m_playback, JackPlaybackLatency);
    return ASE_OK;
  }

  AsioError GetBufferSize(long* minimum, long* maximum, long* preferred, long* granularity) override {
    if (!m_client) return ASE_NotPresent;
    *minimum = *maximum = *preferred = static_cast<long>(jack_get_buffer_size(m_client));
    *granularity = 0;
    return ASE_OK;
  }

  AsioError CanSampleRate(double rate) override {
    if (!m_client) return ASE_NotPresent;
    return rate == static_cast<double>(jack_get_sample_rate(m_client)) ? ASE_OK : ASE_NoClock;
  }
  // Setting only confirms the server's current rate; another rate gives ASE_NoClock and changes
  // nothing.
  AsioError SetSampleRate(double rate) override { return CanSampleRate(rate); }

  AsioError GetChannelInfo(AsioChannelInfo* info) override {
    // Before Init both lists are empty, so every channel number is refused.
    const auto& ports = info->isInput ? m_capture : m_playback;
    if (info->channel < 0 || info->channel >= static_cast<long>(ports.size()))
      return ASE_InvalidParameter;
    info->type = ASIOSTFloat32LSB;
    info->channelGroup = 0;
    // A channel counts as active from CreateBuffers to DisposeBuffers, whether or not the driver
    // is started.
    info->isActive = std::any_of(m_channels.begin(), m_channels.end(), [&](const Channel& c) {
      return c.isInput == info->isInput && c.number == info->channel;
    });
    std::snprintf(info->name, sizeof(info->name), "%s", ports[static_cast<std::size_t>(info->channel)].c_str());
    return ASE_OK;
  }

  AsioError CreateBuffers(AsioBufferInfo* infos, long count, long frames,
                          const AsioCallbacks* callbacks) override {
    if (!m_client || !m_channels.empty() || count <= 0) return ASE_InvalidMode;
    // One process cycle fills exactly one half, so only the server's current buffer size is
    // accepted.
    if (frames != static_cast<long>(jack_get_buffer_size(m_client))) return ASE_InvalidMode;
    // Sized once before the loop, so every entry exists with a null port if a later registration
    // fails.
    m_channels.resize(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
      Channel& channel = m_channels[static_cast<std::size_t>(i)];
      channel.isInput = infos[i].isInput;
      channel.number = infos[i].channelNum;
      const auto& ports = channel.isInput ? m_capture : m_playback;
      char name[32];
      std::snprintf(name, sizeof(name), "%s_%ld", channel.isInput ? "in" : "out", channel.number + 1);
      // The range check runs first, so no port is registered for a channel without a physical
      // counterpart.
      if (channel.number < 0 || channel.number >= static_cast<long>(ports.size()) ||
          !(channel.port = jack_port_register(m_client, name, JACK_DEFAULT_AUDIO_TYPE,
                                              channel.isInput ? JackPortIsInput : JackPortIsOutput, 0))) {
        // Unregisters the ports made so far and skips entries whose port is still null.
        DisposeBuffers();
        return ASE_InvalidParameter;
      }
      channel.physical = ports[static_cast<std::size_t>(channel.number)];
      // Both halves share one block: with 256 frames, half 1 starts at float 256.
      channel.halves.assign(static_cast<std::size_t>(2 * frames), 0.0f);
      infos[i].buffers[0] = channel.halves.data();
      infos[i].buffers[1] = channel.halves.data() + frames;
    }
    m_frames = frames;
    m_callbacks = *callbacks;
    // Set last, with release order: a JACK callback that reads true with acquire also sees the
    // channels, the frame count and the host callbacks written above.
    m_ready.store(true, std::memory_order_release);
    return ASE_OK;
  }

  AsioError DisposeBuffers() override {
    if (m_channels.empty()) return ASE_InvalidMode;
    // Stopping comes first so that no process cycle is using the ports and halves when they are
    // removed.
    Stop();
    m_ready.store(false, std::memory_order_release);
    for (Channel& channel : m_channels)
      if (channel.port) jack_port_unregister(m_client, channel.port);
    m_channels.clear();
    return ASE_OK;
  }

  AsioError Start() override {
    if (m_channels.empty()) return ASE_InvalidMode;
    // The position, half and cycle counter are reset before activation, because from then on the
    // process thread changes them.
    m_position.store(0);
    m_half = 0;
    m_cycles.Reset();
    if (jack_activate(m_client) != 0) return ASE_HWMalfunction;
    m_active = true;
    // Ports can be connected only while the client is active, and deactivating drops the
    // connections, so each Start makes them again.
    for (const Channel& channel : m_channels) {
      const char* ours = jack_port_name(channel.port);
      // jack_connect takes the source first: the physical port for an input, our own port for an
      // output.
      if (channel.isInput) jack_connect(m_client, channel.physical.c_str(), ours);
      else jack_connect(m_client, ours, channel.physical.c_str());
    }
    return ASE_OK;
  }

  AsioError Stop() override {
    // The flag makes a repeated Stop harmless, including the one DisposeBuffers makes.
    if (m_active) jack_deactivate(m_client);
    m_active = false;
    return ASE_OK;
  }

  AsioError GetSamplePosition(std::int64_t* position, std::int64_t* timeNs) override {
    *position = m_position.load(std::memory_order_acquire);
    *timeNs = m_positionTimeNs.load(std::memory_order_acquire);
    return ASE_OK;
  }

  AsioError ControlPanel() override { return ASE_NotPresent; }
  AsioError Future(long, void*) override { return ASE_NotPresent; }
  // OnProcess copies the output halves as soon as the host's callback returns, so the host has
  // nothing to report.
  AsioError OutputReady() override { return ASE_NotPresent; }

 private:
  struct Channel {
    bool isInput = false;
    long number = 0;
    jack_port_t* port = nullptr;
    std::string physical;
    std::vector<float> halves;
  };

  std::vector<std::string> PhysicalPorts(unsigned long flags) const {
    std::vector<std::string> names;
    const char** ports = jack_get_ports(m_client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | flags);
    // JACK returns null when no port matches, and otherwise a null-terminated array that the
    // caller must free with jack_free.
    for (const char** p = ports; p && *p; ++p) names.emplace_back(*p);
    if (ports) jack_free(ports);
    return names;
  }

  // The first port stands for the whole direction, and the upper end of its latency range is used.
  // A missing port counts as 0.
  long PortLatency(const std::vector<std::string>& ports, jack_latency_callback_mode_t mode) const {
    if (ports.empty()) return 0;
    jack_port_t* port = jack_port_by_name(m_client, ports.front().c_str());
    if (!port) return 0;
    jack_latency_range_t range{};
    jack_port_get_latency_range(port, mode, &range);
    return static_cast<long>(range.max);
  }

  // The server's process cycle as one buffer switch. Buffers of another size than the ones
  // created (the server changed it; the host is told) play silence until the host reopens.
  static int OnProcess(jack_nframes_t frames, void* self) {
    auto& driver = *static_cast<JackAsioDriver*>(self);
    if (!driver.m_ready.load(std::memory_order_acquire)) return 0;
    // m_frames is the size the halves were made for; copying a larger cycle would run past them.
    const bool sized = static_cast<long>(frames) == driver.m_frames;
    const std::size_t half = static_cast<std::size_t>(driver.m_half) * frames;
    for (Channel& channel : driver.m_channels) {
      auto* port = static_cast<float*>(jack_port_get_buffer(channel.port, frames));
      if (channel.isInput && sized) std::memcpy(channel.halves.data() + half, port, frames * sizeof(float));
      // An output port's buffer must be written in every cycle, or it may play leftover data.
      if (!channel.isInput && !sized) std::memset(port, 0, frames * sizeof(float));
    }
    // Returning here leaves the half and position as they are. The next cycle of the right size
    // takes the skipped frames from the server's counter.
    if (!sized) return 0;
    AsioTimeInfo time;
    time.sampleRate = jack_get_sample_rate(driver.m_client);
    // With 256-frame cycles the positions are 0, 256, 512; if the second cycle is missed, the next
    // call gives 512 directly.
    time.samplePosition = driver.m_cycles.Next(jack_last_frame_time(driver.m_client), frames);
    time.systemTimeNs = MonotonicNanoseconds();
    time.flags = AsioTimeInfo::kSamplePositionValid | AsioTimeInfo::kSystemTimeValid;
    driver.m_position.store(time.samplePosition, std::memory_order_relaxed);
    driver.m_positionTimeNs.store(time.systemTimeNs, std::memory_order_release);
    if (driver.m_callbacks.bufferSwitchTimeInfo)
      driver.m_callbacks.bufferSwitchTimeInfo(&time, driver.m_half, true, driver.m_callbacks.context);
    // Outputs are copied only now, because the host fills them during the callback. They leave in
    // the same cycle as the inputs it has just read.
    for (Channel& channel : driver.m_channels) {
      if (channel.isInput) continue;
      auto* port = static_cast<float*>(jack_port_get_buffer(channel.port, frames));
      std::memcpy(port, channel.halves.data() + half, frames * sizeof(float));
    }
    // Alternates 0 and 1, so the host gets the other half in the next cycle.
    driver.m_half ^= 1;
    return 0;
  }

  static int OnBufferSize(jack_nframes_t frames, void* self) {
    auto& driver = *static_cast<JackAsioDriver*>(self);
    // Only a size that differs from the created buffers is reported. m_frames stays unchanged, so
    // OnProcess plays silence until the host makes new buffers.
    if (driver.m_ready.load(std::memory_order_acquire) && static_cast<long>(frames) != driver.m_frames &&
        driver.m_callbacks.asioMessage)
      driver.m_callbacks.asioMessage(kAsioBufferSizeChange, static_cast<long>(frames), driver.m_callbacks.context);
    return 0;
  }

  static void OnLatency(jack_latency_callback_mode_t mode, void* self) {
    auto& driver = *static_cast<JackAsioDriver*>(self);
    // JACK calls this for capture and for playback; passing on only the playback call spares the
    // host a second message.
    if (mode == JackPlaybackLatency && driver.m_ready.load(std::memory_order_acquire) &&
        driver.m_callbacks.asioMessage)
      driver.m_callbacks.asioMessage(kAsioLatenciesChanged, 0, driver.m_callbacks.context);
  }

  static void OnShutdown(void* self) {
    auto& driver = *static_cast<JackAsioDriver*>(self);
    // When the server goes away, a host with buffers is asked to reset.
    if (driver.m_ready.load(std::memory_order_acquire) && driver.m_callbacks.asioMessage)
      driver.m_callbacks.asioMessage(kAsioResetRequest, 0, driver.m_callbacks.context);
  }

  const std::string m_clientName;
  jack_client_t* m_client = nullptr;
  std::vector<std::string> m_capture;
  std::vector<std::string> m_playback;
  std::vector<Channel> m_channels;
  AsioCallbacks m_callbacks;
  long m_frames = 0;
  long m_half = 0;
  bool m_active = false;
  std::atomic<bool> m_ready{false};
  // The last cycle's start: the frames since Start and the monotonic time.
  std::atomic<std::int64_t> m_position{0};
  std::atomic<std::int64_t> m_positionTimeNs{0};
  // The process thread's own: the server's frame counter at the last cycle and the frames
  // since Start it stands for.
  CycleCounter m_cycles;  ///< the position at each cycle's start [process thread]
};

} // namespace

std::unique_ptr<AsioDriver> CreateJackAsioDriver(const std::string& clientName) {
  return std::make_unique<JackAsioDriver>(clientName);
}

// The name is listed whether or not a server runs; only Init finds that out.
std::vector<std::string> JackDriverList::Names() { return {kJackDriverName}; }

std::unique_ptr<AsioDriver> JackDriverList::Load(const std::string& name) {
  if (name != kJackDriverName) return nullptr;
  return CreateJackAsioDriver("zolm");
}

} // namespace audio
