#pragma once
// CAaFrac: the exact unsigned fraction in which the arranger measures musical time (positions in
// measures, lengths in measures, note values as fractions of a whole note, meters).
//
// Both fields are unsigned 32-bit; products and differences wrap on overflow and divisions
// truncate, so results match the fixed-width arithmetic that stored positions were made with.
// A fraction is reduced only by the operations that say so.

#include "platform/archive/CObject.h"

#include <cstdint>

namespace arranger {

class CAaFrac : public CObject {
 public:
  /// 0/1.
  CAaFrac() = default;
  /// n/1.
  explicit CAaFrac(std::uint32_t n) : m_numerator(n) {}
  /// n/d, unreduced.
  CAaFrac(std::uint32_t n, std::uint32_t d) : m_numerator(n), m_denominator(d) {}
  CAaFrac(const CAaFrac& other) : CObject(), m_numerator(other.m_numerator), m_denominator(other.m_denominator) {}
  CAaFrac& operator=(const CAaFrac& other) {
    Copy(other);
    return *this;
  }
  /// Leaves 0/0 behind.
  ~CAaFrac() override;

  /// Stores n/d, unreduced.
  void Set(std::uint32_t n, std::uint32_t d) {
    m_numerator = n;
    m_denominator = d;
  }
  std::uint32_t GetNumerator() const { return m_numerator; }
  std::uint32_t GetDenominator() const { return m_denominator; }
  /// 0/0; only assigned over afterwards.
  void Clear() { Set(0, 0); }
  void Copy(const CAaFrac& other) { Set(other.m_numerator, other.m_denominator); }
  /// numerator / denominator, truncated.
  std::uint32_t ToInt() const { return m_numerator / m_denominator; }

  /// Greatest common divisor (Euclid); 1 when either is 0.
  static std::uint32_t GetGCD(std::uint32_t a, std::uint32_t b);
  /// 0/1 for a zero numerator, else both fields divided by their GCD.
  void Reduce();
  /// this + other over the common multiple of the denominators, then reduced.
  void Add(const CAaFrac& other);
  /// this - other (wrapping), then reduced.
  void Sub(const CAaFrac& other);
  /// Scaled difference this - other as an unsigned value (wraps when this is smaller).
  std::uint32_t Cmp(const CAaFrac& other) const;
  /// 1 when this >= other, else 0.
  int Cmpf(const CAaFrac& other) const;
  /// this + k, then reduced.
  void AddN(std::uint32_t k);
  /// this - k, then reduced.
  void SubN(std::uint32_t k);
  /// numerator - denominator * k as an unsigned value.
  std::uint32_t CmpN(std::uint32_t k) const { return m_numerator - m_denominator * k; }
  /// Drops the fractional part: (n / d)/1.
  void Trunc() { Set(m_numerator / m_denominator, 1); }
  /// Numerator of the fractional part (over the same denominator).
  std::uint32_t Mod1() const { return m_numerator % m_denominator; }
  bool IsZero() const { return m_numerator == 0; }
  bool IsInteger() const { return m_numerator % m_denominator == 0; }
  /// numerator modulo (denominator * k), then reduced.
  void ModN(std::uint32_t k);
  /// Equality by value (cross-multiplied).
  bool Equal(const CAaFrac& other) const {
    return other.m_denominator * m_numerator == other.m_numerator * m_denominator;
  }
  /// True when the fields are exactly n and d.
  bool EqualND(std::uint32_t n, std::uint32_t d) const {
    return m_numerator == n && m_denominator == d;
  }

 private:
  /// Common multiple of the two denominators used by Add, Sub and Cmp.
  std::uint32_t CommonDenominator(const CAaFrac& other) const;

  std::uint32_t m_numerator = 0;
  std::uint32_t m_denominator = 1;
};

/// a + b, reduced (a helper over Add for expressions).
CAaFrac FracSum(const CAaFrac& a, const CAaFrac& b);
/// a reduced copy of n/d.
CAaFrac Reduced(std::uint32_t n, std::uint32_t d);
/// True when a < b by value (cross-multiplied in 64 bits).
bool FracLess(const CAaFrac& a, const CAaFrac& b);
/// True when a <= b by value.
inline bool FracLessOrEqual(const CAaFrac& a, const CAaFrac& b) { return !FracLess(b, a); }

} // namespace arranger
