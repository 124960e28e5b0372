/*
 * Treats a list as bracketed text: operations scan its characters, count bracket depth, and cut or
 * join strings. TermListSplit carries the loops, which take the head, go on with the tail and stop
 * when the rest is "[]"; length, Nth and Take look at the commas of depth 1 directly. Joined
 * results are cut at the term capacity, so a very long list can come back without its closing
 * bracket, and the readers accept such text. Nothing is shared between calls; terms go in by
 * reference and come out as return values or through out parameters.
 */
#include "chordrules/internal/TermList.h"

namespace chordrules {

TermSplit TermListSplit(const Term& list)
{
  if (IsEmpty(list)) {
    return {kEmpty, kEmpty};
  }
  // The first character is taken for the opening bracket without a look at it, so depth starts at
  // 1 and the scan at index 1. An atom such as "C4" therefore gives the head "4".
  int depth = 1;
  for (std::size_t i = 1; i < list.size(); ++i) {
    const char c = list[i];
    if (c == '[') {
      ++depth;
    } else if (c == ']') {
      if (--depth == 0) {
        return {list.substr(1, i - 1), kEmpty};
      }
    } else if (c == ',' && depth == 1) {
      // For "[a,[b,c],d]" the comma at index 2 gives the head "a" and the tail "[" + "[b,c],d]".
      // The list's own closing bracket ends the tail, so none is added. Commas inside "[b,c]"
      // stand at depth 2 and are passed over.
      return {list.substr(1, i - 1), Bounded("[" + list.substr(i + 1))};
    }
  }
  // Not a closed list (an atom, or a text cut at the capacity): everything scanned is the head.
  return {list.size() > 1 ? list.substr(1) : Term(), kEmpty};
}

int TermListLength(const Term& list)
{
  if (list.compare(0, 2, "[]") == 0) {
    return 0;
  }
  int depth = 0;
  int commas = 0;
  for (const char c : list) {
    if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == ',' && depth == 1) {
      ++commas;
    }
  }
  // "[a,[b,c],d]" has two commas at depth 1, so its length is 3.
  return commas + 1;
}

bool TermListNth(int n, const Term& list, Term& out)
{
  if (n <= 0) {
    n = 1;
  }
  if (list.compare(0, 2, "[]") == 0) {
    out = kEmpty;
    return n == 1;
  }
  if (n > TermListLength(list)) {
    out = kEmpty;
    return false;
  }
  // Without an opening bracket the length counts depth from 0 but the split counts it from 1. The
  // scan below would not fit, so the splits are carried out one by one.
  if (list.empty() || list[0] != '[') {
    Term rest = list;
    for (int i = 1; i < n; ++i) {
      rest = TermListSplit(rest).tail;
    }
    out = TermListSplit(rest).head;
    return true;
  }
  // One scan gives what repeated splitting gives: splitting the tail again continues the scan
  // after the comma at depth 1.
  int depth = 1;
  int element = 1;
  std::size_t begin = 1;
  // Nth(2) of "[a,[b,c],d]": the comma at index 2 starts element 2 at index 3, the comma at 5 is
  // at depth 2 and skipped, and the comma at 8 ends the element, giving "[b,c]".
  for (std::size_t i = 1; i < list.size(); ++i) {
    const char c = list[i];
    if (c == '[') {
      ++depth;
    } else if (c == ']') {
      if (--depth == 0) {
        // The list closed; further splits of "[]" give "[]", and so does an empty last
        // element (its tail was exactly "[]").
        const bool emptyTail = begin == i && i + 1 == list.size() && element > 1;
        out = element == n && !emptyTail ? list.substr(begin, i - begin) : kEmpty;
        return true;
      }
    } else if (c == ',' && depth == 1) {
      if (element == n) {
        out = list.substr(begin, i - begin);
        return true;
      }
      ++element;
      begin = i + 1;
    }
  }
  // Reached when the text ends before its closing bracket, as after a cut at the capacity; the
  // last element then runs to the end of the text.
  out = list.substr(begin);
  return true;
}

// Drops the success flag, so a missing element and an element that is "[]" look the same to the
// caller.
Term Nth(int n, const Term& list)
{
  Term out;
  TermListNth(n, list, out);
  return out;
}

