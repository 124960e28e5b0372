/*
 * Plays and captures sound through ALSA. For playback a separate thread copies one period after
 * another from the ring to the device and publishes the number of frames accepted, from which
 * PlayPosition works out the place being heard. Capture fills each requested block in ReadFrames,
 * which watches for a stop request. Both sides share Configure for the hardware set-up and a Pacer
 * that holds them to real time, and the backend class lists devices, probes formats and creates
 * the two kinds of stream.
 */
#include "platform/audio/AlsaPcmBackend.h"

#include "platform/audio/RingPlayback.h"
#include "platform/audio/StreamClock.h"
#include "platform/audio/ThreadedCapture.h"
#include "platform/sys/ThreadPriority.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace audio {

namespace {

// Four periods of 256 frames ask for a buffer of 1024 frames, about 23 ms at 44100 Hz.
constexpr snd_pcm_uframes_t kPeriodFrames = 256;
constexpr unsigned kPeriods = 4;

snd_pcm_format_t SampleFormat(int bytesPerSample) {
  switch (bytesPerSample) {
    case 1: return SND_PCM_FORMAT_U8;
    case 2: return SND_PCM_FORMAT_S16_LE;
    case 3: return SND_PCM_FORMAT_S24_3LE;
    case 4: return SND_PCM_FORMAT_S32_LE;
    default: return SND_PCM_FORMAT_UNKNOWN;
  }
}

snd_pcm_stream_t Stream(PcmDirection direction) {
  return direction == PcmDirection::Playback ? SND_PCM_STREAM_PLAYBACK : SND_PCM_STREAM_CAPTURE;
}

// Sets the hardware parameters: the exact rate (no resampling) when `exact`, periods of
// kPeriodFrames. The buffer size in frames goes to *bufferFrames.
bool Configure(snd_pcm_t* pcm, const PcmFormat& format, bool exact, snd_pcm_uframes_t* bufferFrames) {
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  if (snd_pcm_hw_params_any(pcm, hw) < 0) return false;
  // Without this ALSA may accept a rate by converting it, and a probe would say yes to rates the
  // device lacks.
  if (exact) snd_pcm_hw_params_set_rate_resample(pcm, hw, 0);
  const snd_pcm_format_t sampleFormat = SampleFormat(format.bytesPerSample);
  if (sampleFormat == SND_PCM_FORMAT_UNKNOWN ||
      snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
      snd_pcm_hw_params_set_format(pcm, hw, sampleFormat) < 0 ||
      snd_pcm_hw_params_set_channels(pcm, hw, static_cast<unsigned>(format.channels)) < 0 ||
      snd_pcm_hw_params_set_rate(pcm, hw, static_cast<unsigned>(format.rate), 0) < 0)
    return false;
  snd_pcm_uframes_t period = kPeriodFrames;
  snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr);
  // The call above writes back the period it got, so the buffer follows the real value: a device
  // that insists on 512 frames is asked for 2048.
  snd_pcm_uframes_t buffer = period * kPeriods;
  snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer);
  if (snd_pcm_hw_params(pcm, hw) < 0) return false;
  snd_pcm_hw_params_get_buffer_size(hw, &buffer);
  *bufferFrames = buffer;
  return true;
}

snd_pcm_t* OpenPcm(const std::string& name, PcmDirection direction) {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, name.c_str(), Stream(direction), 0) < 0) return nullptr;
  return pcm;
}

