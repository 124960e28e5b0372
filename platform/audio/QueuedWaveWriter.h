#pragma once
// A wave file written from a thread of its own: a real-time thread queues the sample bytes
// into a fixed ring without blocking, and the writer's thread moves them to the file
// (WaveFileWriter: a temporary file renamed to its name once complete).

#include "platform/audio/WaveFileWriter.h"
#include "platform/rt/SpscByteRing.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace audio {

class QueuedWaveWriter {
 public:
  QueuedWaveWriter() = default;
  ~QueuedWaveWriter();  ///< abandons an unfinished file
  QueuedWaveWriter(const QueuedWaveWriter&) = delete;
  QueuedWaveWriter& operator=(const QueuedWaveWriter&) = delete;

  /// Starts a file for `path` in `format` and the thread that writes it; the queue holds
  /// `queueSeconds` of audio. False (nothing left behind) when the file cannot be made.
  /// [UI thread]
  bool Open(const std::string& path, const PcmFormat& format, std::uint32_t queueSeconds = 2);
  /// Bytes Queue takes now. [the one queuing thread, real-time safe]
  std::uint32_t RoomBytes() const { return m_queue ? static_cast<std::uint32_t>(m_queue->Room()) : 0; }
  /// Queues sample bytes (whole frames) for the file: all of them, or none (false) when they
  /// do not fit. [the one queuing thread, real-time safe]
  bool Queue(const void* data, std::uint32_t bytes) { return m_queue && m_queue->Write(data, bytes); }
  /// Writes what is queued, ends the thread, fills in the sizes and renames the file to its
  /// name. False (the temporary file removed) when any write failed. [UI thread]
  bool Commit();
  /// Ends the thread and removes the unfinished file. [UI thread]
  void Abandon();

  bool IsOpen() const { return m_file.IsOpen(); }

 private:
  // Moves the queue to the file until asked to stop, then once more. [writer thread]
  void Run();
  void EndThread();

  WaveFileWriter m_file;
  std::unique_ptr<rt::SpscByteRing> m_queue;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

} // namespace audio
