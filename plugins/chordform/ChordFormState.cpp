/*
 * Passes chords through three slots, work, next and now, and prepares the last two for display.
 * Events fill the work slot; a chord or form at a later time first rotates the slots if work is
 * complete, so a chord reaches Next only once something after it was read. PrepareDisplay
 * transposes chords and builds grids once per slot, until InvalidateDisplay or RestorePipeline
 * clears the flags.
 */
#include "plugins/chordform/ChordFormState.h"

#include "plugins/chordform/FingeringForm.h"

namespace chordform {

namespace {

// Remainder with the dividend's sign, as the settings arithmetic expects.
std::int32_t Remainder12(std::int32_t value) { return value % 12; }

chords::KeySignature Transposed(chords::KeySignature key, int semitones) {
  chords::TransposeKey(key, semitones);
  return key;
}

void PrepareSlot(ChordFormState& state, ChordSlot& slot, int shift) {
  if (!slot.Has(kSlotShown)) {
    const chords::KeySignature spelling = Transposed(slot.keys.First().key, shift);
    const bool songForm = state.useSongForms && slot.Has(kSlotSongForm);
    if (songForm || slot.Has(kSlotChord)) {
      slot.shownChord = slot.readChord;
      chords::TransposeChord(slot.shownChord, spelling.sharpsOrFlats, shift);
      if (songForm) slot.usedForm = slot.songForm;
      else LookUpForm(state.high, slot.shownChord, slot.usedForm);
      slot.flags |= kSlotShown;
    }
  }
  if (!slot.Has(kSlotGrid)) {
    BuildGrid(slot.usedForm, state.capo, slot.grid);
    slot.flags |= kSlotGrid;
  }
}

} // namespace

void ChordFormState::PrepareDisplay() {
  soundingKey = Transposed(Now().keys.Current().key, transposition);
  // The capo raises the sound, so the shown chord is lowered by it: transposition 3 with capo 5
  // gives -2, and a D is shown as C.
  const int shift = Remainder12(transposition - capo);
  playKey = Transposed(Now().keys.Current().key, shift);
  PrepareSlot(*this, Now(), shift);
  PrepareSlot(*this, Next(), shift);
}

void ChordFormState::DeriveUseSongForms() {
  // The song's fingerings fit only while the chords keep the shapes they were written for:
  // transposition 2, song capo 1 and capo 3 give 0.
  useSongForms = songFormsAvailable && !high && Remainder12(transposition + songCapo - capo) == 0;
}

void ChordFormState::InvalidateDisplay() {
  DeriveUseSongForms();
  Now().flags &= ~(kSlotShown | kSlotGrid);
  Next().flags &= ~(kSlotShown | kSlotGrid);
  dirty |= kDirtyBoards;
}

void ChordFormState::ResetSlots() {
  m_now = 0;
  m_next = 1;
  m_work = 2;
  for (ChordSlot& slot : m_slots) {
    slot.Clear();
    slot.time = 0;
    slot.keys.Reset({0, chords::KeySignature{}});
  }
  // Counts as complete without a chord, so a first chord after time 0 rotates this empty slot
  // onward, while one at 0 is stored in it.
  Work().flags = kSlotComplete;
  dirty |= kDirtySlots;
}

void ChordFormState::TakeKey(std::int64_t time, const chords::KeySignature& key) {
  // A key no later than the slot replaces its starting key; a later one is a change within the
  // slot.
  if (time <= Work().time) Work().keys.Reset({time, key});
  else Work().keys.Append({time, key});
}

void ChordFormState::StartWorkAt(std::int64_t time) {
  // A chord and a form at the same time share one slot, in either order.
  if (time <= Work().time) return;
  if (Work().Has(kSlotComplete)) Rotate();
  Work().time = time;
  Work().Clear();
}

void ChordFormState::TakeChord(std::int64_t time, const std::uint8_t* bytes, std::size_t size) {
  StartWorkAt(time);
  ChordSlot& work = Work();
  work.readChord = {};
  chords::DecodeChordEvent(work.readChord, bytes, size);
  work.flags |= kSlotComplete | kSlotChord;
}

void ChordFormState::TakeSongForm(std::int64_t time,
                                  const std::uint8_t (&pairs)[kSongFormPairBytes]) {
  StartWorkAt(time);
  DecodeSongForm(pairs, songCapo, Work().songForm);
  Work().flags |= kSlotSongForm;
}

void ChordFormState::TakeEndOfEvents() {
  if (!Work().Has(kSlotComplete) && Work().time != kEndTime) {
    // A work slot with a form but no chord becomes the end slot, and its keys go to Next so that
    // late key changes are kept.
    MakeEndSlot(Work());
    Next().keys.AppendAll(Work().keys);
  }
  Rotate();
  MakeEndSlot(Work());
}

void ChordFormState::MoveNowKeyCursor(std::int64_t time) {
  if (Now().keys.MoveCursor(time)) dirty |= kDirtyKey | kDirtyPlay;
}

void ChordFormState::RestorePipeline(const Pipeline& pipeline) {
  m_slots = pipeline.chordSlots;
  m_now = pipeline.now;
  m_next = pipeline.next;
  m_work = pipeline.work;
  // The saved chords may have been prepared under another capo or transposition, so they must be
  // prepared again.
  for (ChordSlot& slot : m_slots) slot.flags &= ~(kSlotShown | kSlotGrid);
  dirty |= kDirtySlots;
}

void ChordFormState::Rotate() {
  const std::size_t oldNow = m_now;
  m_now = m_next;
  m_next = m_work;
  m_work = oldNow;
  // The reused slot starts with the last key known, which holds if no key event comes before its
  // chord.
  Work().keys.Reset(Next().keys.Last());
  dirty |= kDirtySlots;
}

void ChordFormState::MakeEndSlot(ChordSlot& slot) {
  slot.time = kEndTime;
  slot.Clear();
}

} // namespace chordform
