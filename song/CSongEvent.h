#pragma once
// CSongEvent: one event of a block, holding a SongEventData record and owning its long data
// (for MPWAVE a SongWaveRecord whose wide path is task memory owned by the event).

#include "platform/archive/CObject.h"
#include "platform/rt/PooledStock.h"
#include "platform/rt/SlabPool.h"
#include "song/SongEventData.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>

class CArchive;

namespace song {

class SongEventStock;

/// The fields of a short event (MPNULL to MPPITCH_BEND) that a reader fills; the rest of the
/// record keeps its default.
struct ShortMessage {
  std::int32_t time;
  std::uint32_t type;
  std::uint32_t channel;
  std::uint8_t data1;
  std::uint8_t data2;
};

class CSongEvent : public CObject, public rt::Pooled {
  DECLARE_SERIAL(CSongEvent)

 public:
  /// An empty MPNULL event without long data.
  CSongEvent() = default;
  CSongEvent(const CSongEvent&) = delete;
  CSongEvent& operator=(const CSongEvent&) = delete;
  ~CSongEvent() override;

  /// The record; its long-data pointer belongs to this event.
  const SongEventData& Data() const { return m_data; }
  /// Sets the time alone (ticks from the block start).
  void SetTime(std::int32_t time) { m_data.time = time; }

  /// Copies `src` into this event by type: short types copy the record as it stands; long
  /// types copy the bytes into a new buffer, keeping this event's data bytes and length;
  /// MPWAVE copies the wave record with a new copy of its path and keeps this event's time and
  /// channel. With `withExtension` the extension is copied too. `src` may be this event's own
  /// record. False for an unknown type or when memory runs out (the event is then unchanged).
  bool SetData(const SongEventData& src, bool withExtension);
  /// Makes this event a copy of `other` in every field (its own long data and wave path);
  /// false when memory runs out (this event then holds no long data).
  bool CopyFrom(const CSongEvent& other);
  /// Exchanges the contents of two events.
  void Swap(CSongEvent& other) noexcept { std::swap(m_data, other.m_data); }
  /// Replaces the long data with `size` uninitialised bytes; false (and none) when out of
  /// memory.
  bool AllocLongData(std::uint32_t size);
  /// Frees the long data (and the wave path of MPWAVE).
  void FreeLongData();
  /// Writable long data, for readers that fill it after AllocLongData.
  std::uint8_t* LongData() { return m_data.longData; }
  /// Sets the extension alone.
  void SetExtension(const SongEventExtension& ext) { m_data.ext = ext; }
  /// Ends a note-on: its length in ticks and its release velocity (data byte 3).
  void SetNoteEnd(std::int32_t length, std::uint8_t release) {
    m_data.length = length;
    m_data.data[2] = release;
  }
  /// Duration in ticks: the length of a note-on, the packed duration of a long sequencer
  /// event, 0 for the rest.
  std::int32_t GetDuration() const;

  /// The wave record of an MPWAVE event with its long data, else null.
  const SongWaveRecord* Wave() const;

  /// Writes or reads the archive form. Reading throws archive errors on bad input and leaves
  /// the event partly filled; callers discard it then.
  void Serialize(CArchive& ar) override;

 private:
  friend std::unique_ptr<CSongEvent> NewShortSongEvent(const ShortMessage&, SongEventStock&);
  /// A short event of `message` with the default extension and no long data.
  explicit CSongEvent(const ShortMessage& message) {
    m_data.time = message.time;
    m_data.type = message.type;
    m_data.channel = message.channel;
    m_data.data[0] = message.data1;
    m_data.data[1] = message.data2;
  }

  /// Frees the long data (and the wave path of MPWAVE) and takes `buffer` of `size` bytes.
  void AdoptLongData(std::uint8_t* buffer, std::uint32_t size);

  SongEventData m_data;
};

/// Allocates an empty event; null when memory runs out.
std::unique_ptr<CSongEvent> NewSongEvent();

/// Memory for new events, taken from the pool a batch at a time: for a reader that builds
/// many events in a row.
class SongEventStock : public rt::PooledStock<sizeof(CSongEvent)> {};

/// Asked before each allocation of an event and of an event's long data; false makes that
/// allocation fail as if memory had run out. For tests of memory failures.
using EventAllocationHook = bool (*)();

/// Installs `hook` (null: allocations are only refused when memory runs out). [any thread]
void SetEventAllocationHook(EventAllocationHook hook);

namespace detail {
/// The installed hook; read inline by the readers' event allocation, once per event.
inline std::atomic<EventAllocationHook> g_eventAllocationHook{nullptr};
/// True unless the installed hook refuses the next allocation. [any thread]
inline bool EventAllocationAllowed() {
  const EventAllocationHook hook = g_eventAllocationHook.load(std::memory_order_relaxed);
  return !hook || hook();
}
} // namespace detail

/// Makes, in memory from `stock`, the short event of `message` (type MPNULL to MPPITCH_BEND)
/// with the default extension and no long data; null when memory runs out. Inline: a reader
/// calls it for most events of a file, and the message's fields go straight from registers
/// into the event.
inline std::unique_ptr<CSongEvent> NewShortSongEvent(const ShortMessage& message,
                                                     SongEventStock& stock) {
  assert(IsShortType(message.type));
  if (!IsShortType(message.type) || !detail::EventAllocationAllowed()) return nullptr;
  void* memory = stock.Take();
  // Deleting the event gives the block back to the pool through CSongEvent's operator delete.
  return std::unique_ptr<CSongEvent>(memory ? ::new (memory) CSongEvent(message) : nullptr);
}

} // namespace song
