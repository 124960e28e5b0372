#pragma once
// Plays 16-bit PCM through the system's wave output (ALSA, device "default"). The producer
// fills slots of frames; four buffers of slots go to the device in turn.

#include <cstdint>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

namespace store {

/// [one producer thread]
class CWaveOutPlayer {
 public:
  CWaveOutPlayer() = default;
  ~CWaveOutPlayer() { Close(false); }
  CWaveOutPlayer(const CWaveOutPlayer&) = delete;
  CWaveOutPlayer& operator=(const CWaveOutPlayer&) = delete;

  /// Opens the output for `channels` × 16-bit at `rate` with slots of `framesPerSlot` frames
  /// (22 slots a buffer for one or two channels, 10 for more). False when there is no device
  /// that takes the format.
  bool Open(int channels, int rate, int framesPerSlot);
  /// The next slot to fill (framesPerSlot × channels samples); a full buffer is handed to the
  /// device first, waiting while the device is busy. Null when not open.
  std::int16_t* GetSlot();
  /// Plays what is filled (the rest of the buffer as silence) and waits until it is played.
  void Flush();
  /// Closes the device, playing what is filled first when `flush` is set.
  void Close(bool flush);

 private:
  bool WriteBuffer(const std::vector<std::int16_t>& buffer);

  snd_pcm_t* m_device = nullptr;
  int m_channels = 0;
  std::size_t m_slotSamples = 0;
  std::size_t m_slotsPerBuffer = 0;
  std::vector<std::vector<std::int16_t>> m_buffers;
  std::size_t m_current = 0;
  std::size_t m_nextSlot = 0;
};

} // namespace store
