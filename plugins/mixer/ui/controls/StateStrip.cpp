/*
 * Maps button flags to one of eight looks and a state mask to row offsets in a picture, with a
 * fallback for looks that are absent.
 */
#include "plugins/mixer/ui/controls/StateStrip.h"

namespace mixerui {

StatePresence PresenceFromMask(WORD mask) {
  StatePresence present{};
  for (int state = 0; state < kStateCount; ++state) present[state] = (mask & StateBit(state)) != 0;
  return present;
}

std::optional<StripLayout> LayoutStrip(WORD mask, int pictureHeight) {
  const StatePresence present = PresenceFromMask(mask);
  int count = 0;
  for (bool is : present) count += is ? 1 : 0;
  if (count == 0) return std::nullopt;
  StripLayout layout;
  // Mask 0xA800 names looks 0, 2 and 4; a picture 60 rows high gives bands of 20 at offsets 0, 20
  // and 40, and -1 for the rest.
  layout.stateHeight = pictureHeight / count;
  int band = 0;
  for (int state = 0; state < kStateCount; ++state)
    layout.offsets[state] = present[state] ? (band++) * layout.stateHeight : -1;
  return layout;
}

int CurrentState(DWORD flags, bool inverted) {
  const int value = (flags & kFlagValue) ? 1 : 0;
  const int on = value ^ (inverted ? 1 : 0);
  // Disabled outranks pressed, and pressed outranks focused. Normal and focused looks alternate in
  // the enum, hence the step of 2 for "on" there and of 1 here.
  if (flags & kFlagDisabled) return kDisabledOff + value;
  if (flags & kFlagPressed) return kPressedOff + on;
  if (flags & kFlagFocused) return kFocusedOff + 2 * on;
  return 2 * on;
}

int SubstituteState(int state, const StatePresence& present) {
  if (state < 0 || state >= kStateCount) return kNormalOff;
  if (present[state]) return state;
  // Each look's stand-ins, nearest first; -1 ends a list.
  static constexpr int kSubstitutes[kStateCount][3] = {
      {kFocusedOff, -1, -1},           {kNormalOff, -1, -1},
      {kFocusedOn, -1, -1},            {kNormalOn, -1, -1},
      {kDisabledOn, -1, -1},           {kDisabledOff, -1, -1},
      {kPressedOn, kFocusedOn, kNormalOn}, {kPressedOff, kFocusedOff, kNormalOff},
  };
  for (int substitute : kSubstitutes[state])
    if (substitute >= 0 && present[substitute]) return substitute;
  // This look may be absent too, in which case its strip offset is -1.
  return kNormalOff;
}

} // namespace mixerui
