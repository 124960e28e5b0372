#pragma once
// The capture side shared by the backends here: a thread of the device fills the queued slots
// in ring order from the device's blocking read, and marks each done.

#include "platform/audio/PcmDevice.h"

#include <atomic>
#include <memory>
#include <thread>

namespace audio {

class ThreadedCapture : public CapturePcm {
 public:
  ~ThreadedCapture() override;

  bool Open(const PcmFormat& format, std::uint32_t blockFrames, CaptureSlot* slots,
            std::uint32_t count) override;
  void Queue(std::uint32_t index) override;
  bool Start() override;
  void Reset() override;
  std::uint64_t PositionFrames() const override;
  void Close() override;

 protected:
  /// Opens the device in Format(). [UI thread]
  virtual bool OpenDevice() = 0;
  /// Starts the device before the thread reads. [UI thread]
  virtual bool StartDevice() { return true; }
  /// Makes a blocked ReadFrames return (Stopping() is already true). [UI thread]
  virtual void StopDevice() {}
  /// Releases the device. [UI thread]
  virtual void CloseDevice() {}
  /// Fills `frames` frames at `data`, waiting for the device. False when capture must end
  /// (a device error, or Stopping()). [capture thread]
  virtual bool ReadFrames(std::uint8_t* data, std::uint32_t frames) = 0;

  const PcmFormat& Format() const { return m_format; }
  bool Stopping() const { return m_stop.load(std::memory_order_acquire); }

 private:
  void Run();
  void Halt();

  PcmFormat m_format;
  std::uint32_t m_blockFrames = 0;
  CaptureSlot* m_slots = nullptr;
  std::uint32_t m_count = 0;
  std::unique_ptr<std::atomic<bool>[]> m_queued;
  std::atomic<std::uint32_t> m_signal{0};  // bumped by Queue and Reset to wake the thread
  std::atomic<bool> m_stop{false};
  std::atomic<std::uint64_t> m_position{0};
  std::uint32_t m_next = 0;
  bool m_open = false;
  std::thread m_thread;
};

} // namespace audio
