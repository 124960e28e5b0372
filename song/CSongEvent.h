#pragma once
// CSongEvent: one event of a block, holding a SongEventData record and owning its long data
// (for MPWAVE a SongWaveRecord whose wide path is task memory owned by the event).

#include "platform/archive/CObject.h"
#include "song/SongEventData.h"

#include <cstdint>
#include <memory>

class CArchive;

namespace song {

class CSongEvent : public CObject {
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
  /// channel. With `withExtension` the extension is copied too. False for an unknown type or
  /// when memory runs out (the event then holds no long data).
  bool SetData(const SongEventData& src, bool withExtension);
  /// Replaces the long data with `size` uninitialised bytes; false (and none) when out of
  /// memory.
  bool AllocLongData(std::uint32_t size);
  /// Frees the long data (and the wave path of MPWAVE).
  void FreeLongData();
  /// Writable long data, for readers that fill it after AllocLongData.
  std::uint8_t* LongData() { return m_data.longData; }
  /// Sets the extension alone.
  void SetExtension(const SongEventExtension& ext) { m_data.ext = ext; }
  /// Duration in ticks: the length of a note-on, the packed duration of a long sequencer
  /// event, 0 for the rest.
  std::int32_t GetDuration() const;

  /// The wave record of an MPWAVE event with its long data, else null.
  const SongWaveRecord* Wave() const;

  /// Writes or reads the archive form. Reading throws archive errors on bad input and leaves
  /// the event partly filled; callers discard it then.
  void Serialize(CArchive& ar) override;

 private:
  SongEventData m_data;
};

/// Allocates an empty event; null when memory runs out.
std::unique_ptr<CSongEvent> NewSongEvent();

} // namespace song
