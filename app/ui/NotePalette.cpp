/*
 * Turns the palette state into tick lengths and carries it between three forms: fields, the 9-byte
 * record and a step-note message. PackState and UnpackState mirror each other, as do
 * NotePaletteMessage and StateOfMessage, so a change to one layout must be made in both of its
 * functions.
 */
#include "app/ui/NotePalette.h"

namespace app {

NotePaletteLength LengthOf(const NotePaletteState* state) {
  if (!state) return {960, 960, 100, 64};
  // The mask keeps the shift within 0 to 7; note value 2 gives 3840 >> 2 = 960, a quarter.
  std::int32_t step = 3840 >> (state->noteValue & 7);
  // A dot wins over a tuplet: a dotted quarter is 960 + 480 = 1440 whatever the tuplet code.
  if (state->dotted) {
    step += step / 2;
  } else if (state->tuplet <= 12) {
    // Code 0 means 3 parts in the time of 2, code 2 means 5 in the time of 4: the power is the
    // largest power of two not above the parts. A quarter gives 2 * 960 / 3 = 640 and 4 * 960 / 5
    // = 768.
    const std::int32_t parts = state->tuplet + 3;
    std::int32_t power = 1;
    while (power * 2 <= parts) power *= 2;
    step = power * step / parts;
  }
  return {step * state->gatePercent / 100, step, state->velocity, 64};
}

PackedNotePalette PackState(const NotePaletteState& state) {
  return {state.noteValue,
          static_cast<std::uint8_t>(state.dotted),
          static_cast<std::uint8_t>(state.dotted >> 8),
          static_cast<std::uint8_t>(state.dotted >> 16),
          static_cast<std::uint8_t>(state.dotted >> 24),
          state.tuplet,
          state.gatePercent,
          state.passOn,
          state.velocity};
}

NotePaletteState UnpackState(const PackedNotePalette& bytes) {
  NotePaletteState state;
  state.noteValue = bytes[0];
  state.dotted = std::uint32_t{bytes[1]} | std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]} << 16 |
                 std::uint32_t{bytes[4]} << 24;
  state.tuplet = bytes[5];
  state.gatePercent = bytes[6];
  state.passOn = bytes[7];
  state.velocity = bytes[8];
  return state;
}

tagMPMSG NotePaletteMessage(const NotePaletteState& state) {
  tagMPMSG message{};
  message.guidType = MPMSG_STEP_NOTE_CHANGED;
  // Only the low byte of the dotted flag travels in a message, while the packed record keeps all
  // 32 bits.
  message.dwFlags = DWORD{state.tuplet} * 256 + (state.dotted & 0xFF);
  message.dwValue = DWORD{state.velocity} << 24 | DWORD{state.passOn} << 16 | DWORD{state.gatePercent} << 8 |
                    state.noteValue;
  return message;
}

NotePaletteState StateOfMessage(const tagMPMSG& message) {
  NotePaletteState state;
  state.dotted = message.dwFlags & 0xFF;
  state.tuplet = static_cast<std::uint8_t>(message.dwFlags >> 8);
  state.noteValue = static_cast<std::uint8_t>(message.dwValue);
  state.gatePercent = static_cast<std::uint8_t>(message.dwValue >> 8);
  state.passOn = static_cast<std::uint8_t>(message.dwValue >> 16);
  state.velocity = static_cast<std::uint8_t>(message.dwValue >> 24);
  return state;
}

bool ApplyNoteCommand(NotePaletteState& state, std::uint16_t command) {
  if (command >= kFirstNoteCommand && command <= 50262) {
    // Even ids are plain and odd ids dotted, the dotted one coming first: 50251 gives 2 / 2 = 1, a
    // dotted half, and 50252 gives 3 / 2 = 1, a plain half.
    state.noteValue = static_cast<std::uint8_t>((command - kRestCommand) / 2);
    state.dotted = (command % 2) ? 1 : 0;
    state.tuplet = 255;
    return true;
  }
  if (command >= 50263 && command <= kLastNoteCommand) {
    // 50263 to 50268 are the triplets of note values 1 to 6. Gate, velocity and the passed-on byte
    // stay as they were.
    state.noteValue = static_cast<std::uint8_t>(command - 50262);
    state.dotted = 0;
    state.tuplet = 0;
    return true;
  }
  return false;
}

} // namespace app
