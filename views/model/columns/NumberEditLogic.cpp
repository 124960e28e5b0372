/*
 * Converts the transpose and offset values between the track info and editable text. StartEdit
 * supplies the text and spin range, SpinText words each spin step where needed, and CommitEdit
 * parses and limits the final text before storing it.
 */
#include "views/model/columns/NumberEditLogic.h"

#include "views/model/columns/TrackInfoFields.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <strings.h>

namespace views {
namespace {

// The decimal number a text starts with (0 for none), saturated to 64 bits.
std::int64_t ReadNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

} // namespace

std::string TransposeLogic::GetText(const song::SongTrackInfo& info) const {
  return info.transposeEnabled ? std::to_string(info.transpose) : "Off";
}

bool TransposeLogic::StartEdit(const song::SongTrackInfo& info, EditStart& start) {
  start.text = GetText(info);
  start.spin = true;
  // One step below the lowest value stands for "Off": position -37 shows "Off" and -36 shows
  // "-36".
  start.spinMin = kMin - 1;
  start.spinMax = kMax;
  start.spinPos = info.transposeEnabled ? info.transpose : kMin - 1;
  return true;
}

std::string TransposeLogic::SpinText(std::int32_t value) const {
  return value < kMin ? "Off" : std::to_string(std::min(value, kMax));
}

void TransposeLogic::CommitEdit(song::SongTrackInfo& info, const std::string& text) const {
  // Must be tested before parsing, since text without a leading number reads as 0 and would switch
  // transpose on at 0. The stored value is left as it was when switching off.
  if (strcasecmp(text.c_str(), "Off") == 0) {
    info.transposeEnabled = 0;
    return;
  }
  info.transpose = static_cast<std::int32_t>(std::clamp<std::int64_t>(ReadNumber(text), kMin, kMax));
  info.transposeEnabled = 1;
}

void TransposeLogic::CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const {
  to.transpose = from.transpose;
  to.transposeEnabled = from.transposeEnabled;
}

std::string OffsetLogic::GetText(const song::SongTrackInfo& info) const {
  // Integer division drops the fraction toward zero: 15000 units show as 1 and -15000 as -1.
  return std::to_string(TrackOffset(info) / kUnitsPerMs);
}

bool OffsetLogic::StartEdit(const song::SongTrackInfo& info, EditStart& start) {
  start.text = GetText(info);
  start.spin = true;
  start.spinMin = -kSpinLimit;
  start.spinMax = kSpinLimit;
  start.spinPos = TrackOffset(info) / kUnitsPerMs;
  return true;
}

void OffsetLogic::CommitEdit(song::SongTrackInfo& info, const std::string& text) const {
  // Milliseconds beyond about 214748 either way do not fit the 32-bit field in 100-ns units.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() / kUnitsPerMs;
  // Clamping before the multiplication keeps it from overflowing 64 bits. The bounds lie one
  // millisecond past the limit so that larger input still saturates: 300000 becomes 214749, then
  // 2147490000 units, and is stored as 2147483647.
  const std::int64_t ms = std::clamp<std::int64_t>(ReadNumber(text), -kLimit - 1, kLimit + 1);
  const std::int64_t units = std::clamp<std::int64_t>(ms * kUnitsPerMs, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max());
  SetTrackOffset(info, static_cast<std::int32_t>(units));
}

void OffsetLogic::CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const {
  SetTrackOffset(to, TrackOffset(from));
}

} // namespace views
