#include "platform/audio/QueuedWaveWriter.h"

#include <chrono>

namespace audio {

namespace {

// How often the writer looks at the queue: a queue of seconds leaves room for far longer.
constexpr std::chrono::milliseconds kPollInterval{5};

} // namespace

QueuedWaveWriter::~QueuedWaveWriter() { Abandon(); }

bool QueuedWaveWriter::Open(const std::string& path, const PcmFormat& format, std::uint32_t queueSeconds) {
  Abandon();
  if (!m_file.Open(path, format)) return false;
  m_queue = std::make_unique<rt::SpscByteRing>(static_cast<std::size_t>(format.rate) * format.BytesPerFrame() *
                                               queueSeconds);
  m_stop.store(false, std::memory_order_relaxed);
  m_thread = std::thread([this] { Run(); });
  return true;
}

void QueuedWaveWriter::Run() {
  std::uint8_t chunk[16384];
  for (;;) {
    // Read before the queue is emptied: what was queued before the stop is then written.
    const bool stop = m_stop.load(std::memory_order_acquire);
    while (const std::size_t bytes = m_queue->Read(chunk, sizeof chunk))
      m_file.Append(chunk, static_cast<std::uint32_t>(bytes));
    if (stop) return;
    std::this_thread::sleep_for(kPollInterval);
  }
}

void QueuedWaveWriter::EndThread() {
  if (!m_thread.joinable()) return;
  m_stop.store(true, std::memory_order_release);
  m_thread.join();
}

bool QueuedWaveWriter::Commit() {
  EndThread();
  m_queue.reset();
  return m_file.Commit();
}

void QueuedWaveWriter::Abandon() {
  EndThread();
  m_queue.reset();
  m_file.Abandon();
}

} // namespace audio
