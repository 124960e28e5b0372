/*
 * Formats meters and tempos as zero-padded text.
 */
#include "plugins/arranger/catalogue/StyleTexts.h"

#include <cstdio>

namespace arranger {

std::uint32_t DenominatorOf(std::uint32_t exponent) {
  if (exponent == 0) return 1;
  // Exponents from 32 up give 0, as their power does not fit 32 bits.
  return exponent >= 32 ? 0 : 2u << (exponent - 1);
}

std::string MeterText(std::uint32_t numerator, std::uint32_t denominator) {
  char text[24];
  std::snprintf(text, sizeof text, "%02u/%02u", numerator, denominator);
  return text;
}

std::string FormatMeterText(std::uint8_t numerator, std::uint8_t denominatorExponent) {
  // The cast keeps the low 8 bits: exponent 8 means 256 and shows as 00.
  return MeterText(numerator, static_cast<std::uint8_t>(DenominatorOf(denominatorExponent)));
}

std::string FormatTempo(const std::array<std::uint8_t, 3>& tempo) {
  const std::uint32_t microseconds = (std::uint32_t{tempo[0]} << 16) | (std::uint32_t{tempo[1]} << 8) | tempo[2];
  char text[16];
  // The division drops the fraction, so 500001 microseconds give 119, and the test avoids dividing
  // by 0.
  std::snprintf(text, sizeof text, "%03u", microseconds ? 60000000u / microseconds : 0u);
  return text;
}

} // namespace arranger