// Keeps a device that never blocks from running ahead of real time by more than `leadFrames`.
class Pacer {
 public:
  void Start(int rate) {
    m_rate = rate;
    m_startNs = MonotonicNanoseconds();
  }
  template <class Stop>
  void Wait(std::uint64_t framesDone, std::uint64_t leadFrames, Stop stop) const {
    while (!stop()) {
      const std::int64_t elapsed = MonotonicNanoseconds() - m_startNs;
      // Frames that real time allows so far, plus the lead. At 44100 Hz, 10 ms after Start with a
      // lead of 1024, that is 441 + 1024 = 1465, so a caller with 1536 frames done sleeps until
      // about 11.6 ms.
      const auto due = static_cast<std::uint64_t>(elapsed) * m_rate / 1000000000 + leadFrames;
      if (framesDone <= due) return;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

 private:
  int m_rate = 44100;
  std::int64_t m_startNs = 0;
};

class AlsaPlayback final : public RingPlayback {
 public:
  explicit AlsaPlayback(std::string name) : m_name(std::move(name)) {}
  // Close must be called from this destructor: once a base destructor runs, CloseDevice no longer
  // reaches this class, and destroying a joinable thread would end the program.
  ~AlsaPlayback() override { Close(); }

  bool Play() override {
    if (!m_pcm || m_thread.joinable()) return !!m_pcm;
    // Cleared before the thread starts, or Feed could see the old request and leave at once.
    m_stop = false;
    m_thread = std::thread([this] { Feed(); });
    return true;
  }
  void Halt() override {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_pcm) snd_pcm_drop(m_pcm);
  }
  bool PlayPosition(std::uint32_t* offsetBytes) override {
    if (!m_pcm) return false;
    snd_pcm_sframes_t delay = 0;
    if (m_thread.joinable() && snd_pcm_delay(m_pcm, &delay) < 0) delay = 0;
    const std::uint64_t fed = m_fed.load(std::memory_order_acquire);
    // Frames fed minus those still queued, held at 0. With 5000 fed, a delay of 900 and a ring of
    // 4096 frames, 4100 have played, which is frame 4 of the ring. A failed or negative delay
    // counts as 0.
    const std::uint64_t played = fed > static_cast<std::uint64_t>(std::max<snd_pcm_sframes_t>(delay, 0))
                                     ? fed - static_cast<std::uint64_t>(std::max<snd_pcm_sframes_t>(delay, 0))
                                     : 0;
    *offsetBytes = static_cast<std::uint32_t>(played % RingFrames()) * Format().BytesPerFrame();
    return true;
  }

 private:
  bool OpenDevice() override {
    m_pcm = OpenPcm(m_name, PcmDirection::Playback);
    if (!m_pcm) return false;
    if (!Configure(m_pcm, Format(), false, &m_bufferFrames)) {
      CloseDevice();
      return false;
    }
    m_fed = 0;
    m_period.assign(kPeriodFrames * Format().BytesPerFrame(), 0);
    return true;
  }
  void CloseDevice() override {
    // Feed uses the handle, so its thread has to end before the handle is closed.
    Halt();
    if (m_pcm) snd_pcm_close(m_pcm);
    m_pcm = nullptr;
  }
  // The feeding thread: the role of a sound card's pointer running over its buffer.
  void Feed() {
    sys::SetCurrentThreadPriority(sys::ThreadPriority::RealTime);
    Pacer pacer;
    pacer.Start(Format().rate);
    const std::uint32_t frameBytes = Format().BytesPerFrame();
    while (!m_stop.load(std::memory_order_acquire)) {
      const std::uint64_t fed = m_fed.load(std::memory_order_relaxed);
      pacer.Wait(fed, m_bufferFrames, [this] { return m_stop.load(std::memory_order_acquire); });
      Read(static_cast<std::uint32_t>(fed % RingFrames()) * frameBytes, m_period.data(),
           static_cast<std::uint32_t>(kPeriodFrames) * frameBytes);
      const snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, m_period.data(), kPeriodFrames);
      if (written < 0) {
        // After a recovered underrun or suspend the count has not moved, so the same period is
        // read and offered again; an error that cannot be recovered ends the thread.
        if (snd_pcm_recover(m_pcm, static_cast<int>(written), 1) < 0) break;
        continue;
      }
      // A short write counts only what was taken: after 200 of 256 frames the next period starts
      // 200 frames on. The release store pairs with the acquire load in PlayPosition.
      m_fed.store(fed + static_cast<std::uint64_t>(written), std::memory_order_release);
    }
  }

