/*
 * Parses typed numbers backwards and formats values for display. Each OnTextEntered walks the text
 * from its last character, so a trailing unit is passed over before the first digit, then clamps
 * the result and hands it to ReportValue. Percentages are shown through separate setters, while an
 * accepted transposition is written back at once.
 */
#include "controls/transport/CNumberDisplays.h"

#include "controls/transport/internal/DigitsFromRight.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace transport {

namespace {

constexpr int kPercentDefault = 100;
constexpr int kPercentMin = 50;
constexpr int kPercentMax = 200;
constexpr int kTransposeLimit = 12;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

BOOL CPercentDisplay::OnTextEntered(const std::string& text) {
  internal::DigitsFromRight number;
  // In "1 50%" the '%' is skipped, 0 and 5 are taken, and the space then rejects the text.
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    if (IsDigit(*it))
      number.Add(*it - '0');
    else if (number.HasDigits())
      return FALSE;
  }
  const int value = number.HasDigits() ? std::clamp(number.Value(), kPercentMin, kPercentMax) : kPercentDefault;
  ReportValue(kPercentDisplayId, kValueKindInt, value, TRUE);
  return TRUE;
}

void CPercentDisplay::SetPercent(int value) {
  char text[24];
  std::snprintf(text, sizeof text, "%d%%", value);
  SetText(text);
  update();
}

void CPercentDisplay::SetHundredths(unsigned value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value * 0.01);
  SetText(text);
  update();
}

BOOL CTransposeDisplay::OnTextEntered(const std::string& text) {
  internal::DigitsFromRight number;
  bool negative = false;
  // "-3 st" yields -3, since the '-' after the digit ends the loop; in "5-" the sign is met before
  // any digit and is skipped, giving 5.
  for (auto it = text.rbegin(); it != text.rend() && !negative; ++it) {
    if (IsDigit(*it))
      number.Add(*it - '0');
    else if (!number.HasDigits() || *it == '+')
      continue;
    else if (*it == '-')
      negative = true;
    else
      return FALSE;
  }
  const int value = std::clamp(negative ? -number.Value() : number.Value(), -kTransposeLimit, kTransposeLimit);
  ReportValue(kTransposeDisplayId, kValueKindInt, value, TRUE);
  char shown[16];
  // A negative number brings its own sign and 0 shows none, so only positive values need the "+".
  std::snprintf(shown, sizeof shown, value <= 0 ? "%d" : "+%d", value);
  SetText(shown);
  update();
  return TRUE;
}

} // namespace transport
