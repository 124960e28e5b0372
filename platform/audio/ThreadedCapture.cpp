/*
 * Runs one thread that fills slots through ReadFrames strictly in index order. Queue hands a slot
 * over by setting its queued flag, and the thread hands it back by clearing that flag and setting
 * done. Start launches the thread, and Halt ends it for Reset, Close and the destructor.
 */
#include "platform/audio/ThreadedCapture.h"

namespace audio {

ThreadedCapture::~ThreadedCapture() { Halt(); }

bool ThreadedCapture::Open(const PcmFormat& format, std::uint32_t blockFrames, CaptureSlot* slots,
                           std::uint32_t count) {
  if (m_open || !slots || count == 0 || blockFrames == 0) return false;
  m_format = format;
  m_blockFrames = blockFrames;
  m_slots = slots;
  m_count = count;
  m_queued = std::make_unique<std::atomic<bool>[]>(count);
  m_position = 0;
  m_next = 0;
  if (!OpenDevice()) return false;
  m_open = true;
  return true;
}

void ThreadedCapture::Queue(std::uint32_t index) {
  if (index >= m_count) return;
  // done is cleared first, because the thread may fill the slot as soon as it sees queued.
  m_slots[index].done.store(false, std::memory_order_release);
  m_queued[index].store(true, std::memory_order_release);
  m_signal.fetch_add(1, std::memory_order_acq_rel);
  m_signal.notify_one();
}

bool ThreadedCapture::Start() {
  if (!m_open || m_thread.joinable()) return false;
  m_stop = false;
  if (!StartDevice()) return false;
  m_thread = std::thread([this] { Run(); });
  return true;
}

void ThreadedCapture::Run() {
  while (!Stopping()) {
    std::atomic<bool>& queued = m_queued[m_next];
    for (;;) {
      // The counter is read before the flags: a Queue or Halt that falls between the check and the
      // wait changes it, so the wait returns at once instead of missing the wake.
      const std::uint32_t signal = m_signal.load(std::memory_order_acquire);
      if (queued.load(std::memory_order_acquire) || Stopping()) break;
      m_signal.wait(signal, std::memory_order_acquire);
    }
    if (Stopping()) break;
    CaptureSlot& slot = m_slots[m_next];
    if (!ReadFrames(slot.data, m_blockFrames)) break;
    m_position.fetch_add(m_blockFrames, std::memory_order_acq_rel);
    queued.store(false, std::memory_order_release);
    slot.done.store(true, std::memory_order_release);
    m_next = (m_next + 1) % m_count;
  }
}

void ThreadedCapture::Halt() {
  m_stop.store(true, std::memory_order_release);
  m_signal.fetch_add(1, std::memory_order_acq_rel);
  m_signal.notify_all();
  if (m_thread.joinable()) {
    // The thread may be blocked in ReadFrames, which m_signal does not reach, so the join could
    // hang without this.
    StopDevice();
    m_thread.join();
  }
}

void ThreadedCapture::Reset() {
  Halt();
  for (std::uint32_t i = 0; i < m_count; ++i) {
    // With the thread gone, slots still queued are handed back unfilled.
    if (m_queued[i].exchange(false)) m_slots[i].done.store(true, std::memory_order_release);
  }
}

std::uint64_t ThreadedCapture::PositionFrames() const {
  return m_position.load(std::memory_order_acquire);
}

void ThreadedCapture::Close() {
  if (!m_open) return;
  Reset();
  CloseDevice();
  m_open = false;
  m_queued.reset();
  m_count = 0;
  m_slots = nullptr;
}

} // namespace audio
