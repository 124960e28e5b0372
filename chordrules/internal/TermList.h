#pragma once

#include <array>

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// Head and tail of a list: "[a,[b,c],d]" splits into "a" and "[[b,c],d]".
struct TermSplit {
  Term head;  ///< first element ("[]" for the empty list)
  Term tail;  ///< list of the remaining elements ("[]" when none)
};

/// Splits a list at its first top-level comma. "[]" gives "[]" and "[]"; a text that is not a
/// closed list gives the characters scanned as head and "[]" as tail. [any thread]
TermSplit TermListSplit(const Term& list);

/// Number of elements: top-level commas plus one; a text beginning with "[]" has 0, an atom
/// and the empty text have 1. [any thread]
int TermListLength(const Term& list);

/// The n-th element (from 1; n <= 0 means 1) into out. Returns false with out "[]" past the
/// end, except that n = 1 on "[]" gives "[]" and true. [any thread]
bool TermListNth(int n, const Term& list, Term& out);

/// The n-th element, "[]" when there is none. [any thread]
Term Nth(int n, const Term& list);

/// Text without its first and last character ("" for texts shorter than two). [any thread]
Term TermUnwrap(const Term& text);

/// "[" + text + "]", bounded. [any thread]
Term TermWrap(const Term& text);

/// Sixteen term slots, filled by TermListUnpack.
using TermSlotRecord = std::array<Term, 16>;

/// "[]" sets every slot to "[]"; otherwise slot i (from 0) receives element i + 1 for the first
/// min(length, 16) elements and the slots above keep what they held. [any thread]
void TermListUnpack(TermSlotRecord& record, const Term& list);

/// An integer, a term and an integer: the first three elements of a list.
struct IntTextInt {
  int i = 0;       ///< first element read as an integer
  Term text = kEmpty;  ///< second element
  int j = 0;       ///< third element read as an integer
};

/// The first three elements of a list as integer, term, integer; "[]" gives 0, "[]", 0.
IntTextInt TermListGetIntTextInt(const Term& list);

/// elem put in front of list: "[]" gives "[elem]"; an empty elem on a non-empty list is refused
/// (false, out = list). "[]" is put in front like any element. [any thread]
bool TermListPrepend(const Term& elem, const Term& list, Term& out);

/// elem added at the end of list: on "[]" gives "[elem]" ("[]" gives "[[]]"); an empty or "[]"
/// elem on a non-empty list is refused (false, out = list). [any thread]
bool TermListAppendElement(const Term& elem, const Term& list, Term& out);

/// Concatenation of two lists ("[]" on either side gives the other). [any thread]
Term TermListAppend(const Term& a, const Term& b);

/// Convenience: list with elem appended (TermListAppendElement, result ignored).
Term Appended(const Term& list, const Term& elem);

/// Convenience: list with elem put in front (TermListPrepend, result ignored).
Term Prepended(const Term& elem, const Term& list);

/// The elements in reverse order; "[]" gives "[]". [any thread]
Term TermListReverse(const Term& list);

/// First n elements and the rest when 0 < n <= length (true); otherwise the whole list and
/// "[]" (false). [any thread]
bool TermListTake(const Term& list, int n, Term& first, Term& rest);

/// Rotation to the left by k (k times the first element moves to the end); lists of fewer
/// than two elements, and k <= 0, give the list. [any thread]
Term TermListRotate(const Term& list, int k);

/// True when x equals a top-level element of list ("[]" is a member of "[]"). [any thread]
bool TermListMember(const Term& x, const Term& list);

/// The elements in order, each at its first occurrence; false with "[]" for "[]". [any thread]
bool TermListDistinct(const Term& list, Term& out);

/// Convenience: TermListDistinct's output.
Term Distinct(const Term& list);

/// Every run of equal neighbouring elements becomes one element. [any thread]
Term TermListCollapseRuns(const Term& list);

/// The k-th element (k = 1, 2, 3) of every element, in order; an element too short adds
/// nothing, except that it adds "[]" while the output is still empty. [any thread]
Term TermListColumn(int k, const Term& list);

/// "[key,value]" of the first element whose first element equals key; false with "[]" when
/// none matches. [any thread]
bool PairListLookup(const Term& key, const Term& list, Term& out);

/// "[a]" when na > nb, "[b]" when nb > na, "[a,b]" when equal. [any thread]
Term PickLargerOfTwo(const Term& a, int na, const Term& b, int nb);

/// "[[x,e1],[x,e2],...]" for the elements of list. [any thread]
Term TermListPairWith(const Term& x, const Term& list);

/// x put in front of every element (each a list) of list. [any thread]
Term TermListPrependEach(const Term& x, const Term& list);

/// All two-element combinations of the first 12 elements in lexicographic order of positions;
/// one or two elements give "[list]"; false with "[]" for "[]". [any thread]
bool TermListPairs(const Term& list, Term& out);

/// All three-element combinations of the first 8 elements; one to three elements give
/// "[list]"; false with "[]" for "[]". [any thread]
bool TermListTriples(const Term& list, Term& out);

/// The TermListAppend of each(e, after) over the elements e of list that have elements after
/// them, `after` being the list of those; "[]" when none has. [any thread]
Term TermListJoinOverTails(const Term& list, Term (*each)(const Term& e, const Term& after));

/// The k-element combinations of items, longer than k: each element before the last k put in
/// front of every (k-1)-element combination (`smaller`) of the elements after it, then the last
/// k elements as one combination. [any thread]
Term TermListCombinations(const Term& items, int k, bool (*smaller)(const Term&, Term&));

/// Sum of the elements read as integers ("[]" is 0). [any thread]
int TermListSum(const Term& list);

/// Euclid on signed integers; the remainder takes the sign of a; gcd(x, 0) = x. [any thread]
int IntGcd(int a, int b);

/// Greatest common divisor of the elements read as integers; "[]" gives 1 and false.
bool TermListGcd(const Term& list, int& g);

/// The input text, the text plus one half in lowest terms, and whether the input held no "/".
struct FractionRecord {
  Term input;   ///< the text as given
  Term result;  ///< "%d" when whole, else "%d/%d"
  int whole = 0;  ///< 1 when the input held no "/"
};

/// Reads text as a/b (b = 1 without "/") and forms a/b + 1/2 in lowest terms. [any thread]
FractionRecord FractionPlusHalf(const Term& text);

}  // namespace chordrules
