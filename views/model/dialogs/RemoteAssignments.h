#pragma once
// The remote-control settings, their commands and their assignment words: the low byte is the control-change
// number (255: none, shown "---"), the high byte the value; bit 15 set reads as value 127.
// [any thread]

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace views {

/// The commands in list order, spelled as the Remote Control dialog shows them.
inline constexpr std::array<const char*, 12> kRemoteCommandNames = {
    "Remote On/Off", "Metoronome On/Off", "Loop On/Off", "Rec On/Off", "Top",
    "Play",          "Stop",              "Forward",     "Rewind",     "End",
    "Select Track Up", "Select Track Down"};

/// The application's remote-control settings (kept in its profile), which the Remote Control
/// dialog edits: 12 assignment words (high byte 0x7F; low byte 0xFF for none).
struct RemoteSettings {
  std::int32_t enable = 0;
  std::int32_t portKey = -1;  ///< key in the MIDI input port map
  std::uint32_t channel = 0;
  std::vector<std::uint16_t> assignments;
};

inline constexpr std::uint8_t kNoControlChange = 255;
/// The highest control-change number and value; a control change past it means none.
inline constexpr int kMaxControlChange = 127;
inline constexpr const char* kNoControlChangeText = "---";

/// The control-change text of an assignment: "---" for none, else the number.
std::string ControlChangeText(std::uint16_t assignment);
/// The value of an assignment: 127 when bit 15 is set, else the high byte.
int AssignmentValue(std::uint16_t assignment);
/// The control change a text names: none for "---" (any case) and for a number above 127,
/// else the number's low byte (0 for a text without a number).
std::uint8_t ParseControlChange(std::string_view text);
/// The assignment word of `controlChange` (255: none) and `value`.
std::uint16_t MakeAssignment(std::uint8_t controlChange, int value);

} // namespace views
