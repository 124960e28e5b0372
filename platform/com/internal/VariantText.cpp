/*
 * Converts numbers, currency and dates to text and back without consulting the locale. Numbers go
 * through to_chars and from_chars, currency through 64-bit integers scaled by 10^4, and dates
 * through a day count plus a time fraction, with DaysFromCivil and CivilFromDays translating
 * between day numbers and calendar dates. The parsers trim spaces and tabs, then require the rest
 * of the text to match in full and return nullopt otherwise.
 */
#include "platform/com/internal/VariantText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace com::internal {

namespace {

constexpr LONGLONG kVariantTextScale = 10000;
constexpr double kFirstYearDay = -657434;  // 0100-01-01
constexpr double kLastYearDay = 2958465;   // 9999-12-31
constexpr LONGLONG kEpochToUnix = 25569;   // days from 1899-12-30 to 1970-01-01

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Days since 1970-01-01 of a proleptic Gregorian date.
LONGLONG DaysFromCivil(LONGLONG y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe
  // 135080; 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years, which keeps yoe within 0 to
  // 399.
  const LONGLONG era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Five months from March take 153 days, which this integer formula spreads correctly: April, one
  // month on, starts at day (153 + 2) / 5 = 31.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<LONGLONG>(doe) - 719468;
}

// Inverse of DaysFromCivil, on the same March-based years; 146097 is the number of days in 400
// Gregorian years.
void CivilFromDays(LONGLONG z, LONGLONG& y, unsigned& m, unsigned& d) {
  z += 719468;
  const LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take the leap days out before the division by 365, so that the last day of a
  // leap year does not spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<LONGLONG>(yoe) + era * 400 + (m <= 2);
}

/// Reads exactly `digits` decimal digits at `at`.
bool Field(std::string_view text, std::size_t at, int digits, unsigned& value) {
  if (at + static_cast<std::size_t>(digits) > text.size()) return false;
  value = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = text[at + static_cast<std::size_t>(i)];
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return true;
}

} // namespace

std::string FormatReal(double value, int digits) {
  char text[64];
  // With 15 digits, 1e20 comes out as 1e+20 and 0.5 as 0.5. The result has to fit the 64
  // characters, which limits how large `digits` may be.
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
  std::string out(text, result.ptr);
  for (char& c : out) {
    if (c == 'e') c = 'E';
  }
  return out;
}

std::optional<TextNumber> ParseNumber(std::string_view text) {
  text = Trim(text);
  std::string_view body = text;
  // std::from_chars does not accept a leading plus sign.
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  const std::string_view unsignedPart =
      !body.empty() && body.front() == '-' ? body.substr(1) : body;
  // Keeps out "inf" and "nan", which from_chars would read as reals.
  if (unsignedPart.empty() || !(IsDigit(unsignedPart.front()) || unsignedPart.front() == '.'))
    return std::nullopt;
  const char* first = body.data();
  const char* last = body.data() + body.size();
  TextNumber n;
  if (body.front() == '-') {
    auto r = std::from_chars(first, last, n.signedValue);
    // The integer counts only when it takes up the whole text: "-12.5" stops at the point and goes
    // on to the real branch, as does a value beyond 64 bits.
    if (r.ec == std::errc() && r.ptr == last) return n;
  } else {
    auto r = std::from_chars(first, last, n.unsignedValue);
    if (r.ec == std::errc() && r.ptr == last) {
      n.kind = TextNumber::Kind::Unsigned;
      return n;
    }
  }
  n.kind = TextNumber::Kind::Real;
  auto r = std::from_chars(first, last, n.real, std::chars_format::general);
  // On result_out_of_range from_chars still moves ptr past the number, so trailing characters are
  // refused in that case too.
  if (r.ptr != last || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
    return std::nullopt;
  if (r.ec == std::errc::result_out_of_range) {
    // Too small in magnitude reads as 0, too large as an infinity the caller refuses.
    const std::size_t exponent = unsignedPart.find_first_of("eE");
    const bool tiny = exponent != std::string_view::npos
                          ? unsignedPart.substr(exponent + 1).starts_with('-')
                          : unsignedPart.starts_with('.') || unsignedPart.starts_with("0.");
    n.real = tiny ? 0.0 : body.front() == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  return n;
}

std::string FormatCurrency(CY value) {
  const bool negative = value.int64 < 0;
  // Magnitude in unsigned arithmetic, so that the most negative value is printed too.
  const ULONGLONG magnitude =
      negative ? 0 - static_cast<ULONGLONG>(value.int64) : static_cast<ULONGLONG>(value.int64);
  std::string out = negative ? "-" : "";
  out += std::to_string(magnitude / kVariantTextScale);
  ULONGLONG fraction = magnitude % kVariantTextScale;
  if (fraction != 0) {
    char digits[5];
    // Padding keeps the leading zeros: 10500 has the fraction 500, printed as "0500" and trimmed
    // to "05", which gives "1.05".
    std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(fraction));
    std::string decimals(digits);
    while (decimals.back() == '0') decimals.pop_back();
    out += '.' + decimals;
  }
  return out;
}

std::optional<CY> ParseCurrency(std::string_view text, bool& overflow) {
  overflow = false;
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view decimals = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  if (whole.empty() && decimals.empty()) return std::nullopt;
  // Accumulate the magnitude scaled by 10^4 in unsigned 64 bits; 2^63 is allowed for the
  // most negative value.
  const ULONGLONG limit = negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull;
  ULONGLONG value = 0;
  auto addDigit = [&](char c) {
    if (!IsDigit(c)) return false;
    // Compares value * 10 + digit with the limit without computing it, since the product could
    // wrap.
    if (value > (limit - static_cast<ULONGLONG>(c - '0')) / 10) overflow = true;
    else value = value * 10 + static_cast<ULONGLONG>(c - '0');
    return true;
  };
  for (char c : whole) {
    if (!addDigit(c)) return std::nullopt;
  }
  // Missing decimals count as zeros, so "12.5" becomes 125000.
  for (std::size_t i = 0; i < 4; ++i) {
    if (!addDigit(i < decimals.size() ? decimals[i] : '0')) return std::nullopt;
  }
  // Half to even on the digits past the fourth decimal.
  if (decimals.size() > 4) {
    const std::string_view rest = decimals.substr(4);
    for (char c : rest) {
      if (!IsDigit(c)) return std::nullopt;
    }
    // "0.00015" has value 1 and rest "5", an exact half on an odd value, and rounds up to 2;
    // "0.00005" stays 0, and "0.000051" is above half and becomes 1.
    const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) !=
                                                                   std::string_view::npos);
    const bool exactlyHalf = rest[0] == '5' && !aboveHalf;
    if (aboveHalf || (exactlyHalf && (value & 1))) {
      if (value == limit) overflow = true;
      else ++value;
    }
  }
  if (overflow) return std::nullopt;
  CY cy{};
  // Negating in unsigned arithmetic also covers 2^63, which becomes the smallest LONGLONG.
  cy.int64 = negative ? static_cast<LONGLONG>(0 - value) : static_cast<LONGLONG>(value);
  return cy;
}

