#pragma once
// The style markers in the song: each style block is tied to the song by a meta event in the
// master block (time = the block's start; data 7F 43 00 03, the block's id and its length,
// big-endian). Removing or moving a block deletes or rewrites its marker inside an edit step;
// the host's change messages about the master block then hide, show and move the blocks, so
// the host's undo and redo bring the style list along.

#include "player/PlayerContract.h"

#include <array>
#include <cstdint>
#include <unordered_map>

class CObject;

namespace arranger {

class CEditor;
class CStyleBlk;
class StyleBlockList;

inline constexpr std::size_t kStyleMarkerBytes = 12;

/// The data of a style marker for block `id` of `length` ticks.
std::array<BYTE, kStyleMarkerBytes> StyleMarkerData(std::uint32_t id, std::uint32_t length);
/// True when `event` is a style marker: a meta event of 12 bytes with the marker tag. Gives its
/// style id and length.
bool ReadStyleMarker(const tagMPEVENT& event, std::uint32_t* id, std::uint32_t* length);

/// True when `event` is the melody marker: a cue-point meta event (at least 9 bytes) whose
/// text starts "$Lyrc:".
bool IsMelodyMarker(const tagMPEVENT& event);
/// The melody channel (0 to 15) a melody marker names ("$Lyrc:<1 to 16>:"); false for another
/// event, an empty number, a number of 0 or above 16, or no closing ":".
bool ParseMelodyMarker(const tagMPEVENT& event, int* channel);

class StyleMarkers {
 public:
  StyleMarkers(CEditor& editor, StyleBlockList& blocks) : m_editor(editor), m_blocks(blocks) {}

  /// Inserts the marker of `block` into the master block; the caller holds an edit step.
  bool InsertMarker(const CStyleBlk& block);
  /// The first marker in the master block with `id`: its event (without data) and event id.
  bool FindMarker(std::uint32_t id, tagMPEVENT* event, DWORD* eventId);
  /// Deletes the marker of `block` (nothing when it has none); the caller holds an edit step.
  void DeleteMarker(const CStyleBlk& block);
  /// Deletes the markers whose id names no block of the list; the caller holds an edit step.
  void DeleteOrphanMarkers();
  /// Rewrites the marker of `block` when its time or length differ from the block's.
  void UpdateMarker(const CStyleBlk& block);
  /// Enters every marker of the master block into the marker map.
  void RebuildMarkerMap();
  /// True when a marker seen in the song carries `id`.
  bool IsIdInSong(std::uint32_t id) const;
  /// Empties the marker map.
  void Clear() { m_markers.clear(); }
  /// The melody marker of the master block seen last; all 0 when there is none.
  const tagMPID& GetMelodyMarker() const { return m_melodyMarker; }
  void SetMelodyMarker(const tagMPID& id) { m_melodyMarker = id; }

  /// Brings the blocks in line with the markers after a change message about an event of the
  /// master block. [UI thread]
  void OnSongChange(const CObject* message);
  /// Reads the master block's markers: a block whose marker is gone is hidden, a block whose
  /// marker is there is shown and takes the marker's time and length; the melody marker is
  /// the last one found, or none. Event handles change
  /// when the host re-homes events (an edit step closing, undo, redo), so the markers are
  /// matched by the style id they carry, not by event id.
  void Resync();

 private:
  bool MasterBlock(DWORD* track, DWORD* block);
  bool ReadMarker(DWORD eventId, LONGLONG* time, std::uint32_t* id, std::uint32_t* length);

  CEditor& m_editor;
  StyleBlockList& m_blocks;
  std::unordered_map<DWORD, std::uint32_t> m_markers; // event id -> style id
  tagMPID m_melodyMarker{};
};

} // namespace arranger
