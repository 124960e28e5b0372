/*
 * Turns one melody segment into a list of chord records, each a length with a tone list: the
 * melody is cleaned, handed to the main rule, and the chords that come back run through four
 * passes. Terms are strings walked head first, and a pass builds a new list instead of editing its
 * input. A chord record carries no start tick, so the passes that compare chords with the melody
 * cut it in step through CutSpan. The order matters: the melody check can leave a rest chord,
 * which the filling pass then looks for.
 */
#include "chordrules/internal/Pipeline.h"

#include "chordrules/internal/MainRule.h"
#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

Term RuleProgramDriver(const Term& meter, const Term& current, const Term& previous,
                       const Term& nextStart, const Term& tones, const Term& next)
{
  Term chords = RuleMainCounted({
      .previous = previous,
      .current = current,
      .next = next,
      .meter = meter,
      .smoothed = NoteListSmoothOctaveLeaps(NoteListShortNotesToRests(current)),
      .cleanPrevious = NoteListShortNotesToRests(previous),
      .nextStart = nextStart,
      .tones = tones,
      .cleanNext = NoteListShortNotesToRests(next),
  });
  chords = ChordListDistinctNames(chords);
  // Both melody passes read current as it came in, not the smoothed notes, so short notes silenced
  // for the main rule still count as sounding here.
  chords = ChordListCheckAgainstMelody(current, chords);
  chords = ChordListFillSilent(current, chords);
  return ChordListFinal(chords);
}

Term NoteListShortNotesToRests(const Term& notes)
{
  Term out = kEmpty;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const Term& note = split.head;
    // The tie flag sits on the continuation, so the next note has to be looked at: [0,P,6] before
    // [1,P,12] starts an 18-tick note and stays.
    const bool tiedOn = !IsEmpty(split.tail) && NoteTie(Nth(1, split.tail)) == 1;
    if (NoteTie(note) == 0 && NoteLength(note) <= 6 && !tiedOn) {
      out = Appended(out, MakeNote(0, kRest, NoteLength(note)));
    } else {
      out = Appended(out, note);
    }
    rest = split.tail;
  }
  return out;
}

namespace {

enum class LeapDirection { None, Backward, Forward };

// Replaces pitch `from` by `to` walking from the list's start, rests passing, up to the first
// sounding note of another pitch.
Term ReplaceLeadingPitch(const Term& notes, const Term& from, const Term& to)
{
  Term out = kEmpty;
  Term rest = notes;
  while (!IsEmpty(rest)) {
    TermSplit split = TermListSplit(rest);
    const Term& note = split.head;
    if (!IsRestNote(note)) {
      if (NotePitch(note) != from) {
        break;
      }
      out = Appended(out, MakeNote(NoteTie(note), to, NoteLength(note)));
    } else {
      out = Appended(out, note);
    }
    rest = split.tail;
  }
  // After a break, rest still begins with the note that stopped the walk, because the tail is only
  // taken at the end of the loop body.
  return TermListAppend(out, rest);
}

// The leap lies between the end of x and the start of y. If only one side consists of a single
// pitch run, that side moves to the pitch across the leap; when both have more runs, the runs next
// to the leap decide.
Term OctaveLeapResolve(const Term& x, const Term& y)
{
  const Term before = NoteListPitchRuns(x);
  const Term after = NoteListPitchRuns(y);
  const int nb = TermListLength(before);
  const Term l = Nth(nb, before);
  const Term f = Nth(1, after);
  const bool hasB = nb >= 2;
  const bool hasA = TermListLength(after) >= 2;
  LeapDirection direction = LeapDirection::None;
  if (!hasB && hasA) {
    direction = LeapDirection::Backward;
  } else if (hasB && !hasA) {
    direction = LeapDirection::Forward;
  } else if (hasB && hasA) {
    // Example in note numbers: runs 62, 72 | 60, 64 give 2 between 62 and 60, so 72 becomes 60.
    // With 60, 62 | 74, 64 this test gives 14, but 62 and 64 are 2 apart, so 74 becomes 62.
    if (PitchDistance(Nth(nb - 1, before), f) < 10) {
      direction = LeapDirection::Backward;
    } else if (PitchDistance(l, Nth(2, after)) < 10) {
      direction = LeapDirection::Forward;
    }
  }
  switch (direction) {
  case LeapDirection::Backward:
    // ReplaceLeadingPitch only works from the front, so x is reversed to bring its last run there
    // and reversed back afterwards.
    return TermListAppend(TermListReverse(ReplaceLeadingPitch(TermListReverse(x), l, f)), y);
  case LeapDirection::Forward:
    return TermListAppend(x, ReplaceLeadingPitch(y, f, l));
  case LeapDirection::None:
    break;
  }
  return TermListAppend(x, y);
}

}  // namespace

