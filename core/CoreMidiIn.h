#pragma once
// CoreMidiIn: the device core's MIDI input engine. It opens input devices, keeps a pool of
// system-exclusive receive buffers per device, and turns every incoming message into a record
// of the input queue, which the main program polls (Read, Release). On the way it hands timing
// messages from the sync input port to the clock and feeds the output engine's thru queue. The
// clock posts its own synchronisation records (0x10 time code locked, 0x11 lost) into the
// same queue.
//
// Threads: device callbacks (one backend thread each, or the loopback's) serialise on one
// callback lock; the clock's posts wait in a ring that whoever holds that lock drains, so the
// clock never waits for a callback. Port opening and closing and the recycling of receive
// buffers take the core lock.

#include "core/CoreRecords.h"
#include "core/internal/CoreQueue.h"
#include "platform/rt/SpscRing.h"
#include "platform/midi/MidiBackend.h"
#include "platform/sys/CriticalSection.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace midi {
class MidiSystem;
}

namespace core {

class CoreMidiOut;
class CoreTimebase;

class CoreMidiIn {
 public:
  /// An engine with one empty slot per input device, an input queue of `records` records and
  /// `buffers` data buffers of `bufferBytes` bytes (also the receive buffer size). Throws
  /// std::bad_alloc.
  CoreMidiIn(CoreTimebase& timebase, CoreMidiOut& out, midi::MidiSystem& midi,
             std::size_t records = 512, std::size_t bufferBytes = 4096, std::size_t buffers = 8);
  ~CoreMidiIn();
  CoreMidiIn(const CoreMidiIn&) = delete;
  CoreMidiIn& operator=(const CoreMidiIn&) = delete;

  /// Receive buffers a port gets at `bufferBytes` bytes each: 128 x 8192 / size, at least 4.
  static std::size_t ReceiveBufferCount(std::size_t bufferBytes);

  // --- ICoreMain operations [UI thread; each takes the core lock] ---
  bool SetPortCount(LONG count);
  bool OpenPort(LONG index);
  bool ClosePort(LONG index);
  bool SetSysExBuffer(LONG bufferBytes);
  void GetSettings(CoreMidiSettings& settings);
  bool SetSettings(const CoreMidiSettings& settings);
  /// Selects the sync input port (-1 clears); false (and cleared) for a bad index.
  bool SetSyncPort(LONG index);
  /// The oldest record, left in the queue; false when empty. [polling thread]
  bool Read(CoreMidiEvent& event);
  /// Removes the oldest record. [polling thread]
  void Release();

  /// Gives the receive buffers the devices returned back to them. [input thread]
  void RecycleStep();

  // --- the clock [timebase lock held] ---
  /// Posts a record of `status` (0x10 or 0x11) for the sync input port; `word` goes into the
  /// length field.
  void Post(BYTE status, DWORD word);
  /// Moves posted records into the queue unless a callback holds the callback lock (it does
  /// so itself then). [tick]
  void FlushPosts();

  // --- inspection for tests ---
  /// Receive buffers of open port `index` (0 when closed).
  std::size_t PortBufferCount(LONG index);

 private:
  struct Port final : midi::MidiInputSink {
    CoreMidiIn* engine = nullptr;
    LONG index = 0;
    std::unique_ptr<midi::MidiInput> device;
    std::vector<midi::MidiInBuffer> headers;
    std::unique_ptr<BYTE[]> memory;
    void OnShortMessage(DWORD message, DWORD timeMs) override;
    void OnLongData(midi::MidiInBuffer* buffer, DWORD timeMs) override;
  };
  struct Posted {
    BYTE status = 0;
    DWORD word = 0;
    LONG songTicks = 0;
    LONG freeTicks = 0;
  };

  void OnShort(Port& port, DWORD message, DWORD timeMs);
  void OnLong(Port& port, midi::MidiInBuffer* buffer);
  void Append(const CoreMidiEvent& event, bool withData);
  void DrainPosts(); // callback lock held
  void ClosePortLocked(LONG index); // core lock held
  void Recycle(const Port* closing); // core lock held
  bool AnyPortOpen() const;
  bool RebuildQueue(std::size_t records, std::size_t buffers, std::size_t bytes);

  CoreTimebase& m_timebase;
  CoreMidiOut& m_out;
  midi::MidiSystem& m_midi;
  sys::CriticalSection m_coreLock;
  std::mutex m_callbacks;
  std::mutex m_reader;
  std::vector<std::unique_ptr<Port>> m_ports;
  std::atomic<LONG> m_portCount{0};
  std::atomic<LONG> m_syncPort{-1};
  std::size_t m_bufferBytes;
  std::unique_ptr<CoreQueue> m_queue;
  rt::SpscRing<midi::MidiInBuffer*> m_recycle{256};
  rt::SpscRing<Posted> m_posts{64};
};

} // namespace core
