/*
 * Follows a chain of sections: the RPN or NRPN section maps an MSB to a section name, that section
 * maps an LSB to a parameter name, and the parameter's own section holds its range. Entries walks
 * the whole chain and Name looks up one value in it, so a change to the layout has to be made in
 * both.
 */
#include "devicedb/rigbook/ControllerIniReader.h"

namespace devicedb {

namespace {

// Anything but RPN yields "NRPN", so control changes must be dealt with before this is called.
const char* ListSectionOf(ControllerEntry::Type type) {
  return type == ControllerEntry::Rpn ? "RPN" : "NRPN";
}

} // namespace

ControllerEntry ControllerIniReader::WithRange(std::string name, ControllerEntry::Type type,
                                               std::uint8_t msb, std::uint8_t lsb) const {
  ControllerEntry e;
  e.type = type;
  e.number = msb;
  e.lsb = lsb;
  e.defVal = static_cast<std::int16_t>(m_source.Int(name, "DefVal", 0));
  e.rangeMax = static_cast<std::int16_t>(m_source.Int(name, "RangeMax", 0));
  e.rangeMin = static_cast<std::int16_t>(m_source.Int(name, "RangeMin", 0));
  // Presence alone counts: a line "UseDataLsb=0" still sets the field to 1.
  e.useDataLsb = m_source.Has(name, "UseDataLsb") ? 1 : 0;
  // Moved last, because the lookups above use the name as their section.
  e.name = std::move(name);
  return e;
}

void ControllerIniReader::AddParameters(std::vector<ControllerEntry>& out,
                                        const std::string& section, ControllerEntry::Type type,
                                        std::uint8_t msb) const {
  const int first = m_source.Int(section, "FirstEntry", 0);
  const int last = m_source.Int(section, "LastEntry", 0);
  for (int l : m_source.NumberedKeys(section, first, last)) {
    std::string name = m_source.String(section, std::to_string(l));
    if (name.empty()) continue;
    out.push_back(WithRange(std::move(name), type, msb, static_cast<std::uint8_t>(l)));
  }
}

std::vector<ControllerEntry> ControllerIniReader::Entries() const {
  std::vector<ControllerEntry> out;
  for (int n = 0; n < 128; ++n) {
    std::string name = m_source.String("CC", std::to_string(n));
    if (name.empty()) continue;
    // The defaults supply the rest: type ControlChange, LSB 0 and an empty range.
    ControllerEntry e;
    e.name = std::move(name);
    e.number = static_cast<std::uint8_t>(n);
    out.push_back(std::move(e));
  }
  for (ControllerEntry::Type type : {ControllerEntry::Rpn, ControllerEntry::Nrpn}) {
    const char* list = ListSectionOf(type);
    const int first = m_source.Int(list, "FirstEntry", 0);
    const int last = m_source.Int(list, "LastEntry", 0);
    for (int m : m_source.NumberedKeys(list, first, last)) {
      const std::string value = m_source.String(list, std::to_string(m));
      if (value.empty()) continue;
      const auto msb = static_cast<std::uint8_t>(m);
      // A leading '*' names the whole MSB, with no section per LSB. "5=*Filter" gives one entry
      // "Filter" with number 5 and LSB 255, and Name returns "Filter" for 5 with any d1.
      if (type == ControllerEntry::Nrpn && value.front() == '*')
        out.push_back(WithRange(value.substr(1), type, msb, 255));
      else
        AddParameters(out, value, type, msb);
    }
  }
  return out;
}

std::string ControllerIniReader::Name(ControllerEntry::Type type, std::uint8_t d0,
                                      std::uint8_t d1) const {
  if (type == ControllerEntry::ControlChange) return m_source.String("CC", std::to_string(d0));
  const std::string section = m_source.String(ListSectionOf(type), std::to_string(d0));
  if (section.empty()) return {};
  if (type == ControllerEntry::Nrpn && section.front() == '*') return section.substr(1);
  return m_source.String(section, std::to_string(d1));
}

} // namespace devicedb
