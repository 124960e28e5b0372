// Fuzzes the chord rule entry. The first byte chooses how the rest is read:
//  - even: a valid call (boxes of real pitches and note values, common meters and lengths);
//    the result must be well-formed, its chords must fill the segment and its codes be tones;
//  - odd: raw integers for every array (counts kept within what was allocated);
//    the call must not crash.
// Either way the same input must give the same result again after another call in between.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "chordrules/CanonetEntry.h"

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  int32_t Int()
  {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      v = (v << 8) | Byte();
    }
    return static_cast<int32_t>(v);
  }
};

struct Arrays {
  std::vector<int32_t> lists[4];  // current, previous, next, tones
  std::vector<int32_t> triples[3];  // start, length, meter
};

std::vector<int32_t> Run(const Arrays& a)
{
  std::vector<int32_t> result(100, -1);
  chordrules::CanonetEntry(a.lists[0].data(), a.lists[1].data(), a.lists[2].data(),
                           a.lists[3].data(), a.triples[0].data(), a.triples[1].data(),
                           a.triples[2].data(), result.data());
  return result;
}

std::vector<int32_t> ValidBoxes(Reader& r, int maxBoxes)
{
  static const int32_t kValues[] = {1, 2, 4, 8, 16, 32, 64, 3};
  const int n = r.Byte() % (maxBoxes + 1);
  std::vector<int32_t> list = {1};
  for (int k = 0; k < n; ++k) {
    const uint8_t p = r.Byte();
    list.insert(list.end(), {k + 1, p % 5 == 0 ? 255 : 48 + p % 40, 1 + r.Byte() % 6,
                             kValues[r.Byte() % 8], static_cast<int32_t>(r.Byte() % 4)});
  }
  list[0] = static_cast<int32_t>(list.size());
  return list;
}

Arrays ValidCall(Reader& r)
{
  static const int32_t kMeters[][2] = {{4, 4}, {3, 4}, {2, 4}, {6, 8}};
  static const int32_t kLengths[][2] = {{1, 1}, {1, 2}, {3, 4}, {2, 1}, {1, 4}};
  Arrays a;
  a.lists[0] = ValidBoxes(r, 32);
  if (a.lists[0][0] == 1) {
    a.lists[0] = {6, 1, 255, 1, 2, 0};
  }
  a.lists[1] = ValidBoxes(r, 8);
  a.lists[2] = ValidBoxes(r, 8);
  a.lists[3] = {1};
  for (int t = r.Byte() % 4; t > 0; --t) {
    const int code = r.Byte() % 13;
    a.lists[3].push_back(code == 12 ? 13 : code);
  }
  a.lists[3][0] = static_cast<int32_t>(a.lists[3].size());
  const auto& meter = kMeters[r.Byte() % 4];
  const auto& length = kLengths[r.Byte() % 5];
  a.triples[0] = {3, r.Byte() % 64, 1 + r.Byte() % 4};
  a.triples[1] = {3, length[0], length[1]};
  a.triples[2] = {3, meter[0], meter[1]};
  return a;
}

Arrays RawCall(Reader& r)
{
  Arrays a;
  for (auto& list : a.lists) {
    int32_t count = r.Int();
    if (r.Byte() % 2) {
      count = static_cast<int32_t>(1 + 5 * (r.Byte() % 40));
    }
    const size_t size = (count >= 1 && count <= chordrules::kMaxBoxListInts) ? count : 8;
    list.assign(size, 0);
    list[0] = count;
    for (size_t i = 1; i < size; ++i) {
      list[i] = r.Byte() % 2 ? r.Int() : static_cast<int32_t>(r.Byte());
    }
  }
  for (auto& triple : a.triples) {
    triple = {r.Byte() % 2 ? 3 : r.Int(), r.Int(), r.Byte() % 3 ? static_cast<int32_t>(r.Byte()) : r.Int()};
  }
  return a;
}

long long Gcd(long long a, long long b)
{
  return std::gcd(a, b);
}

void CheckWellFormed(const Arrays& a, const std::vector<int32_t>& result)
{
  const int32_t k = result[0];
  if (k < 2 || k > 100 || result[1] < 1) {
    abort();
  }
  // Sum of lengths as a fraction num/den, and the running start.
  long long num = 0;
  long long den = 1;
  size_t at = 2;
  for (int i = 0; i < result[1]; ++i) {
    if (at + 6 > static_cast<size_t>(k) || result[at] != 13 || result[at + 2] == 0 ||
        result[at + 4] <= 0 || result[at + 3] <= 0) {
      abort();
    }
    // start == segment start + lengths so far
    const long long sn = a.triples[0][1] * den + num * a.triples[0][2];
    const long long sd = a.triples[0][2] * den;
    if (static_cast<long long>(result[at + 1]) * sd != sn * result[at + 2]) {
      abort();
    }
    num = num * result[at + 4] + result[at + 3] * den;
    den = den * result[at + 4];
    const long long g = Gcd(num, den);
    num /= g;
    den /= g;
    const int32_t n = result[at + 5];
    if (n < 0 || at + 6 + n > static_cast<size_t>(k)) {
      abort();
    }
    for (int32_t t = 0; t < n; ++t) {
      const int32_t code = result[at + 6 + t];
      if (code < 0 || code > 13 || code == 12) {
        abort();
      }
    }
    at += 6 + n;
  }
  if (at != static_cast<size_t>(k)) {
    abort();
  }
  // Records are left out only when they no longer fit; otherwise the chords fill the segment.
  if (k <= 81 && num * a.triples[1][2] != den * a.triples[1][1]) {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Reader r{data, size};
  const bool valid = r.Byte() % 2 == 0;
  const Arrays a = valid ? ValidCall(r) : RawCall(r);
  const std::vector<int32_t> first = Run(a);
  Reader other{data + size / 2, size - size / 2};
  Run(ValidCall(other));
  if (Run(a) != first) {
    abort();
  }
  if (valid) {
    CheckWellFormed(a, first);
  }
  return 0;
}
