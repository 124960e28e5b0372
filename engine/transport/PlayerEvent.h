#pragma once
// The player event record of a scheduled event: what the plug-in stages, the played-events
// queue and the audio engine's sequencer are handed.

#include "engine/transport/ScheduledEvent.h"
#include "player/PlayerContract.h"

namespace transport {

/// The event as a player event at its tick (music time). A data block points into
/// `e.longData`, so the record must not outlive `e` (the queues copy it).
tagMPEVENT ToPlayerEvent(const ScheduledEvent& e);

/// The event as the software instruments take it: a metronome click (MPSEQSHORT, sub-kind 0
/// or 1 in data byte 1) becomes the note-on or note-off it stands for, its note and velocity
/// moved down one byte; every other event is its player event.
tagMPEVENT ToInstrumentEvent(const ScheduledEvent& e);

/// Whether a player event starts a note: a note-on of some velocity.
inline bool IsNoteOn(const tagMPEVENT& e) { return e.eStatus == MPNOTE_ON && e.byPost2 != 0; }
/// Whether a player event ends a note: a note-off, or a note-on of velocity 0 as MIDI has it.
inline bool IsNoteOff(const tagMPEVENT& e) {
  return e.eStatus == MPNOTE_OFF || (e.eStatus == MPNOTE_ON && e.byPost2 == 0);
}

} // namespace transport
