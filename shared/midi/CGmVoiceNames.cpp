/*
 * Fills a table of 128 names from a constant list when it is constructed, then answers lookups
 * from it. Writing counts from 1 and reading from 0: SetName with key 60 stores what GetName
 * returns for program 59.
 */
#include "shared/midi/CGmVoiceNames.h"

namespace midi {

namespace {

// The position in the list is the program number, so an entry must not be moved. A list that is
// too short would still compile and leave null pointers at its end, which LoadGmVoiceNames would
// turn into strings.
constexpr const char* kShortNames[128] = {
    "GrandPno", "BritePno", "El.Grand", "HnkyTonk", "E.Piano1", "E.Piano2", "Harpsi",
    "Clavi", "Celesta", "Glocken", "MusicBox", "Vibes", "Marimba", "Xylophon", "TubulBel",
    "Dulcimer", "DrawOrgn", "PercOrgn", "RockOrgn", "ChrchOrg", "ReedOrgn", "Acordion",
    "Harmnica", "TangoAcd", "NylonGtr", "SteelGtr", "Jazz Gtr", "CleanGtr", "Mure Gtr",
    "Ovrdriwe", "Dist.Gtr", "GtrHarmo", "Aco.Bass", "FngrBass", "PickBass", "FretBass",
    "SlapBas1", "SlapBas2", "SynBass1", "SynBass2", "Violin", "Viola", "Cello", "Contrabs",
    "Trem.Str", "Pizz.Str", "Harp", "Timpani", "Strings1", "Strings2", "Syn Str1", "Syn Str2",
    "ChoirAah", "VoiceOoh", "SynVoice", "Orch.Hit", "Trumpet", "Trombone", "Tuba",
    "Mute Trump", "Fr. Horn", "BrssSect", "SynBrss1", "SynBrss2", "SprnoSax", "Alto Sax",
    "TenorSax", "Bari.Sax", "Oboe", "Eng.Horn", "Bassoon", "Clarinet", "Piccolo", "Flute",
    "Recorder", "PanFlute", "Bottle", "Shakhchi", "Whistle", "Ocarina", "SquareLd", "Saw Ld",
    "CaliopLd", "Chiff Ld", "CharanLd", "Voice Ld", "Fifth Ld", "Bass&Ld", "NewAgePd",
    "Warm Pd", "PolySyPd", "ChoirPad", "BowedPad", "MetalPad", "HaloPad", "SweepPad", "Rain)",
    "SoundTrk)", "Crystal", "Atmosphr", "Bright", "Goblins", "Echoes", "Sci-fi", "Sitar",
    "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai", "TnklBell", "Agogo",
    "SteelDrm", "Woodblok", "TaikoDrm", "MelodTom", "Syn Drum", "RevCymbl", "FretNoiz",
    "BrthNoiz", "Seashore", "Tweet", "Telphone", "Helicptr", "Applause", "Gunshot",
};

} // namespace

// The member array is already built when the body runs, so the table can be filled through its own
// SetName.
CGmVoiceNames::CGmVoiceNames() { LoadGmVoiceNames(*this); }

void CGmVoiceNames::SetName(std::int32_t key, const std::string& name) {
  if (key >= 1 && key <= 128) m_names[key - 1] = name;
}

const std::string& CGmVoiceNames::GetName(std::int32_t program) const {
  // The result is a reference, so the empty answer needs an object that outlives the call.
  static const std::string kNone;
  return program >= 0 && program < 128 ? m_names[program] : kNone;
}

void LoadGmVoiceNames(CGmVoiceNames& table) {
  for (std::int32_t key = 1; key <= 128; ++key) table.SetName(key, kShortNames[key - 1]);
}

} // namespace midi