std::optional<std::string> FormatDate(DATE value) {
  if (!std::isfinite(value)) return std::nullopt;
  double day = std::trunc(value);
  if (day < kFirstYearDay || day > kLastYearDay) return std::nullopt;
  // The time of day is the absolute fraction, also before day 0: -1.25 is day -1, 1899-12-29, at
  // 06:00:00.
  LONGLONG seconds = std::llround(std::fabs(value - day) * 86400.0);
  // Rounding can reach midnight: 2.9999999 gives 86400 seconds and is printed as day 3 without a
  // time.
  if (seconds >= 86400) {
    seconds -= 86400;
    day += 1;
  }
  LONGLONG year;
  unsigned month, dayOfMonth;
  CivilFromDays(static_cast<LONGLONG>(day) - kEpochToUnix, year, month, dayOfMonth);
  char text[64];
  if (seconds == 0) {
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(year), month,
                  dayOfMonth);
  } else {
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02lld:%02lld:%02lld",
                  static_cast<long long>(year), month, dayOfMonth,
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
  }
  return std::string(text);
}

std::optional<DATE> ParseDate(std::string_view text) {
  text = Trim(text);
  unsigned year, month, day;
  if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !Field(text, 0, 4, year) ||
      !Field(text, 5, 2, month) || !Field(text, 8, 2, day))
    return std::nullopt;
  unsigned hour = 0, minute = 0, second = 0;
  if (text.size() != 10) {
    if (text.size() != 19 || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' ||
        text[16] != ':' || !Field(text, 11, 2, hour) || !Field(text, 14, 2, minute) ||
        !Field(text, 17, 2, second))
      return std::nullopt;
  }
  // The day has only its lower bound tested here; the round trip through CivilFromDays finds days
  // past the end of the month.
  if (year < 100 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;
  const LONGLONG days = DaysFromCivil(year, month, day);
  LONGLONG checkYear;
  unsigned checkMonth, checkDay;
  CivilFromDays(days, checkYear, checkMonth, checkDay);
  if (checkMonth != month || checkDay != day) return std::nullopt; // 2023-02-30 and the like
  const double dayNumber = static_cast<double>(days + kEpochToUnix);
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before day 0 the time moves away from zero: 1899-12-29 06:00:00 has day number -1 and becomes
  // -1.25, the form that FormatDate reads.
  return dayNumber < 0 ? dayNumber - time : dayNumber + time;
}

} // namespace com::internal
