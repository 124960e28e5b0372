/*
 * Translates between the caller's integer arrays and the bracketed text terms of the rule program.
 * On the way in, note boxes become tie, pitch and tick terms, and tones, meter and start become
 * short texts. On the way out, CanonetWriteResult scales the chords' tick lengths to the segment's
 * real start and length as fractions. Ticks are the common unit, 192 to a whole note, but the
 * output depends only on their proportions. The functions share no state.
 */
#include "chordrules/internal/ArgumentTerms.h"

#include <climits>

#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

namespace {

constexpr int kBoxInts = 5;
// Lists longer than 32 boxes are summed into one rest (or the long-melody chord).
constexpr int kLongListInts = 161;

bool Fits32(WideInt value)
{
  return value >= INT_MIN && value <= INT_MAX;
}

// Euclid's algorithm: 96/192 leaves x = 96 and gives 1/2, and 0/192 gives 0/1. The divisor carries
// a sign, so a negative denominator can survive: 2/-4 becomes 1/-2. x ends at 0 only when both
// inputs are 0, and the pair is then returned undivided.
Fraction Reduced(WideInt numerator, WideInt denominator)
{
  WideInt x = denominator;
  WideInt y = numerator;
  while (y != 0) {
    const WideInt r = x % y;
    x = y;
    y = r;
  }
  if (x == 0) {
    return {numerator, denominator};
  }
  return {numerator / x, denominator / x};
}

}  // namespace

int TicksOfNoteValue(int denominator)
{
  switch (denominator) {
  case 1: return 192;
  case 2: return 96;
  case 4: return 48;
  case 8: return 24;
  case 16: return 12;
  case 32: return 6;
  case 64: return 3;
  default: return 48;
  }
}

void CanonetPitchName(int pitch, Term& name, int& octave)
{
  if (pitch == 255) {
    name = Term(1, 'R');
    octave = 0;
    return;
  }
  // The second modulo keeps the class within 0 to 11 even for a negative pitch, where % alone
  // gives a negative remainder. Pitch 60 gives class 0 and octave 60 / 12 - 2 = 3.
  int cls = ((pitch % 12) + 12) % 12;
  PitchNameCode(0, name, cls);
  octave = pitch / 12 - 2;
}

Term CanonetNoteBoxTerm(std::span<const int32_t> box, int& lengthTicks)
{
  Term name;
  int octave = 0;
  CanonetPitchName(box[1], name, octave);
  // Pitch 60 lasting three quarters at position 2 has 3 × 48 = 144 ticks and becomes
  // "[1,[C,3],144]".
  lengthTicks = static_cast<int>(static_cast<long long>(box[2]) * TicksOfNoteValue(box[3]));
  const int tie = (box[4] == 0 || box[4] == 1) ? 0 : 1;
  return Fmt("[%d,[%s,%d],%d]", tie, name.c_str(), octave, lengthTicks);
}

bool CanonetNoteBoxesToTerm(std::span<const int32_t> boxes, Term& out)
{
  const int count = boxes[0];
  if (count < 1 || (count - 1) % kBoxInts != 0) {
    return false;
  }
  const int n = (count - 1) / kBoxInts;
  // The boxes are still converted one by one, but only for their ticks: 40 quarter notes become
  // the single rest "[[0,[R,0],1920]]".
  if (count > kLongListInts) {
    long long sum = 0;
    for (int k = 0; k < n; ++k) {
      int ticks = 0;
      CanonetNoteBoxTerm(boxes.subspan(1 + kBoxInts * k, kBoxInts), ticks);
      sum += ticks;
    }
    out = Fmt("[[0,[R,0],%lld]]", sum);
    return true;
  }
  out = kEmpty;
  for (int k = 0; k < n; ++k) {
    int ticks = 0;
    out = Appended(out, CanonetNoteBoxTerm(boxes.subspan(1 + kBoxInts * k, kBoxInts), ticks));
  }
  return true;
}

long long CanonetSegmentTicks(std::span<const int32_t> meter, std::span<const int32_t> length)
{
  // Multiplying before dividing keeps partial measures: 3/4 with length 1/2 gives 3 × 1 × 48 / 2 =
  // 72. The length's denominator must not be 0.
  return static_cast<long long>(meter[1]) * length[1] * TicksOfNoteValue(meter[2]) / length[2];
}

Term CanonetLeadingRest(long long segmentTicks, const Term& melody)
{
  const long long sum = NoteListTotal(melody);
  // A melody of 144 ticks in a segment of 192 gets a rest of 48 in front; one that fills or
  // exceeds the segment is returned unchanged.
  if (sum >= segmentTicks) {
    return melody;
  }
  return Prepended(Fmt("[0,[R,0],%lld]", segmentTicks - sum), melody);
}

bool CanonetToneTerm(int code, Term& out)
{
  if (code == 13) {
    out = kRest;
    return true;
  }
  Term name;
  if (!PitchNameCode(0, name, code)) {
    return false;
  }
  out = Fmt("[%s,4]", name.c_str());
  return true;
}

Term CanonetTonesToTerm(std::span<const int32_t> tones)
{
  Term out = kEmpty;
  for (int i = 1; i < tones[0]; ++i) {
    Term tone;
    if (CanonetToneTerm(tones[static_cast<std::size_t>(i)], tone)) {
      out = Appended(out, tone);
    }
  }
  return out;
}

