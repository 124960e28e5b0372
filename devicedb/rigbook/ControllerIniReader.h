#pragma once
// ControllerIniReader: the controllers of one Controller.ini (control changes, RPNs and
// NRPNs with their ranges) and the name of a controller value.

#include "devicedb/rigbook/IniSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devicedb {

/// One controller as Controller.ini lists it.
struct ControllerEntry {
  enum Type : std::uint8_t { ControlChange = 0, Rpn = 1, Nrpn = 2 };
  std::string name;
  Type type = ControlChange;
  std::uint8_t number = 0;  ///< control change number or parameter MSB
  std::uint8_t lsb = 0;     ///< parameter LSB (255: every LSB of the MSB)
  std::int16_t rangeMin = 0;
  std::int16_t rangeMax = 0;
  std::int16_t defVal = 0;
  std::uint8_t useDataLsb = 0;
};

class ControllerIniReader {
 public:
  explicit ControllerIniReader(IniSource source) : m_source(std::move(source)) {}

  /// Control changes 0..127, then the RPN entries, then the NRPN entries, in file order.
  std::vector<ControllerEntry> Entries() const;

  /// The name of a controller value of `type` with numbers `d0`, `d1`; "" when none.
  std::string Name(ControllerEntry::Type type, std::uint8_t d0, std::uint8_t d1) const;

 private:
  /// The parameters of section `section` (an RPN or NRPN MSB's section).
  void AddParameters(std::vector<ControllerEntry>& out, const std::string& section,
                     ControllerEntry::Type type, std::uint8_t msb) const;
  /// The range of parameter `name` from its own section.
  ControllerEntry WithRange(std::string name, ControllerEntry::Type type, std::uint8_t msb,
                            std::uint8_t lsb) const;

  IniSource m_source;
};

} // namespace devicedb
