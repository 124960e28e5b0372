#include "devicedb/voicevault/VoiceLookups.h"

#include "devicedb/voicevault/VoiceTables.h"

#include <cstring>

namespace devicedb::lookups {

namespace {

constexpr const char* kSilence = "Silence";
constexpr const char* kNoVoice = "*****";

const VoiceEntry* FindEntry(const VoiceNode* node, std::uint8_t key) {
  if (!node) return nullptr;
  for (BYTE i = 0; i < node->count; ++i)
    if ((node->entries[i].key & 0xFF) == key) return &node->entries[i];
  return nullptr;
}

std::string ProgramName(const VoiceNode* programs, std::uint8_t program) {
  const VoiceEntry* e = FindEntry(programs, program);
  return e && e->name ? e->name : "";
}

std::string CutAtComma(const char* name) {
  const std::string text = name ? name : "";
  return text.substr(0, text.find(','));
}

} // namespace

std::string NameKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    if (c == ' ') continue;
    key.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return key;
}

std::string KitNameForPatch(std::uint8_t msb, std::uint8_t& lsb, std::uint8_t program) {
  for (const KitRecord& kit : tables::Kits())
    if (kit.msb == msb && kit.lsb == lsb && kit.program == program) return CutAtComma(kit.name);
  if (lsb == 0) return {};
  std::uint8_t zero = 0;
  std::string name = KitNameForPatch(msb, zero, program);
  if (!name.empty()) lsb = 0;
  return name;
}

std::string DrumKeyName(std::uint8_t msb, std::uint8_t& lsb, std::uint8_t program, int key) {
  for (const KitRecord& kit : tables::Kits()) {
    if (kit.msb != msb || kit.lsb != lsb || kit.program != program) continue;
    if (key < kit.firstKey || key >= kit.firstKey + kit.keyCount) continue;
    return kit.keys[key - kit.firstKey].name;
  }
  if (lsb == 0) return {};
  std::uint8_t zero = 0;
  std::string name = DrumKeyName(msb, zero, program, key);
  if (!name.empty()) lsb = 0;
  return name;
}

std::string VoiceNameForPatch(std::uint8_t msb, std::uint8_t& lsb, std::uint8_t& program) {
  if (msb == 126 || msb == 127) return KitNameForPatch(msb, lsb, program);
  const VoiceNode& root = tables::VoiceTreeRoot();
  BYTE kind = 0;
  const VoiceEntry* bankRoot = nullptr;
  for (BYTE i = 0; i < root.count; ++i) {
    if ((root.entries[i].key & 0xFF) == msb) {
      bankRoot = &root.entries[i];
      kind = tables::RootFallbackKinds()[i];
      break;
    }
  }
  if (!bankRoot || !bankRoot->child) return {};
  const VoiceNode* banks = bankRoot->child;
  if (const VoiceEntry* bank = FindEntry(banks, lsb)) {
    std::string name = ProgramName(bank->child, program);
    if (!name.empty() || kind != 6) return name;
    if (FindEntry(bank->child, 0)) {
      program = 0;
      return ProgramName(bank->child, 0);
    }
    return kNoVoice;
  }
  const VoiceEntry* bank0 = FindEntry(banks, 0);
  auto viaBank0 = [&](const char* otherwise) -> std::string {
    std::string name = bank0 ? ProgramName(bank0->child, program) : "";
    if (name.empty()) return otherwise;
    lsb = 0;
    return name;
  };
  switch (kind) {
    case 1:
    case 129:
    case 130: return viaBank0(kNoVoice);
    case 3: return viaBank0(kSilence);
    case 2:
    case 5: return kSilence;
    case 4: {
      std::string name = banks->count ? ProgramName(banks->entries[0].child, program) : "";
      if (name.empty()) return kSilence;
      lsb = static_cast<std::uint8_t>(banks->entries[0].key);
      return name;
    }
    case 6: return kNoVoice;
    default:
      if (!bank0) return {};
      lsb = 0;
      return ProgramName(bank0->child, program);
  }
}

