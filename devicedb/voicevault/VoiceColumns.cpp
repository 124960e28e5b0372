#include "devicedb/voicevault/VoiceColumns.h"

#include "devicedb/voicevault/VoiceTables.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace devicedb {

namespace {

/// The name before its first comma, and the number after it (0 without one).
std::pair<std::string, int> SplitName(const char* text) {
  std::string name = text ? text : "";
  const std::size_t comma = name.find(',');
  if (comma == std::string::npos) return {name, 0};
  const int n = std::atoi(name.c_str() + comma + 1);
  name.resize(comma);
  return {name, n};
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void RemoveDuplicateEntries(std::vector<VoiceColumnEntry>& entries) {
  std::vector<VoiceColumnEntry> kept;
  for (VoiceColumnEntry& e : entries) {
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const VoiceColumnEntry& k) {
      return k.name == e.name && k.data == e.data;
    });
    if (!seen) kept.push_back(std::move(e));
  }
  entries = std::move(kept);
}

const VoiceEntry* RootEntry(std::uint8_t msb) {
  const VoiceNode& root = tables::VoiceTreeRoot();
  for (BYTE i = 0; i < root.count; ++i)
    if (root.entries[i].key == msb) return &root.entries[i];
  return nullptr;
}

std::vector<VoiceColumnEntry> Categories() {
  std::vector<VoiceColumnEntry> out;
  const VoiceNode& root = tables::VoiceTreeRoot();
  for (BYTE i = 0; i < root.count; ++i) {
    const auto [name, n] = SplitName(root.entries[i].name);
    out.push_back({name, static_cast<std::uint16_t>((n << 8) | (root.entries[i].key & 0xFF))});
  }
  out.push_back({"Drum Kit", 127});
  out.push_back({"SFX Kit", 126});
  return out;
}

std::vector<VoiceColumnEntry> Voices(std::uint8_t msb) {
  std::vector<VoiceColumnEntry> out;
  if (msb == 126 || msb == 127) {
    for (const KitRecord& kit : tables::Kits())
      if (kit.msb == msb) out.push_back({SplitName(kit.name).first, kit.program});
    return out;
  }
  const VoiceEntry* entry = RootEntry(msb);
  if (!entry || !entry->child || entry->child->count == 0) return out;
  const VoiceNode* programs = entry->child->entries[0].child;
  for (BYTE i = 0; programs && i < programs->count; ++i) {
    const auto [name, n] = SplitName(programs->entries[i].name);
    out.push_back({name, static_cast<std::uint16_t>((n << 8) | (programs->entries[i].key & 0xFF))});
  }
  return out;
}

std::vector<VoiceColumnEntry> Variations(std::uint8_t msb, std::uint8_t program) {
  std::vector<VoiceColumnEntry> out;
  if (msb == 126 || msb == 127 || msb == 64) return out;
  const VoiceEntry* entry = RootEntry(msb);
  if (!entry || !entry->child) return out;
  const VoiceNode& banks = *entry->child;
  std::string firstName;
  bool firstHas = false;
  for (BYTE b = 0; b < banks.count; ++b) {
    const VoiceNode* programs = banks.entries[b].child;
    for (BYTE i = 0; programs && i < programs->count; ++i) {
      if (programs->entries[i].key != program) continue;
      const std::string name = SplitName(programs->entries[i].name).first;
      if (b == 0) {
        firstName = Trimmed(name);
        firstHas = true;
      } else if (firstHas && strcasecmp(Trimmed(name).c_str(), firstName.c_str()) == 0) {
        continue;
      }
      out.push_back({name, static_cast<std::uint16_t>(banks.entries[b].key & 0xFF)});
    }
  }
  return out;
}

} // namespace

std::vector<VoiceColumnEntry> BuildVoiceColumn(int column, std::uint8_t msb, std::uint8_t lsb,
                                               std::uint8_t program) {
  std::vector<VoiceColumnEntry> out;
  switch (column) {
    case 0: out = Categories(); break;
    case 1: out = Voices(msb); break;
    case 2: out = Variations(msb, program); break;
    default: return out;
  }
  RemoveDuplicateEntries(out);
  return out;
}

std::array<std::uint8_t, 3> GetPatchSelectBytes(const std::array<std::uint8_t, 3>& patch) {
  return {patch[0], patch[2], patch[1]};
}

std::array<std::uint8_t, 3> SetPatchSelectByte(int column, std::array<std::uint8_t, 3> patch,
                                               std::uint8_t value) {
  static constexpr int kByteOfColumn[3] = {0, 2, 1};
  if (column >= 0 && column < 3) patch[static_cast<std::size_t>(kByteOfColumn[column])] = value;
  return patch;
}

} // namespace devicedb
