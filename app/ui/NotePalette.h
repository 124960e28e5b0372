#pragma once
// The note palette of step recording: the state the frame keeps and exchanges whole with the
// step-record bar, the note and step lengths it stands for, and the note-value commands.

#include "player/PlayerContract.h"

#include <array>
#include <cstdint>

namespace app {

/// The packed 9-byte record (note value, dotted flag, tuplet code, gate, a passed-on byte,
/// velocity) as fields.
struct NotePaletteState {
  std::uint8_t noteValue = 0;   ///< 0 whole note ... 6 sixty-fourth
  std::uint32_t dotted = 0;     ///< 0 or 1
  std::uint8_t tuplet = 255;    ///< 255 none, 0 triplet
  std::uint8_t gatePercent = 0; ///< gate in percent of the step
  std::uint8_t passOn = 5;      ///< only passed on
  std::uint8_t velocity = 88;
};

/// What a step-recorded note is made of.
struct NotePaletteLength {
  std::int32_t gateTicks;
  std::int32_t stepTicks;
  std::uint8_t velocity;
  std::uint8_t releaseVelocity;
};

/// The lengths of `state` at 960 ticks per quarter; without a bar (null) 960, 960, 100, 64.
NotePaletteLength LengthOf(const NotePaletteState* state);

/// The packed record: note value, dotted flag (32 bits, little-endian), tuplet code, gate, the
/// passed-on byte, velocity.
using PackedNotePalette = std::array<std::uint8_t, 9>;
PackedNotePalette PackState(const NotePaletteState& state);
NotePaletteState UnpackState(const PackedNotePalette& bytes);

/// The step-note message of `state` (MPMSG_STEP_NOTE_CHANGED): flags tuplet x 256 + the dotted
/// flag's low byte; value velocity, passed-on byte, gate and note value from the highest byte.
tagMPMSG NotePaletteMessage(const NotePaletteState& state);
/// The state a step-note message carries.
NotePaletteState StateOfMessage(const tagMPMSG& message);

inline constexpr std::uint16_t kRestCommand = 50249;
inline constexpr std::uint16_t kFirstNoteCommand = 50250;
inline constexpr std::uint16_t kLastNoteCommand = 50268;

/// Applies a note-value command (50250 to 50268) to `state`; false for another id.
bool ApplyNoteCommand(NotePaletteState& state, std::uint16_t command);

} // namespace app
