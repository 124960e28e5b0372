/*
 * Plays 16-bit samples through ALSA from a ring of four buffers, each cut into slots that the
 * producer fills in place. GetSlot hands out slots and writes a buffer only when asked for one
 * beyond its end, so a slot must be filled before the next call. Flush pushes out a partly filled
 * buffer, and a null m_device marks the player as closed.
 */
#include "content/store/audio/CWaveOutPlayer.h"

#include <alsa/asoundlib.h>

#include <algorithm>

namespace store {

namespace {
constexpr std::size_t kBufferCount = 4;
}

bool CWaveOutPlayer::Open(int channels, int rate, int framesPerSlot) {
  Close(false);
  if (channels < 1 || rate <= 0 || framesPerSlot <= 0) return false;
  if (snd_pcm_open(&m_device, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
    m_device = nullptr;
    return false;
  }
  m_channels = channels;
  const bool fewChannels = channels <= 2;
  // With 256 stereo frames a slot is 512 samples and a buffer 22 × 512 = 11264 samples, about
  // 0.128 s at 44100 Hz.
  m_slotSamples = static_cast<std::size_t>(framesPerSlot) * static_cast<std::size_t>(fewChannels ? channels : 8);
  m_slotsPerBuffer = fewChannels ? 22 : 10;
  // The device latency covers the four buffers, so a blocking write waits as long as the
  // oldest one still plays.
  const double bufferSeconds =
      static_cast<double>(m_slotSamples * m_slotsPerBuffer) / channels / static_cast<double>(rate);
  // The 1 lets ALSA resample when the hardware lacks the rate; the latency is in microseconds,
  // about 511000 for that example.
  if (snd_pcm_set_params(m_device, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                         static_cast<unsigned>(channels), static_cast<unsigned>(rate), 1,
                         static_cast<unsigned>(bufferSeconds * kBufferCount * 1e6)) < 0) {
    snd_pcm_close(m_device);
    m_device = nullptr;
    return false;
  }
  m_buffers.assign(kBufferCount, std::vector<std::int16_t>(m_slotSamples * m_slotsPerBuffer, 0));
  m_current = 0;
  m_nextSlot = 0;
  return true;
}

bool CWaveOutPlayer::WriteBuffer(const std::vector<std::int16_t>& buffer) {
  const snd_pcm_uframes_t frames = buffer.size() / static_cast<std::size_t>(m_channels);
  snd_pcm_uframes_t done = 0;
  while (done < frames) {
    const snd_pcm_sframes_t written =
        snd_pcm_writei(m_device, buffer.data() + done * static_cast<std::size_t>(m_channels), frames - done);
    if (written < 0) {
      // Recovery handles underruns, suspends and interrupted calls; the loop then resends from the
      // first frame not yet accepted.
      if (snd_pcm_recover(m_device, static_cast<int>(written), 1) < 0) return false;
      continue;
    }
    done += static_cast<snd_pcm_uframes_t>(written);
  }
  return true;
}

std::int16_t* CWaveOutPlayer::GetSlot() {
  if (!m_device) return nullptr;
  if (m_nextSlot == m_slotsPerBuffer) {
    WriteBuffer(m_buffers[m_current]);
    m_current = (m_current + 1) % kBufferCount;
    m_nextSlot = 0;
  }
  return m_buffers[m_current].data() + m_slotSamples * m_nextSlot++;
}

void CWaveOutPlayer::Flush() {
  if (!m_device) return;
  if (m_nextSlot > 0) {
    std::vector<std::int16_t>& buffer = m_buffers[m_current];
    // The buffer is reused, so its tail may still hold samples from an earlier round.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(m_slotSamples * m_nextSlot), buffer.end(), 0);
    WriteBuffer(buffer);
    m_current = (m_current + 1) % kBufferCount;
    m_nextSlot = 0;
  }
  snd_pcm_drain(m_device);
  // Draining leaves the device stopped; it must be prepared before it takes another write.
  snd_pcm_prepare(m_device);
}

void CWaveOutPlayer::Close(bool flush) {
  if (!m_device) return;
  if (flush) Flush();
  // Discards whatever is still queued, which is nothing after a flush.
  snd_pcm_drop(m_device);
  snd_pcm_close(m_device);
  m_device = nullptr;
  m_buffers.clear();
}

} // namespace store
