#pragma once
// CAaBase: the index of the song's chord events (those of the master block, sorted by time)
// that answers which chord sounds at a time and which comes next.

#include "player/PlayerContract.h"
#include "plugins/arranger/editor/ChordEvent.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace arranger {

class CEditor;

class CAaBase {
 public:
  /// One indexed chord event.
  struct Entry {
    std::int64_t time;
    DWORD eventId;
  };
  using ChordAt = ChordInForce;

  virtual ~CAaBase() = default;
  /// Keeps the editor and builds the index; nothing without an editor. [UI thread]
  void Attach(CEditor* editor);
  /// Rebuilds the index from the master block. [UI thread]
  void InitEvent();
  void ClearEvents();
  /// The chord sounding at `time` and the next; false when an event cannot be read or there
  /// is no song. [UI thread]
  bool GetChord(std::int64_t time, ChordAt* out);
  /// Called for every selected event the index walk meets (the document's selection record).
  void SetSelectionSink(std::function<void(DWORD track, DWORD block, DWORD eventId)> sink) {
    m_selectionSink = std::move(sink);
  }
  /// The chord event test.
  virtual bool IsChordEvent(const BYTE* data, DWORD size) const;
  const std::vector<Entry>& Entries() const { return m_entries; }

 private:
  bool CodeOf(const Entry& entry, std::uint32_t* code);

  CEditor* m_editor = nullptr;
  std::vector<Entry> m_entries;
  DWORD m_track = 0;
  DWORD m_block = 0;
  std::function<void(DWORD, DWORD, DWORD)> m_selectionSink;
};

} // namespace arranger
