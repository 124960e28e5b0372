#pragma once
// The text forms of VARIANT values, independent of the process locale: what
// VariantChangeType writes to and reads from VT_BSTR.

#include "platform/com/VarTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace com::internal {

/// A number read from text: an exact integer when the text is one, else a real.
struct TextNumber {
  enum class Kind { Signed, Unsigned, Real } kind = Kind::Signed;
  LONGLONG signedValue = 0;
  ULONGLONG unsignedValue = 0;
  double real = 0;
};

/// `value` with `digits` significant digits, exponent form "1E+20" only where needed.
std::string FormatReal(double value, int digits);

/// A number in decimal ("-12", "3.25", "1e-3"; spaces around it allowed); nothing otherwise.
/// A real too large for a double reads as an infinity, one too small as 0. Integers too large
/// for 64 bits are read as reals.
std::optional<TextNumber> ParseNumber(std::string_view text);

/// Currency as "-12.5" (up to four decimals, trailing zeros dropped).
std::string FormatCurrency(CY value);

/// Currency from decimal text, rounded half to even past four decimals. Nothing for text that
/// is not a plain decimal number; `overflow` is set when it does not fit.
std::optional<CY> ParseCurrency(std::string_view text, bool& overflow);

/// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (to the nearest second); nothing outside the years
/// 100 to 9999 or for a value that is not finite.
std::optional<std::string> FormatDate(DATE value);

/// The date of "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DDTHH:MM:SS"; nothing otherwise.
std::optional<DATE> ParseDate(std::string_view text);

} // namespace com::internal
