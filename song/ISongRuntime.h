#pragma once
// What the song document calls of the running engine's MIDI side: the live output with its
// held notes, the chase's fold, the published input settings and the queue of record-ready
// bitmaps. The engine implements it and the program hands it to the document when it wires the
// document to its engine; a document without one (file tools, tests that never play) uses
// NoSongRuntime, which sends nothing and queues nothing.

#include "core/ICoreMain.h"
#include "platform/com/WinTypes.h"
#include "platform/rt/Published.h"
#include "song/ChaseEvent.h"
#include "song/InputSettings.h"
#include "song/PlayerSettings.h"
#include "song/SongEventData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace song {

/// The song's live MIDI output: song events become channel messages on an immediate queue,
/// which a flush hands to the device core's untimed queue.
class ILiveMidiOutput {
 public:
  virtual ~ILiveMidiOutput() = default;

  /// The host's output buffer size: system-exclusive messages this long or longer are split.
  virtual void SetSysExChunkSize(std::uint32_t bytes) = 0;
  /// Queues the messages of `event` on `port`, channel `channel` (low 4 bits), leaving out
  /// what `filter` blocks; notes update the held-note table. [any thread]
  virtual void SendEvent(const SongEventData& event, LONG port, std::uint32_t channel,
                         std::uint32_t filter) = 0;
  /// Appends a short message. [any thread]
  virtual void QueueShort(LONG port, BYTE status, BYTE data1, BYTE data2) = 0;
  /// Hands the queue to the core in order; a refused entry and those after it stay queued.
  /// [any thread]
  virtual bool Flush(ICoreMain* core) = 0;
  /// Ends every held note on `port`, empties the held-note table and, with a core, flushes.
  /// [any thread]
  virtual void SilenceHeldNotes(LONG port, ICoreMain* core) = 0;
  /// How many note-ons of (channel, note) are held. [any thread]
  virtual std::uint32_t HeldCount(std::uint32_t channel, BYTE note) const = 0;
};

class ISongRuntime {
 public:
  virtual ~ISongRuntime() = default;

  virtual ILiveMidiOutput& Output() = 0;
  /// Folds `events` (in time order) into the state they leave in force and sends it through
  /// `send`, controller 7 left out with `skipVolume`. [any thread]
  virtual void Chase(std::vector<ChaseEvent>& events, bool skipVolume, const ChaseSend& send) = 0;
  /// Publishes the input thread's copy of `player`. [UI thread]
  virtual void PublishInputSettings(const PlayerSettings& player) = 0;
  /// The published input settings, for short reads. [any thread]
  virtual const rt::Published<InputSettings>& InputSettingsPublisher() const = 0;
  /// Queues a machine-control record-ready track bitmap; false when it is not queued.
  /// [MIDI input thread]
  virtual bool QueueRecordReady(std::vector<std::uint8_t> bitmap) = 0;
  /// Takes the first queued bitmap and answers which of `trackCount` tracks it marks
  /// (element 0 unused; an empty bitmap marks none); nothing when none is queued. [UI thread]
  virtual std::optional<std::vector<bool>> TakeRecordReady(std::size_t trackCount) = 0;
};

/// The runtime of a document that is not wired to an engine: it sends, holds and queues nothing
/// and reads the default input settings. [any thread]
ISongRuntime& NoSongRuntime();

} // namespace song
