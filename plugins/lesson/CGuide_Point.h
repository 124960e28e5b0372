#pragma once
// CGuide_Point: the judge of one lesson guide. On every position report during playback it
// walks the note-ons of the chosen parts and moves each note through its time windows:
// reserve (timing practice: the chord the player is to play next), stop (the song waits when
// the player is late) and light (the key lights ahead of the note). It works on the guide's
// lesson state and allocates nothing.

#include "player/PlayerContract.h"

namespace lesson {

class CGuide;
struct NoteBuffer;
struct LessonNoteRef;

/// Slots of the per-channel state (chord times); channel slots above this are folded into it.
inline constexpr int kChannelSlots = 16;

class CGuide_Point {
public:
  void Attach(CGuide* guide) { m_guide = guide; }
  /// One judging pass over the right-hand, left-hand and melody parts. [caller's thread,
  /// lesson lock held]
  void JudgeAll(CGuide* guide);
  /// Clears the judging flags of a part's notes, its lit keys and the slot's chord time.
  void ResetPart(const NoteBuffer* notes, LessonNoteRef* list, int count, DWORD slot);
  /// All chord times 0.
  void Reset();
  /// Lights a note's key unless a lit entry has the same note and time.
  void AddLitKey(const tagMPEVENT* note);

  /// False when the note time is at or before the judging start, a time is negative or
  /// from is after to; else from <= now <= to.
  static int InWindow(LONGLONG now, LONGLONG noteTime, LONGLONG from, LONGLONG to,
                      LONGLONG judgingStart);
  /// InWindow; in key practice also true while the note belongs to the chord being waited
  /// for (chord time <= note time < chord time + chord span).
  static int InStopWindow(LONGLONG now, LONGLONG noteTime, LONGLONG from, LONGLONG to,
                          LONGLONG chordTime, LONGLONG judgingStart, DWORD mode,
                          LONGLONG chordSpan);

  LONGLONG ChordTime(DWORD slot) const { return m_chordTime[slot % kChannelSlots]; }

private:
  void JudgeTiming(const NoteBuffer* notes, LessonNoteRef* list, int count, DWORD slot);
  void JudgeKeys(const NoteBuffer* notes, LessonNoteRef* list, int count, DWORD slot);
  LONGLONG LightAhead(LONGLONG noteTime) const;
  void RestoreRemovedLitKey(bool lampOnly);
  void LightChord(LessonNoteRef& ref, const tagMPEVENT& note, LONGLONG& litChord);
  /// Puts the key's lamp (lampOnly) or the whole key out and lights it again.
  void Relight(const tagMPEVENT& note, bool lampOnly);
  /// The last steps for a note: its key goes out once it left the light window, and a key
  /// taken out of the table that another lit note needs comes back on.
  void LeaveLight(LessonNoteRef& ref, const tagMPEVENT& note, bool inLight, bool lampOnly);
  /// Moves the lit entry of `expected` into the removed-lit-key record (its lamp out first
  /// with `lampOut`).
  void TakeLitKey(const tagMPEVENT& expected, bool lampOut);
  /// Re-lights every lit key whose note is not before now.
  void RelightFromNow(bool lampOnly);

  CGuide* m_guide = nullptr;
  LONGLONG m_now = 0;
  LONGLONG m_chordTime[kChannelSlots] = {};
  tagMPEVENT m_removedLitKey{};
};

} // namespace lesson
