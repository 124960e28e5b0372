/*
 * Combines fractions by scaling both to a common denominator, working on the numerators and
 * reducing the result; Cmp and Cmpf scale the same way but change neither operand. Denominators
 * must be nonzero, because the scaling divides by them.
 */
#include "plugins/arranger/analysis/CAaFrac.h"

namespace arranger {

CAaFrac::~CAaFrac() { Clear(); }

std::uint32_t CAaFrac::GetGCD(std::uint32_t a, std::uint32_t b) {
  if (a == 0 || b == 0) return 1;
  while (b != 0) {
    const std::uint32_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

void CAaFrac::Reduce() {
  if (m_numerator == 0) {
    Set(0, 1);
    return;
  }
  const std::uint32_t g = GetGCD(m_numerator, m_denominator);
  Set(m_numerator / g, m_denominator / g);
}

// Dividing before multiplying keeps the intermediate value small. For 1/4 and 1/6 the divisor is
// 2, so 4 / 2 * 6 = 12, and Add gets 3 + 2 = 5/12.
std::uint32_t CAaFrac::CommonDenominator(const CAaFrac& other) const {
  const std::uint32_t g = GetGCD(m_denominator, other.m_denominator);
  return m_denominator / g * other.m_denominator;
}

void CAaFrac::Add(const CAaFrac& other) {
  const std::uint32_t m = CommonDenominator(other);
  Set(m * m_numerator / m_denominator + other.m_numerator * m / other.m_denominator, m);
  Reduce();
}

void CAaFrac::Sub(const CAaFrac& other) {
  const std::uint32_t m = CommonDenominator(other);
  Set(m * m_numerator / m_denominator - other.m_numerator * m / other.m_denominator, m);
  Reduce();
}

std::uint32_t CAaFrac::Cmp(const CAaFrac& other) const {
  const std::uint32_t m = CommonDenominator(other);
  return m_numerator * m / m_denominator - other.m_numerator * m / other.m_denominator;
}

int CAaFrac::Cmpf(const CAaFrac& other) const {
  const std::uint32_t m = CommonDenominator(other);
  return m_numerator * m / m_denominator >= other.m_numerator * m / other.m_denominator ? 1 : 0;
}

void CAaFrac::AddN(std::uint32_t k) {
  m_numerator += m_denominator * k;
  Reduce();
}

void CAaFrac::SubN(std::uint32_t k) {
  m_numerator -= m_denominator * k;
  Reduce();
}

// Keeps the remainder within k wholes: 9/4 with k = 2 gives 9 % 8 = 1, so 1/4. A k of 0 would
// divide by zero.
void CAaFrac::ModN(std::uint32_t k) {
  m_numerator %= m_denominator * k;
  Reduce();
}

CAaFrac FracSum(const CAaFrac& a, const CAaFrac& b) {
  CAaFrac sum(a);
  sum.Add(b);
  return sum;
}

CAaFrac Reduced(std::uint32_t n, std::uint32_t d) {
  CAaFrac f(n, d);
  f.Reduce();
  return f;
}

// The 64-bit products hold any two 32-bit factors, so nothing wraps or truncates.
bool FracLess(const CAaFrac& a, const CAaFrac& b) {
  return std::uint64_t{a.GetNumerator()} * b.GetDenominator() <
         std::uint64_t{b.GetNumerator()} * a.GetDenominator();
}

} // namespace arranger
