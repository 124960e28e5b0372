#include "devicedb/voicevault/SysexTemplateTable.h"

#include "devicedb/ItemValues.h"
#include "devicedb/voicevault/CSysexDescriber.h"
#include "devicedb/voicevault/VoiceTables.h"

#include <algorithm>

namespace devicedb {

namespace {

std::string ByteTextOf(const ParameterDescription& d) {
  // Our tables keep every initial value inline (none lies behind a pointer).
  return TemplateByteText(d.minimum, d.maximum, d.initial[0]);
}

std::string WithoutWideWords(std::string name) {
  for (const char* word : {"MSB", "Msb", "Data1"})
    for (std::size_t at; (at = name.find(word)) != std::string::npos;)
      name.erase(at, std::char_traits<char>::length(word));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

void AddBlockTemplates(TemplateNode& category, const ParameterBlock& block) {
  const std::string prefix = "43 1@0 4C " +
                             TemplateByteText(block.highFirst, block.highLast, block.highFirst) +
                             TemplateByteText(block.midFirst, block.midLast, block.midFirst);
  for (int i = 0; i < block.count; ++i) {
    const ParameterDescription& d = block.descriptions[i];
    // The further bytes of a wider parameter belong to its first; a wider parameter is shown
    // by its data form, so only single bytes without a display kind are left out.
    if (!d.name || !*d.name || d.dataSize == 0 || (d.displayKind == 0 && d.dataSize == 1)) continue;
    std::string text = prefix + FormatText("%02X ", (block.low + i) & 0xFF);
    text += ByteTextOf(d);
    for (int k = 1; k < d.dataSize; ++k) {
      const bool more = i + k < block.count && block.descriptions[i + k].dataSize == 0;
      text += more ? ByteTextOf(block.descriptions[i + k]) : ByteTextOf(d);
    }
    text += "F7";
    std::string name = d.name;
    if (d.dataSize >= 2 && i + 1 < block.count && block.descriptions[i + 1].dataSize == 0)
      name = WithoutWideWords(name);
    category.children.push_back({name, text, {}});
  }
}

} // namespace

std::string TemplateByteText(std::uint8_t first, std::uint8_t last, std::uint8_t value) {
  std::string hex = FormatText("%02X", value);
  if ((first >> 4) < (last >> 4)) return "@" + hex.substr(0, 1) + "@" + hex.substr(1) + " ";
  if ((first & 15) < (last & 15)) return hex.substr(0, 1) + "@" + hex.substr(1) + " ";
  return hex + " ";
}

TemplateNode ListSysexTemplates() {
  TemplateNode root;
  const std::span<const ParameterBlock> map = tables::ParameterMap();
  std::vector<std::string> names;
  for (std::size_t b = 0; b < map.size(); ++b) {
    const std::string name = ParameterBlockName(static_cast<int>(b));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  for (const std::string& name : names) {
    TemplateNode category{name, "", {}};
    for (std::size_t b = 0; b < map.size(); ++b)
      if (name == ParameterBlockName(static_cast<int>(b))) AddBlockTemplates(category, map[b]);
    root.children.push_back(std::move(category));
  }
  TemplateNode realtime{"Universal realtime messages", "", {}};
  TemplateNode nonRealtime{"Universal non-realtime messages", "", {}};
  for (const UniversalRecord& u : UniversalRecords()) {
    std::string text = FormatText("%02X @7@F %02X %02X ", u.id[0], u.id[1], u.id[2]);
    for (int k = 0; k < u.dataCount; ++k)
      text += TemplateByteText(u.limits[3 * k], u.limits[3 * k + 1], u.limits[3 * k + 2]);
    text += "F7";
    if (u.id[0] == 0x7F) realtime.children.push_back({u.name, text, {}});
    if (u.id[0] == 0x7E) nonRealtime.children.push_back({u.name, text, {}});
  }
  root.children.push_back(std::move(realtime));
  root.children.push_back(std::move(nonRealtime));
  return root;
}

} // namespace devicedb
