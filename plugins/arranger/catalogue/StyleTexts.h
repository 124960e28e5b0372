#pragma once
// The texts the arranger shows for styles and songs: meters such as "04/04" and tempos such as
// "120" (beats per minute).

#include <array>
#include <cstdint>
#include <string>

namespace arranger {

/// 2 raised to `exponent`: 1 for 0, 2 for 1, 4 for 2 ...
std::uint32_t DenominatorOf(std::uint32_t exponent);
/// "%02d/%02d" of the numerator and denominator: 4/4 gives "04/04", 12/8 "12/08".
std::string MeterText(std::uint32_t numerator, std::uint32_t denominator);
/// The meter of a style file: the numerator and 2 raised to the exponent, taken in 8 bits as
/// the stored byte holds it (6 and 3 give "06/08").
std::string FormatMeterText(std::uint8_t numerator, std::uint8_t denominatorExponent);
/// The beats per minute of three big-endian tempo bytes (microseconds per quarter note) as
/// "%03d": 07 A1 20 gives "120". Bytes of 0 give "000".
std::string FormatTempo(const std::array<std::uint8_t, 3>& tempo);

} // namespace arranger
