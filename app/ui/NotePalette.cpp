#include "app/ui/NotePalette.h"

namespace app {

NotePaletteLength LengthOf(const NotePaletteState* state) {
  if (!state) return {960, 960, 100, 64};
  std::int32_t step = 3840 >> (state->noteValue & 7);
  if (state->dotted) {
    step += step / 2;
  } else if (state->tuplet <= 12) {
    const std::int32_t parts = state->tuplet + 3;
    std::int32_t power = 1;
    while (power * 2 <= parts) power *= 2;
    step = power * step / parts;
  }
  return {step * state->gatePercent / 100, step, state->velocity, 64};
}

bool ApplyNoteCommand(NotePaletteState& state, std::uint16_t command) {
  if (command >= kFirstNoteCommand && command <= 50262) {
    state.noteValue = static_cast<std::uint8_t>((command - kRestCommand) / 2);
    state.dotted = (command % 2) ? 1 : 0;
    state.tuplet = 255;
    return true;
  }
  if (command >= 50263 && command <= kLastNoteCommand) {
    state.noteValue = static_cast<std::uint8_t>(command - 50262);
    state.dotted = 0;
    state.tuplet = 0;
    return true;
  }
  return false;
}

} // namespace app
