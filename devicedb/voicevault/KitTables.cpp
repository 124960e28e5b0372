// The drum and SFX kits with the names of their keys, and the controller tables.
#include "devicedb/voicevault/VoiceTables.h"

namespace devicedb::tables {

namespace {

// The drum setup defaults of a key: four groups of the key's setup record (low address 00
// with 16 bytes, 20 with 14, 50 with 2, 60 with 2), all at high 30, mid 0D. One block serves
// every key: no lookup reads it, it travels with the kit table.
constexpr BYTE kSetupDefaults[34] = {
    0x40, 0x40, 0x7F, 0x00, 0x40, 0x7F, 0x7F, 0x7F, 0x00, 0x00, 0x01, 0x40,
    0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40,
    0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40};
// The groups point into kSetupDefaults, not into this block's own 34 bytes, so a changed default
// has to be entered in both lists. The group lengths 16, 14, 2 and 2 add up to 34, and each group
// starts where the one before it ends: 0, 16, 30, 32.
constexpr DrumSetupBlock kSetup = {
    {0x40, 0x40, 0x7F, 0x00, 0x40, 0x7F, 0x7F, 0x7F, 0x00, 0x00, 0x01, 0x40,
     0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40,
     0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40},
    {{0x00, 0x0D, 0x30, 0, kSetupDefaults, 16},
     {0x20, 0x0D, 0x30, 0, kSetupDefaults + 16, 14},
     {0x50, 0x0D, 0x30, 0, kSetupDefaults + 30, 2},
     {0x60, 0x0D, 0x30, 0, kSetupDefaults + 32, 2}}};

// An empty name marks a key without a sound: it gets no setup block and a group count of 0, while
// a named key gets kSetup and its 4 groups. The name is dereferenced, so it must not be null.
// BYTE{4} and BYTE{0} keep the result a BYTE; plain int literals would be a narrowing error inside
// the braces.
constexpr KitKey K(const char* name) { return {name, *name ? &kSetup : nullptr, *name ? BYTE{4} : BYTE{0}}; }

// Keys 13 to 91 of the drum kits.
constexpr KitKey kDrumKeys[79] = {
    K("Surdo Mute"), K("Surdo Open"), K("Hi Q"), K("Whip Slap"), K("Scratch Push"),
    K("Scratch Pull"), K("Finger Snap"), K("Click Noise"), K("Metronome Click"),
    K("Metronome Bell"), K("Seq Click L"), K("Seq Click H"), K("Brush Tap"),
    K("Brush Swirl L"), K("Brush Slap"), K("Brush Swirl H"), K("Snare Roll"), K("Castanet"),
    K("Snare L"), K("Sticks"), K("Bass Drum L"), K("Open Rim Shot"), K("Bass Drum M"),
    K("Kick"), K("Side Stick"), K("Snare"), K("Hand Clap"), K("Snare Tight"),
    K("Floor Tom L"), K("Hi-Hat Closed"), K("Floor Tom H"), K("Hi-Hat Pedal"), K("Low Tom"),
    K("Hi-Hat Open"), K("Mid Tom L"), K("Mid Tom H"), K("Crash Cymbal 1"), K("High Tom"),
    K("Ride Cymbal 1"), K("Chinese Cymbal"), K("Ride Cymbal Cup"), K("Tambourine"),
    K("Splash Cymbal"), K("Cowbell"), K("Crash Cymbal 2"), K("Vibraslap"),
    K("Ride Cymbal 2"), K("Bongo H"), K("Bongo L"), K("Conga H Mute"), K("Conga H Open"),
    K("Conga L"), K("Timbale H"), K("Timbale L"), K("Agogo H"), K("Agogo L"), K("Cabasa"),
    K("Maracas"), K("Samba Whistle H"), K("Samba Whistle L"), K("Guiro Short"),
    K("Guiro Long"), K("Claves"), K("Wood Block H"), K("Wood Block L"), K("Cuica Mute"),
    K("Cuica Open"), K("Triangle Mute"), K("Triangle Open"), K("Shaker"), K("Jingle Bell"),
    K("Bell Tree"), K(""), K(""), K(""), K(""), K(""), K(""), K(""),
};

// Keys 36 to 91 of the SFX kits.
constexpr KitKey kSfxKeys[56] = {
    K("Cutting Noise"), K("Cutting Noise 2"), K("Dist. Cut Noise"), K("String Slap"),
    K("Bass Slide"), K("Pick Scrape"), K(""), K(""), K(""), K(""), K(""), K(""), K(""),
    K(""), K(""), K(""), K("FL.Key Click"), K(""), K(""), K(""), K(""), K(""), K(""), K(""),
    K(""), K(""), K(""), K(""), K(""), K(""), K(""), K(""), K("Shower"), K("Thunder"),
    K("Wind"), K("Stream"), K("Bubble"), K("Feed"), K(""), K(""), K(""), K(""), K(""), K(""),
    K(""), K(""), K(""), K(""), K("Dog"), K("Horse"), K("Bird Tweet 2"), K("Ghost"),
    K("Maou"), K("Phone Call"), K("Door Squeak"), K("Door Slam"),
};

// The last three fields are the first key, the key table and its length, so a key's entry is key -
// first key: in an SFX kit key 52 is entry 16, "FL.Key Click". The nine drum kits share one key
// table, so a renamed key changes in all of them. Std. Kit and SFXKit 1 differ only in 127 against
// 126 among their three selecting numbers.
constexpr KitRecord kKits[] = {
    {"Std. Kit", 127, 0, 0, 13, kDrumKeys, 79}, {"Std.Kit2", 127, 0, 1, 13, kDrumKeys, 79},
    {"Room Kit", 127, 0, 8, 13, kDrumKeys, 79}, {"Rock Kit", 127, 0, 16, 13, kDrumKeys, 79},
    {"Elec Kit", 127, 0, 24, 13, kDrumKeys, 79}, {"Anlg Kit", 127, 0, 25, 13, kDrumKeys, 79},
    {"Jazz Kit", 127, 0, 32, 13, kDrumKeys, 79}, {"Brsh Kit", 127, 0, 40, 13, kDrumKeys, 79},
    {"ClassKit", 127, 0, 48, 13, kDrumKeys, 79}, {"SFXKit 1", 126, 0, 0, 36, kSfxKeys, 56},
    {"SFXKit 2", 126, 0, 1, 36, kSfxKeys, 56},
};

// The rows are not in ascending order, as 32 follows 0 and 38 follows 6, so a lookup has to
// compare the controller number and cannot use it as an index.
constexpr ControlChangeRecord kControlChanges[] = {
    {0, "Bank Select MSB"}, {32, "Bank Select LSB"}, {1, "Modulation"},
    {5, "Portamento Time"}, {6, "Data Entry MSB"}, {38, "Data Entry LSB"},
    {7, "Main Volume"}, {10, "Pan"}, {11, "Expression"}, {64, "Hold1"}, {65, "Portamento"},
    {66, "Sostenuto"}, {67, "Soft Pedal"}, {71, "Harmonic Content"}, {72, "Release Time"},
    {73, "Attack Time"}, {74, "Brightness"}, {84, "Portamento Control"},
    {91, "Effect1 Depth"}, {93, "Effect3 Depth"}, {94, "Effect4 Depth"},
    {96, "RPN Increment"}, {97, "RPN Decrement"}, {98, "NRPN LSB"}, {99, "NRPN MSB"},
    {100, "RPN LSB"}, {101, "RPN MSB"},
};
static_assert(std::size(kControlChanges) == 27);

// Name, then minimum, maximum and initial value. Fine Tuning spans 0 to 16383, the 14 bits of two
// 7-bit data bytes, with its centre at 8192; it is the one row with 1 in the last field. Coarse
// Tuning runs 24 steps either side of 64. RPN Null selects no parameter, so its range is empty.
constexpr ParameterNumberRecord kRpns[] = {
    {0, 0, "Pitch Bend Sensitivity", 0, 24, 0, 0},
    {0, 1, "Fine Tuning", 0, 16383, 8192, 1},
    {0, 2, "Coarse Tuning", 40, 88, 64, 0},
    {127, 127, "RPN Null", 0, 0, 0, 0},
};

// Fits parameters with a single 7-bit data byte centred on 64; one with another range needs its
// row written out in full, as in kRpns.
constexpr ParameterNumberRecord N(BYTE msb, BYTE lsb, const char* name) {
  return {msb, lsb, name, 0, 127, 64, 0};
}

// The last name ends in two katakana in code page 932 (bytes 83 5A 83 93).
constexpr ParameterNumberRecord kNrpns[] = {
    N(1, 8, "Vibrato Rate"), N(1, 9, "Vibrato Depth"), N(1, 10, "Vibrato Delay"),
    N(1, 32, "Filter Cutoff Frequency"), N(1, 33, "Filter Resonance"),
    N(1, 99, "EGAttack Time"), N(1, 100, "EGDecay Time"), N(1, 102, "EGRelease Time"),
    N(20, 255, "*Drum Filter Cutoff Frequency"), N(21, 255, "*Drum Filter Resonance"),
    N(22, 255, "*Drum EGAttack Rate"), N(23, 255, "*Drum EGDecay Rate"),
    N(24, 255, "*Drum Instrument Pitch Coarse"), N(25, 255, "*Drum Instrument Pitch Fine"),
    N(26, 255, "*Drum Instrument Level"), N(28, 255, "*Drum Instrument Panpot"),
    N(29, 255, "*Drum Instrument Reverve Send Level"),
    N(30, 255, "*Drum Instrument Chorus Send Level"),
    N(31, 255, "*Drum Instrument Variation \x83\x5A\x83\x93"),
};
// The eight rows with MSB 1 are told apart by their LSB. The drum rows carry LSB 255, which no
// MIDI data byte can hold, so comparing both bytes for equality never finds them; their MSB alone
// tells them apart, and each must stay unique.
static_assert(std::size(kNrpns) == 19);

} // namespace

// Each span takes its length from its array, so a new row is seen by callers without further
// change; the arrays are static, so the spans do not expire.
std::span<const KitRecord> Kits() { return kKits; }
std::span<const ControlChangeRecord> ControlChanges() { return kControlChanges; }
std::span<const ParameterNumberRecord> Rpns() { return kRpns; }
std::span<const ParameterNumberRecord> Nrpns() { return kNrpns; }

} // namespace devicedb::tables
