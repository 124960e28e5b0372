/*
 * Converts between packed time words, running frame counts and 100-ns times. FramesFromWord and
 * WordFromFrames undo each other for valid labels, so AddFrames unpacks, adds on the plain count
 * and packs again, and the label gaps of rate code 2 stay inside those two functions. The last two
 * functions do the same for hundredths of a frame and 100-ns units, using the true rate instead of
 * the label rate. No mutable state is shared, so calls may come in any order.
 */
#include "core/TimeCode.h"

namespace core::timecode {

namespace {

// Drop-frame counting: ten minutes hold 17982 frames, the first minute of them 1800 and each
// other 1798 (frame labels 0 and 1 are skipped at the start of every minute not divisible by
// ten).
constexpr std::int64_t kTenMinutes = 17982;
constexpr std::int64_t kFirstMinute = 1800;
constexpr std::int64_t kOtherMinute = 1798;

} // namespace

int RateX100(int rateCode) {
  // The mask keeps the index inside the table for any code; 4 reads entry 0.
  static constexpr int kRates[] = {2400, 2500, 2997, 3000};
  return kRates[rateCode & 3];
}

int LabelsPerSecond(int rateCode) {
  static constexpr int kLabels[] = {24, 25, 30, 30};
  return kLabels[rateCode & 3];
}

DWORD PackWord(int hours, int minutes, int seconds, int frames, int rateCode) {
  return static_cast<DWORD>(frames & 0xFF) | (static_cast<DWORD>(seconds & 0xFF) << 8) |
         (static_cast<DWORD>(minutes & 0xFF) << 16) | (static_cast<DWORD>(hours & 0x1F) << 24) |
         (static_cast<DWORD>(rateCode & 3) << 29);
}

std::int64_t FramesFromWord(DWORD word) {
  const std::int64_t ff = word & 0xFF;
  const std::int64_t ss = (word >> 8) & 0xFF;
  const std::int64_t mm = (word >> 16) & 0xFF;
  const std::int64_t hh = (word >> 24) & 0x1F;
  const int rate = RateCodeOf(word);
  if (rate != 2) return ff + (ss + 60 * mm + 3600 * hh) * LabelsPerSecond(rate);
  // Second 1:00, label 2 gives 2 + 1798 = 1800, directly after 0:59, label 29, which is 1799.
  std::int64_t n = ff + kTenMinutes * (mm / 10) + 6 * kTenMinutes * hh + 30 * ss;
  // Labels 0 and 1 are missing in each minute after the first of ten.
  n += kOtherMinute * (mm % 10);
  return n;
}

DWORD WordFromFrames(std::int64_t frames, int rateCode) {
  // Tested here because the helpers below mask the code, which would let 4 pass as 0.
  if (rateCode < 0 || rateCode > 3) return 0xFFFFFFFFu;
  if (frames < 0) frames = 0;
  if (rateCode != 2) {
    const int fps = LabelsPerSecond(rateCode);
    const std::int64_t seconds = frames / fps;
    return PackWord(static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                    static_cast<int>(seconds % 60), static_cast<int>(frames % fps), rateCode);
  }
  const std::int64_t d = frames % kTenMinutes;
  std::int64_t minutes = 10 * (frames / kTenMinutes);
  std::int64_t ss = 0;
  std::int64_t ff = 0;
  if (d < kFirstMinute) {
    ss = d / 30;
    ff = d % 30;
  } else {
    // Taking off 2 makes the later minutes equal blocks of 1798. Second 0 of such a minute has
    // just 28 frames, labels 2 to 29, hence the split at 27: d = 1800 gives e = 0 and label 2, d =
    // 1828 gives e = 28 and second 1, label 0.
    const std::int64_t e = (d - 2) % kOtherMinute;
    minutes += (d - 2) / kOtherMinute;
    if (e > 27) {
      ss = (e - 28) / 30 + 1;
      ff = (e - 28) % 30;
    } else {
      ss = 0;
      ff = e + 2;
    }
  }
  return PackWord(static_cast<int>(minutes / 60 % 24), static_cast<int>(minutes % 60),
                  static_cast<int>(ss), static_cast<int>(ff), rateCode);
}

// A negative step that passes zero stops at frame 0 and does not wrap to the previous day.
DWORD AddFrames(DWORD word, std::int64_t frames) {
  return WordFromFrames(FramesFromWord(word) + frames, RateCodeOf(word));
}

std::int64_t UnitsFromFrames100(std::int64_t framesX100, int rateCode) {
  const std::int64_t rate = RateX100(rateCode);
  // Whole seconds and the rest are scaled apart, so the product with 10,000,000 stays small even
  // for long positions. One frame at 2997: 100 * 10,000,000 / 2997 = 333667.
  return (framesX100 / rate) * kUnitsPerSecond + (framesX100 % rate) * kUnitsPerSecond / rate;
}

std::int64_t Frames100FromUnits(std::int64_t units, int rateCode) {
  const std::int64_t rate = RateX100(rateCode);
  return rate * (units / kUnitsPerSecond) + rate * (units % kUnitsPerSecond) / kUnitsPerSecond;
}

} // namespace core::timecode
