#pragma once
// Value displays of a percentage (playback speed, 50 .. 200) and of a transposition
// (-12 .. +12 semitones). A typed value is read from its last character to its first and
// reported to the panel as a 4-byte value. [UI thread]

#include "controls/transport/CValueDisplay.h"

namespace transport {

/// Child ids under which the displays report their values.
inline constexpr UINT kPercentDisplayId = 1009;
inline constexpr UINT kTransposeDisplayId = 1013;
/// The kind of their value-change reports: a 4-byte value.
inline constexpr int kValueKindInt = 4;

class CPercentDisplay : public CValueDisplay {
 public:
  /// Digits read from the right, characters before the first digit skipped, any other after it
  /// rejects; no digit gives 100, the value is held within 50 .. 200.
  BOOL OnTextEntered(const std::string& text) override;
  /// Shows "<value>%".
  void SetPercent(int value);
  /// Shows value / 100 with two decimals.
  void SetHundredths(unsigned value);
};

class CTransposeDisplay : public CValueDisplay {
 public:
  /// Digits read from the right; after them a '-' negates and ends, a '+' is skipped and
  /// anything else rejects; held within -12 .. 12 and shown signed.
  BOOL OnTextEntered(const std::string& text) override;
};

} // namespace transport
