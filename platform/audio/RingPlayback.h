#pragma once
// The memory ring shared by the playback devices here: Write copies into it, and each device
// moves its own play position over it (a clock for the offline and fake devices, a feeding
// thread for ALSA).

#include "platform/audio/PcmDevice.h"

#include <vector>

namespace audio {

class RingPlayback : public PlaybackPcm {
 public:
  bool Open(const PcmFormat& format, std::uint32_t ringBytes) override;
  void Write(std::uint32_t offsetBytes, const void* data, std::uint32_t bytes) override;
  void Close() override;

 protected:
  /// Copies `bytes` out of the ring at `offsetBytes`, wrapping. [the device's own thread]
  void Read(std::uint32_t offsetBytes, void* data, std::uint32_t bytes) const;

  /// Called by Open after the ring exists: the device's own preparation. [UI thread]
  virtual bool OpenDevice() { return true; }
  /// Called by Close before the ring goes. [UI thread]
  virtual void CloseDevice() {}

  const PcmFormat& Format() const { return m_format; }
  std::uint32_t RingBytes() const { return static_cast<std::uint32_t>(m_ring.size()); }
  std::uint32_t RingFrames() const { return RingBytes() / m_format.BytesPerFrame(); }

 private:
  PcmFormat m_format;
  std::vector<std::uint8_t> m_ring;
};

} // namespace audio
