/*
 * Resolves the three bytes of a patch into names by walking the sections of an ini file. The
 * constructor reads the header once; its SelectMode fixes the byte order, and each walk starts at
 * "First Select", where the value found for one byte names the section to search with the next.
 * Naming a patch uses LookupOrder, which can add a level on a drum device, while listing and
 * editing levels use Order. The methods leave the reader unchanged, and an empty string means that
 * nothing was found.
 */
#include "devicedb/rigbook/PatchIniReader.h"

#include <algorithm>

namespace devicedb {

namespace {

constexpr const char* kHeader = "Device Name";
constexpr const char* kFirstSelect = "First Select";

} // namespace

// The body has to read from m_source, since the parameter has already been moved from.
PatchIniReader::PatchIniReader(IniSource source) : m_source(std::move(source)) {
  m_name = m_source.String(kHeader, "Name");
  m_id = m_source.String(kHeader, "ID");
  m_category = m_source.String(kHeader, "CategoryName");
  m_isDrum = m_source.Int(kHeader, "IsDrum", 0);
  m_selectMode = m_source.Int(kHeader, "SelectMode", 0);
}

std::string PatchIniReader::Lookup(const std::string& section, int number) const {
  std::vector<std::pair<std::string, int>> visited;
  return LookupIn(section, number, visited);
}

// Tries the key itself, then the whole lookup in the Fallback section, then this section again
// with the Default number. Example: if key 5 is missing, there is no Fallback and Default is 0,
// the value of key 0 is returned.
std::string PatchIniReader::LookupIn(const std::string& section, int number,
                                     std::vector<std::pair<std::string, int>>& visited) const {
  // One visited list serves the whole lookup: a Fallback or Default chain that comes back
  // to a (section, number) pair already asked ends with no name instead of looping.
  const bool seen = std::any_of(visited.begin(), visited.end(), [&](const auto& v) {
    return v.second == number && EqualNoCase(v.first, section);
  });
  if (seen) return {};
  visited.emplace_back(section, number);
  std::string value = m_source.String(section, std::to_string(number));
  if (!value.empty()) return value;
  const std::string fallback = m_source.String(section, "Fallback");
  if (!fallback.empty() && !EqualNoCase(fallback, section)) {
    // The fallback's own Fallback and Default are followed here, so they take precedence over this
    // section's Default.
    value = LookupIn(fallback, number, visited);
    if (!value.empty()) return value;
  }
  const int def = m_source.Int(section, "Default", -1);
  // -1 stands for a section without a Default; a Default equal to `number` would only ask for the
  // same key again.
  if (def == -1 || def == number) return {};
  return LookupIn(section, def, visited);
}

std::uint8_t PatchIniReader::Get(const PatchBytes& patch, Byte which) {
  switch (which) {
    case Byte::Msb: return patch.msb;
    case Byte::Lsb: return patch.lsb;
    case Byte::Program: return patch.program;
  }
  return 0;
}

std::vector<PatchIniReader::Byte> PatchIniReader::Order() const {
  using B = Byte;
  // The position in the list is the tree level: in mode 3, level 0 is the MSB, level 1 the program
  // and level 2 the LSB.
  switch (m_selectMode) {
    case 0: return {B::Msb, B::Lsb, B::Program};
    case 1: return {B::Lsb, B::Msb, B::Program};
    case 2: return {B::Lsb, B::Program, B::Msb};
    case 3: return {B::Msb, B::Program, B::Lsb};
    case 4: return {B::Program, B::Msb, B::Lsb};
    case 5: return {B::Program, B::Lsb, B::Msb};
    case 6: return {B::Msb, B::Program};
    case 7: return {B::Program, B::Msb};
    case 8: return {B::Lsb, B::Program};
    case 9: return {B::Program, B::Lsb};
    case 10: return {B::Program};
    case 11: return {B::Msb};
    case 12: return {B::Lsb};
    default: return {};
  }
}

std::vector<PatchIniReader::Byte> PatchIniReader::LookupOrder() const {
  std::vector<Byte> order = Order();
  // Three bytes leave none to add, and an empty order must stay empty for the single lookup in
  // ResolveVoiceSection. Example: mode 10 on a drum device turns {Program} into {Program, Msb}.
  if (IsDrum() && order.size() >= 1 && order.size() <= 2) {
    for (Byte b : {Byte::Msb, Byte::Lsb, Byte::Program}) {
      if (std::find(order.begin(), order.end(), b) == order.end()) {
        order.push_back(b);
        break;
      }
    }
  }
  return order;
}

std::string PatchIniReader::ResolveVoiceSection(const PatchBytes& patch) const {
  const std::vector<Byte> order = LookupOrder();
  // SelectMode 13 and modes out of range select no byte: the one lookup takes number 0.
  if (order.empty()) return Lookup(kFirstSelect, 0);
  std::string section = kFirstSelect;
  for (Byte b : order) {
    section = Lookup(section, Get(patch, b));
    if (section.empty()) return {};
  }
  return section;
}

std::string PatchIniReader::DrumKeyName(const PatchBytes& patch, int key) const {
  const std::string kit = ResolveVoiceSection(patch);
  // The key goes through Lookup as well, so a kit can take missing drum names from its Fallback or
  // Default.
  return kit.empty() ? std::string() : Lookup(kit, key);
}

std::vector<SectionEntry> PatchIniReader::ListSection(const std::string& section) const {
  std::vector<SectionEntry> entries;
  const int first = m_source.Int(section, "FirstEntry", 0);
  const int last = m_source.Int(section, "LastEntry", 0);
  // A section without FirstEntry and LastEntry has the range 0..0, so at most key 0 is listed.
  for (int n : m_source.NumberedKeys(section, first, last)) {
    const std::string value = m_source.String(section, std::to_string(n));
    if (value.empty()) continue;
    // Without a comma, find returns npos and substr keeps the whole value; "Piano,12" becomes
    // "Piano".
    entries.push_back({value.substr(0, value.find(',')), n});
  }
  return entries;
}

std::vector<SectionEntry> PatchIniReader::ListLevel(int level, const PatchBytes& patch) const {
  const std::vector<Byte> order = Order();
  std::string section = kFirstSelect;
  if (level < 0 || level > 2) return {};
  // Level 0 lists "First Select" itself, and each further level needs one more byte. With a
  // one-byte mode, level 1 lists the section that byte leads to, and level 2 is empty.
  for (int k = 0; k < level; ++k) {
    if (k >= static_cast<int>(order.size())) return {};
    section = Lookup(section, Get(patch, order[static_cast<std::size_t>(k)]));
    if (section.empty()) return {};
  }
  return ListSection(section);
}

std::vector<std::uint8_t> PatchIniReader::SelectBytes(const PatchBytes& patch) const {
  std::vector<std::uint8_t> bytes;
  for (Byte b : Order()) bytes.push_back(Get(patch, b));
  return bytes;
}

PatchBytes PatchIniReader::SetSelectByte(int level, PatchBytes patch, std::uint8_t number) const {
  const std::vector<Byte> order = Order();
  if (level < 0 || level >= static_cast<int>(order.size())) return patch;
  switch (order[static_cast<std::size_t>(level)]) {
    case Byte::Msb: patch.msb = number; break;
    case Byte::Lsb: patch.lsb = number; break;
    case Byte::Program: patch.program = number; break;
  }
  return patch;
}

} // namespace devicedb
