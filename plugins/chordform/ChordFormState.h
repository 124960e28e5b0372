#pragma once
// What the chord-form window shows and what it is computed from: three chord slots around the
// song position (now, next, and the one being read from the song), the display settings
// (capo, high-position forms, the song's transposition), the song's own capo and forms, and
// flags telling the view what to repaint. The slot pipeline takes the chord block's events in
// song order.

#include "plugins/chordform/ChordSlot.h"

#include <array>
#include <cstdint>

namespace chordform {

/// Flags of ChordFormState::dirty: what the view repaints.
inline constexpr std::uint32_t kDirtyKey = 0x01;     ///< key field
inline constexpr std::uint32_t kDirtyCapo = 0x02;    ///< capo field
inline constexpr std::uint32_t kDirtyPlay = 0x04;    ///< play-key field
inline constexpr std::uint32_t kDirtyHigh = 0x08;    ///< set with the high switch
inline constexpr std::uint32_t kDirtyBoards = 0x10;  ///< chord names, fretboards, fret numbers
inline constexpr std::uint32_t kDirtySlots = kDirtyKey | kDirtyPlay | kDirtyBoards;
inline constexpr std::uint32_t kDirtyAll = 0x1F;

/// Capo value meaning "not known yet" (song capo) or "not chosen" (capo setting).
inline constexpr std::int32_t kUnknownCapo = 255;

struct ChordFormState {
  bool active = false;              ///< the song has at least one chord event
  bool songFormsAvailable = false;  ///< the song carries forms and the user lets them be used
  bool useSongForms = false;        ///< derived, see DeriveUseSongForms
  bool infoFlag = false;            ///< from the song's capo information
  std::int32_t infoValue = 10;      ///< from the song's capo information
  std::array<std::uint8_t, 6> openStrings = {64, 59, 55, 50, 45, 40};
  std::int32_t songCapo = kUnknownCapo;
  std::int32_t capoSetting = kUnknownCapo;  ///< 0..11
  std::int32_t transposition = 0;           ///< semitones, the host's master transposition
  bool high = false;                        ///< high-position forms chosen
  std::int32_t capo = 0;                    ///< effective: 0 when high, else capoSetting
  chords::KeySignature soundingKey;
  chords::KeySignature playKey;
  std::uint32_t dirty = 0;

  ChordSlot& Now() { return m_slots[m_now]; }
  ChordSlot& Next() { return m_slots[m_next]; }
  ChordSlot& Work() { return m_slots[m_work]; }
  const ChordSlot& Now() const { return m_slots[m_now]; }
  const ChordSlot& Next() const { return m_slots[m_next]; }
  const ChordSlot& Work() const { return m_slots[m_work]; }

  /// Computes the keys, shown chords, used forms and grids that are out of date. [UI thread]
  void PrepareDisplay();
  std::uint32_t Dirty() const { return dirty; }
  void ClearDirty() { dirty = 0; }

  // ---- Settings helpers ----------------------------------------------------------------
  /// useSongForms = songFormsAvailable, not high, and transposition + songCapo - capo an exact
  /// multiple of 12.
  void DeriveUseSongForms();
  /// Recomputes useSongForms and marks the shown chords, forms and grids of now and next out
  /// of date (dirty gets kDirtyBoards).
  void InvalidateDisplay();

  // ---- Slot pipeline ---------------------------------------------------------------------
  /// All three slots cleared at time 0 with the key C major, the work slot complete.
  void ResetSlots();
  /// A key signature at `time`: replaces the work slot's keys when not later than its time,
  /// else is appended.
  void TakeKey(std::int64_t time, const chords::KeySignature& key);
  /// A chord event's four bytes at `time`.
  void TakeChord(std::int64_t time, const std::uint8_t* bytes, std::size_t size);
  /// A song form's six pairs at `time`, decoded with the song capo; alone it completes nothing.
  void TakeSongForm(std::int64_t time, const std::uint8_t (&pairs)[kSongFormPairBytes]);
  /// The events ran out: an incomplete work slot becomes an end slot, then the roles turn.
  void TakeEndOfEvents();
  /// Moves now's key cursor to `time`; dirty gets key and play when it moved.
  void MoveNowKeyCursor(std::int64_t time);

  /// The three slots and their roles, as the reading left them.
  struct Pipeline {
    std::array<ChordSlot, 3> chordSlots;
    std::size_t now = 0;
    std::size_t next = 1;
    std::size_t work = 2;
  };
  Pipeline SavePipeline() const { return {m_slots, m_now, m_next, m_work}; }
  /// Puts back a pipeline saved during this song's reading; the shown chords, forms and grids
  /// are computed afresh (the capo or transposition may have changed since), dirty gets the
  /// slots.
  void RestorePipeline(const Pipeline& pipeline);

 private:
  /// Starts a new work slot at a later `time`, turning the roles first when the work slot is
  /// complete.
  void StartWorkAt(std::int64_t time);
  /// now <- next <- work <- now; the new work slot's keys start with next's last key.
  void Rotate();
  void MakeEndSlot(ChordSlot& slot);

  std::array<ChordSlot, 3> m_slots{};
  std::size_t m_now = 0;
  std::size_t m_next = 1;
  std::size_t m_work = 2;
};

} // namespace chordform
