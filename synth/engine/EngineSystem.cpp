/*
 * Brings the engine, its parts and the chip into a defined state at power-on, on system-on
 * messages and on resets. The reset entry points set m_systemMode first, because ResetParts
 * derives its default set, kits and drum setups from it. ResetParts is the shared core: it
 * rebuilds the part images, then the drum setups, then the selected sounds and the channel lists.
 * Effects and controllers are reset afterwards by the system-on and all-parameter resets.
 */
#include <algorithm>

#include "synth/engine/ChipPort.h"
#include "synth/engine/EngineTables.h"
#include "synth/engine/ToneGeneratorEngine.h"

// Construction, the system-on family of resets, part defaults, drum setups and channel lists.
namespace synth {

namespace {

// Part 0, the default drum part, listens on channel index 9, parts 1 to 9 on 0 to 8, and the rest
// on their own number.
constexpr uint8_t kReceiveChannel[16] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};

// The image starts zeroed, so a byte not set here defaults to 0. Set 2 belongs to system mode 0,
// set 1 to ResetParts kind 1, and set 0 to everything else.
std::array<uint8_t, pp::kImageSize> DefaultImage(int part, int set) {
  std::array<uint8_t, pp::kImageSize> m{};
  m[pp::kReserve] = set == 2 ? (part == 0 ? 2 : part == 1 ? 6 : part <= 9 ? 2 : 0)
                             : (part == 0 ? 0 : 2);
  m[pp::kBankMsb] = part == 0 ? 127 : 0;
  m[pp::kRxChannel] = kReceiveChannel[part];
  m[pp::kPoly] = 1;
  m[pp::kSameKey] = 1;
  m[pp::kPartMode] = part == 0 ? 2 : 0;
  m[pp::kNoteShift] = 64;
  m[pp::kDetuneHigh] = 8;
  m[pp::kVolume] = 100;
  m[pp::kVelDepth] = 64;
  m[pp::kVelOffset] = 64;
  m[pp::kPan] = 64;
  m[pp::kNoteHigh] = 127;
  m[pp::kDry] = 127;
  m[pp::kReverb] = 40;
  for (int i = pp::kVibRate; i <= pp::kRelease; ++i) m[i] = 64;
  for (int i = 0; i < 3; ++i) {
    m[pp::kModWheel + i] = 64;
    m[pp::kBend + i] = 64;
  }
  m[pp::kModWheel + pp::kLfoPitch] = 10;
  // Two above the centre of 64, in step with the bendRange of 2 that InitialisePart sets.
  m[pp::kBend + pp::kPitch] = 66;
  for (int i = 0; i < 17; ++i) m[pp::kRx + i] = 1;
  // Set 1 is the only one that starts with bank select reception off; it must follow the loop that
  // turns every receive switch on.
  m[pp::kRx + rx::kBankSelect] = set == 1 ? 0 : 1;
  for (int i = 0; i < 12; ++i) m[pp::kScaleTuning + i] = 64;
  for (int base : {pp::kChannelPressure, pp::kKeyPressure, pp::kAc1, pp::kAc2}) {
    for (int i = 0; i < 3; ++i) m[base + i] = 64;
  }
  m[pp::kAc1Number] = 16;
  m[pp::kAc2Number] = 17;
  for (int i = pp::kPegInitial; i <= pp::kPegReleaseTime; ++i) m[i] = 64;
  m[pp::kVelLow] = 1;
  m[pp::kVelHigh] = 127;
  return m;
}

constexpr uint8_t kNativeDrumDefault[16] = {64, 64, 127, 0, 64, 127, 127, 127,
                                            0,  0,  1,   64, 64, 64, 64, 64};
constexpr uint8_t kCompatDrumDefault[16] = {60, 64, 0, 0, 64, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

ToneGeneratorEngine::ToneGeneratorEngine(ChipPort& chip)
    : m_chip(chip), m_effects(chip, EffectContext{&m_parts, &m_masterVolume}), m_sysex(*this) {
  tables::Get();
  for (int i = 0; i < 128; ++i) m_voices[i].number = static_cast<uint8_t>(i);
  ResetVoiceState();
}

// Only the pointer is stored, so the table must outlive its use here. Parts do not change sound
// until SelectSound next runs for them.
void ToneGeneratorEngine::InstallVoiceTable(const voicedata::VoiceTable* table) { m_table = table; }

// Joins four 4-bit digits, highest first, around a centre of 1024. The default {0, 4, 0, 0} gives
// 1024 - 1024 = 0, and {0, 4, 1, 0} gives 16.
int ToneGeneratorEngine::MasterTune() const {
  return 4096 * m_masterTune[0] + 256 * m_masterTune[1] + 16 * m_masterTune[2] + m_masterTune[3] -
         1024;
}

void ToneGeneratorEngine::ResetVoiceState() {
  for (PartRecord& p : m_parts) {
    p.heldCount = p.soundingCount = 0;
    p.sustain = p.sostenuto = false;
    p.lastKey = 60;
    p.portaFromControl = false;
    p.monoCount = 0;
    p.monoState = 0;
    p.monoSounding = false;
    p.noteHead = p.noteTail = kNoVoice;
    p.monoVoices = {kNoVoice, kNoVoice};
    p.lastNoteVoices = {kNoVoice, kNoVoice};
  }
  for (int i = 0; i < 128; ++i) {
    EngineVoice& v = m_voices[i];
    v = EngineVoice{};
    // The assignment above wipes the number too, so it is put back.
    v.number = static_cast<uint8_t>(i);
    m_ring[i] = static_cast<uint8_t>(i);
  }
  // The ring now lists all 128 voices as free. Equal read and write positions alone cannot tell a
  // full ring from an empty one, so m_freeCount must be 128 here.
  m_readPos = m_writePos = 0;
  m_freeCount = 128;
  m_withheldCount = 0;
  m_limit = 128;
  m_keyOnMasks.fill(0);
  ResetSchedulers();
}

void ToneGeneratorEngine::ResetChipVoices() {
  for (int reg : {0, 12, 13, 14}) m_chip.Write(static_cast<uint32_t>(reg), 0);
  for (EngineVoice& v : m_voices) v.keyOnPending = false;
  for (int c = 0; c < 128; ++c) {
    // Clears seven registers per voice, 1088 to 1472 in steps of 64. Register 1472 is among them,
    // so its 255 has to be written after the loop.
    for (int reg = 1088; reg <= 1535; reg += 64) WriteByte(reg, c, 0);
    WriteRelease(c, 254, 255);
    WriteByte(1472, c, 255);
  }
}

void ToneGeneratorEngine::EnginePowerOn() {
  m_port = 0;
  m_polyphonyRequest = 32;
  m_systemMode = 1;
  m_standardLevel = 0;
  m_rxSystemOn = m_rxBankSelect = true;
  m_keepNoteReception = false;
  m_deviceNumber = 16;
  m_masterTune = {0, 4, 0, 0};
  m_universalCoarse = m_universalFine = m_universalTuning = 0;
  m_masterAttenuator = 0;
  m_masterAttenuation = 0;
  ResetChipVoices();
  m_effects.Initialise();
  ResetVoiceState();
  // No voices need stopping, since ResetVoiceState has just marked them all free. Kind 3 also
  // centres the master tuning.
  ResetParts(3, false);
  SetPolyphony(m_limit);
}

void ToneGeneratorEngine::SystemOn(int which) {
  // With reception off all four resets are ignored, including the default case. AllParameterReset
  // has no such test and turns reception on again.
  if (!m_rxSystemOn) return;
  switch (which) {
    case 0:  // GM level 1 on
      m_systemMode = 1;
      m_standardLevel = 1;
      ResetParts(1, true);
      // Has to come after ResetParts, which rebuilds each image with this switch on.
      for (PartRecord& p : m_parts) p.image[pp::kRx + rx::kNrpn] = 0;
      for (PartRecord& p : m_parts) ResetAllControllers(p);
      m_effects.LoadDefaults(false);
      m_effects.Reset();
      break;
    case 1: {  // GM level 2 on
      m_systemMode = 1;
      m_standardLevel = 2;
      ResetParts(4, true);
      for (int i = 0; i < 16; ++i) {
        PartRecord& p = m_parts[i];
        // The banks are replaced after ResetParts, and ProgramChange then validates, stores and
        // selects them. Since 120 is a drum bank and 121 is not, no part changes its mode here.
        p.bankMsb = p.Drum() ? 120 : 121;
        p.bankLsb = 0;
        p.program = 0;
        ProgramChange(p);
        p.modRangeMsb = 0;
        p.modRangeLsb = 64;
        p.modRange = 64;
        p.image[pp::kModWheel + pp::kLfoPitch] = 10;
      }
      auto& image = m_effects.Image();
      image[0] = 1;
      image[1] = 7;
      image[20] = 65;
      image[21] = 5;
      m_effects.Reset();
      for (PartRecord& p : m_parts) ResetAllControllers(p);
      break;
    }
    case 2:  // Qelt system on
      m_systemMode = 1;
      m_standardLevel = 0;
      ResetParts(0, true);
      for (PartRecord& p : m_parts) ResetAllControllers(p);
      m_effects.LoadDefaults(false);
      m_effects.Reset();
      break;
    default:  // compatibility reset
      m_systemMode = 0;
      m_standardLevel = 0;
      ResetParts(5, true);
      for (PartRecord& p : m_parts) ResetAllControllers(p);
      m_effects.LoadDefaults(true);
      // Changed after LoadDefaults so that the defaults cannot overwrite them, and before the
      // effects are reset.
      m_effects.Image()[fx::kConnection] = 0;
      m_effects.Image()[fx::kVariationPart] = 127;
      m_effects.Reset();
      break;
  }
  ApplyMasterVolume();
}

void ToneGeneratorEngine::AllParameterReset() {
  m_systemMode = 1;
  m_standardLevel = 0;
  m_rxSystemOn = m_rxBankSelect = true;
  m_masterTune = {0, 4, 0, 0};
  ResetParts(3, true);
  for (PartRecord& p : m_parts) ResetAllControllers(p);
  m_effects.LoadDefaults(false);
  m_effects.Reset();
  ApplyMasterVolume();
}

// Kind 2 keeps the part images, drum setups and master settings and only derives the working state
// again; the other kinds load defaults.
void ToneGeneratorEngine::ResetParts(int kind, bool stopVoices) {
  // InitialisePart empties the note lists, so voices still in use must be damped and freed before
  // it runs, or their parts could no longer reach them.
  if (stopVoices) {
    for (int i = 0; i < 128; ++i) {
      if (m_voices[i].state != vs::kFree) {
        Damp(i);
        FreeVoice(i);
      }
    }
  }
  const int set = m_systemMode == 0 ? 2 : (kind == 1 ? 1 : 0);
  m_defaultSet = set;
  if (kind != 2) {
    // Other kinds leave the tuning as it was, so the system-on messages do not retune the engine.
    if (kind == 3) m_masterTune = {0, 4, 0, 0};
    MasterTuneChanged();
    m_masterVolume = 127;
    m_masterAttenuator = 0;
    m_masterAttenuation = 0;
    m_transpose = 64;
  }
  for (int i = 0; i < 16; ++i) InitialisePart(i, set, kind);
  AssignElementReserves(set);
  if (kind != 2) ResetDrumSetups();
  // Needs the bank numbers and modes from InitialisePart. Parts sharing a drum mode are brought to
  // one kit on the way.
  for (PartRecord& p : m_parts) SelectSound(p);
  BuildChannelPartLists();
  ApplyMasterVolume();
}

void ToneGeneratorEngine::InitialisePart(int n, int set, int kind) {
  PartRecord& p = m_parts[n];
  if (kind != 2) {
    // Note reception is read before the image is replaced, so that m_keepNoteReception can carry
    // it across the reset.
    const int keepNotes = p.image[pp::kRx + rx::kNotes];
    p.image = DefaultImage(n, set);
    if (m_keepNoteReception) p.image[pp::kRx + rx::kNotes] = static_cast<uint8_t>(keepNotes);
  }
  p.bankMsb = p.image[pp::kBankMsb];
  p.bankLsb = p.image[pp::kBankLsb];
  p.program = p.image[pp::kProgram];
  p.lastValidMsb = 0;
  p.lsb121 = p.lsbOther = p.drum127 = p.drum120 = p.drumOther = {0, 0};
  p.previousMode = p.Mode();
  p.ac1Value = p.ac2Value = 0;
  p.portaControlKey = 60;
  p.fineTune = p.coarseTune = 0;
  p.keyPressure.fill(0);
  p.bendRange = 2;
  p.noteHead = p.noteTail = kNoVoice;
  p.dirty = 0x3F;
}

// Hands out 128 voices in part order, each part getting what it wants until none remain. The
// defaults ask for 30 in all, or 24 in set 2, so every part gets its full share. This runs for
// kind 2 as well, so reserves return to their defaults even then.
void ToneGeneratorEngine::AssignElementReserves(int set) {
  int remaining = 128;
  for (int i = 0; i < 16; ++i) {
    const int want = DefaultImage(i, set)[pp::kReserve];
    const int given = std::min(remaining, want);
    m_parts[i].image[pp::kReserve] = static_cast<uint8_t>(given);
    remaining -= given;
  }
}

void ToneGeneratorEngine::ResetDrumSetups() {
  for (auto& bank : m_drumBanks) {
    bank.fill(0);
    // Must be set before the two calls below, which look up their kit from this bank.
    bank[0] = m_systemMode == 0 ? 0 : 127;
  }
  ResetDrumSetup(0);
  ResetDrumSetup(1);
}

// Refills setup n from the kit its bank names; key 36 goes to record 23. In system mode 0 the
// instrument's 16 bytes are copied whole. Otherwise bytes 2 to 10 come from the instrument, the
// rest become 64, and a key without an instrument keeps the default table.
void ToneGeneratorEngine::ResetDrumSetup(int n) {
  const auto& bank = m_drumBanks[n];
  const int kit = KitNumber(bank[0], bank[1], bank[2]);
  for (int key = 13; key <= 91; ++key) {
    auto& record = m_drumSetups[n][key - 13];
    const uint8_t* inst = m_table != nullptr ? m_table->DrumInstrument(kit, key) : nullptr;
    if (m_systemMode == 0) {
      std::copy_n(inst != nullptr ? inst : kCompatDrumDefault, 16, record.begin());
    } else {
      std::copy_n(kNativeDrumDefault, 16, record.begin());
      if (inst != nullptr) std::copy_n(inst + 2, 9, record.begin() + 2);
      for (int i : {0, 1, 11, 12, 13, 14, 15}) record[i] = 64;
    }
  }
  // Setup n serves the parts whose mode is n + 2.
  MarkDrumModeChanged(n + 2);
}

// Each list ends with 127, so it needs 17 entries if all sixteen parts share one channel. A part
// whose receive channel lies outside 0 to 15 appears in no list. The lists must be rebuilt when a
// receive channel changes.
void ToneGeneratorEngine::BuildChannelPartLists() {
  for (int ch = 0; ch < 16; ++ch) {
    int count = 0;
    for (int p = 0; p < 16; ++p) {
      if (m_parts[p].image[pp::kRxChannel] == ch) m_channelParts[ch][count++] = static_cast<uint8_t>(p);
    }
    m_channelParts[ch][count] = 127;
  }
}

void ToneGeneratorEngine::ApplyMasterVolume() { PartLevelsChanged(); }

void ToneGeneratorEngine::MasterTuneChanged() {
  for (PartRecord& p : m_parts) MarkPartChanged(p);
}

// Voices are cut on the chip first, because ResetVoiceState erases the states that tell which are
// in use. The portamento switch is saved around the controller reset so that it keeps its setting.
void ToneGeneratorEngine::EngineReset() {
  for (int i = 0; i < 128; ++i) {
    if (m_voices[i].state != vs::kFree) Cut(i);
  }
  ResetVoiceState();
  for (PartRecord& p : m_parts) {
    const uint8_t porta = p.image[pp::kPortaSwitch];
    ResetAllControllers(p);
    p.image[pp::kPortaSwitch] = porta;
  }
}

void ToneGeneratorEngine::PartLevelMeters(uint8_t* out) const {
  // Undoes the default channel mapping: out[0] is part 1 and out[9] is part 0. The order is fixed
  // and does not follow later changes of receive channel.
  static constexpr int kOrder[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(m_parts[kOrder[i]].levelMeter);
}

void ToneGeneratorEngine::PutEngineSysExBytes(const uint8_t* data, size_t count) {
  m_sysex.Feed(data, count);
}

}  // namespace synth
