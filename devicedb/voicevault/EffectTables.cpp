// The effect types of the reverb, chorus, variation and multi EQ blocks with their parameter
// descriptions, and the effect category names.
#include "devicedb/voicevault/ValueTexts.h"
#include "devicedb/voicevault/VoiceTables.h"

namespace devicedb::tables {

namespace {

using P = EffectParameterDescription;

// A slot without a parameter: form 0 and a range of 0 to 0. It holds its place so that the
// parameters after it keep their index, and its name and unit are empty strings rather than null
// pointers.
constexpr P Empty() { return {0, 0, 0, 0, {.number = 0}, 0, 0, 0, "", ""}; }
// Form 1: the value stands as it is, with offset 0 and divisor 1. Num, Text, Off and Div each set
// their own form number (1, 2, 3, 4) in the fourth field, and that number tells whether the number
// or the table member counts, so the two must change together.
constexpr P Num(const char* name, std::int16_t min, std::int16_t max, std::int16_t init,
                const char* unit = "") {
  return {min, max, 1, 1, {.number = 0}, 1, 0, init, name, unit};
}
// Form 3. Range and initial value stay in raw units and the offset turns them into the shown ones:
// a gain of 52 to 76 with offset -64 stands for -12 to +12 dB, and the initial 64 for 0 dB.
constexpr P Off(const char* name, std::int16_t min, std::int16_t max, std::int32_t offset,
                std::int16_t init, const char* unit = "") {
  return {min, max, 1, 3, {.number = offset}, 1, 0, init, name, unit};
}
// Form 4. The raw value is divided for display: with divisor 10, the LFO frequency's 0 to 127
// stands for 0.0 to 12.7 Hz and its initial 6 for 0.6 Hz. The divisor must not be 0.
constexpr P Div(const char* name, std::int16_t min, std::int16_t max, std::int16_t divisor,
                std::int16_t init, const char* unit = "") {
  return {min, max, 1, 4, {.number = 0}, divisor, 0, init, name, unit};
}
// Form 2. The record holds no table length, so the text array has to cover the whole range;
// raising the maximum needs a longer array too. The divisor is 0 here and must not be used.
constexpr P Text(const char* name, std::int16_t min, std::int16_t max, const char* const* table,
                 std::int16_t init, const char* unit = "") {
  return {min, max, 1, 2, {.table = table}, 0, 0, init, name, unit};
}

// The four empty slots at 5 to 8 put Dry/Wet at index 9, where the chorus and general tables have
// it as well.
constexpr P kReverbParameters[16] = {
    Text("Reverb Time", 0, 69, kReverbTimeTexts, 18, "s"),
    Num("Diffusion", 0, 10, 10),
    Num("Initial Delay", 0, 63, 8, "ms"),
    Num("HPF Cutoff", 0, 52, 0),
    Num("LPF Cutoff", 34, 60, 60),
    Empty(), Empty(), Empty(), Empty(),
    Text("Dry/Wet", 1, 127, kDryWetTexts, 40),
    Num("Rev Delay", 0, 63, 5, "ms"),
    Num("Density", 0, 4, 3),
    Off("Er/Rev Balance", 1, 127, -64, 64),
    Num("High Damp", 1, 10, 10),
    Off("Feedback Level", 1, 127, -64, 64),
    Empty(),
};

// Feedback Level starts at raw 77, which is +13 after the offset of -64. Input Mode stays at index
// 14 only because of the four empty slots before it.
constexpr P kChorusParameters[16] = {
    Div("LFO Frequency", 0, 127, 10, 6, "Hz"),
    Num("LFO PM Depth", 0, 127, 54),
    Off("Feedback Level", 1, 127, -64, 77),
    Num("Delay Offset", 0, 127, 0),
    Empty(),
    Num("EQ Low Frequency", 4, 40, 8),
    Off("EQ Low Gain", 52, 76, -64, 64, "dB"),
    Num("EQ High Frequency", 28, 58, 58),
    Off("EQ High Gain", 52, 76, -64, 64, "dB"),
    Text("Dry/Wet", 1, 127, kDryWetTexts, 64),
    Empty(), Empty(), Empty(), Empty(),
    Text("Input Mode", 0, 1, kSwitchTexts, 1),
    Empty(),
};

// Variation types without parameters of their own take these.
constexpr P kGeneralParameters[16] = {
    Num("Parameter 1", 0, 127, 64), Num("Parameter 2", 0, 127, 64),
    Num("Parameter 3", 0, 127, 64), Num("Parameter 4", 0, 127, 64),
    Num("Parameter 5", 0, 127, 64), Num("Parameter 6", 0, 127, 64),
    Num("Parameter 7", 0, 127, 64), Num("Parameter 8", 0, 127, 64),
    Num("Parameter 9", 0, 127, 64),
    Text("Dry/Wet", 1, 127, kDryWetTexts, 64),
    Empty(), Empty(), Empty(), Empty(), Empty(), Empty(),
};

// Five bands of gain, frequency, Q and shape.
constexpr P Band(int band, int part) {
  // Neither index is checked: band must be 0 to 4 and part 0 to 3. In a constexpr table such as
  // kEqParameters a wrong index stops the build.
  constexpr const char* kNames[5][4] = {
      {"EQ Gain 1", "EQ Frequency 1", "EQ Q 1", "EQ Shape 1"},
      {"EQ Gain 2", "EQ Frequency 2", "EQ Q 2", "EQ Shape 2"},
      {"EQ Gain 3", "EQ Frequency 3", "EQ Q 3", "EQ Shape 3"},
      {"EQ Gain 4", "EQ Frequency 4", "EQ Q 4", "EQ Shape 4"},
      {"EQ Gain 5", "EQ Frequency 5", "EQ Q 5", "EQ Shape 5"}};
  const char* name = kNames[band][part];
  switch (part) {
    case 0: return Off(name, 52, 76, -64, 64, "dB");
    // The initial values are 12, 22, 32, 42 and 52, all inside 4 to 58. A sixth band would start
    // at 62, above the maximum.
    case 1: return Num(name, 4, 58, static_cast<std::int16_t>(12 + band * 10));
    case 2: return Div(name, 1, 120, 10, 7);
    default: return Text(name, 0, 1, kEqShapeTexts, 1);
  }
}
// Four entries a band, so the index is band * 4 + part: entry 9 is Band(2, 1), "EQ Frequency 3",
// with initial value 32.
constexpr P kEqParameters[20] = {
    Band(0, 0), Band(0, 1), Band(0, 2), Band(0, 3), Band(1, 0), Band(1, 1), Band(1, 2),
    Band(1, 3), Band(2, 0), Band(2, 1), Band(2, 2), Band(2, 3), Band(3, 0), Band(3, 1),
    Band(3, 2), Band(3, 3), Band(4, 0), Band(4, 1), Band(4, 2), Band(4, 3),
};

using T = EffectTypeRecord;
// Category 255 lies past the last category name, so EffectCategoryName returns null for it. The
// reverb and chorus tables keep this default, while the variation table passes a category.
constexpr T Rev(BYTE msb, BYTE lsb, const char* name, BYTE category = 255) {
  return {msb, lsb, category, name, kReverbParameters, 16};
}
constexpr T Cho(BYTE msb, BYTE lsb, const char* name, BYTE category = 255) {
  return {msb, lsb, category, name, kChorusParameters, 16};
}
// The category has no default here, so an entry without one must say 255 itself, as NO EFFECT and
// THRU do.
constexpr T Gen(BYTE msb, BYTE lsb, const char* name, BYTE category) {
  return {msb, lsb, category, name, kGeneralParameters, 16};
}

constexpr T kReverbTypes[] = {
    Rev(0, 0, "NO EFFECT"), Rev(1, 0, "HALL1"),   Rev(1, 1, "HALL2"),
    Rev(2, 0, "ROOM1"),     Rev(2, 1, "ROOM2"),   Rev(2, 2, "ROOM3"),
    Rev(3, 0, "STAGE1"),    Rev(3, 1, "STAGE2"),  Rev(4, 0, "PLATE"),
    Rev(16, 0, "WHITE ROOM"), Rev(17, 0, "TUNNEL"), Rev(19, 0, "BASEMENT"),
};
static_assert(std::size(kReverbTypes) == 12);

constexpr T kChorusTypes[] = {
    Cho(0, 0, "NO EFFECT"),  Cho(65, 0, "CHORUS1"),  Cho(65, 1, "CHORUS2"),
    Cho(65, 2, "CHORUS3"),   Cho(65, 8, "CHORUS4"),  Cho(66, 0, "CELESTE1"),
    Cho(66, 1, "CELESTE2"),  Cho(66, 2, "CELESTE3"), Cho(66, 8, "CELESTE4"),
    Cho(67, 0, "FLANGER1"),  Cho(67, 1, "FLANGER2"), Cho(67, 8, "FLANGER3"),
};
static_assert(std::size(kChorusTypes) == 12);

// The rows are not sorted by MSB, since THRU (64, 0) comes last, after 78; a binary search would
// not work. The same type can differ between blocks: CHORUS1 has category 4 here and 255 in
// kChorusTypes.
constexpr T kVariationTypes[] = {
    Gen(0, 0, "NO EFFECT", 255),
    Rev(1, 0, "HALL1", 0), Rev(1, 1, "HALL2", 0), Rev(2, 0, "ROOM1", 0),
    Rev(2, 1, "ROOM2", 0), Rev(2, 2, "ROOM3", 0), Rev(3, 0, "STAGE1", 0),
    Rev(3, 1, "STAGE2", 0), Rev(4, 0, "PLATE", 0),
    Gen(5, 0, "DELAY L,C,R", 2), Gen(6, 0, "DELAY L,R", 2), Gen(7, 0, "ECHO", 2),
    Gen(8, 0, "CROSS DELAY", 2),
    Gen(9, 0, "ER1", 3), Gen(9, 1, "ER2", 3), Gen(10, 0, "GATE REVERB", 3),
    Gen(11, 0, "REVERSE GATE", 3),
    Gen(20, 0, "KARAOKE 1", 1), Gen(20, 1, "KARAOKE 2", 1), Gen(20, 2, "KARAOKE 3", 1),
    Cho(65, 0, "CHORUS1", 4), Cho(65, 1, "CHORUS2", 4), Cho(65, 2, "CHORUS3", 4),
    Cho(65, 8, "CHORUS4", 4), Cho(66, 0, "CELESTE1", 4), Cho(66, 1, "CELESTE2", 4),
    Cho(66, 2, "CELESTE3", 4), Cho(66, 8, "CELESTE4", 4), Cho(67, 0, "FLANGER1", 5),
    Cho(67, 1, "FLANGER2", 5), Cho(67, 8, "FLANGER3", 5),
    Gen(68, 0, "SYMPHONIC", 4),
    Gen(69, 0, "ROTARY SPEAKER", 11), Gen(70, 0, "TREMOLO", 11), Gen(71, 0, "AUTO PAN", 11),
    Gen(72, 0, "PHASER1", 6), Gen(72, 8, "PHASER2", 6),
    Gen(73, 0, "DISTORTION", 7), Gen(74, 0, "OVER DRIVE", 7), Gen(75, 0, "AMP SIMULATOR", 7),
    Gen(76, 0, "3BAND EQ(MONO)", 11), Gen(77, 0, "2BAND EQ(STEREO)", 11),
    Gen(78, 0, "AUTO WAH(LFO)", 9),
    Gen(64, 0, "THRU", 255),
};
static_assert(std::size(kVariationTypes) == 44);

// All five types point to one description table, so ranges and initial values are the same
// whichever is in force.
constexpr T kEqTypes[] = {
    {0, 0, 255, "FLAT", kEqParameters, 20},    {0, 1, 255, "JAZZ", kEqParameters, 20},
    {0, 2, 255, "POPS", kEqParameters, 20},    {0, 3, 255, "ROCK", kEqParameters, 20},
    {0, 4, 255, "CONCERT", kEqParameters, 20},
};

// The position is the category number used by the variation rows. No row uses 8 or 10, but taking
// either name out would shift the later ones, so that AUTO WAH(LFO), category 9, would get the
// wrong name.
constexpr const wchar_t* kCategoryNames[12] = {
    L"REVERB", L"KARAOKE", L"DELAY", L"EARLY REF", L"CHORUS", L"FLANGER", L"PHASER",
    L"DISTORTION", L"PITCH CHANGE", L"WAH", L"DISTORTION+Other Effect", L"Others...",
};

} // namespace

// Block 3 and any other number without a table give an empty span, so callers can loop without a
// check. The spans view static arrays and stay valid for the whole run.
std::span<const EffectTypeRecord> EffectTypes(int block) {
  switch (block) {
    case 0: return kReverbTypes;
    case 1: return kChorusTypes;
    case 2: return kVariationTypes;
    case 4: return kEqTypes;
    default: return {};
  }
}

const wchar_t* EffectCategoryName(int index) {
  return index >= 0 && index < 12 ? kCategoryNames[index] : nullptr;
}

} // namespace devicedb::tables