  const std::string m_name;
  snd_pcm_t* m_pcm = nullptr;
  snd_pcm_uframes_t m_bufferFrames = 0;
  std::vector<std::uint8_t> m_period;
  std::atomic<std::uint64_t> m_fed{0};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class AlsaCapture final : public ThreadedCapture {
 public:
  explicit AlsaCapture(std::string name) : m_name(std::move(name)) {}
  ~AlsaCapture() override { Close(); }

 private:
  bool OpenDevice() override {
    m_pcm = OpenPcm(m_name, PcmDirection::Capture);
    snd_pcm_uframes_t buffer = 0;
    if (m_pcm && Configure(m_pcm, Format(), false, &buffer)) return true;
    CloseDevice();
    return false;
  }
  bool StartDevice() override {
    // The frame count and the pacer's clock start together, since Wait compares one with the
    // other.
    m_frames = 0;
    m_pacer.Start(Format().rate);
    return snd_pcm_prepare(m_pcm) >= 0;
  }
  void CloseDevice() override {
    if (m_pcm) snd_pcm_close(m_pcm);
    m_pcm = nullptr;
  }
  bool ReadFrames(std::uint8_t* data, std::uint32_t frames) override {
    const std::uint32_t frameBytes = Format().BytesPerFrame();
    std::uint32_t done = 0;
    while (done < frames) {
      if (Stopping()) return false;
      // Wake now and then to see a stop request; a PCM never blocks us for long.
      if (snd_pcm_wait(m_pcm, 50) == 0) continue;
      // Short reads add up: if 256 frames are wanted and 100 arrive, the next call asks for 156
      // and writes behind the first 100.
      const snd_pcm_sframes_t got = snd_pcm_readi(m_pcm, data + done * frameBytes, frames - done);
      if (got == -EAGAIN) continue;
      if (got < 0) {
        if (snd_pcm_recover(m_pcm, static_cast<int>(got), 1) < 0) return false;
        continue;
      }
      done += static_cast<std::uint32_t>(got);
    }
    m_frames += frames;
    // With no lead, a block is handed over no earlier than real time could have recorded it: the
    // first 441 frames at 44100 Hz take at least 10 ms from the start.
    m_pacer.Wait(m_frames, 0, [this] { return Stopping(); });
    return !Stopping();
  }

  const std::string m_name;
  snd_pcm_t* m_pcm = nullptr;
  Pacer m_pacer;
  std::uint64_t m_frames = 0;
};

} // namespace

bool AlsaHasSoundCard() {
  // -1 asks for the first card, and the value stays negative when there is none.
  int card = -1;
  return snd_card_next(&card) == 0 && card >= 0;
}

std::vector<std::string> AlsaPcmBackend::DeviceNames(PcmDirection direction) {
  std::vector<std::string> names;
  void** hints = nullptr;
  if (snd_device_name_hint(-1, "pcm", &hints) < 0) return names;
  const char* wanted = direction == PcmDirection::Playback ? "Output" : "Input";
  for (void** hint = hints; *hint; ++hint) {
    char* name = snd_device_name_get_hint(*hint, "NAME");
    char* ioid = snd_device_name_get_hint(*hint, "IOID");
    // A missing IOID means the device works in both directions, so it goes into both lists.
    if (name && std::strcmp(name, "null") != 0 && (!ioid || std::strcmp(ioid, wanted) == 0))
      names.emplace_back(name);
    std::free(name);
    std::free(ioid);
  }
  snd_device_name_free_hint(hints);
  return names;
}

bool AlsaPcmBackend::Supports(PcmDirection direction, const std::string& name,
                              const PcmFormat& format) {
  snd_pcm_t* pcm = nullptr;
  // Non-blocking, so that a device in use makes the probe return false at once instead of waiting.
  if (snd_pcm_open(&pcm, name.c_str(), Stream(direction), SND_PCM_NONBLOCK) < 0) return false;
  snd_pcm_uframes_t buffer = 0;
  const bool ok = Configure(pcm, format, true, &buffer);
  snd_pcm_close(pcm);
  return ok;
}

std::unique_ptr<PlaybackPcm> AlsaPcmBackend::CreatePlayback(const std::string& name) {
  return std::make_unique<AlsaPlayback>(name);
}

std::unique_ptr<CapturePcm> AlsaPcmBackend::CreateCapture(const std::string& name) {
  return std::make_unique<AlsaCapture>(name);
}

} // namespace audio
