#pragma once
// Undo steps and their records. A record is the kind and six words; the words hold list
// positions (pointer-sized in memory), ticks, indices or kind words by kind, and records of
// kinds 302 and 303 may own a saved copy of an event.

#include "song/CSongEvent.h"
#include "song/PosList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace song {

/// Record kinds.
enum UndoKind : std::int32_t {
  kUndoTrackInserted = 100,
  kUndoTrackDeleted = 101,
  kUndoTrackMoved = 102,
  kUndoBlockInserted = 201,
  kUndoBlockDeleted = 202,
  kUndoBlockMoved = 203,
  kUndoLinkConverted = 206,
  kUndoBlockEnd = 207,
  kUndoEventInserted = 300,
  kUndoEventDeleted = 301,
  kUndoEventMoved = 302,
  kUndoEventChanged = 303,
};

using UndoWord = std::uintptr_t;

inline UndoWord PosWord(Position pos) { return reinterpret_cast<UndoWord>(pos); }
inline Position WordPos(UndoWord word) { return reinterpret_cast<Position>(word); }
inline UndoWord IntWord(std::int32_t value) {
  return static_cast<UndoWord>(static_cast<std::uint32_t>(value));
}
inline std::int32_t WordInt(UndoWord word) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(word));
}

/// One elementary change: w[0] is the kind, w[1]..w[6] its words.
struct CUndoObj {
  std::array<UndoWord, 7> w{};
  std::unique_ptr<CSongEvent> saved;  ///< word 5 of kinds 302 and 303

  std::int32_t Kind() const { return WordInt(w[0]); }
  bool IsEventKind() const { return Kind() >= 300 && Kind() <= 303; }
};

/// One named step: its records in order and, per event position, the event records that name
/// it, so that re-pointing an event costs one lookup per step.
struct CUndo {
  std::string name;
  std::vector<std::unique_ptr<CUndoObj>> records;
  std::unordered_map<UndoWord, std::vector<std::size_t>> eventIndex;
};

} // namespace song