std::optional<Patch> PatchForVoiceName(std::string_view name) {
  const std::string key = NameKey(name);
  const VoiceNode& root = tables::VoiceTreeRoot();
  for (BYTE r = 0; r < root.count; ++r) {
    const VoiceNode* banks = root.entries[r].child;
    for (BYTE b = 0; banks && b < banks->count; ++b) {
      const VoiceNode* programs = banks->entries[b].child;
      for (BYTE p = 0; programs && p < programs->count; ++p) {
        const VoiceEntry& e = programs->entries[p];
        if (e.name && *e.name && NameKey(e.name) == key)
          return Patch{static_cast<std::uint8_t>(root.entries[r].key),
                       static_cast<std::uint8_t>(banks->entries[b].key),
                       static_cast<std::uint8_t>(e.key)};
      }
    }
  }
  for (const KitRecord& kit : tables::Kits())
    if (NameKey(CutAtComma(kit.name)) == key) return Patch{kit.msb, kit.lsb, kit.program};
  return std::nullopt;
}

std::optional<std::pair<Patch, int>> DrumKeyForName(std::string_view name) {
  const std::string key = NameKey(name);
  for (const KitRecord& kit : tables::Kits())
    for (BYTE k = 0; k < kit.keyCount; ++k)
      if (*kit.keys[k].name && NameKey(kit.keys[k].name) == key)
        return std::pair{Patch{kit.msb, kit.lsb, kit.program}, kit.firstKey + k};
  return std::nullopt;
}

std::string ControllerName(ControllerKind kind, std::uint8_t d0, std::uint8_t d1) {
  switch (kind) {
    case ControllerKind::ControlChange:
      for (const ControlChangeRecord& r : tables::ControlChanges())
        if (r.number == d0) return r.name;
      return {};
    case ControllerKind::Rpn:
      for (const ParameterNumberRecord& r : tables::Rpns())
        if (r.msb == d0 && r.lsb == d1) return r.name;
      return {};
    case ControllerKind::Nrpn:
      for (const ParameterNumberRecord& r : tables::Nrpns()) {
        if (r.name[0] == '*' && r.msb == d0) return r.name + 1;
        if (r.msb == d0 && r.lsb == d1) return r.name;
      }
      return {};
  }
  return {};
}

std::optional<std::pair<std::uint8_t, std::uint8_t>> ControllerForName(ControllerKind kind,
                                                                       std::string_view name) {
  const std::string key = NameKey(name);
  if (kind == ControllerKind::ControlChange) {
    for (const ControlChangeRecord& r : tables::ControlChanges())
      if (NameKey(r.name) == key) return std::pair<std::uint8_t, std::uint8_t>{r.number, 0};
    return std::nullopt;
  }
  for (const ParameterNumberRecord& r :
       kind == ControllerKind::Rpn ? tables::Rpns() : tables::Nrpns()) {
    const char* tableName = r.name[0] == '*' ? r.name + 1 : r.name;
    if (NameKey(tableName) == key) return std::pair<std::uint8_t, std::uint8_t>{r.msb, r.lsb};
  }
  return std::nullopt;
}

std::vector<ControllerInfo> ListControllers() {
  std::vector<ControllerInfo> list;
  for (const ControlChangeRecord& r : tables::ControlChanges())
    list.push_back({r.name, r.number, 0, 0, 0, false});
  for (const ParameterNumberRecord& r : tables::Rpns())
    list.push_back({r.name, 0x10000u + r.msb * 256u + r.lsb, r.minimum, r.maximum,
                    r.defaultValue, r.useDataLsb != 0});
  for (const ParameterNumberRecord& r : tables::Nrpns())
    list.push_back({r.name[0] == '*' ? r.name + 1 : r.name, 0x20000u + r.msb * 256u + r.lsb,
                    r.minimum, r.maximum, r.defaultValue, r.useDataLsb != 0});
  return list;
}

} // namespace devicedb::lookups