Term CanonetFractionTerm(std::span<const int32_t> triple)
{
  return triple[2] == 1 ? Fmt("%d", triple[1]) : Fmt("%d/%d", triple[1], triple[2]);
}

Term CanonetMeterTerm(std::span<const int32_t> meter)
{
  return Fmt("(%d/%d)", meter[1], meter[2]);
}

Term CanonetWholeMelodyPath(std::span<const int32_t> boxes)
{
  // Sums per pitch class 0-11, then the rest at index 12.
  long long sums[13] = {};
  long long total = 0;
  const int n = (boxes[0] - 1) / kBoxInts;
  for (int k = 0; k < n; ++k) {
    int ticks = 0;
    const Term note = CanonetNoteBoxTerm(boxes.subspan(1 + kBoxInts * k, kBoxInts), ticks);
    total += ticks;
    int code = 0;
    // Octaves are dropped here, so the same name in different octaves adds to one sum. The rest's
    // code 13 is moved to slot 12, the last of the array.
    if (CanonetToneCode(PitchName(NotePitch(note)), code)) {
      sums[code == 13 ? 12 : code] += ticks;
    }
  }
  if (sums[12] == total) {
    return Fmt("[[%lld,[[R,0]]]]", total);
  }
  int chosen = 0;
  for (int cls = 1; cls < 12; ++cls) {
    if (sums[cls] > sums[chosen]) {
      chosen = cls;
    }
  }
  Term name;
  PitchNameCode(0, name, chosen);
  return Fmt("[[%lld,[[%s,4]]]]", total, name.c_str());
}

bool CanonetToneCode(const Term& name, int& code)
{
  if (name == "R") {
    code = 13;
    return true;
  }
  Term text = name;
  return PitchNameCode(1, text, code);
}

Fraction FractionMultiply(Fraction x, Fraction y)
{
  return Reduced(x.numerator * y.numerator, x.denominator * y.denominator);
}

Fraction FractionAdd(Fraction x, Fraction y)
{
  // For 1/2 + 1/4 this forms (4 + 2)/8 and reduces it to 3/4.
  return Reduced(x.numerator * y.denominator + y.numerator * x.denominator,
                 x.denominator * y.denominator);
}

void CanonetWriteEmptyResult(std::span<int32_t, 100> result)
{
  result[0] = 2;
  result[1] = 0;
}

void CanonetWriteResult(Fraction start, Fraction length, const Term& chords,
                        std::span<int32_t, 100> result)
{
  // The sum of all chord lengths is needed before any record can be placed, hence two walks over
  // the list. With start 2/1, length 1/1 and two chords of 96 ticks, the total is 192; the records
  // start at 2/1 and 5/2 and last 1/2 each.
  long long total = 0;
  for (Term rest = chords; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    total += ReadInt(Nth(1, split.head));
    rest = split.tail;
  }
  if (total <= 0) {
    CanonetWriteEmptyResult(result);
    return;
  }
  // Records are staged so that a fraction that does not fit in a later chord can still give the
  // plain empty result, without a half-written array.
  int32_t staged[100] = {};
  std::size_t k = 2;
  int records = 0;
  long long position = 0;
  for (Term rest = chords; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    rest = split.tail;
    const int span = ReadInt(Nth(1, split.head));
    const Term tones = Nth(2, split.head);
    std::int32_t codes[100];
    std::size_t n = 0;
    for (Term t = tones; !IsEmpty(t) && n < 100;) {
      TermSplit tone = TermListSplit(t);
      int code = 0;
      if (CanonetToneCode(PitchName(tone.head), code)) {
        codes[n++] = code;
      }
      t = tone.tail;
    }
    const Fraction at = FractionAdd(start, FractionMultiply(length, Reduced(position, total)));
    const Fraction lasts = FractionMultiply(length, Reduced(span, total));
    position += span;
    // A record takes six integers plus its tones. Triads take nine, so ten of them fill indices 2
    // to 91 and an eleventh would need 101. The loop stops there, even if a later, shorter chord
    // would fit, so the written records are an unbroken run from the start.
    if (k + 6 + n > 100) {
      break;
    }
    if (!Fits32(at.numerator) || !Fits32(at.denominator) || !Fits32(lasts.numerator) ||
        !Fits32(lasts.denominator) || lasts.numerator < 0) {
      CanonetWriteEmptyResult(result);
      return;
    }
    staged[k] = 13;
    staged[k + 1] = static_cast<int32_t>(at.numerator);
    staged[k + 2] = static_cast<int32_t>(at.denominator);
    staged[k + 3] = static_cast<int32_t>(lasts.numerator);
    staged[k + 4] = static_cast<int32_t>(lasts.denominator);
    staged[k + 5] = static_cast<int32_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
      staged[k + 6 + i] = codes[i];
    }
    k += 6 + n;
    ++records;
  }
  staged[0] = static_cast<int32_t>(k);
  staged[1] = records;
  // Only the k used integers are copied; the rest of the caller's array keeps its old contents.
  for (std::size_t i = 0; i < k; ++i) {
    result[i] = staged[i];
  }
}

}  // namespace chordrules
