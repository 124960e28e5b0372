/*
 * Start makes the writer and a disk thread, WriteBlock feeds the writer and asks for flushes, and
 * Stop joins the thread before it closes the writer. Requests travel as a counter beside an
 * auto-reset event: signals that pile up merge into one wake-up, and DiskLoop works off the
 * difference between requested and done.
 */
#include "engine/audio/CWaveRecorder.h"

#include <new>

namespace audioengine {

namespace {

constexpr UINT kMsgAudioDevice = 1259;

} // namespace

CWaveRecorder::CWaveRecorder(sys::HWND mainWindow) : m_mainWindow(mainWindow) {}

CWaveRecorder::~CWaveRecorder() { Stop(); }

int CWaveRecorder::Start(const std::filesystem::path& path, int formatTag, int channels, std::uint32_t sampleRate,
                         int bitsPerSample, std::uint32_t blockSize, std::uint32_t flushInterval) {
  Stop();
  m_blocks.store(0);
  m_flushRequests.store(0);
  m_flushesDone = 0;
  // Odd values are rounded up, so 5 becomes 6 and 0 becomes 2. Half the interval is then a whole
  // number of at least 1, which the modulo in WriteBlock needs.
  m_flushInterval = std::max<std::uint32_t>(2, flushInterval + (flushInterval & 1));
  m_writer.reset(new (std::nothrow) audiofiles::CWaveWriter);
  if (!m_writer) return 2;
  const int result =
      m_writer->Create(path, formatTag, channels, sampleRate, bitsPerSample, blockSize, m_flushInterval, 0);
  if (result != 0) {
    m_writer.reset();
    return result;
  }
  m_stop.store(false);
  m_disk = std::thread([this] { DiskLoop(); });
  // Set last: until then WriteBlock turns blocks away with 2.
  m_running.store(true);
  return 0;
}

int CWaveRecorder::WriteBlock(int count, const float* const* buffers) {
  if (!m_running.load() || !m_writer) return 2;
  const int result = m_writer->WriteBlock(count, buffers);
  const std::uint64_t blocks = m_blocks.fetch_add(1) + 1;
  if (blocks % (m_flushInterval / 2) == 0) {
    m_flushRequests.fetch_add(1);
    m_data.Set();
  }
  return result;
}

void CWaveRecorder::DiskLoop() {
  for (;;) {
    m_data.Wait(sys::INFINITE);
    if (m_stop.load()) return;
    std::lock_guard<std::mutex> hold(m_lock);
    while (m_flushesDone < m_flushRequests.load()) {
      ++m_flushesDone;
      const int result = m_writer->Flush();
      if (result != 0) {
        sys::PostMessage(m_mainWindow, kMsgAudioDevice, 0, result);
        return;
      }
    }
  }
}

int CWaveRecorder::Stop() {
  if (!m_writer) return 0;
  m_running.store(false);
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stop.store(true);
    m_data.Set();
  }
  // After a disk error the thread has already returned but still has to be joined.
  if (m_disk.joinable()) m_disk.join();
  const int result = m_writer->Close();
  m_writer.reset();
  return result;
}

} // namespace audioengine
