#pragma once
// The model behind the chord-form window: finds the song's chord events, keeps the chord that
// sounds now and the next one around the song position as the song plays, and holds the
// display settings with the song's own capo and forms. It owns no window: the view calls it
// from its message handlers, asks the state to prepare what is dirty and repaints that.
//
// All song access goes through the player interfaces the document borrows it; reading is
// incremental (a time tick reads only up to the chord after the position); a scan of the song
// reads from the start, a jump from the last place kept before the new position. Player failures never raise: a parameter
// that cannot be read keeps its default, a failed event read ends the reading as if the
// events had run out. [UI thread]

#include "plugins/chordform/ChordBlockReader.h"
#include "plugins/chordform/ChordCheckpoints.h"
#include "plugins/chordform/ChordFormState.h"
#include "player/PlayerContract.h"

#include <cstdint>
#include <limits>

namespace chordform {

/// A time before every song time: no first chord, or a position that could not be read.
inline constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();

class ChordFormModel {
 public:
  /// (Re)builds everything for the current song and position. The interfaces are borrowed
  /// and must outlive the connection. `resetCapo` forgets the capo setting (the song's is
  /// taken); `readProjectValues` takes the stored high and capo values first;
  /// `songFormsOption` lets the song's own forms be used; `offsetMs` is how far the display
  /// runs ahead of the song position. Writes the high and capo values back where the stored
  /// ones differ.
  void Connect(IMPTimeConvert* timeConvert, IMPSongData* songData, IMPParameters* parameters,
               bool resetCapo, bool readProjectValues, bool songFormsOption, int offsetMs);
  /// Forgets the interfaces and resets the state (slots empty, nothing active).
  void Disconnect();
  /// Moves the slots to the current song position plus the display offset.
  void FollowTime();

  /// The host's transposition changed: the capo moves with it so that the play key stays, and
  /// is stored.
  void OnTransposeChanged();
  /// The stored high-position value changed: takes it when it differs.
  void OnHighPositionChanged();
  /// The stored capo changed: takes it when it differs.
  void OnCapoChanged();

  /// Chooses capo fret `capo` (0..11); with high forms only the setting changes.
  void SetCapo(std::int32_t capo);
  /// Chooses the key the guitarist plays in: the capo that turns it into the sounding key.
  void SetPlayKey(const chords::KeySignature& key);
  /// Chooses high-position forms (capo 0) or open-position forms with the capo setting.
  void SetHighPosition(bool high);
  /// Writes the capo setting to the project when the stored one differs or is missing.
  void StoreCapo();
  /// Writes the high-position choice to the project when the stored one differs or is missing.
  void StoreHighPosition();

  /// The state for reading and for PrepareDisplay and ClearDirty.
  const ChordFormState& State() const { return m_state; }
  ChordFormState& State() { return m_state; }
  /// The time of the first chord when it lies before beat 2 of the song's second measure,
  /// else kNoTime; before it the first chord is already shown.
  std::int64_t FirstChordTime() const { return m_firstChordTime; }

 private:
  enum class Read { Other, ChordOrForm, End };

  void ScanSong(bool songFormsOption);
  bool FindChordBlock();
  std::int64_t ChordLimit();
  void Prime();
  void AdvanceTo(std::int64_t position);
  void TakeDefaultCapo();
  void NoteFirstChord(std::int64_t limit);
  std::int64_t ReadPosition();
  /// Reads and dispatches one event; End (after nothing) when the events ran out.
  Read ReadOne();
  /// Reads until a chord or form event was dispatched; at the end, the end-of-events step.
  void ReadToChordOrForm();
  /// Moves the capo setting and the effective capo; dirty as a capo change.
  void ApplyCapoSetting(std::int32_t capo);

  IMPTimeConvert* m_timeConvert = nullptr;
  IMPSongData* m_songData = nullptr;
  IMPParameters* m_parameters = nullptr;
  ChordBlockReader m_reader;
  ChordCheckpoints m_checkpoints;  ///< of the reading since the last scan
  std::int64_t m_offset = 0;  ///< 100-ns units
  std::int64_t m_firstChordTime = kNoTime;
  bool m_takeCapoInfo = false;  ///< while scanning, until the first chord event
  ChordFormState m_state;
};

} // namespace chordform