Term NoteListSmoothOctaveLeaps(const Term& notes)
{
  if (TermListLength(NoteListPitchRuns(notes)) <= 2) {
    return notes;
  }
  const int n = TermListLength(notes);
  Term w = notes;
  // Replacing pitches keeps the number of notes, so n stays valid while w changes, and later cuts
  // see the pitches already moved.
  for (int i = 1; i <= n; ++i) {
    Term x;
    Term y;
    TermListTake(w, i, x, y);
    const Term l = NoteListLastSounding(x);
    const Term f = NoteListFirstSounding(y);
    if (IsEmpty(l) || IsEmpty(f)) {
      continue;
    }
    const int d = PitchDistance(NotePitch(l), NotePitch(f));
    if (d > 0 && d % 12 == 0) {
      w = OctaveLeapResolve(x, y);
    }
  }
  return w;
}

Term ChordListDistinctNames(const Term& chords)
{
  Term out = kEmpty;
  for (Term rest = chords; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    Term tones;
    PitchListFirstOfEachName(Nth(2, split.head), tones);
    out = Appended(out, Fmt("[%s,%s]", Nth(1, split.head).c_str(), tones.c_str()));
    rest = split.tail;
  }
  return out;
}

// Reducing to one pitch per name first makes the names unique, so ChordTonesCheck can use the list
// length as the number of different names.
Term SpanNoteNames(const Term& span)
{
  Term firsts;
  PitchListFirstOfEachName(NoteListSummaryRecord(span).sounding, firsts);
  Term names;
  PitchListNoteNames(firsts, names);
  return names;
}

Term CutSpan(int length, Term& melody)
{
  Term parts;
  // melody is input and output, so successive calls walk along it: lengths 48 and 96 cut ticks 0
  // to 48, then 48 to 144. A melody that runs short loses its remainder as well.
  if (!NoteListSplitAt(length, melody, parts)) {
    melody = kEmpty;
    return kEmpty;
  }
  melody = Nth(2, parts);
  return Nth(1, parts);
}

Term ChordTonesCheck(const Term& tones, const Term& spanNames)
{
  Term names;
  PitchListFirstOfEachName(tones, names);
  const int toneNames = TermListLength(names);
  const int spanCount = TermListLength(spanNames);
  if (toneNames == 1) {
    // A single-name chord is rejected only when the span has three or more names and its own is
    // not among them: C over D, E is kept, over D, E, G it becomes a rest.
    if (spanCount < 3 || TermListMember(PitchName(Nth(1, tones)), spanNames)) {
      return tones;
    }
    return "[[R,0]]";
  }
  if (toneNames == 2 && spanCount == 1) {
    return tones;
  }
  // ChordTonesInMelody: the tones whose names sound in the span.
  Term kept = kEmpty;
  for (Term rest = tones; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (TermListMember(PitchName(split.head), spanNames)) {
      kept = Appended(kept, split.head);
    }
    rest = split.tail;
  }
  return IsEmpty(kept) ? Term("[[R,0]]") : kept;
}

Term ChordListCheckAgainstMelody(const Term& melody, const Term& chords)
{
  Term out = kEmpty;
  Term m = melody;
  for (Term rest = chords; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const int length = ReadInt(Nth(1, split.head));
    Term tones = Nth(2, split.head);
    // The cut comes before the branch so that m advances for every chord; skipping it once would
    // shift all later spans.
    const Term span = CutSpan(length, m);
    if (IsEmpty(tones)) {
      tones = Fmt("[%s]", NotePitch(NoteListFirstSounding(span)).c_str());
    } else {
      tones = ChordTonesCheck(tones, SpanNoteNames(span));
    }
    out = Appended(out, Fmt("[%d,%s]", length, tones.c_str()));
    rest = split.tail;
  }
  return out;
}

bool NoteListAllRests(const Term& notes)
{
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (!IsRestNote(split.head)) {
      return false;
    }
    rest = split.tail;
  }
  return true;
}

Term ChordListFillSilent(const Term& melody, const Term& chords)
{
  Term out = kEmpty;
  Term m = melody;
  for (Term rest = chords; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const Term span = CutSpan(ReadInt(Nth(1, split.head)), m);
    // The comparison is on text, and [[R,0]] is exactly what ChordTonesCheck returns when nothing
    // fits. A span left empty by a short melody counts as all rests, so its chord is kept.
    if (Nth(2, split.head) != "[[R,0]]" || NoteListAllRests(span)) {
      out = Appended(out, split.head);
    } else {
      out = Appended(out, Nth(1, FallbackChordTone(span)));
    }
    rest = split.tail;
  }
  return out;
}

Term NoteNamesDurations(const Term& names, const Term& span)
{
  Term out = kEmpty;
  for (Term rest = names; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    int duration = 0;
    for (Term notes = span; !IsEmpty(notes);) {
      TermSplit note = TermListSplit(notes);
      // Names are matched as text without the octave, so [C,4] and [C,5] add to one sum while C#
      // and Db have separate ones.
      if (PitchName(NotePitch(note.head)) == split.head) {
        duration += NoteLength(note.head);
      }
      notes = note.tail;
    }
    out = Appended(out, Fmt("[%s,%d]", split.head.c_str(), duration));
    rest = split.tail;
  }
  return out;
}

bool NameDurationsMax(const Term& pairs, int& maximum)
{
  bool found = false;
  maximum = 0;
  for (Term rest = pairs; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const int value = ReadInt(Nth(2, split.head));
    if (value > 0 && value > maximum) {
      maximum = value;
      found = true;
    }
    rest = split.tail;
  }
  return found;
}

