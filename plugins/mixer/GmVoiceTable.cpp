/*
 * Holds the voice names as constant tables built at compile time and answers lookups on them. A
 * program's position in the flat name list is its number, and that number divided by eight gives
 * its category, so the order of both lists carries the meaning. The category queries scan the
 * finished program table instead of repeating the division.
 */
#include "plugins/mixer/GmVoiceTable.h"

#include <array>
#include <cstddef>

namespace mixer {

namespace {

// Each code equals its position, and MakePrograms produces the same values by division, so
// reordering the entries would put programs under the wrong name.
constexpr CGmVoiceTable::Category kCategories[] = {
    {0, "Piano"}, {1, "C.Percussion"}, {2, "Organ"}, {3, "Guitar"}, {4, "Bass"}, {5, "Strings"},
    {6, "Ensemble"}, {7, "Brass"}, {8, "Lead"}, {9, "Pipe"}, {10, "Synthe Lead"},
    {11, "Synthe Pad"}, {12, "Synthe SFX"}, {13, "Ethnic etc"}, {14, "Percussion"}, {15, "SFX"},
};

constexpr const char* kProgramNames[] = {
    "GrandPno", "BritePno", "El.Grand", "HnkyTonk", "E.Piano1", "E.Piano2", "Harpsi.", "Clavi",
    "Celesta", "Glocken", "MusicBox", "Vibes", "Marimba", "Xylophon", "TubulBel", "Dulcimer",
    "DrawOrgn", "PercOrgn", "RockOrgn", "ChrchOrg", "ReedOrgn", "Acordion", "Harmnica", "TangoAcd",
    "NylonGtr", "SteelGtr", "Jazz Gtr", "CleanGtr", "Mute Gtr", "Ovrdrive", "Dist.Gtr", "GtrHarmo",
    "Aco.Bass", "FngrBass", "PickBass", "Fretless", "SlapBas1", "SlapBas2", "SynBass1", "SynBass2",
    "Violin", "Viola", "Cello", "Contrabs", "Trem.Str", "Pizz.Str", "Harp", "Timpani", "Strings1",
    "Strings2", "Syn Str1", "Syn Str2", "ChoirAah", "VoiceOoh", "SynVoice", "Orch.Hit", "Trumpet",
    "Trombone", "Tuba", "Mute Trp", "Fr.Horn", "BrssSect", "SynBrss1", "SynBrss2", "SprnoSax",
    "Alto Sax", "TenorSax", "Bari.Sax", "Oboe", "Eng.Horn", "Bassoon", "Clarinet", "Piccolo",
    "Flute", "Recorder", "PanFlute", "Bottle", "Shakhchi", "Whistle", "Ocarina", "SquareLd",
    "Saw Ld", "CaliopLd", "Chiff Ld", "CharanLd", "Voice Ld", "Fifth Ld", "Bass&Ld", "NewAgePd",
    "Warm Pad", "PolySyPd", "ChoirPad", "BowedPad", "MetalPad", "Halo Pad", "SweepPad", "Rain",
    "SoundTrk", "Crystal", "Atmosphr", "Bright", "Goblins", "Echoes", "Sci-Fi", "Sitar", "Banjo",
    "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai", "TnklBell", "Agogo", "SteelDrm",
    "WoodBlok", "TaikoDrm", "MelodTom", "Syn Drum", "RevCymbl", "FretNoiz", "BrthNoiz", "Seashore",
    "Tweet", "Telphone", "Helicptr", "Applause", "Gunshot",
};
// Catches a missing name, and also a missing comma, which would silently join two neighbouring
// literals into one. Swapped names are not caught.
static_assert(std::size(kProgramNames) == 128);

constexpr int kProgramsPerCategory = 8;

// Program 25, for example, gets category 25 / 8 = 3, "Guitar", and the name "SteelGtr".
constexpr std::array<CGmVoiceTable::Program, 128> MakePrograms() {
  std::array<CGmVoiceTable::Program, 128> programs{};
  for (std::size_t i = 0; i < programs.size(); ++i)
    programs[i] = {static_cast<std::uint8_t>(i / kProgramsPerCategory), static_cast<std::uint8_t>(i),
                   kProgramNames[i]};
  return programs;
}

constexpr std::array<CGmVoiceTable::Program, 128> kPrograms = MakePrograms();

}  // namespace

int CGmVoiceTable::GetCategoryCount() const { return static_cast<int>(std::size(kCategories)); }

// The index is not checked; the cast would turn -1 into a huge subscript.
const CGmVoiceTable::Category& CGmVoiceTable::GetCategoryEntry(int index) const {
  return kCategories[static_cast<std::size_t>(index)];
}

int CGmVoiceTable::GetProgramCount() const { return static_cast<int>(kPrograms.size()); }

const CGmVoiceTable::Program& CGmVoiceTable::GetProgramEntry(int index) const {
  return kPrograms[static_cast<std::size_t>(index)];
}

// Programs of one category lie together, so the first match is the start of its block: category 3
// gives 24. The header adds k to this result unchecked, so callers need a category from 0 to 15
// and k below 8; k = 8 in category 3 would land on 32, the first bass.
int CGmVoiceTable::FindCategoryStart(int category) const {
  for (int i = 0; i < GetProgramCount(); ++i)
    if (kPrograms[static_cast<std::size_t>(i)].category == category) return i;
  return -1;
}

// Gives 8 for categories 0 to 15 and 0 for any other value, which makes it a usable bound for k.
int CGmVoiceTable::CountInCategory(int category) const {
  int count = 0;
  for (const Program& p : kPrograms) count += p.category == category ? 1 : 0;
  return count;
}

}  // namespace mixer
