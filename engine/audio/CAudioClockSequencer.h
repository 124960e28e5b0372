#pragma once
// CAudioClockSequencer: delivers song events to the software instruments in step with the
// audio device. The transport queues events with their song times; once per audio block the
// engine asks the sequencer to move every event that falls into that block (with its sample
// offset) into the block list and to let the instruments render the block. The window moves
// by exactly one block per audio callback, so instruments stay sample-locked to the clips.
//
// Sample positions: the samples of all scheduled windows are counted from their summed song
// time, converted once (truncated), so instrument events and clips never drift apart.
//
// Threads: the transport queues timed events and sets the time base, the UI queues immediate
// events and flushes, the audio thread runs ProcessBlock. The block list is the audio
// thread's own: flushes and port refreshes are requests it carries out at the start of its
// next block. The other queues' sections are held by other threads only to link a node or
// swap a table; the audio thread only tries them and takes a queue whose section is held at
// the next block, and it walks the plug-in list's real-time copy, so no lock another thread
// holds keeps the instruments from a block.

#include "player/AudioBlock.h"
#include "pluginhost/CMPEventQueue.h"
#include "pluginhost/EventNodePool.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace song {
class CVelmoDoc;
}
namespace pluginhost {
class CPluginList;
}

namespace audioengine {

/// ProcessBlock flags: bit 0 advances the window (transport running), bits 1 and 2 play the
/// immediate queues A and B.
enum SequencerFlag : std::uint32_t {
  kSeqTimed = 0x1,
  kSeqImmediateA = 0x2,
  kSeqImmediateB = 0x4,
  kSeqFlushLater = 0x8,
};

class CAudioClockSequencer {
 public:
  /// Room for `nodes` queued events (the pool all four queues share).
  explicit CAudioClockSequencer(std::uint32_t nodes = 4096);
  ~CAudioClockSequencer();
  CAudioClockSequencer(const CAudioClockSequencer&) = delete;
  CAudioClockSequencer& operator=(const CAudioClockSequencer&) = delete;

  /// Stores the document, its connected plug-ins, the rate and block size, tells every
  /// instrument the format and makes fresh queues. 1. [UI thread]
  int Setup(song::CVelmoDoc* document, pluginhost::CPluginList* plugins, std::uint32_t sampleRate,
            std::uint32_t blockSize);
  /// The song time (100 ns) at which the window the transport is about to schedule starts.
  void SetTimeBase(std::int64_t time);
  /// A window of [start, end) song time was scheduled. [transport thread]
  void AddWindow(std::int64_t start, std::int64_t end);
  /// Empties the timed queue and zeroes the counters (playback starts). [transport thread]
  void Reset();
  /// Queues a copy of `event`: flags bit 0 at its tick time through the tempo map, bit 1 or 2
  /// at once (queue A or B). 0 for a null event, without a document or queue. [any thread]
  int QueueEvent(const tagMPEVENT* event, std::uint32_t flags);
  /// Releases sounding notes at the start of the next block: bit 1 / bit 2 of the immediate
  /// queues; bit 0 the timed queue's, at the next idle block with bit 3, else at the position
  /// scheduled now with all notes off on every channel. 1. [any thread]
  int Flush(std::uint32_t flags);
  /// Hands the per-track words to the timed queue's table and re-dispatches the block list.
  void SetPortMap(std::uint32_t count, const std::uint32_t* words);
  /// Re-dispatches the sounding notes through the table at the start of the next block.
  void RefreshPorts();
  /// One audio block (see the class comment). 0 when a queue or the record is missing.
  /// [audio thread; no allocation, no waiting lock]
  int ProcessBlock(AudioBlockRecord* block, std::uint32_t flags);

  std::int64_t ScheduledSamples() const { return m_scheduledSamples.load(); }
  std::int64_t WindowStart() const { return m_windowStart.load(); }
  std::uint32_t SampleRate() const { return m_sampleRate; }
  std::uint32_t BlockSize() const { return m_blockSize; }

 private:
  /// What other threads ask the audio thread to do at the start of its next block.
  enum Request : std::uint32_t {
    kRequestFlushA = 0x1,
    kRequestFlushB = 0x2,
    kRequestFlushTimedNow = 0x4,
    kRequestDispatch = 0x8,
  };
  /// Carries out the requests among `ready` (those whose queues' sections are held) and keeps
  /// the others for a later block. [audio thread]
  void RunRequests(std::uint32_t ready);

  std::recursive_mutex m_lock;
  song::CVelmoDoc* m_document = nullptr;
  pluginhost::CPluginList* m_plugins = nullptr;
  std::unique_ptr<pluginhost::EventNodePool> m_pool;
  std::unique_ptr<pluginhost::CMPEventQueue> m_timed;
  std::unique_ptr<pluginhost::CMPEventQueue> m_immediateA;
  std::unique_ptr<pluginhost::CMPEventQueue> m_immediateB;
  std::unique_ptr<pluginhost::CMPEventQueue> m_blockList;
  std::uint32_t m_nodes;
  std::atomic<std::int64_t> m_scheduledTime{0};     ///< summed window time, 100 ns
  std::atomic<std::int64_t> m_scheduledSamples{0};
  std::atomic<std::int64_t> m_timeBase{0};
  std::atomic<std::int64_t> m_windowStart{0};
  std::uint32_t m_sampleRate = 44100;
  std::uint32_t m_blockSize = 512;
  std::atomic<bool> m_flushPending{false};
  std::atomic<std::uint32_t> m_requests{0};
  std::atomic<std::int64_t> m_flushTimedAt{0};  ///< the position a timed flush ends notes at
};

} // namespace audioengine
