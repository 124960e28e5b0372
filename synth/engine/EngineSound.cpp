/*
 * Resolves a part's bank and program numbers to a voice or drum kit, and finds the elements or
 * drum record a note plays. m_systemMode switches between two rule sets: 0 checks fixed number
 * lists, while 1 consults the voice table's maps. A program change corrects the numbers, remembers
 * them, then selects the sound, and the remembered values later serve as replacements for invalid
 * ones and as the sound to return to after a mode change. Parts with mode 2 or higher share one
 * bank memory and one drum setup per mode, both indexed by mode - 2.
 */
#include <algorithm>

#include "synth/engine/ToneGeneratorEngine.h"

// Sound selection: bank validity and memory per part mode, voice and kit lookup, drum notes,
// element match.
namespace synth {

using namespace voicedata;

namespace {
constexpr uint8_t kDefaultDrumNote[16] = {64, 64, 127, 0, 64, 127, 127, 127,
                                          0,  0,  1,   64, 64, 64, 64, 64};
bool CompatMsbValid(int msb) {
  return msb <= 11 || (msb >= 16 && msb <= 19) || (msb >= 24 && msb <= 26) || msb == 32 ||
         msb == 33 || msb == 40 || msb == 126 || msb == 127;
}
bool CompatKitValid(int program) {
  for (int p : {0, 8, 16, 24, 25, 32, 40, 48, 56, 127}) {
    if (p == program) return true;
  }
  return false;
}
}  // namespace

// In the maps for MSB 0, 120 and 127 an undefined number carries the same value as number 0. A
// number is thus valid if it is 0 or maps to something else.
bool ToneGeneratorEngine::BankValid(int msb, int lsb, int program) const {
  if (m_table == nullptr) return false;
  const VoiceTable& t = *m_table;
  if (m_systemMode == 0) return CompatMsbValid(msb);
  switch (msb) {
    case 0: return lsb == 0 || t.MapByte(kRowByLsb, lsb) != t.MapByte(kRowByLsb, 0);
    case 120: return program == 0 || t.MapByte(kKit120Map, program) != t.MapByte(kKit120Map, 0);
    case 121: return t.MapByte(kRowByLsb121, lsb) != 0;
    case 127: return program == 0 || t.MapByte(kNativeKitMap, program) != t.MapByte(kNativeKitMap, 0);
    default: return false;
  }
}

int ToneGeneratorEngine::KitNumber(int msb, int lsb, int program) const {
  if (m_table == nullptr) return 0;
  const VoiceTable& t = *m_table;
  if (m_systemMode == 0) return t.MapByte(m_reducedMap ? kNativeKitMap : kCompatKitMap, program);
  if (msb == 120) return m_reducedMap ? 0 : t.MapByte(kKit120Map, program);
  // Any nonzero LSB picks kit 20, or the last kit when the table has fewer: with 12 kits it is 11.
  if (msb == 126) return lsb != 0 ? std::min(20, t.KitCount() - 1) : t.MapByte(kSfxKitMap, program);
  return t.MapByte(kNativeKitMap, program);
}

void ToneGeneratorEngine::ValidateBank(PartRecord& p) {
  if (m_systemMode == 0) {
    p.bankLsb = 0;
    if (p.Drum()) {
      if (!CompatKitValid(p.program)) {
        // In this mode the shared bank keeps its program at index 2, as StoreBank writes it, so an
        // unknown kit returns to the last one stored for that drum mode.
        p.program = p.Mode() >= 2 ? m_drumBanks[p.Mode() - 2][2] : 0;
        p.bankMsb = 0;
      }
    } else if (!CompatMsbValid(p.bankMsb)) {
      p.bankMsb = p.lastValidMsb;
    }
    return;
  }
  const int msb = p.bankMsb;
  // An invalid voice bank changes only the LSB and keeps the program, while an invalid drum kit
  // takes back both remembered numbers. Other MSBs pass unchanged.
  if ((msb == 0 || msb == 121) && !BankValid(msb, p.bankLsb, p.program)) {
    p.bankLsb = msb == 121 ? p.lsb121[0] : p.lsbOther[0];
  } else if ((msb == 120 || msb == 127) && !BankValid(msb, p.bankLsb, p.program)) {
    const auto& remembered = msb == 120 ? p.drum120 : p.drum127;
    p.bankLsb = remembered[0];
    p.program = remembered[1];
  }
}

void ToneGeneratorEngine::StoreBank(PartRecord& p) {
  if (!p.Drum()) {
    // The lookup for bank 80 yields the fallback voice, so an equal pointer shows that the
    // requested sound was not found. Bank 0/0 is stored even when it gives the same voice.
    if (m_table != nullptr &&
        m_table->FindVoice(Lookup(), p.bankMsb, p.bankLsb, p.program) ==
            m_table->FindVoice(Lookup(), 80, 0, 0) && !(p.bankMsb == 0 && p.bankLsb == 0)) {
      return;  // the lookup's fallback voice: not a bank worth remembering
    }
    p.lastValidMsb = p.bankMsb;
    auto& slot = p.bankMsb == 121 ? p.lsb121 : p.lsbOther;
    slot = {static_cast<uint8_t>(p.bankLsb), static_cast<uint8_t>(p.program)};
    return;
  }
  auto& slot = p.bankMsb == 127 ? p.drum127 : p.bankMsb == 120 ? p.drum120 : p.drumOther;
  slot = {static_cast<uint8_t>(p.bankLsb), static_cast<uint8_t>(p.program)};
  if (p.Mode() >= 2) {
    auto& bank = m_drumBanks[p.Mode() - 2];
    bank[0] = static_cast<uint8_t>(p.bankMsb);
    // Index 0 holds the MSB, followed by LSB and program pairs: at 1 for MSB 127 or system mode 0,
    // at 3 for other MSBs, at 5 for 120. MSB 120 with program 8 fills indexes 5 and 6. RestoreBank
    // must use the same layout.
    const int at = p.bankMsb == 127 || m_systemMode == 0 ? 1 : p.bankMsb == 120 ? 5 : 3;
    bank[at] = static_cast<uint8_t>(p.bankLsb);
    bank[at + 1] = static_cast<uint8_t>(p.program);
  }
}

void ToneGeneratorEngine::RestoreBank(PartRecord& p) {
  if (!p.Drum()) {
    if (m_systemMode == 0) {
      p.bankMsb = p.bankLsb = p.program = 0;
    } else {
      p.bankMsb = p.lastValidMsb;
      const auto& slot = p.bankMsb == 121 ? p.lsb121 : p.lsbOther;
      p.bankLsb = slot[0];
      p.program = slot[1];
    }
  } else if (p.Mode() >= 2) {
    const auto& bank = m_drumBanks[p.Mode() - 2];
    p.bankMsb = bank[0];
    const int at = p.bankMsb == 127 || m_systemMode == 0 ? 1 : p.bankMsb == 120 ? 5 : 3;
    p.bankLsb = bank[at];
    p.program = bank[at + 1];
  } else {
    // Mode 1 parts have no shared bank, so they return to the part's own memory for MSB 127.
    p.bankMsb = 127;
    p.bankLsb = p.drum127[0];
    p.program = p.drum127[1];
  }
  SelectSound(p);
}

void ToneGeneratorEngine::ProgramChange(PartRecord& p) {
  if (m_systemMode == 1) {
    // Drum switch: MSB 120, 126 and 127 make a normal part a drum part and back.
    const bool drumBank = p.bankMsb == 120 || p.bankMsb == 126 || p.bankMsb == 127;
    if (drumBank && !p.Drum()) {
      // Returns to the drum mode the part last left. A mode 2 part sent to MSB 0 becomes normal,
      // and a later MSB 127 makes it mode 2 again; without such a past it becomes mode 1.
      p.image[pp::kPartMode] = static_cast<uint8_t>(p.previousMode >= 1 ? p.previousMode : 1);
    } else if (!drumBank && p.Drum()) {
      p.previousMode = p.Mode();
      p.image[pp::kPartMode] = 0;
    }
  }
  // Validation comes first so that the corrected numbers are the ones remembered. The drum setup
  // comes last because it reads the shared bank that StoreBank has just written.
  ValidateBank(p);
  StoreBank(p);
  SelectSound(p);
  if (p.Mode() >= 2) ResetDrumSetup(p.Mode() - 2);
}

void ToneGeneratorEngine::SelectSound(PartRecord& p) {
  if (m_table == nullptr) return;
  if (!p.Drum()) {
    p.voice = m_table->FindVoice(Lookup(), p.bankMsb, p.bankLsb, p.program);
  } else {
    SetKit(p, KitNumber(p.bankMsb, p.bankLsb, p.program));
  }
  MarkPartChanged(p);
}

void ToneGeneratorEngine::SetKit(PartRecord& p, int kit) {
  p.kit = kit;
  // Parts in the same shared drum mode use one setup, so they must follow to the same bank and
  // kit. Mode 1 parts stay independent.
  if (p.Mode() < 2) return;
  for (PartRecord& q : m_parts) {
    if (&q == &p || q.Mode() != p.Mode()) continue;
    q.bankMsb = p.bankMsb;
    q.bankLsb = p.bankLsb;
    q.program = p.program;
    q.kit = kit;
  }
}

void ToneGeneratorEngine::PartModeChanged(PartRecord& p, int newMode, bool keepCurrent) {
  if (m_systemMode == 1 && newMode > 3) newMode = 1;
  const int savedMsb = p.bankMsb, savedLsb = p.bankLsb, savedProgram = p.program;
  const int oldMode = p.Mode();
  // Damping precedes the mode change so that no voice started under the old mode plays on. The new
  // mode must be set before RestoreBank, which picks its source by it.
  DampPart(p);
  p.image[pp::kPartMode] = static_cast<uint8_t>(newMode);
  if (newMode == oldMode) {
    p.bankMsb = p.image[pp::kBankMsb];
    p.bankLsb = p.image[pp::kBankLsb];
    p.program = p.image[pp::kProgram];
  } else {
    p.previousMode = oldMode;
    RestoreBank(p);
  }
  if (keepCurrent) {
    p.bankMsb = savedMsb;
    p.bankLsb = savedLsb;
    p.program = savedProgram;
  }
  MarkPartChanged(p);
}

// Returns 0 for no instrument, 1 for a drum voice without elements, 2 for one played through an
// element voice. noteRecord is set only when the result is not 0.
int ToneGeneratorEngine::DrumNote(const PartRecord& p, int key, const uint8_t*& instrument,
                                  const uint8_t*& noteRecord) const {
  instrument = m_table != nullptr ? m_table->DrumInstrument(p.kit, key) : nullptr;
  if (instrument == nullptr) return 0;
  // Setups cover keys 13 to 91, and the mode test keeps the index mode - 2 from going negative.
  const bool inSetup = key >= 13 && key <= 91 && p.Mode() >= 2;
  if (inSetup) {
    noteRecord = m_drumSetups[p.Mode() - 2][key - 13].data();
  } else if (m_systemMode == 0) {
    noteRecord = instrument;
  } else {
    noteRecord = kDefaultDrumNote;
  }
  // The index is read as signed 16 bits, so 0xFFFF becomes -1 and gives kind 1.
  const auto index = static_cast<int16_t>(Le16(instrument + drum::kElementIndex));
  return index < 0 ? 1 : 2;
}

// Packs the matches to the front of out in element order and returns their number. out has room
// for two, so no more than two elements may match. All range limits are inclusive.
int ToneGeneratorEngine::MatchElements(const uint8_t* voice, int key, int velocity,
                                       bool skipVelocity, const uint8_t* out[2]) const {
  if (voice == nullptr) return 0;
  int n = 0;
  for (int i = 0; i < ElementCount(voice); ++i) {
    const uint8_t* e = Element(voice, i);
    if (key < e[elem::kKeyLow] || key > e[elem::kKeyHigh]) continue;
    if (!skipVelocity && (velocity < e[elem::kVelLow] || velocity > e[elem::kVelHigh])) continue;
    out[n++] = e;
  }
  return n;
}

}  // namespace synth
