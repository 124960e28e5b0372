/*
 * Checks the raw arrays of one call, turns them into text terms, runs the rule program on them and
 * writes its chord list into the result. The checks come first, because the later steps index the
 * arrays by their own counts and divide by their denominators. A long current melody skips the
 * rule program and gets a single chord instead. Every path with a non-null result ends in exactly
 * one write, either of chords or of the empty result.
 */
#include "chordrules/CanonetEntry.h"

#include <span>

#include "chordrules/internal/ArgumentTerms.h"
#include "chordrules/internal/Pipeline.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

namespace {

constexpr int32_t kLongMelodyInts = 161;

bool ValidTriple(const int32_t* triple)
{
  return triple != nullptr && triple[0] == 3 && triple[2] != 0;
}

// A list that can be read safely: its count within bounds. A list whose count is not 5n + 1,
// or that holds an impossible box, is readable but malformed.
bool ReadableList(const int32_t* list)
{
  return list != nullptr && list[0] >= 1 && list[0] <= kMaxBoxListInts;
}

// Needs a list that passed ReadableList. A count of 11 means boxes at 1 and 6, while a count of 10
// fails since 9 is not a multiple of 5. A count of 1 is a valid empty list.
bool WellFormedList(const int32_t* list)
{
  if ((list[0] - 1) % 5 != 0) {
    return false;
  }
  for (int32_t at = 1; at < list[0]; at += 5) {
    const int32_t pitch = list[at + 1];
    const int32_t numerator = list[at + 2];
    if ((pitch < 0 || pitch > 127) && pitch != 255) {
      return false;
    }
    if (numerator < 1 || numerator > kMaxBoxNumerator) {
      return false;
    }
  }
  return true;
}

std::span<const int32_t> Span(const int32_t* list)
{
  return {list, static_cast<std::size_t>(list[0])};
}

// A neighbour list becomes its note list term; a malformed one counts as no neighbour.
Term NeighbourTerm(const int32_t* list)
{
  Term out = kEmpty;
  if (WellFormedList(list)) {
    CanonetNoteBoxesToTerm(Span(list), out);
  }
  return out;
}

}  // namespace

void CanonetEntry(const int32_t* current, const int32_t* previous, const int32_t* next,
                  const int32_t* tones, const int32_t* start, const int32_t* length,
                  const int32_t* meter, int32_t* result)
{
  if (result == nullptr) {
    return;
  }
  const std::span<int32_t, 100> out(result, 100);
  // The order matters: each null test precedes the first read through that pointer, and
  // WellFormedList runs last. Neighbours need only be readable, since NeighbourTerm turns a
  // malformed one into an empty list.
  if (!ValidTriple(start) || !ValidTriple(length) || !ValidTriple(meter) ||
      meter[1] < 1 || meter[1] > kMaxMeterBeats || !ReadableList(current) ||
      !ReadableList(previous) || !ReadableList(next) || tones == nullptr || tones[0] < 1 ||
      tones[0] > kMaxToneListInts || !WellFormedList(current)) {
    CanonetWriteEmptyResult(out);
    return;
  }
  const std::span<const int32_t> meterTriple(meter, 3);
  const std::span<const int32_t> lengthTriple(length, 3);
  const long long segmentTicks = CanonetSegmentTicks(meterTriple, lengthTriple);
  // A 4/4 meter with length 1/1 gives 4 × 1 × 48 / 1 = 192 ticks.
  if (segmentTicks > kMaxSegmentTicks || segmentTicks < -kMaxSegmentTicks) {
    CanonetWriteEmptyResult(out);
    return;
  }
  const Fraction startFraction{start[1], start[2]};
  const Fraction lengthFraction{length[1], length[2]};
  if (current[0] > kLongMelodyInts) {
    CanonetWriteResult(startFraction, lengthFraction, CanonetWholeMelodyPath(Span(current)), out);
    return;
  }
  const Term previousTerm = NeighbourTerm(previous);
  Term currentTerm = kEmpty;
  CanonetNoteBoxesToTerm(Span(current), currentTerm);
  // Only a segment without a previous melody is padded; otherwise a shortfall is left as it is.
  const Term melody =
      IsEmpty(previousTerm) ? CanonetLeadingRest(segmentTicks, currentTerm) : currentTerm;
  const Term nextTerm = NeighbourTerm(next);
  const Term toneTerm = CanonetTonesToTerm(std::span<const int32_t>(tones, tones[0]));
  const Term startTerm = CanonetFractionTerm(std::span<const int32_t>(start, 3));
  const Term nextStart = Fmt("[%s,%s]", Nth(1, nextTerm).c_str(), startTerm.c_str());
  const Term chords = RuleProgramDriver(CanonetMeterTerm(meterTriple), melody, previousTerm,
                                        nextStart, toneTerm, nextTerm);
  CanonetWriteResult(startFraction, lengthFraction, chords, out);
}

}  // namespace chordrules
