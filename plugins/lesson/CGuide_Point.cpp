// CGuide_Point: the judging passes.
#include "plugins/lesson/CGuide_Point.h"

#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/CGuide.h"

#include <algorithm>

namespace lesson {

namespace {

// The longest lead, in song time, with which a key lights before its note.
constexpr LONGLONG kLightAhead = 3840;

// The channel is not compared, so the same key at the same time in two parts is one note here.
bool SameNote(const tagMPEVENT& a, const tagMPEVENT& b) {
  return a.byPost1 == b.byPost1 && a.rtTime == b.rtTime;
}

} // namespace

// Both ends are inclusive. A window that would begin before time 0 is refused as a whole, not cut
// short.
int CGuide_Point::InWindow(LONGLONG now, LONGLONG noteTime, LONGLONG from, LONGLONG to,
                           LONGLONG judgingStart) {
  if (noteTime <= judgingStart || now < 0 || from < 0 || to < 0 || from > to) return 0;
  return from <= now && now <= to ? 1 : 0;
}

int CGuide_Point::InStopWindow(LONGLONG now, LONGLONG noteTime, LONGLONG from, LONGLONG to,
                               LONGLONG chordTime, LONGLONG judgingStart, DWORD mode,
                               LONGLONG chordSpan) {
  if (noteTime <= judgingStart || now < 0 || from < 0 || to < 0 || chordTime < 0 || from > to)
    return 0;
  if (from <= now && now <= to) return 1;
  // In key practice the first note of a chord pulls in the rest before their own windows open:
  // with chord time 1920 and a span of 120, a note at 2039 belongs and one at 2040 does not. This
  // test does not look at now.
  return mode == LESSON_KEYS && chordTime <= noteTime && noteTime < chordTime + chordSpan ? 1 : 0;
}

LONGLONG CGuide_Point::LightAhead(LONGLONG noteTime) const {
  // Early in the song half the note's time is used, which keeps the window's start from going
  // negative. A note at 1000 lights from 500; with the full lead InWindow would refuse it.
  return m_now < kLightAhead ? noteTime / 2 : kLightAhead;
}

void CGuide_Point::Reset() {
  for (LONGLONG& t : m_chordTime) t = 0;
}

// A note already lit is not added twice, and a full table drops the note. The table keeps the note
// as expected, since Relight works on a copy.
void CGuide_Point::AddLitKey(const tagMPEVENT* note) {
  EventTable& lit = m_guide->m_litKeys;
  for (const tagMPEVENT& e : lit)
    if (IsNoteOn(e) && SameNote(e, *note)) return;
  for (tagMPEVENT& e : lit) {
    if (IsNoteOn(e)) continue;
    e = *note;
    Relight(*note, false);
    return;
  }
}

void CGuide_Point::ResetPart(const NoteBuffer* notes, LessonNoteRef* list, int count, DWORD slot) {
  if (!notes || !list || count < 1) return;
  for (int i = 0; i < count; ++i) list[i].stop = list[i].light = list[i].reserve = 0;
  // Entries are emptied without turning their lamps off, so callers run ClearLitKeys beforehand.
  for (tagMPEVENT& lit : m_guide->m_litKeys)
    if (lit.dwCh == slot) lit = tagMPEVENT{};
  m_chordTime[slot % kChannelSlots] = 0;
}

// Fetches the channels and buffers anew on every pass, so a part change takes effect at the next
// one. It also sets m_guide and m_now, on which the passes and their helpers depend.
void CGuide_Point::JudgeAll(CGuide* guide) {
  m_guide = guide;
  guide->m_doc->GetPartChannels(&guide->m_channels[3], &guide->m_channels[0],
                                &guide->m_channels[1], &guide->m_channels[2]);
  m_now = guide->m_now;
  for (int part : {kMelody, kRightHand, kLeftHand, kPedal})
    guide->m_expected[part] = guide->m_doc->ExpectedNotes(part);
  // Right hand, left hand, melody; the pedal part is never judged.
  const int channels[3] = {guide->m_channels[0], guide->m_channels[1], guide->m_channels[3]};
  const int parts[3] = {kRightHand, kLeftHand, kMelody};
  for (int i = 0; i < 3; ++i) {
    if (channels[i] == -1) continue;
    std::vector<LessonNoteRef>& list = guide->m_lists[i];
    if (guide->m_mode == LESSON_TIMING)
      JudgeTiming(guide->m_expected[parts[i]], list.data(), static_cast<int>(list.size()), guide->m_slots[i]);
    else if (guide->m_mode == LESSON_KEYS)
      JudgeKeys(guide->m_expected[parts[i]], list.data(), static_cast<int>(list.size()), guide->m_slots[i]);
  }
}

void CGuide_Point::LightChord(LessonNoteRef& ref, const tagMPEVENT& note, LONGLONG& litChord) {
  // Only one chord per slot lights at a time: the first note sets the slot's lit chord, the
  // notes within a chord span after it join it.
  const LONGLONG t = note.rtTime;
  if (litChord == 0 || litChord == t) {
    AddLitKey(&note);
    ref.light = 1;
    litChord = t;
  }
  // With a lit chord at 1920 and a span of 120, a note at 1980 joins, while one at 2040 stays dark
  // until the slot's chord time is cleared.
  if (t > litChord && t < litChord + m_guide->m_chordSpan) {
    AddLitKey(&note);
    ref.light = 1;
  }
}

// Off and then on, each with a fresh copy, because both calls overwrite the note they are given.
void CGuide_Point::Relight(const tagMPEVENT& note, bool lampOnly) {
  tagMPEVENT copy = note;
  if (lampOnly) m_guide->UnlightLamp(&copy);
  else m_guide->UnlightKey(&copy);
  copy = note;
  m_guide->LightKey(&copy);
}

void CGuide_Point::RelightFromNow(bool lampOnly) {
  // After a key release: the lit keys still ahead come back on.
  for (tagMPEVENT& lit : m_guide->m_litKeys) {
    if (!IsNoteOn(lit) || lit.rtTime < m_now) continue;
    // Here the table entries themselves are passed, so they end up holding what LightKey sent.
    if (lampOnly) m_guide->UnlightLamp(&lit);
    else m_guide->UnlightKey(&lit);
    m_guide->LightKey(&lit);
  }
}

void CGuide_Point::TakeLitKey(const tagMPEVENT& expected, bool lampOut) {
  // The entry goes, but its key may still be needed by another lit note: RestoreRemovedLitKey.
  for (tagMPEVENT& lit : m_guide->m_litKeys) {
    if (!IsNoteOn(lit) || !SameNote(lit, expected)) continue;
    m_removedLitKey = lit;
    if (lampOut) m_guide->UnlightLamp(&lit);
    lit = tagMPEVENT{};
    return;
  }
}

void CGuide_Point::LeaveLight(LessonNoteRef& ref, const tagMPEVENT& note, bool inLight,
                              bool lampOnly) {
  if (ref.light && !inLight) {
    tagMPEVENT copy = note;
    m_guide->UnlightKey(&copy);
    ref.light = 0;
  }
  // Must follow the unlighting above: if key 60 leaves at 1920 while another lit 60 waits at 2400,
  // the key has to come back on.
  RestoreRemovedLitKey(lampOnly);
}

void CGuide_Point::RestoreRemovedLitKey(bool lampOnly) {
  // Key number 0 marks that no entry was taken.
  if (m_removedLitKey.byPost1 == 0) return;
  for (tagMPEVENT& lit : m_guide->m_litKeys) {
    if (!IsNoteOn(lit) || lit.byPost1 != m_removedLitKey.byPost1) continue;
    if (lampOnly) m_guide->UnlightLamp(&lit);
    else m_guide->UnlightKey(&lit);
    m_guide->LightKey(&lit);
    break;
  }
  m_removedLitKey = tagMPEVENT{};
}

// Each note passes through three overlapping windows. With offsets of 480 and 120 and a late limit
// of 240, a note at 1920 is reserved from 1440 to 2160 and can stop the song from 2040 to 2160.
// The flags in its list entry make each step happen once on entering a window and once on leaving
// it.
void CGuide_Point::JudgeTiming(const NoteBuffer* notes, LessonNoteRef* list, int count, DWORD slot) {
  if (!notes || !list || count < 1) return;
  CGuide& g = *m_guide;
  LONGLONG& chord = m_chordTime[slot % kChannelSlots];
  LONGLONG& litChord = g.m_litChordTime[slot % kChannelSlots];
  g.m_lastReserved = -1;
  for (int i = 0; i < count; ++i) {
    LessonNoteRef& ref = list[i];
    if (ref.eventIndex >= notes->events.size()) continue;
    const tagMPEVENT& note = notes->events[ref.eventIndex];
    const LONGLONG t = note.rtTime;
    const int n = note.byPost1;
    const LONGLONG ahead = LightAhead(t);
    const bool inReserve = InWindow(m_now, t, t - g.m_reserveOffset, t + g.m_lateLimit, g.m_judgingStart);
    const bool inStop = InWindow(m_now, t, t + g.m_stopOffset, t + g.m_lateLimit, g.m_judgingStart);
    const bool inLight = InWindow(m_now, t, t - ahead, t + g.m_lateLimit, g.m_judgingStart);
    if (n < g.m_lowest || n > g.m_highest) continue;
    if (!ref.reserve && inReserve) {
      if (chord == 0) chord = t;
      if ((t == chord || t < chord + g.m_chordSpan) && g.m_lastReserved < kTableSize - 1) {
        ref.reserve = 1;
        ++g.m_lastReserved;
        g.m_reserved[g.m_lastReserved] = note;
        g.m_lastReservedCopy = g.m_lastReserved;
      }
    }
    if (!ref.stop && inStop) {
      ref.stop = 1;
      // The chord's first note decides for the whole chord; notes inside the span do not stop the
      // song again.
      if (t == chord || t > chord + g.m_chordSpan) {
        // A press counts only if it came after the reserve window opened: for a note at 1920, a
        // last press at 1440 stops the song and one at 1441 lets it go on.
        if (t - g.m_reserveOffset >= g.m_lastPress) {
          g.StopToWait();
          chord = t;
          Relight(notes->events[ref.eventIndex], false);
        } else {
          // Frees the slot so that the next chord can light.
          litChord = 0;
        }
      }
    }
    if (!ref.light && inLight) LightChord(ref, notes->events[ref.eventIndex], litChord);
    if (g.m_running == 0 && ref.light) Relight(notes->events[ref.eventIndex], true);
    // Clearing m_lastRelease below means only the first in-range note reached after a release does
    // this work.
    if (g.m_lastRelease != 0) {
      RelightFromNow(false);
      if (g.m_lastRelease > t - g.m_reserveOffset && g.m_lastRelease < t)
        for (tagMPEVENT& lit : g.m_litKeys)
          if (IsNoteOn(lit)) g.UnlightKey(&lit);
      g.m_lastRelease = 0;
    }
    if (ref.reserve && !inReserve) {
      ref.reserve = 0;
      if (g.m_lastReserved != -1) --g.m_lastReserved;
    }
    if (ref.stop && !inStop) {
      const tagMPEVENT& expected = notes->events[ref.eventIndex];
      for (tagMPEVENT& r : g.m_reserved)
        if (IsNoteOn(r) && SameNote(r, expected)) {
          r = tagMPEVENT{};
          break;
        }
      TakeLitKey(expected, false);
      ref.stop = 0;
      // The press is used up with this note and must not count for the next chord; clearing the
      // chord time lets that chord take its place.
      g.m_lastPress = 0;
      chord = 0;
    }
    LeaveLight(ref, notes->events[ref.eventIndex], inLight, false);
  }
}

// Unlike JudgeTiming, this does not restart its table index, so m_pending gathers the missing
// notes of all judged parts. The counts of added and held notes cover one part in one pass.
void CGuide_Point::JudgeKeys(const NoteBuffer* notes, LessonNoteRef* list, int count, DWORD slot) {
  if (!notes || !list || count < 1) return;
  CGuide& g = *m_guide;
  LONGLONG& chord = m_chordTime[slot % kChannelSlots];
  LONGLONG& litChord = g.m_litChordTime[slot % kChannelSlots];
  int added = 0;
  int held = 0;
  for (int i = 0; i < count; ++i) {
    LessonNoteRef& ref = list[i];
    if (ref.eventIndex >= notes->events.size()) continue;
    const tagMPEVENT& note = notes->events[ref.eventIndex];
    const LONGLONG t = note.rtTime;
    const int n = note.byPost1;
    const LONGLONG ahead = LightAhead(t);
    const bool inStop = InStopWindow(m_now, t, t + g.m_stopOffset, t + g.m_lateLimit, chord,
                                     g.m_judgingStart, g.m_mode, g.m_chordSpan);
    const bool inLight = InWindow(m_now, t, t - ahead, t + g.m_lateLimit, g.m_judgingStart);
    if (n < g.m_lowest || n > g.m_highest) continue;
    if (!ref.stop && inStop) {
      if (chord == 0) chord = t;
      ref.stop = 1;
      if (g.m_lastPending < kTableSize - 1) {
        ++g.m_lastPending;
        g.m_pending[g.m_lastPending] = note;
        ++added;
        const bool isHeld = std::any_of(g.m_heldKeys.begin(), g.m_heldKeys.end(),
                                        [&](const tagMPEVENT& h) { return h.eStatus != 0 && h.byPost1 == n; });
        // Stepping the index back lets the next missing note overwrite a held one, so only missing
        // notes stay counted.
        if (isHeld) {
          --g.m_lastPending;  // the entry keeps the note: its time still ends the lit chord
          ++held;
        }
      }
      // One missing key is enough to stop. If the first of three notes is held and the second is
      // not, the counts are 1 and 1, then 2 and 1, and they stay unequal for the third even if it
      // is held.
      if (added != held) {
        g.StopToWait();
        Relight(notes->events[ref.eventIndex], false);
      } else if (litChord < g.m_pending[0].rtTime + g.m_chordSpan) {
        litChord = 0;
      }
    }
    if (!ref.light && inLight) LightChord(ref, notes->events[ref.eventIndex], litChord);
    // While the song waits, lit notes are sent again on every pass.
    if (g.m_running == 0 && ref.light) Relight(notes->events[ref.eventIndex], false);
    if (g.m_lastRelease != 0) {
      RelightFromNow(true);
      g.m_lastRelease = 0;
    }
    if (ref.stop && !inStop) {
      const tagMPEVENT& expected = notes->events[ref.eventIndex];
      // The lamp goes out here, and LeaveLight below turns it back on if another lit note needs
      // the same key.
      TakeLitKey(expected, true);
      ref.stop = 0;
      chord = 0;
    }
    LeaveLight(ref, notes->events[ref.eventIndex], inLight, true);
  }
}

} // namespace lesson
