#pragma once
// The song's live MIDI output: song events become channel messages on the immediate queue,
// which a flush hands to the device core's untimed queue. The held-note table counts the
// note-ons sent and not yet ended so that a track can be silenced; it is changed by the
// interface thread and by the MIDI input thread and is therefore kept under the queue's lock.

#include "core/ICoreMain.h"
#include "engine/midi/CPendingMidiQueue.h"
#include "song/ISongRuntime.h"
#include "song/SongEventData.h"

#include <atomic>
#include <cstdint>
#include <unordered_map>

namespace hostmidi {

/// Filter bits: a set bit blocks that kind of event.
enum FilterBit : std::uint32_t {
  kFilterNotes = 0x01,
  kFilterPolyAftertouch = 0x04,
  kFilterControllers = 0x08,
  kFilterProgram = 0x10,
  kFilterChannelPressure = 0x20,
  kFilterPitchBend = 0x40,
  kFilterSysEx = 0x80,
};

class HostMidiOutput final : public song::ILiveMidiOutput {
 public:
  /// Messages go to `queue`, an immediate queue that outlives this object.
  explicit HostMidiOutput(hostmidi::CPendingMidiQueue& queue) : m_queue(queue) {}

  /// The host's output buffer size: system-exclusive messages this long or longer are split.
  void SetSysExChunkSize(std::uint32_t bytes) override { m_chunkSize.store(bytes); }
  std::uint32_t SysExChunkSize() const { return m_chunkSize.load(); }

  /// Queues the messages of `event` on `port`, channel `channel` (low 4 bits), leaving out
  /// what `filter` blocks; notes update the held-note table. [any thread]
  void SendEvent(const song::SongEventData& event, LONG port, std::uint32_t channel,
                 std::uint32_t filter) override;

  /// Appends a short message. [any thread]
  void QueueShort(LONG port, BYTE status, BYTE data1, BYTE data2) override;
  /// Appends a long message (the data is copied), split into chunks as the chunk size asks.
  /// False when it is not sent: another status not shorter than the chunk size, a chunk size
  /// of 1 or less, or no memory. [any thread]
  bool QueueLong(LONG port, BYTE status, const BYTE* data, std::uint32_t length);

  /// Hands the queue to the core in order; a refused entry and those after it stay queued.
  /// [any thread]
  bool Flush(ICoreMain* core) override { return m_queue.Deliver(core); }

  /// Counts a note sent as status 0x80/0x90 on `channel`. [any thread]
  void CountNote(BYTE status, std::uint32_t channel, BYTE note, BYTE velocity);
  /// Ends every held note on `port` (note-on with velocity 0, as often as it is held),
  /// empties the table and, with a core, flushes. [any thread]
  void SilenceHeldNotes(LONG port, ICoreMain* core) override;
  /// How many note-ons of (channel, note) are held. [any thread]
  std::uint32_t HeldCount(std::uint32_t channel, BYTE note) const override;

 private:
  void QueueChunk(LONG port, BYTE status, const BYTE* data, std::uint32_t length);

  hostmidi::CPendingMidiQueue& m_queue;
  std::atomic<std::uint32_t> m_chunkSize{4096};
  std::unordered_map<std::uint32_t, std::uint32_t> m_held; ///< channel x 256 + note -> count
};

} // namespace hostmidi