// Takes off both end characters without checking that they are brackets. "[a,b]" gives "a,b",
// ready to be joined with a comma.
Term TermUnwrap(const Term& text)
{
  if (text.size() < 2) {
    return Term();
  }
  return text.substr(1, text.size() - 2);
}

Term TermWrap(const Term& text)
{
  return Bounded("[" + text + "]");
}

void TermListUnpack(TermSlotRecord& record, const Term& list)
{
  if (IsEmpty(list)) {
    record.fill(kEmpty);
    return;
  }
  // The bound of 16 is the number of slots in the record and keeps the index below in range.
  const int count = TermListLength(list) < 16 ? TermListLength(list) : 16;
  Term rest = list;
  for (int i = 0; i < count; ++i) {
    TermSplit split = TermListSplit(rest);
    record[static_cast<std::size_t>(i)] = split.head;
    rest = split.tail;
  }
}

IntTextInt TermListGetIntTextInt(const Term& list)
{
  if (IsEmpty(list)) {
    return {};
  }
  // A short list needs no check of its own: Nth gives "[]" for what is missing and ReadInt reads
  // that as 0, so "[48,x]" gives 48, "x", 0.
  return {ReadInt(Nth(1, list)), Nth(2, list), ReadInt(Nth(3, list))};
}

bool TermListPrepend(const Term& elem, const Term& list, Term& out)
{
  // The empty list has to be handled first, since joining to its empty inside would leave a stray
  // comma, as in "[a,]".
  if (IsEmpty(list)) {
    out = TermWrap(elem);
    return true;
  }
  if (elem.empty()) {
    out = list;
    return false;
  }
  out = Bounded("[" + elem + "," + TermUnwrap(list) + "]");
  return true;
}

bool TermListAppendElement(const Term& elem, const Term& list, Term& out)
{
  if (IsEmpty(list)) {
    out = TermWrap(elem);
    return true;
  }
  // "[]" is refused here but not in TermListPrepend. Loops that gather with Appended therefore
  // lose such elements: Distinct of "[a,[],b]" is "[a,b]".
  if (elem.empty() || IsEmpty(elem)) {
    out = list;
    return false;
  }
  out = Bounded("[" + TermUnwrap(list) + "," + elem + "]");
  return true;
}

Term TermListAppend(const Term& a, const Term& b)
{
  if (IsEmpty(a)) {
    return b;
  }
  if (IsEmpty(b)) {
    return a;
  }
  return Bounded("[" + TermUnwrap(a) + "," + TermUnwrap(b) + "]");
}

Term Appended(const Term& list, const Term& elem)
{
  Term out;
  TermListAppendElement(elem, list, out);
  return out;
}

Term Prepended(const Term& elem, const Term& list)
{
  Term out;
  TermListPrepend(elem, list, out);
  return out;
}

Term TermListReverse(const Term& list)
{
  Term out = kEmpty;
  for (Term rest = list; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    // Putting each head in front of what is already gathered turns "[a,b,c]" into "[a]", "[b,a]"
    // and at last "[c,b,a]".
    out = Prepended(split.head, out);
    rest = split.tail;
  }
  return out;
}

bool TermListTake(const Term& list, int n, Term& first, Term& rest)
{
  const int length = TermListLength(list);
  if (n <= 0 || n > length) {
    first = list;
    rest = kEmpty;
    return false;
  }
  // With all elements taken there is no n-th comma to cut at, so this case is answered before the
  // scan.
  if (n == length) {
    first = list;
    rest = kEmpty;
    return true;
  }
  int depth = 0;
  int commas = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == ',' && depth == 1 && ++commas == n) {
      // The comma count rises only at depth 1, because the condition stops earlier otherwise. With
      // n = 2, "[a,b,c]" is cut at its second comma into "[a,b" + "]" and "[" + "c]".
      first = Bounded(list.substr(0, i) + "]");
      rest = Bounded("[" + list.substr(i + 1));
      return true;
    }
  }
  first = list;
  rest = kEmpty;
  return false;
}

Term TermListRotate(const Term& list, int k)
{
  const int length = TermListLength(list);
  if (length < 2 || k <= 0) {
    return list;
  }
  Term out = list;
  // A full turn changes nothing, so only the remainder is carried out: k = 5 on three elements
  // makes two moves.
  for (int i = 0; i < k % length; ++i) {
    TermSplit split = TermListSplit(out);
    out = Bounded("[" + TermUnwrap(split.tail) + "," + split.head + "]");
  }
  return out;
}

