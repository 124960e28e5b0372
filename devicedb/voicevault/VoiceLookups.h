#pragma once
// The lookups over the voice and controller tables: names for patches and patches for names
// with the per-bank fallback rules, drum key names, and controller names both ways.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devicedb::lookups {

/// The voice name of a patch, or for MSB 126/127 the kit name. May correct the LSB (to the
/// bank that stands in for a missing one) or the program; "" when nothing names it, or the
/// tree's own fallback texts "Silence" and "*****".
std::string VoiceNameForPatch(std::uint8_t msb, std::uint8_t& lsb, std::uint8_t& program);

/// The name of the kit with this patch (cut before a comma); a missing LSB looks at LSB 0.
std::string KitNameForPatch(std::uint8_t msb, std::uint8_t& lsb, std::uint8_t program);

/// The name of drum `key` of the kit with this patch; "" when the kit does not name it.
std::string DrumKeyName(std::uint8_t msb, std::uint8_t& lsb, std::uint8_t program, int key);

struct Patch {
  std::uint8_t msb = 0, lsb = 0, program = 0;
};

/// The first voice (then kit) whose name equals `name`, blanks and letter case ignored.
std::optional<Patch> PatchForVoiceName(std::string_view name);

/// The first kit key whose name equals `name`: its kit's patch and the key.
std::optional<std::pair<Patch, int>> DrumKeyForName(std::string_view name);

enum class ControllerKind { ControlChange, Rpn, Nrpn };

/// The table name of a controller ("" when none; a starred NRPN names every LSB).
std::string ControllerName(ControllerKind kind, std::uint8_t d0, std::uint8_t d1);

/// The numbers of the controller called `name` (LSB 255 for a drum instrument NRPN).
std::optional<std::pair<std::uint8_t, std::uint8_t>> ControllerForName(ControllerKind kind,
                                                                       std::string_view name);

/// One controller of the list: code = number (control change), 0x1MMLL (RPN), 0x2MMLL (NRPN).
struct ControllerInfo {
  std::string name;
  std::uint32_t code = 0;
  std::int16_t minimum = 0, maximum = 0, defaultValue = 0;
  bool useDataLsb = false;
};

/// The 27 control changes, the 4 RPNs and the 19 NRPNs, in table order.
std::vector<ControllerInfo> ListControllers();

/// `text` without blanks, in upper case: the form names are compared in.
std::string NameKey(std::string_view text);

} // namespace devicedb::lookups
