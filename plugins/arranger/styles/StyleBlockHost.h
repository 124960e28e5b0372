#pragma once
// What a style block needs of the document and editor that own it: whether an arrangement is
// present, the part switches and note tables of the accompaniment channels, the chords of the
// song, the tracks and ports events go to, and the block list's order. The arranger document
// implements it; tests give a fake.

#include "player/PlayerContract.h"
#include "plugins/arranger/editor/ChordEvent.h"

#include <cstdint>
#include <string>

namespace arranger {

class CStyleBlk;

class StyleBlockHost {
 public:
  virtual ~StyleBlockHost() = default;
  /// False while the document holds no arrangement: nothing is sent.
  virtual bool IsArrangementPresent() const = 0;
  /// The part switch B of `channel` (8 to 15): true while the part plays; while it is false the
  /// part's notes are only recorded in the note table. False for other channels.
  virtual bool IsNoteTrackingOff(DWORD channel) const = 0;
  /// Marks (on) or clears `note` in the note table of `channel` (8 to 15). [playback thread]
  virtual void TrackNote(DWORD channel, BYTE note, bool on) = 0;
  /// The chord at `tick` from the song's chord events; false when none is known.
  virtual bool GetChordAt(std::int64_t tick, ChordInForce* chord) = 0;
  /// Track and port of system-exclusive output; 0 for none.
  virtual DWORD GetSysExTrack() const = 0;
  virtual DWORD GetDefaultPort() const = 0;
  /// Track and port of the accompaniment track that plays `channel`; 0 for none.
  virtual DWORD GetChannelTrack(DWORD channel) const = 0;
  virtual DWORD GetChannelPort(DWORD channel) const = 0;
  /// True when `block` heads the editor's style block list.
  virtual bool IsFirstBlock(const CStyleBlk* block) const = 0;
  /// End of the song in ticks.
  virtual std::int64_t GetSongEnd() = 0;
  /// The name of port `portId`; "NONE" for 0 or an unknown port.
  virtual std::string GetPortName(DWORD portId) = 0;
  /// The id of MIDI track number `number`; 0 when none.
  virtual DWORD FindTrackNumber(DWORD number) = 0;
  /// Sends `event` at once (a chase without sink).
  virtual void SendNow(const tagMPEVENT& event) = 0;
};

} // namespace arranger