bool TermListMember(const Term& x, const Term& list)
{
  Term rest = list;
  // The body runs once before the test, so "[]" is split as well and its head "[]" can match.
  do {
    TermSplit split = TermListSplit(rest);
    if (split.head == x) {
      return true;
    }
    rest = split.tail;
  } while (!IsEmpty(rest));
  return false;
}

bool TermListDistinct(const Term& list, Term& out)
{
  out = kEmpty;
  if (IsEmpty(list)) {
    return false;
  }
  for (Term rest = list; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (!TermListMember(split.head, out)) {
      out = Appended(out, split.head);
    }
    rest = split.tail;
  }
  return true;
}

Term Distinct(const Term& list)
{
  Term out;
  TermListDistinct(list, out);
  return out;
}

Term TermListCollapseRuns(const Term& list)
{
  if (IsEmpty(list)) {
    return kEmpty;
  }
  std::string body;
  Term previous;
  bool first = true;
  for (Term rest = list; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    // The flag is needed besides the comparison: previous starts as the empty text, and an empty
    // first element would otherwise count as a repeat. "[a,a,b,a]" gives "[a,b,a]", because only
    // neighbours are compared.
    if (first || split.head != previous) {
      body += (first ? "" : ",") + split.head;
      previous = split.head;
      first = false;
    }
    rest = split.tail;
  }
  return TermWrap(body);
}

Term TermListColumn(int k, const Term& list)
{
  if (IsEmpty(list)) {
    return kEmpty;
  }
  Term out = kEmpty;
  bool placeholder = false;
  for (Term rest = list; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const Term value = Nth(k, split.head);
    if (IsEmpty(value)) {
      if (IsEmpty(out)) {
        // "[[]]" only holds the place until a real value replaces it. Column 2 of "[[a],[b,c]]" is
        // first "[[]]" and then "[c]". Positions in the column therefore need not match positions
        // in the list.
        out = "[[]]";
        placeholder = true;
      }
    } else if (placeholder) {
      out = TermWrap(value);
      placeholder = false;
    } else {
      out = Appended(out, value);
    }
    rest = split.tail;
  }
  return out;
}

bool PairListLookup(const Term& key, const Term& list, Term& out)
{
  for (Term rest = list; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (Nth(1, split.head) == key) {
      // The pair is rebuilt from the first two fields: "[k,v,w]" comes back as "[k,v]", and "[k]"
      // as "[k,[]]".
      out = Fmt("[%s,%s]", Nth(1, split.head).c_str(), Nth(2, split.head).c_str());
      return true;
    }
    rest = split.tail;
  }
  out = kEmpty;
  return false;
}

Term PickLargerOfTwo(const Term& a, int na, const Term& b, int nb)
{
  if (na > nb) {
    return TermWrap(a);
  }
  if (nb > na) {
    return TermWrap(b);
  }
  return Bounded("[" + a + "," + b + "]");
}

namespace {

// "[f(e1),f(e2),...]" over the elements of list; "[]" counts as one empty element.
template <typename Each>
Term MapEach(const Term& list, Each each)
{
  std::string body;
  Term rest = list;
  do {
    TermSplit split = TermListSplit(rest);
    body += (body.empty() ? "" : ",") + each(split.head);
    rest = split.tail;
  } while (!IsEmpty(rest));
  return TermWrap(body);
}

// Shared start of the pair and triple lists: the empty list fails; a list of more than `cap`
// elements is cut to its first `cap`; when at most `size` elements remain the list itself,
// wrapped, is the result, otherwise `combine` of the elements is.
template <typename Combine>
bool CombineCapped(const Term& list, int cap, int size, Term& out, Combine combine)
{
  if (IsEmpty(list)) {
    out = kEmpty;
    return false;
  }
  Term items = list;
  Term ignored;
  // The cap holds down the growth of the result: 12 elements make 66 pairs and 8 elements make 56
  // triples.
  if (TermListLength(items) > cap) {
    TermListTake(list, cap, items, ignored);
  }
  out = TermListLength(items) <= size ? TermWrap(items) : combine(items);
  return true;
}

}  // namespace

