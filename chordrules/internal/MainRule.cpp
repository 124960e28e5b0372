/*
 * Finds the chord list of one segment by preparing its smoothed notes once and trying an ordered
 * table of alternatives on them until one succeeds. The dispatching alternatives pack the context
 * and a note list into FamilyArgs, whose count of pitch runs picks the rule family.
 * HalvesRecursion enters the main rule again for each half, and the last chord of the first half
 * feeds the second, so the order of the halves matters. The run count in a context must be set
 * before the alternatives read it, which RuleMainCounted does.
 */
#include "chordrules/internal/MainRule.h"

#include "chordrules/internal/Division.h"
#include "chordrules/internal/Pipeline.h"
#include "chordrules/internal/Preparation.h"
#include "chordrules/internal/SegmentSplit.h"
#include "chordrules/internal/TermList.h"
#include "chordrules/rules/Families.h"
#include "chordrules/rules/NeighbourToneReduction.h"

namespace chordrules {

// The record, runs, type and length all come from notes, not from current, so the same context can
// reach another family when it is packed with reduced notes.
FamilyArgs MakeFamilyArgs(const Term& previous, const Term& current, const Term& next,
                          const Term& nextStart, const Term& meter, const Term& cleanPrevious,
                          const Term& notes, const Term& cleanNext, const Term& tones)
{
  FamilyArgs a;
  a.previous = previous;
  a.current = current;
  a.next = next;
  a.nextStart = nextStart;
  a.meter = meter;
  a.record = NoteListSummaryRecord(notes);
  a.runs = TermListCollapseRuns(a.record.sounding);
  // Notes without a sounding pitch get type 0, which matches no case in FamilyDispatch and so ends
  // in OtherCountFamily.
  a.type = IsEmpty(a.runs) ? 0 : TermListLength(a.runs);
  a.cleanPrevious = cleanPrevious;
  a.notes = notes;
  a.cleanNext = cleanNext;
  a.tones = tones;
  a.length = NoteListTotal(notes);
  return a;
}

bool FamilyDispatch(const FamilyArgs& args, Term& out)
{
  bool (*family)(const FamilyArgs&, Term&) = OtherCountFamily;
  switch (args.type) {
  case 2: family = TwoRunFamily; break;
  case 3: family = ThreeRunFamily; break;
  case 4: family = FourRunFamily; break;
  case 5: family = FiveRunFamily; break;
  case 6: family = SixRunFamily; break;
  case 7: family = SevenRunFamily; break;
  case 8: family = EightRunFamily; break;
  case 9: family = NineRunFamily; break;
  case 10: family = TenRunFamily; break;
  default: break;
  }
  // FallbackFamily gets the same args, and runs only after the chosen family has returned false.
  return family(args, out) || FallbackFamily(args, out);
}

bool SubSegmentDispatch(const Term& previous, const Term& current, const Term& next,
                        const Term& meter, const Term& preparedCurrent,
                        const Term& preparedPrevious, const Term& nextStart, const Term& tones,
                        const Term& preparedNext, Term& out)
{
  const Term y =
      PrepareNotes(meter, preparedCurrent, preparedPrevious, nextStart, tones, preparedNext);
  return FamilyDispatch(MakeFamilyArgs(previous, current, next, nextStart, meter,
                                       preparedPrevious, y, preparedNext, tones),
                        out);
}

namespace {

// The total is a parameter because a raw neighbour is judged by the total of its cleaned
// counterpart, so both are cut or both stay whole.
Term HalfContextPart(int neighbourTotal, int h, const Term& neighbour, bool lastGroup)
{
  if (neighbourTotal != 999) {
    return neighbour;
  }
  const Term groups = NoteListCutAndGroup(h, neighbour);
  // With h = 96, a 999-tick neighbour gives ten groups of 96 and a last one of 39 ticks.
  return lastGroup ? NoteListLast(groups) : Nth(1, groups);
}

}  // namespace

// Only groups 1 and 2 are read, so h must be half the segment: at h = 96 a 192-tick melody is
// covered fully, while later ticks would be lost. A note held across the cut continues in the
// second half with tie 1.
HalvesRecord SegmentHalves(int h, const Term& previous, const Term& current, const Term& next,
                           const Term& smoothed, const Term& cleanPrevious, const Term& cleanNext)
{
  HalvesRecord r;
  const Term smoothedGroups = NoteListCutAndGroup(h, smoothed);
  const Term currentGroups = NoteListCutAndGroup(h, current);
  r.smoothed1 = Nth(1, smoothedGroups);
  r.smoothed2 = Nth(2, smoothedGroups);
  r.current1 = Nth(1, currentGroups);
  r.current2 = Nth(2, currentGroups);
  const int previousTotal = NoteListTotal(cleanPrevious);
  const int nextTotal = NoteListTotal(cleanNext);
  r.previousPrepared = HalfContextPart(previousTotal, h, cleanPrevious, true);
  r.nextPrepared = HalfContextPart(nextTotal, h, cleanNext, false);
  r.previousRaw = HalfContextPart(previousTotal, h, previous, false);
  r.nextRaw = HalfContextPart(nextTotal, h, next, false);
  return r;
}

// For "[[96,[a,b]],[96,[c,d]]]" this gives "[c,d]".
Term LastChordTones(const Term& chords)
{
  return Nth(2, NoteListLast(chords));
}

// The context is taken by value so the count can be replaced without touching the caller's copy;
// HalvesRecursion leaves runCount unset and relies on this.
Term RuleMainCounted(SegmentContext context)
{
  context.runCount = NoteListPitchRunCount(context.smoothed);
  return RuleMainAlternatives(context);
}

void HalvesRecursion(const HalvesRecord& halves, const Term& nextStart, const Term& meter,
                     const Term& tones, Term& out1, Term& out2)
{
  const Term start = Nth(2, nextStart);
  const Term halfLater = FractionPlusHalf(start).result;
  // Each half sees the other as its neighbour: here the second half is the next part, and its
  // first smoothed note is the note that follows.
  out1 = RuleMainCounted({
      .previous = halves.previousRaw,
      .current = halves.current1,
      .next = halves.current2,
      .meter = meter,
      .smoothed = halves.smoothed1,
      .cleanPrevious = halves.previousPrepared,
      .nextStart = Fmt("[%s,%s]", Nth(1, halves.smoothed2).c_str(), start.c_str()),
      .tones = tones,
      .cleanNext = halves.smoothed2,
  });
  // This must run after out1 is written, because its tones are read from the last chord there.
  out2 = RuleMainCounted({
      .previous = halves.current1,
      .current = halves.current2,
      .next = halves.nextRaw,
      .meter = meter,
      .smoothed = halves.smoothed2,
      .cleanPrevious = halves.smoothed1,
      .nextStart = Fmt("[%s,%s]", Nth(1, nextStart).c_str(), halfLater.c_str()),
      .tones = LastChordTones(out1),
      .cleanNext = halves.nextPrepared,
  });
}

namespace {

// Holds the context by reference, so it must not outlive the RuleMainAlternatives call that builds
// it.
struct MainArgs {
  const SegmentContext& context;
  Term prepared;  // Y: the notes the families judge
};

// A melody with one pitch run or none is never offered to the split rule.
bool SplitAlternative(const MainArgs& a, Term& out)
{
  return a.context.runCount > 1 && SegmentSplitRule(a.context, out);
}

bool DispatchAlternative(const MainArgs& a, Term& out)
{
  const SegmentContext& c = a.context;
  return FamilyDispatch(MakeFamilyArgs(c.previous, c.current, c.next, c.nextStart, c.meter,
                                       c.cleanPrevious, a.prepared, c.cleanNext, c.tones),
                        out);
}

// The meter is compared as text with its parentheses; a "(3/4)" segment passes straight on to the
// reduced dispatch.
bool DivisionAlternative(const MainArgs& a, Term& out)
{
  return a.context.meter != "(3/4)" && SegmentDivisionRules(a.context, out);
}

bool ReducedDispatchAlternative(const MainArgs& a, Term& out)
{
  const SegmentContext& c = a.context;
  const Term reduced = NeighbourToneReduction(a.prepared, c.nextStart, c.cleanNext);
  // Done after the reduction, so the boundary is judged by the reduced ending. A last pitch that
  // carries on into the next part becomes a rest and no longer counts as a run.
  const Term judged = NoteListSilenceCarriedEnd(reduced, c.cleanNext);
  return FamilyDispatch(MakeFamilyArgs(c.previous, c.current, c.next, c.nextStart, c.meter,
                                       c.cleanPrevious, judged, c.cleanNext, c.tones),
                        out);
}

bool ReducedSegmentStep(const MainArgs& a, Term& out)
{
  const SegmentContext& c = a.context;
  return ReducedSegmentAlternative(MakeFamilyArgs(c.previous, c.current, c.next, c.nextStart,
                                                  c.meter, c.cleanPrevious, a.prepared,
                                                  c.cleanNext, c.tones),
                                   out);
}

// Reads the raw current melody and always succeeds, which is why the main rule never fails.
bool FallbackChordAlternative(const MainArgs& a, Term& out)
{
  out = FallbackChordTone(a.context.current);
  return true;
}

// The order decides which result wins. FallbackChord has to stay last, since no entry after it
// could be reached.
const Clause<MainArgs> kMainAlternatives[] = {
    {"Split", SplitAlternative},
    {"Dispatch", DispatchAlternative},
    {"Division", DivisionAlternative},
    {"ReducedDispatch", ReducedDispatchAlternative},
    {"ReducedSegment", ReducedSegmentStep},
    {"FallbackChord", FallbackChordAlternative},
};

}  // namespace

Term RuleMainAlternatives(const SegmentContext& context)
{
  const MainArgs args{context, PrepareNotes(context.meter, context.smoothed, context.cleanPrevious,
                                            context.nextStart, context.tones, context.cleanNext)};
  Term out;
  // The result can be ignored because the last clause always returns true.
  RunClauses("RuleMainAlternatives", kMainAlternatives, args, out);
  return out;
}

}  // namespace chordrules
