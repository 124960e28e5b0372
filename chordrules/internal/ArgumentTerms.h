#pragma once

#include <cstdint>
#include <span>

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// Ticks of one unit of a note value: 1 192, 2 96, 4 48, 8 24, 16 12, 32 6, 64 3, any other 48.
int TicksOfNoteValue(int denominator);

/// Name ("R" for 255, else the written name of pitch mod 12) and octave (pitch div 12 - 2).
void CanonetPitchName(int pitch, Term& name, int& octave);

/// One box (five integers) to "[tie,[name,octave],ticks]" and its length in ticks; the tie flag
/// is 1 when the box's position is neither 0 nor 1. The meter is not used. [any thread]
Term CanonetNoteBoxTerm(std::span<const int32_t> box, int& lengthTicks);

/// A note-box list (index 0 included) to a note list term into out: lists of more than 161
/// integers become one rest as long as all boxes. False, out unchanged, when index 0 is not
/// 5 x n + 1. [any thread]
bool CanonetNoteBoxesToTerm(std::span<const int32_t> boxes, Term& out);

/// Puts "[0,[R,0],D-S]" in front of the melody when its lengths S fall short of the segment
/// length D = (meter a x length a x ticks(meter b)) div length b (int64, truncated).
Term CanonetLeadingRest(long long segmentTicks, const Term& melody);

/// Segment length in ticks from the meter and length triples (as CanonetLeadingRest computes).
long long CanonetSegmentTicks(std::span<const int32_t> meter, std::span<const int32_t> length);

/// "[C,4]" ... "[B,4]" for 0-11, "[R,0]" for 13; false, nothing written, for any other code.
bool CanonetToneTerm(int code, Term& out);

/// The tone list (index 0 included) to a list of pitch terms; unknown codes are skipped.
Term CanonetTonesToTerm(std::span<const int32_t> tones);

/// "%d" of a when b is 1, else "%d/%d" unreduced. [any thread]
Term CanonetFractionTerm(std::span<const int32_t> triple);

/// "(%d/%d)" of the meter's numbers. [any thread]
Term CanonetMeterTerm(std::span<const int32_t> meter);

/// The long-melody chord list: one chord of the single name sounding longest (ties keep the
/// earlier name, C first), or the rest chord when every box is a rest. [any thread]
Term CanonetWholeMelodyPath(std::span<const int32_t> boxes);

/// Code of a note name (13 for "R"); false, nothing written, for any other text.
bool CanonetToneCode(const Term& name, int& code);

/// 128-bit integers, so that products of 32-bit fractions never overflow.
__extension__ typedef __int128 WideInt;

/// A fraction, reduced by the signed gcd of denominator and numerator.
struct Fraction {
  WideInt numerator = 0;
  WideInt denominator = 1;
};
/// (a c)/(b d) reduced. [any thread]
Fraction FractionMultiply(Fraction x, Fraction y);
/// (a d + c b)/(b d) reduced. [any thread]
Fraction FractionAdd(Fraction x, Fraction y);

/// Writes the chord list term into the 100-integer result as chord records placed by their
/// lengths within start + length. Records that would not fit are left out (index 1 counts the
/// written ones); lengths summing to 0 or less, or fractions beyond 32 bits, give [2, 0].
void CanonetWriteResult(Fraction start, Fraction length, const Term& chords,
                        std::span<int32_t, 100> result);

/// Writes the empty result [2, 0].
void CanonetWriteEmptyResult(std::span<int32_t, 100> result);

}  // namespace chordrules