Term TermListPairWith(const Term& x, const Term& list)
{
  return MapEach(list, [&x](const Term& e) { return "[" + x + "," + e + "]"; });
}

Term TermListPrependEach(const Term& x, const Term& list)
{
  return MapEach(list, [&x](const Term& e) { return Prepended(x, e); });
}

bool TermListPairs(const Term& list, Term& out)
{
  // For "[a,b,c]" the head a is paired with "[b,c]" and then b with "[c]", which gives
  // "[[a,b],[a,c],[b,c]]".
  return CombineCapped(list, 12, 2, out, [](const Term& items) {
    return TermListJoinOverTails(items, TermListPairWith);
  });
}

Term TermListJoinOverTails(const Term& list, Term (*each)(const Term& e, const Term& after))
{
  Term out = kEmpty;
  for (Term rest = list; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    // The last element has nothing after it. Without this test TermListPairWith would pair it with
    // "[]", since MapEach runs once even for the empty list.
    if (!IsEmpty(split.tail)) {
      out = TermListAppend(out, each(split.head, split.tail));
    }
    rest = split.tail;
  }
  return out;
}

bool TermListTriples(const Term& list, Term& out)
{
  return CombineCapped(list, 8, 3, out, [](const Term& items) {
    return TermListCombinations(items, 3, TermListPairs);
  });
}

Term TermListCombinations(const Term& items, int k, bool (*smaller)(const Term&, Term&))
{
  Term out = kEmpty;
  Term rest = items;
  // With k = 3 and "[a,b,c,d]" one pass puts a in front of the pairs of "[b,c,d]". Three elements
  // are left, the loop ends, and "[b,c,d]" is added whole as the last combination.
  while (TermListLength(rest) > k) {
    TermSplit split = TermListSplit(rest);
    Term tails;
    smaller(split.tail, tails);
    out = TermListAppend(out, TermListPrependEach(split.head, tails));
    rest = split.tail;
  }
  return Appended(out, rest);
}

int TermListSum(const Term& list)
{
  long long sum = 0;
  for (Term rest = list; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    sum += ReadInt(split.head);
    rest = split.tail;
  }
  return static_cast<int>(sum);
}

namespace {

// The result can be negative: for -6 and 4 the remainders are -2 and then 0, so -2 is returned.
long long Gcd64(long long x, long long y)
{
  while (y != 0) {
    const long long r = x % y;
    x = y;
    y = r;
  }
  return x;
}

}  // namespace

int IntGcd(int a, int b)
{
  // The work is done in 64 bits because the smallest int % -1 overflows in int.
  return static_cast<int>(Gcd64(a, b));
}

bool TermListGcd(const Term& list, int& g)
{
  if (IsEmpty(list)) {
    g = 1;
    return false;
  }
  TermSplit split = TermListSplit(list);
  g = ReadInt(split.head);
  for (Term rest = split.tail; !IsEmpty(rest);) {
    TermSplit next = TermListSplit(rest);
    // Folds from the left: "[12,18,8]" gives 12, then 6, then 2. A single element is returned as
    // read, sign included.
    g = IntGcd(g, ReadInt(next.head));
    rest = next.tail;
  }
  return true;
}

FractionRecord FractionPlusHalf(const Term& text)
{
  FractionRecord record;
  record.input = text;
  const std::size_t slash = text.find('/');
  record.whole = slash == Term::npos ? 1 : 0;
  const long long a = ReadInt(slash == Term::npos ? text : text.substr(0, slash));
  const long long b = slash == Term::npos ? 1 : ReadInt(text.substr(slash + 1));
  // a/b + 1/2 is (2a + b) / 2b. "3/4" gives 10/8, reduced to "5/4"; "1/2" gives 4/4, whose
  // denominator becomes 1, so the result is "1".
  long long numerator = 2 * a + b;
  long long denominator = 2 * b;
  long long g = Gcd64(numerator, denominator);
  // The divisor is 0 only when numerator and denominator are both 0, as for "0/0"; 1 avoids a
  // division by zero.
  if (g == 0) {
    g = 1;
  }
  numerator /= g;
  denominator /= g;
  record.result = denominator == 1 ? Fmt("%lld", numerator) : Fmt("%lld/%lld", numerator, denominator);
  return record;
}

}  // namespace chordrules
