#pragma once
// CWaveRecorder: writes the engine's blocks (the mixer's master output) into one wave file.
// The audio thread hands each block to the writer's ring; a disk thread of the recorder
// flushes the ring every half flush interval; Stop writes the rest and puts the file in place.
// A disk error ends the disk thread and posts 1259 (0, the writer's code) to the main window.

#include "audiofiles/CWaveWriter.h"
#include "platform/sys/Event.h"
#include "platform/sys/MessageTarget.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace audioengine {

class CWaveRecorder {
 public:
  explicit CWaveRecorder(sys::HWND mainWindow = nullptr);
  ~CWaveRecorder();
  CWaveRecorder(const CWaveRecorder&) = delete;
  CWaveRecorder& operator=(const CWaveRecorder&) = delete;

  /// Creates the file and starts the disk thread: 0, 2 when no writer can be made, or the
  /// writer's code. `flushInterval` blocks make a ring (at least 2, even). [UI thread]
  int Start(const std::filesystem::path& path, int formatTag, int channels, std::uint32_t sampleRate,
            int bitsPerSample, std::uint32_t blockSize, std::uint32_t flushInterval);
  /// Hands one block of `count` channels to the writer: 0, 2 without a writer, or the
  /// writer's code. [audio thread; no allocation, no lock]
  int WriteBlock(int count, const float* const* buffers);
  /// Stops the disk thread and closes the file: the writer's close result, 0 when nothing was
  /// open. [UI thread]
  int Stop();

  bool IsRunning() const { return m_running.load(); }
  audiofiles::CWaveWriter* Writer() { return m_writer.get(); }

 private:
  void DiskLoop();

  sys::HWND m_mainWindow;
  std::unique_ptr<audiofiles::CWaveWriter> m_writer;
  std::uint32_t m_flushInterval = 64;
  std::atomic<std::uint64_t> m_blocks{0};
  std::atomic<std::uint64_t> m_flushRequests{0};
  std::uint64_t m_flushesDone = 0;
  std::mutex m_lock;
  sys::Event m_data{sys::EventReset::Auto};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_running{false};
  std::thread m_disk;
};

} // namespace audioengine