Term NameDurationsWithValue(int value, const Term& pairs)
{
  Term out = kEmpty;
  for (Term rest = pairs; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (ReadInt(Nth(2, split.head)) == value) {
      out = Appended(out, Nth(1, split.head));
    }
    rest = split.tail;
  }
  return out;
}

Term NameDurationsLongest(const Term& durations)
{
  int maximum = 0;
  // Stopping here keeps names that all have duration 0 from being selected as equal to a maximum
  // of 0.
  if (!NameDurationsMax(durations, maximum)) {
    return kEmpty;
  }
  return NameDurationsWithValue(maximum, durations);
}

Term TermListMapAccumulate(const Term& pairs)
{
  Term out = kEmpty;
  for (Term rest = pairs; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    // PairListInsertBySecond: before the first element whose key is not smaller.
    const int key = ReadInt(Nth(2, split.head));
    Term before = kEmpty;
    Term after = out;
    // Only strictly smaller keys are passed, so a new element lands before its equals: keys a 60,
    // b 55, c 60 end as b, c, a.
    while (!IsEmpty(after) && ReadInt(Nth(2, Nth(1, after))) < key) {
      TermSplit moved = TermListSplit(after);
      before = Appended(before, moved.head);
      after = moved.tail;
    }
    out = TermListAppend(Appended(before, split.head), after);
    rest = split.tail;
  }
  return out;
}

Term FallbackPitchOfNames(const Term& names, const Term& span)
{
  const Term sounding = NoteListSummaryRecord(span).sounding;
  // A single winner takes its first occurrence in the span, not its highest.
  if (TermListLength(names) == 1) {
    for (Term rest = sounding; !IsEmpty(rest);) {
      TermSplit split = TermListSplit(rest);
      if (PitchName(split.head) == Nth(1, names)) {
        return split.head;
      }
      rest = split.tail;
    }
    return kRest;
  }
  Term pairs = kEmpty;
  // Each name is represented by its highest pitch, and the lowest of these wins: C at 72 and 84
  // and G at 79 give the keys 84 and 79, so G is chosen.
  for (Term rest = names; !IsEmpty(rest);) {
    TermSplit name = TermListSplit(rest);
    Term highest;
    int number = 0;
    for (Term pitches = sounding; !IsEmpty(pitches);) {
      TermSplit p = TermListSplit(pitches);
      if (PitchName(p.head) == name.head &&
          (highest.empty() || PitchTermToNoteNumber(p.head) > number)) {
        highest = p.head;
        number = PitchTermToNoteNumber(p.head);
      }
      pitches = p.tail;
    }
    if (!highest.empty()) {
      pairs = Appended(pairs, Fmt("[%s,%d]", highest.c_str(), number));
    }
    rest = name.tail;
  }
  if (IsEmpty(pairs)) {
    return kRest;
  }
  return Nth(1, Nth(1, TermListMapAccumulate(pairs)));
}

Term FallbackChordTone(const Term& span)
{
  const int total = NoteListTotal(span);
  const Term longest = NameDurationsLongest(NoteNamesDurations(SpanNoteNames(span), span));
  const Term tone = IsEmpty(longest) ? kRest : FallbackPitchOfNames(longest, span);
  return Fmt("[[%d,[%s]]]", total, tone.c_str());
}

namespace {

bool Tritone(const Term& a, const Term& b)
{
  // The name folds octaves away, so 18 semitones count as well as 6; a pair with a rest is named
  // iR and never matches.
  return IntervalRecordOfPitchPair(a, b).name == "i4#";
}

}  // namespace

Term ChordTonesDropTritone(const Term& tones)
{
  const int n = TermListLength(tones);
  if (n == 2) {
    const Term a = Nth(1, tones);
    const Term b = Nth(2, tones);
    if (!Tritone(a, b)) {
      return tones;
    }
    return TermWrap(PitchTermToNoteNumber(b) < PitchTermToNoteNumber(a) ? b : a);
  }
  if (n == 3) {
    const Term sorted = PitchListSort(tones);
    const Term low = Nth(1, sorted);
    const Term mid = Nth(2, sorted);
    const Term high = Nth(3, sorted);
    // Dropping mid also settles a tritone between mid and high, as in 72, 78, 84. Otherwise the
    // highest tone goes: 72, 76, 82 keeps 72 and 76.
    if (Tritone(low, mid)) {
      return Fmt("[%s,%s]", low.c_str(), high.c_str());
    }
    if (Tritone(mid, high) || Tritone(low, high)) {
      return Fmt("[%s,%s]", low.c_str(), mid.c_str());
    }
  }
  return tones;
}

Term ChordListFinal(const Term& chords)
{
  Term out = kEmpty;
  for (Term rest = chords; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    out = Appended(out, Fmt("[%s,%s]", Nth(1, split.head).c_str(),
                            ChordTonesDropTritone(Nth(2, split.head)).c_str()));
    rest = split.tail;
  }
  return out;
}

}  // namespace chordrules
