// The voice tree: MSB 0 with its 43 banks, each of the 128 General MIDI voices, and MSB 64
// with the sound effects.
#include "devicedb/voicevault/VoiceTables.h"

#include "shared/midi/CGmVoiceNames.h"

#include <array>
#include <vector>

namespace devicedb::tables {

namespace {

// One row of the LSB level under MSB 0. `name` points at a string literal, so the tree can keep
// the pointer without owning it.
struct Bank {
  BYTE lsb;
  const char* name;
};

constexpr Bank kNormalBanks[] = {
    {0, "Qelt"},           {1, "KSP"},           {3, "Stereo"},        {6, "Single"},
    {8, "Slow"},           {12, "Fast Decay"},   {14, "Double Attack"}, {16, "Bright 1"},
    {17, "Bright 2"},      {18, "Dark 1"},       {19, "Dark 2"},       {20, "Resonant"},
    {24, "Attack"},        {25, "Release"},      {27, "Resonant Sweep"}, {28, "Muted"},
    {32, "Detune 1"},      {33, "Detune 2"},     {34, "Detune 3"},     {35, "Octave 1"},
    {36, "Octave 2"},      {37, "5th 1"},        {38, "5th 2"},        {40, "Tutti 1"},
    {41, "Tutti 2"},       {42, "Tutti 3"},      {43, "Velocity Switch"},
    {45, "Velocity Cross Fade"},
    {64, "Other Waves 1"}, {65, "Other Waves 2"}, {66, "Other Waves 3"}, {67, "Other Waves 4"},
    {68, "Other Waves 5"}, {69, "Other Waves 6"}, {70, "Other Waves 7"}, {71, "Other Waves 8"},
    {72, "Other Waves 9"},
    {96, "Other Instruments 1"}, {97, "Other Instruments 2"}, {98, "Other Instruments 3"},
    {99, "Other Instruments 4"}, {100, "Other Instruments 5"}, {101, "Other Instruments 6"},
};
// The VoiceTree constructor runs over the 43 slots of `normalBanks` and reads this table at the
// same index, so a shorter table would be read past its end. Change both sizes and the 43 given to
// `normalNode` together.
static_assert(std::size(kNormalBanks) == 43);

struct Sfx {
  BYTE program;
  const char* name;
};

constexpr Sfx kSoundEffects[] = {
    {0, "Cutting Noise"}, {1, "Cutting Noise 2"}, {3, "String Slap"}, {16, "Flute Key Click"},
    {32, "Shower"}, {33, "Thunder"}, {34, "Wind"}, {35, "Stream"}, {36, "Bubble"},
    {37, "Feed"}, {48, "Dog"}, {49, "Horse"}, {50, "Bird Tweet 2"}, {54, "Ghost"},
    {55, "Maou"}, {64, "Phone Call"}, {65, "Door Squeak"}, {66, "Door Slam"},
    {67, "Scratch Cut"}, {68, "Scratch Split"}, {69, "Wind Chime"}, {70, "Telephone Ring 2"},
    {80, "Car Engine Ignition"}, {81, "Car Tires Squeal"}, {82, "Car Passing"},
    {83, "Car Crash"}, {84, "Siren"}, {85, "Train"}, {86, "Jet Plane"}, {87, "Starship"},
    {88, "Burst"}, {89, "Roller Coaster"}, {90, "Submarine"}, {96, "Laugh"}, {97, "Scream"},
    {98, "Punch"}, {99, "Heartbeat"}, {115, "Firework"},
};
static_assert(std::size(kSoundEffects) == 38);

// Runs parallel to `rootEntries`: 1 belongs to MSB 0 and 3 to MSB 64. A new root entry needs its
// kind here at the same position.
constexpr BYTE kFallbackKinds[] = {1, 3};

/// The tree, built once: the nodes point into this object's arrays.
struct VoiceTree {
  // The program entries keep character pointers taken from these names, so this member has to live
  // as long as the tree.
  midi::CGmVoiceNames gmNames;
  std::array<VoiceEntry, 128> programs{};
  VoiceNode programNode{};
  std::array<VoiceEntry, 43> normalBanks{};
  VoiceNode normalNode{};
  std::array<VoiceEntry, 58> sfxPrograms{};
  VoiceNode sfxProgramNode{};
  std::array<VoiceEntry, 1> sfxBanks{};
  VoiceNode sfxNode{};
  std::array<VoiceEntry, 2> rootEntries{};
  VoiceNode root{};

  // Fills the levels from the leaves up. A copy of the finished object would still point into the
  // arrays of the source, so the tree must be used where it was built. Example path: MSB 0 leads
  // to "Normal", LSB 3 to "Stereo", and program 0 there to the first General MIDI name.
  VoiceTree() {
    for (DWORD p = 0; p < 128; ++p)
      programs[p] = {p, gmNames.GetName(static_cast<std::int32_t>(p)).c_str(), nullptr};
    programNode = {"Programs", 0, nullptr, programs.data(), 128};
    // Every bank of MSB 0 holds the basic bank's 128 voices.
    for (std::size_t i = 0; i < normalBanks.size(); ++i)
      normalBanks[i] = {kNormalBanks[i].lsb, kNormalBanks[i].name, &programNode};
    normalNode = {"Normal", 0, nullptr, normalBanks.data(), 43};
    // The 38 effects fill slots 0 to 37, and slots 38 to 57 become program 0 with an empty name.
    // Since the real program 0, "Cutting Noise", stands first, a search from the front meets it
    // before the fillers.
    for (std::size_t i = 0; i < sfxPrograms.size(); ++i)
      sfxPrograms[i] = i < std::size(kSoundEffects)
                           ? VoiceEntry{kSoundEffects[i].program, kSoundEffects[i].name, nullptr}
                           : VoiceEntry{0, "", nullptr};
    sfxProgramNode = {"SFX", 0, nullptr, sfxPrograms.data(), 58};
    sfxBanks[0] = {0, "SFX", &sfxProgramNode};
    sfxNode = {"SFX VOICE", 0, nullptr, sfxBanks.data(), 1};
    rootEntries[0] = {0, "Normal", &normalNode};
    rootEntries[1] = {64, "SFX VOICE", &sfxNode};
    root = {"ZOLM-QELTLITE", 0, nullptr, rootEntries.data(), 2};
  }
};

} // namespace

const VoiceNode& VoiceTreeRoot() {
  // A function-local static is built by the first caller while concurrent callers wait, and the
  // returned reference stays valid until static objects are destroyed at exit.
  static const VoiceTree tree;
  return tree.root;
}

std::span<const BYTE> RootFallbackKinds() { return kFallbackKinds; }

} // namespace devicedb::tables
