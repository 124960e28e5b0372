// The tone generator's parameter address map: one description per address of each block,
// with the sizes and ranges the tone generator stores, and the block groups.
#include "devicedb/voicevault/ValueTexts.h"
#include "devicedb/voicevault/VoiceTables.h"

namespace devicedb::tables {

namespace {

using D = ParameterDescription;

enum : int { kReverb = 0, kChorus = 1, kVariation = 2 };

constexpr D ParameterMapTableNum(const char* name, BYTE min, BYTE max, BYTE init, const char* unit = "") {
  return {1, min, max, 0, 1, {.number = 0}, 1, 0, {init, 0, 0, 0}, name, unit};
}
constexpr D ParameterMapTableOff(const char* name, BYTE min, BYTE max, std::int32_t offset, BYTE init,
                const char* unit = "") {
  return {1, min, max, 0, 3, {.number = offset}, 1, 0, {init, 0, 0, 0}, name, unit};
}
constexpr D ParameterMapTableText(const char* name, BYTE min, BYTE max, const char* const* table,
                 std::int32_t count, BYTE init) {
  return {1, min, max, 0, 2, {.table = table}, count, 0, {init, 0, 0, 0}, name, ""};
}
constexpr D Pan(const char* name, BYTE min, BYTE init) {
  return ParameterMapTableText(name, min, 127, kPanTexts, 128, init);
}
constexpr D Switch(const char* name, BYTE init = 1) {
  return ParameterMapTableText(name, 0, 1, kSwitchTexts, 2, init);
}
/// A further byte of a wider parameter.
constexpr D More(const char* name, BYTE min, BYTE max, BYTE init = 0) {
  return {0, min, max, 0, 0, {.number = 0}, 1, 0, {init, 0, 0, 0}, name, ""};
}
/// An effect type (MSB and LSB) of effect block `block`.
constexpr D EffectType(const char* name, int block, BYTE initMsb) {
  return {2, 0, 127, 2, 0, {.number = block}, 1, 0, {initMsb, 0, 0, 0}, name, ""};
}
/// A one-byte effect parameter of effect block `block`.
constexpr D EffectParameter(const char* name, int block) {
  return {1, 0, 127, 0, 7, {.number = block}, 1, 0, {0, 0, 0, 0}, name, ""};
}
/// A 14-bit effect parameter (MSB, then LSB) of effect block `block`.
constexpr D EffectParameter14(const char* name, int block) {
  return {2, 0, 127, 4, 7, {.number = block}, 1, 0, {0, 0, 0, 0}, name, ""};
}
constexpr D Letters(const char* name, BYTE size) {
  return {size, 32, 127, 0, 1, {.number = 0}, 1, 0, {32, 0, 0, 0}, name, ""};
}
constexpr D Bitmap(const char* name, BYTE size) {
  return {size, 0, 127, 0, 1, {.number = 0}, 1, 0, {0, 0, 0, 0}, name, ""};
}

constexpr D kSystem[] = {
    {4, 0, 0, 3, 0, {.number = 0}, 1, 0, {0, 4, 0, 0}, "MASTER TUNE", "cent"},
    More("MASTER TUNE", 0, 7, 4), More("MASTER TUNE", 0, 15), More("MASTER TUNE", 0, 15),
    ParameterMapTableNum("MASTER VOLUME", 0, 127, 127),
    ParameterMapTableNum("MASTER ATTENUATOR", 0, 127, 0),
    ParameterMapTableOff("TRANSPOSE", 40, 88, -64, 64, "semitones"),
};
constexpr D kSystemResets[] = {
    ParameterMapTableNum("DRUM SETUP RESET", 0, 127, 0),
    ParameterMapTableNum("QELT SYSTEM ON", 0, 127, 0),
    ParameterMapTableNum("ALL PARAMETER RESET", 0, 127, 0),
};

constexpr D kReverbA[] = {
    EffectType("REVERB TYPE MSB", kReverb, 1), More("REVERB TYPE LSB", 0, 127),
    EffectParameter("REVERB PARAMETER 1", kReverb), EffectParameter("REVERB PARAMETER 2", kReverb),
    EffectParameter("REVERB PARAMETER 3", kReverb), EffectParameter("REVERB PARAMETER 4", kReverb),
    EffectParameter("REVERB PARAMETER 5", kReverb), EffectParameter("REVERB PARAMETER 6", kReverb),
    EffectParameter("REVERB PARAMETER 7", kReverb), EffectParameter("REVERB PARAMETER 8", kReverb),
    EffectParameter("REVERB PARAMETER 9", kReverb), EffectParameter("REVERB PARAMETER 10", kReverb),
    ParameterMapTableNum("REVERB RETURN", 0, 127, 64), Pan("REVERB PAN", 1, 64),
};
constexpr D kReverbB[] = {
    EffectParameter("REVERB PARAMETER 11", kReverb), EffectParameter("REVERB PARAMETER 12", kReverb),
    EffectParameter("REVERB PARAMETER 13", kReverb), EffectParameter("REVERB PARAMETER 14", kReverb),
    EffectParameter("REVERB PARAMETER 15", kReverb), EffectParameter("REVERB PARAMETER 16", kReverb),
};
constexpr D kChorusA[] = {
    EffectType("CHORUS TYPE MSB", kChorus, 65), More("CHORUS TYPE LSB", 0, 127),
    EffectParameter("CHORUS PARAMETER 1", kChorus), EffectParameter("CHORUS PARAMETER 2", kChorus),
    EffectParameter("CHORUS PARAMETER 3", kChorus), EffectParameter("CHORUS PARAMETER 4", kChorus),
    EffectParameter("CHORUS PARAMETER 5", kChorus), EffectParameter("CHORUS PARAMETER 6", kChorus),
    EffectParameter("CHORUS PARAMETER 7", kChorus), EffectParameter("CHORUS PARAMETER 8", kChorus),
    EffectParameter("CHORUS PARAMETER 9", kChorus), EffectParameter("CHORUS PARAMETER 10", kChorus),
    ParameterMapTableNum("CHORUS RETURN", 0, 127, 64), Pan("CHORUS PAN", 1, 64),
    ParameterMapTableNum("SEND CHORUS TO REVERB", 0, 127, 0),
};
constexpr D kChorusB[] = {
    EffectParameter("CHORUS PARAMETER 11", kChorus), EffectParameter("CHORUS PARAMETER 12", kChorus),
    EffectParameter("CHORUS PARAMETER 13", kChorus), EffectParameter("CHORUS PARAMETER 14", kChorus),
    EffectParameter("CHORUS PARAMETER 15", kChorus), EffectParameter("CHORUS PARAMETER 16", kChorus),
};
#define ZOLM_VARIATION_PARAMETER(n)                                     \
  EffectParameter14("VARIATION PARAMETER " #n " MSB", kVariation),      \
      More("VARIATION PARAMETER " #n " LSB", 0, 127)
constexpr D kVariationA[] = {
    EffectType("VARIATION TYPE MSB", kVariation, 5), More("VARIATION TYPE LSB", 0, 127),
    ZOLM_VARIATION_PARAMETER(1), ZOLM_VARIATION_PARAMETER(2), ZOLM_VARIATION_PARAMETER(3),
    ZOLM_VARIATION_PARAMETER(4), ZOLM_VARIATION_PARAMETER(5), ZOLM_VARIATION_PARAMETER(6),
    ZOLM_VARIATION_PARAMETER(7), ZOLM_VARIATION_PARAMETER(8), ZOLM_VARIATION_PARAMETER(9),
    ZOLM_VARIATION_PARAMETER(10),
    ParameterMapTableNum("VARIATION RETURN", 0, 127, 64), Pan("VARIATION PAN", 1, 64),
    ParameterMapTableNum("SEND VARIATION TO REVERB", 0, 127, 0), ParameterMapTableNum("SEND VARIATION TO CHORUS", 0, 127, 0),
    ParameterMapTableText("VARIATION CONNECTION", 0, 1, kConnectionTexts, 2, 0),
    ParameterMapTableNum("VARIATION PART", 0, 127, 127),
    ParameterMapTableOff("MW VARIATION CONTROL DEPTH", 0, 127, -64, 64),
    ParameterMapTableOff("BEND VARIATION CONTROL DEPTH", 0, 127, -64, 64),
    ParameterMapTableOff("CAT VARIATION CONTROL DEPTH", 0, 127, -64, 64),
    ParameterMapTableOff("AC1 VARIATION CONTROL DEPTH", 0, 127, -64, 64),
    ParameterMapTableOff("AC2 VARIATION CONTROL DEPTH", 0, 127, -64, 64),
};
#undef ZOLM_VARIATION_PARAMETER
constexpr D kVariationB[] = {
    EffectParameter("VARIATION PARAMETER 11", kVariation),
    EffectParameter("VARIATION PARAMETER 12", kVariation),
    EffectParameter("VARIATION PARAMETER 13", kVariation),
    EffectParameter("VARIATION PARAMETER 14", kVariation),
    EffectParameter("VARIATION PARAMETER 15", kVariation),
    EffectParameter("VARIATION PARAMETER 16", kVariation),
};

template <int N>
struct Repeated {
  D items[N];
};
constexpr Repeated<32> LetterBlock() {
  Repeated<32> r{};
  r.items[0] = Letters("MESSAGE WINDOW", 32);
  for (int i = 1; i < 32; ++i) r.items[i] = More("MESSAGE WINDOW", 32, 127);
  return r;
}
constexpr Repeated<48> BitmapBlock() {
  Repeated<48> r{};
  r.items[0] = Bitmap("BITMAP WINDOW Data0", 48);
  for (int i = 1; i < 48; ++i) r.items[i] = More("BITMAP WINDOW", 0, 127);
  return r;
}
constexpr auto kLetters = LetterBlock();
constexpr auto kBitmap = BitmapBlock();

constexpr D kPartA[] = {
    ParameterMapTableNum("ELEMENT RESERVE", 0, 64, 2),
    ParameterMapTableNum("BANK SELECT MSB", 0, 127, 0),
    ParameterMapTableNum("BANK SELECT LSB", 0, 127, 0),
    ParameterMapTableNum("PROGRAM NUMBER", 0, 127, 0),
    ParameterMapTableNum("Rcv CHANNEL", 0, 127, 0),
    ParameterMapTableText("MONO/POLY MODE", 0, 1, kMonoPolyTexts, 2, 1),
    ParameterMapTableNum("SAME NOTE NUMBER KEY ON ASSIGN", 0, 2, 1),
    ParameterMapTableText("PART MODE", 0, 3, kPartModeTexts, 4, 0),
    ParameterMapTableOff("NOTE SHIFT", 40, 88, -64, 64, "semitones"),
    {2, 0, 15, 1, 0, {.number = 0}, 1, 0, {8, 0, 0, 0}, "DETUNE", "Hz"},
    More("DETUNE", 0, 15),
    ParameterMapTableNum("VOLUME", 0, 127, 100),
    ParameterMapTableNum("VELOCITY SENSE DEPTH", 0, 127, 64),
    ParameterMapTableNum("VELOCITY SENSE OFFSET", 0, 127, 64),
    Pan("PAN", 0, 64),
    ParameterMapTableNum("NOTE LIMIT LOW", 0, 127, 0),
    ParameterMapTableNum("NOTE LIMIT HIGH", 0, 127, 127),
    ParameterMapTableNum("DRY LEVEL", 0, 127, 127),
    ParameterMapTableNum("CHORUS SEND", 0, 127, 0),
    ParameterMapTableNum("REVERB SEND", 0, 127, 40),
    ParameterMapTableNum("VARIATION SEND", 0, 127, 0),
    ParameterMapTableOff("VIBRATO RATE", 0, 127, -64, 64),
    ParameterMapTableOff("VIBRATO DEPTH", 0, 127, -64, 64),
    ParameterMapTableOff("VIBRATO DELAY", 0, 127, -64, 64),
    ParameterMapTableOff("FILTER CUTOFF FREQUENCY", 0, 127, -64, 64),
    ParameterMapTableOff("FILTER RESONANCE", 0, 127, -64, 64),
    ParameterMapTableOff("EG ATTACK TIME", 0, 127, -64, 64),
    ParameterMapTableOff("EG DECAY TIME", 0, 127, -64, 64),
    ParameterMapTableOff("EG RELEASE TIME", 0, 127, -64, 64),
    ParameterMapTableOff("MW PITCH CONTROL", 40, 88, -64, 64, "semitones"),
    ParameterMapTableOff("MW FILTER CONTROL", 0, 127, -64, 64),
    ParameterMapTableOff("MW AMPLITUDE CONTROL", 0, 127, -64, 64),
    ParameterMapTableNum("MW LFO PMOD DEPTH", 0, 127, 10),
    ParameterMapTableNum("MW LFO FMOD DEPTH", 0, 127, 0),
    ParameterMapTableNum("MW LFO AMOD DEPTH", 0, 127, 0),
    ParameterMapTableOff("BEND PITCH CONTROL", 40, 88, -64, 66, "semitones"),
    ParameterMapTableOff("BEND FILTER CONTROL", 0, 127, -64, 64),
    ParameterMapTableOff("BEND AMPLITUDE CONTROL", 0, 127, -64, 64),
    ParameterMapTableNum("BEND LFO PMOD DEPTH", 0, 127, 0),
    ParameterMapTableNum("BEND LFO FMOD DEPTH", 0, 127, 0),
    ParameterMapTableNum("BEND LFO AMOD DEPTH", 0, 127, 0),
};
static_assert(std::size(kPartA) == 41);

#define ZOLM_SIX(prefix)                                                              \
  ParameterMapTableOff(prefix " PITCH CONTROL", 40, 88, -64, 64, "semitones"),                         \
      ParameterMapTableOff(prefix " FILTER CONTROL", 0, 127, -64, 64),                                 \
      ParameterMapTableOff(prefix " AMPLITUDE CONTROL", 0, 127, -64, 64),                              \
      ParameterMapTableNum(prefix " LFO PMOD DEPTH", 0, 127, 0), ParameterMapTableNum(prefix " LFO FMOD DEPTH", 0, 127, 0), \
      ParameterMapTableNum(prefix " LFO AMOD DEPTH", 0, 127, 0)
constexpr D kPartB[] = {
    Switch("Rcv PITCH BEND"), Switch("Rcv CH AFTER TOUCH"), Switch("Rcv PROGRAM CHANGE"),
    Switch("Rcv CONTROL CHANGE"), Switch("Rcv POLY AFTER TOUCH"), Switch("Rcv NOTE MESSAGE"),
    Switch("Rcv RPN"), Switch("Rcv NRPN"), Switch("Rcv MODULATION"), Switch("Rcv VOLUME"),
    Switch("Rcv PAN"), Switch("Rcv EXPRESSION"), Switch("Rcv HOLD1"), Switch("Rcv PORTAMENTO"),
    Switch("Rcv SOSTENUTO"), Switch("Rcv SOFT PEDAL"), Switch("Rcv BANK SELECT"),
    ParameterMapTableOff("SCALE TUNING C", 0, 127, -64, 64, "cent"), ParameterMapTableOff("SCALE TUNING C#", 0, 127, -64, 64, "cent"),
    ParameterMapTableOff("SCALE TUNING D", 0, 127, -64, 64, "cent"), ParameterMapTableOff("SCALE TUNING D#", 0, 127, -64, 64, "cent"),
    ParameterMapTableOff("SCALE TUNING E", 0, 127, -64, 64, "cent"), ParameterMapTableOff("SCALE TUNING F", 0, 127, -64, 64, "cent"),
    ParameterMapTableOff("SCALE TUNING F#", 0, 127, -64, 64, "cent"), ParameterMapTableOff("SCALE TUNING G", 0, 127, -64, 64, "cent"),
    ParameterMapTableOff("SCALE TUNING G#", 0, 127, -64, 64, "cent"), ParameterMapTableOff("SCALE TUNING A", 0, 127, -64, 64, "cent"),
    ParameterMapTableOff("SCALE TUNING A#", 0, 127, -64, 64, "cent"), ParameterMapTableOff("SCALE TUNING B", 0, 127, -64, 64, "cent"),
    ZOLM_SIX("CAT"),
    ZOLM_SIX("PAT"),
    ParameterMapTableNum("AC1 CONTROLLER NUMBER", 0, 95, 16),
    ZOLM_SIX("AC1"),
    ParameterMapTableNum("AC2 CONTROLLER NUMBER", 0, 95, 17),
    ZOLM_SIX("AC2"),
    Switch("PORTAMENTO SWITCH", 0),
    ParameterMapTableNum("PORTAMENTO TIME", 0, 127, 0),
    ParameterMapTableOff("PITCH EG INITIAL LEVEL", 0, 127, -64, 64),
    ParameterMapTableOff("PITCH EG ATTACK TIME", 0, 127, -64, 64),
    ParameterMapTableOff("PITCH EG RELEASE LEVEL", 0, 127, -64, 64),
    ParameterMapTableOff("PITCH EG RELEASE TIME", 0, 127, -64, 64),
    ParameterMapTableNum("VELOCITY LIMIT LOW", 1, 127, 1),
    ParameterMapTableNum("VELOCITY LIMIT HIGH", 1, 127, 127),
};
#undef ZOLM_SIX
static_assert(std::size(kPartB) == 63);

constexpr D kDrumSetup[] = {
    ParameterMapTableOff("PITCH COARSE", 0, 127, -64, 64), ParameterMapTableOff("PITCH FINE", 0, 127, -64, 64),
    ParameterMapTableNum("LEVEL", 0, 127, 127), ParameterMapTableNum("ALTERNATE GROUP", 0, 127, 0), Pan("PAN", 0, 64),
    ParameterMapTableNum("REVERB SEND", 0, 127, 127), ParameterMapTableNum("CHORUS SEND", 0, 127, 127),
    ParameterMapTableNum("VARIATION SEND", 0, 127, 127), ParameterMapTableNum("KEY ASSIGN", 0, 1, 0),
    Switch("Rcv NOTE OFF", 0), Switch("Rcv NOTE ON"),
    ParameterMapTableOff("FILTER CUTOFF FREQUENCY", 0, 127, -64, 64), ParameterMapTableOff("FILTER RESONANCE", 0, 127, -64, 64),
    ParameterMapTableOff("EG ATTACK RATE", 0, 127, -64, 64), ParameterMapTableOff("EG DECAY1 RATE", 0, 127, -64, 64),
    ParameterMapTableOff("EG DECAY2 RATE", 0, 127, -64, 64),
};
static_assert(std::size(kDrumSetup) == 16);

constexpr ParameterBlock kMap[] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, kSystem, 7, 0},
    {0x00, 0x00, 0x00, 0x00, 0x7D, kSystemResets, 3, 0},
    {0x02, 0x02, 0x01, 0x01, 0x00, kReverbA, 14, 0},
    {0x02, 0x02, 0x01, 0x01, 0x10, kReverbB, 6, 0},
    {0x02, 0x02, 0x01, 0x01, 0x20, kChorusA, 15, 0},
    {0x02, 0x02, 0x01, 0x01, 0x30, kChorusB, 6, 0},
    {0x02, 0x02, 0x01, 0x01, 0x40, kVariationA, 33, 0},
    {0x02, 0x02, 0x01, 0x01, 0x70, kVariationB, 6, 0},
    {0x06, 0x06, 0x00, 0x00, 0x00, kLetters.items, 32, 0},
    {0x07, 0x07, 0x00, 0x00, 0x00, kBitmap.items, 48, 0},
    {0x08, 0x08, 0x00, 0x0F, 0x00, kPartA, 41, 0},
    {0x08, 0x08, 0x00, 0x0F, 0x30, kPartB, 63, 0},
    {0x30, 0x31, 0x0D, 0x5B, 0x00, kDrumSetup, 16, 0},
};
static_assert(std::size(kSystem) == 7 && std::size(kReverbA) == 14 && std::size(kChorusA) == 15);
static_assert(std::size(kVariationA) == 33);

constexpr BYTE kSystemBases[] = {0x00, 0x00, 0x00, 0, 0x7D, 0x00, 0x00, 0};
constexpr BYTE kEffectBases[] = {0x00, 0x01, 0x02, 0, 0x10, 0x01, 0x02, 0, 0x20, 0x01, 0x02, 0,
                                 0x30, 0x01, 0x02, 0, 0x40, 0x01, 0x02, 0, 0x70, 0x01, 0x02, 0};
constexpr BYTE kPartBases[] = {0x00, 0x00, 0x08, 0, 0x30, 0x00, 0x08, 0};
constexpr BYTE kDrumBases[] = {0x00, 0x0D, 0x30, 0};

constexpr ParameterGroup kGroups[] = {
    {1, 1, "System", kSystemBases, 2, 0},
    {1, 1, "Effect 1", kEffectBases, 6, 0},
    {1, 16, "Multi Part", kPartBases, 2, 0},
    {2, 79, "Drum Setup", kDrumBases, 1, 0},
};

constexpr VoiceDatabaseInfo kInfo = {0, 1, 1, 0, 300, 0, 10, 0, {1, 1, 0}};

} // namespace

std::span<const ParameterBlock> ParameterMap() { return kMap; }
std::span<const ParameterGroup> ParameterGroups() { return kGroups; }
const VoiceDatabaseInfo& DatabaseInfo() { return kInfo; }

} // namespace devicedb::tables
