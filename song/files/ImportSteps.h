#pragma once
// The steps that every song file reader shares: the tracks and blocks made for an import,
// giving each block to its track, pairing note-ons with note-offs and joining system-exclusive
// packets. The objects are not bound to a document until the import installs them.

#include "song/CTrack.h"
#include "song/CVelmoDoc.h"
#include "song/files/NotePairing.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace songfiles {

/// What one import builds before it reaches the document: tracks and their blocks.
struct ImportData {
  std::vector<std::unique_ptr<song::CTrack>> tracks;
  std::vector<std::unique_ptr<song::CBlock>> blocks;
  bool notesPaired = false;  ///< the reader paired the notes itself: PairNotes is not wanted
  /// Whether a block may hold a set-tempo event, or a system-exclusive packet (MPSYS_EX2): a
  /// reader that knows every event it placed clears them, and the steps that look for those
  /// events skip their walk over every event of the song.
  bool mayHoldTempo = true;
  bool mayHoldSysExPackets = true;
};

/// `count` tracks with the import defaults: index i, the port (the first usable device port of
/// `doc`'s output map, 0 without one), channel 0 for track 0 and (i - 1) mod 16 for the rest,
/// transposition off on channel 9. `doc` may be null. Throws std::bad_alloc.
void CreateImportTracks(std::size_t count, song::CVelmoDoc* doc, ImportData& data);

/// `count` normal blocks named "Block<i>", from 0 to 960. Throws std::bad_alloc.
void CreateImportBlocks(std::size_t count, ImportData& data);

/// Gives block i to track i (one block each); the block array is emptied.
void AssignBlocksToTracks(ImportData& data);

/// Grows a block's end so that `event` (time plus duration) fits.
void ExtendBlockEnd(song::CBlock& block, const song::CSongEvent& event);
/// Grows a block's end so that a tick `end` ticks from the block's start fits.
void ExtendBlockEnd(song::CBlock& block, std::int64_t end);

/// Pairs, in every block, each note-on of length 0 with the first later note-off of the same
/// channel and key: the length becomes the distance, data byte 3 the note-off's velocity, and
/// the note-off goes. An unpaired note-on gets length 1 and release velocity 64. Linear in
/// the number of events.
void PairNotes(ImportData& data);

/// Of several set-tempo events on one tick of a block only the last stays: a player applies
/// them in order, so the last is in force.
void KeepLastTempoOfEachTick(ImportData& data);

/// For a time-code file: removes every set-tempo event and puts one of `tempo` at tick 0 of the
/// first track's first block. Throws std::bad_alloc.
void SetTimeCodeTempo(ImportData& data, std::uint32_t tempo);

/// Joins, in every normal block, each MPSYS_EX1 event that does not end with 0xF7 with the
/// MPSYS_EX2 events that follow it until the message ends (a packet ending with 0xF7) or the
/// next MPSYS_EX1. Every other MPSYS_EX2 event (after a complete message, or with none before
/// it) is an escape and stays as its own event. False when memory runs out.
bool MergeSysExPackets(ImportData& data);

} // namespace songfiles
