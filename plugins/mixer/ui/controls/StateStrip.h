#pragma once
// The eight looks of a picture button and how they are found in its picture strip: which
// look the button's flags select, where each look sits in the strip, and which look stands in
// for one that the strip, the captions or the click areas leave out. Plain data, no window.

#include "platform/com/WinTypes.h"

#include <array>
#include <optional>

namespace mixerui {

inline constexpr int kStateCount = 8;

/// The looks, in strip order.
enum ButtonState : int {
  kNormalOff, kFocusedOff, kNormalOn, kFocusedOn, kDisabledOff, kDisabledOn, kPressedOff, kPressedOn
};

/// Button flags.
inline constexpr DWORD kFlagValue = 0x1;
inline constexpr DWORD kFlagFocused = 0x2;
inline constexpr DWORD kFlagDisabled = 0x4;
inline constexpr DWORD kFlagPressed = 0x8;

/// The bit of `state` in a 16-bit state mask (0x8000 for the first look).
constexpr WORD StateBit(int state) { return static_cast<WORD>(0x8000u >> state); }

/// Which looks a layer (pictures, captions or click areas) holds.
using StatePresence = std::array<bool, kStateCount>;
StatePresence PresenceFromMask(WORD mask);

/// Where the looks of a strip lie: every present look one row band of `stateHeight`, in order.
struct StripLayout {
  int stateHeight = 0;
  std::array<int, kStateCount> offsets{};  ///< top row of each look, -1 when absent
};
/// The layout of a strip `pictureHeight` rows high holding the looks of `mask`; none when the
/// mask names no look.
std::optional<StripLayout> LayoutStrip(WORD mask, int pictureHeight);

/// The look the flags select; "on" is the value flipped for an inverted button, while the
/// disabled looks follow the value itself.
int CurrentState(DWORD flags, bool inverted);

/// `state` when the layer holds it, else its first present substitute, else the first look.
int SubstituteState(int state, const StatePresence& present);

} // namespace mixerui
