/*
 * Keeps a byte image of the effect settings and turns each change in it into chip commands. Data
 * runs from the image through a type mapping and a working set of 16-bit values to Effect calls,
 * while levels go through a shadowed table of 10-bit slot codes. ApplyItem, TypeChanged and
 * ApplyCompatEntry are the entry points for changes, and they expect the new byte to be stored
 * already. Tick then moves return ramps and insertion levels towards their targets in small steps,
 * so a change is finished only some ticks later. The working set must be refreshed before anything
 * is sent, because the send methods read only from there.
 */
#include "synth/engine/EffectSettings.h"

#include <algorithm>
#include <cstdlib>

#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"
#include "synth/engine/ChipPort.h"
#include "synth/engine/EngineTables.h"
#include "synth/engine/PartRecord.h"

namespace synth {

namespace {

// The values double as row numbers of the working set and are added to 14 to form the parameter
// command. The returns unit has a working row but no type and no ramp.
enum Unit : int { kReverb = 0, kChorus = 1, kVariation = 2, kReturns = 3 };

// Pairs with the table below by position, so both must keep the same length and order. The slots
// have to stay below 192, the size of the code table.
constexpr uint8_t kReturnSlots[23] = {1,  2,  3,  4,  5,  6,  7,  8,  12, 13, 14,  15,
                                      17, 18, 19, 20, 21, 22, 23, 24, 88, 189, 190};
constexpr uint16_t kReturnCodes[23] = {896, 662, 0,   896, 662, 0,   896, 0,   504, 512, 182, 362,
                                       768, 0,   0,   0,   0,   512, 182, 362, 504, 504, 896};
// Registers of the insertion levels: dry left, dry right, reverb (two), chorus (two), and the
// two variation sends; the order in which each tick writes them.
constexpr int kInsertionRegs[8] = {560, 542, 552, 554, 518, 524, 548, 550};

// The native default image, in image order.
constexpr uint8_t kDefaultImage[fx::kImageSize] = {
    // reverb: type, parameters 1-10, return, pan, parameters 11-16
    1, 0, 18, 10, 8, 13, 49, 0, 0, 0, 0, 127, 64, 64, 0, 4, 52, 8, 64, 0,
    // chorus: type, parameters 1-10, return, pan, send to reverb, parameters 11-16
    65, 0, 6, 54, 77, 106, 0, 28, 64, 46, 64, 127, 64, 64, 0, 48, 64, 20, 0, 0, 0,
    // variation: type, parameters 1-10 as MSB/LSB pairs
    5, 0, 3333 / 128, 3333 % 128, 1667 / 128, 1667 % 128, 5000 / 128, 5000 % 128,
    5000 / 128, 5000 % 128, 0, 74, 0, 127, 0, 10, 0, 0, 0, 0, 0, 32,
    // return, pan, sends, connection, part, control depths, parameters 11-16
    64, 64, 0, 0, 0, 127, 64, 64, 64, 64, 64, 0, 60, 28, 64, 46, 64};

// An LSB of 10 or more counts as 0, and an LSB without its own algorithm falls back to the base
// one of its MSB: 2/6 gives 14, but 2/3 gives 3. An unlisted MSB gives 0.
int MapReverb(int msb, int lsb) {
  if (lsb >= 10) lsb = 0;
  switch (msb) {
    case 1: return lsb == 1 ? 2 : lsb == 6 ? 16 : lsb == 7 ? 17 : 1;
    case 2: return lsb == 1 ? 4 : lsb == 2 ? 5 : lsb == 5 ? 13 : lsb == 6 ? 14 : lsb == 7 ? 15 : 3;
    case 3: return lsb == 1 ? 7 : 6;
    case 4: return lsb == 7 ? 18 : 8;
    case 16: return 9;
    case 17: return 10;
    case 19: return 12;
    default: return 0;
  }
}

// Folding an LSB of 10 or more to 0 also keeps the index inside the ten-entry rows. For example
// 66/8 gives 13, while 66/12 is read as 66/0 and gives 4.
int MapChorus(int msb, int lsb) {
  if (lsb >= 10) lsb = 0;
  static constexpr uint8_t k65[10] = {1, 2, 3, 15, 16, 17, 18, 19, 12, 1};
  static constexpr uint8_t k66[10] = {4, 5, 6, 4, 4, 4, 4, 4, 13, 4};
  static constexpr uint8_t k67[10] = {7, 8, 7, 7, 7, 7, 7, 20, 14, 7};
  switch (msb) {
    case 65: return k65[lsb];
    case 66: return k66[lsb];
    case 67: return k67[lsb];
    default: return 0;
  }
}

// Variation class and algorithm.
std::pair<int, int> MapVariation(int msb, int lsb, bool system) {
  // The pair is class first, then the algorithm number within that class, so the same number in
  // two classes means different things: 2/2 gives {3, 5} and 7/0 gives {0, 16}.
  if (lsb >= 10) lsb = 0;
  switch (msb) {
    case 0: return {0, 0};
    case 1: return {3, lsb == 1 ? 2 : 1};
    case 2: return {3, lsb == 1 ? 4 : lsb == 2 ? 5 : 3};
    case 3: return {3, lsb == 1 ? 7 : 6};
    case 4: return {3, 8};
    case 5: case 6: case 7: case 8: return {0, 14 + msb - 5};
    case 9: return {2, lsb == 1 ? 2 : 1};
    case 10: return {2, 3};
    case 11: return {2, 4};
    case 20: return {3, lsb == 1 ? 11 : lsb == 2 ? 12 : 10};
    case 64: return {0, 1};
    case 65: return {0, lsb == 1 ? 3 : lsb == 2 ? 4 : lsb == 8 ? 20 : 2};
    case 66: return {0, lsb == 1 ? 6 : lsb == 2 ? 7 : lsb == 8 ? 21 : 5};
    case 67: return {0, lsb == 1 ? 9 : lsb == 8 ? 22 : 8};
    case 68: case 69: case 70: case 71: return {0, 10 + msb - 68};
    case 72: return {1, lsb == 8 ? 2 : 1};
    case 73: case 74: case 75: case 76: return {2, 5 + msb - 73};
    case 77: return {0, 19};
    case 78: return {3, 9};
    // An unlisted MSB below 79 depends on the connection: algorithm 0 as a system effect, 1 as an
    // insertion effect. The mapping therefore has to be redone whenever the connection changes.
    default: return msb < 79 ? std::pair{0, system ? 0 : 1} : std::pair{0, 1};
  }
}

// Callers add up several attenuations, and the sum can run past the table, so it is held to 0 to
// 255 here.
int GainCode(int attenuation) {
  return tables::Get().gainCode[std::clamp(attenuation, 0, 255)];
}

}  // namespace

// Changes only the image and the saved parameter 10; nothing reaches the chip until Reset or
// another send follows.
void EffectSettings::LoadDefaults(bool compatibility) {
  std::copy(std::begin(kDefaultImage), std::end(kDefaultImage), m_image.begin());
  if (compatibility) {
    m_image[fx::kReverbType + 1] = 1;
    m_image[fx::kConnection] = 1;
  }
  // The saved copy must match the freshly loaded image, since it is what returns to the working
  // set when the connection becomes insertion. With these defaults it is 0 * 128 + 32 = 32.
  m_savedVariation10 = static_cast<uint16_t>(m_image[fx::kVariationParams + 18] * 128 +
                                             m_image[fx::kVariationParams + 19]);
}

// The image and slot codes must be filled before the returns are sent, as SendUnit reads both the
// codes and the working set. Reset does not send the returns unit's parameters, so that has to
// happen here.
void EffectSettings::Initialise() {
  m_writeLock = false;
  LoadDefaults(false);
  for (int i = 0; i < 23; ++i) m_codes[kReturnSlots[i]] = kReturnCodes[i];
  CopyToWorkingSet(kReturns);
  SendUnit(kReturns);
  Reset();
}

// Updates only the stored algorithm numbers; SendType passes them on later.
void EffectSettings::MapType(int unit) {
  const bool system = SystemConnection();
  switch (unit) {
    case kReverb: m_reverbAlgorithm = MapReverb(m_image[0], m_image[1]); break;
    case kChorus: m_chorusAlgorithm = MapChorus(m_image[20], m_image[21]); break;
    case kVariation: {
      const auto [cls, algorithm] = MapVariation(m_image[41], m_image[42], system);
      m_variationClass = cls;
      m_variationAlgorithm = algorithm;
      break;
    }
    default: break;
  }
}

// Entries 0-9 hold parameters 1-10 and entries 10-15 hold parameters 11-16, although the image
// keeps the two groups apart.
void EffectSettings::CopyToWorkingSet(int unit) {
  auto& w = m_working[unit];
  switch (unit) {
    case kReverb:
      for (int i = 0; i < 10; ++i) w[i] = m_image[fx::kReverbParams + i];
      for (int i = 0; i < 6; ++i) w[10 + i] = m_image[fx::kReverbParams11 + i];
      break;
    case kChorus:
      for (int i = 0; i < 10; ++i) w[i] = m_image[fx::kChorusParams + i];
      for (int i = 0; i < 6; ++i) w[10 + i] = m_image[fx::kChorusParams11 + i];
      break;
    case kVariation:
      for (int i = 0; i < 10; ++i) {
        // The first ten variation parameters are 14-bit values in two 7-bit bytes: 26 and 5 give
        // 26 * 128 + 5 = 3333.
        w[i] = static_cast<uint16_t>(m_image[fx::kVariationParams + 2 * i] * 128 +
                                     m_image[fx::kVariationParams + 2 * i + 1]);
      }
      for (int i = 0; i < 6; ++i) w[10 + i] = m_image[fx::kVariationParams11 + i];
      // The image value is saved before the system connection replaces it with 127. ReturnsChanged
      // needs the saved value when the variation goes back to insertion.
      m_savedVariation10 = w[9];
      if (SystemConnection()) w[9] = 127;
      break;
    default:
      CopyToWorkingSetReturnsOnly();
      return;
  }
  // The returns unit's copies of this unit's levels follow the image too.
  CopyToWorkingSetReturnsOnly();
}
// The row order differs from the image: pan comes before return for every unit. ApplyItem and
// ReturnsChanged rely on these positions, with 0-1 for reverb, 2-4 for chorus, 5-8 for variation
// and 9 for the connection.
void EffectSettings::CopyToWorkingSetReturnsOnly() {
  auto& w = m_working[kReturns];
  const int items[10] = {fx::kReverbPan,       fx::kReverbReturn,       fx::kChorusPan,
                         fx::kChorusReturn,    fx::kChorusToReverb,     fx::kVariationPan,
                         fx::kVariationReturn, fx::kVariationToReverb, fx::kVariationToChorus,
                         fx::kConnection};
  for (int i = 0; i < 10; ++i) w[i] = m_image[items[i]];
}

// Each unit has its own command and its own bit position for the number. Variation packs class and
// algorithm together, so {3, 5} is sent as 3 * 256 + 5 = 773.
void EffectSettings::SendType(int unit) {
  switch (unit) {
    case kReverb: m_chip.Effect(10, static_cast<uint32_t>(m_reverbAlgorithm) << 24); break;
    case kChorus: m_chip.Effect(11, static_cast<uint32_t>(m_chorusAlgorithm) << 16); break;
    case kVariation:
      m_chip.Effect(12, static_cast<uint32_t>(m_variationClass << 8 | m_variationAlgorithm));
      break;
    default: break;
  }
}

// The index goes in the upper 16 bits and the value in the lower 16, so variation index 2 with
// value 5000 is command 16 with 131072 + 5000.
void EffectSettings::SendParameter(int unit, int index) {
  m_chip.Effect(14 + unit, static_cast<uint32_t>(index) << 16 | m_working[unit][index]);
}

void EffectSettings::SendUnit(int unit) {
  if (unit == kReturns) {
    for (int i = 0; i < 23; ++i) WriteSlot(kReturnSlots[i], m_codes[kReturnSlots[i]]);
    // While this flag is set, ReturnsChanged(9) skips muting, clearing and resending the variation
    // unit, which would otherwise happen in the middle of this send.
    m_sendingReturns = true;
    for (int i = 0; i < 10; ++i) SendParameter(kReturns, i);
    // One index from each branch of ReturnsChanged is enough: 0 for the reverb coefficients, 2 for
    // the insertion levels and 9 for the connection.
    for (int i : {0, 2, 9}) ReturnsChanged(i);
    m_sendingReturns = false;
    return;
  }
  SendType(unit);
  for (int i = 0; i < 16; ++i) SendParameter(unit, i);
}

// Reset passes 255 as the unit to bracket its work on all three units.
void EffectSettings::Mute(int unit, bool mute) { m_chip.Effect(mute ? 18 : 19, static_cast<uint32_t>(unit)); }

// Zeroes the registers that Tick later ramps up, together with the sends fed by reverb and chorus.
// A ramp should be started afterwards, or the return stays at zero.
void EffectSettings::ClearReturnRegisters(int unit) {
  static constexpr int kReverbRegs[] = {546, 548, 550, 552, 554};
  static constexpr int kChorusRegs[] = {516, 522, 518, 524};
  static constexpr int kVariationRegs[] = {520, 526};
  auto clear = [this](auto& regs) {
    for (int r : regs) WriteRegister(r, 0);
  };
  if (unit == kReverb) clear(kReverbRegs);
  if (unit == kChorus) clear(kChorusRegs);
  if (unit == kVariation) clear(kVariationRegs);
}

// The unit stays muted while its type, parameters and return registers are out of step with each
// other. The restarted ramp then fades the return in over the following ticks.
void EffectSettings::ChangeType(int unit) {
  Mute(unit, true);
  MapType(unit);
  CopyToWorkingSet(unit);
  ClearReturnRegisters(unit);
  // The chorus type decides whether its input counts as stereo, and that changes the offset used
  // in the insertion chorus levels.
  if (unit == kChorus) ComputeInsertionLevels();
  SendUnit(unit);
  StartRamp(unit);
  Mute(unit, false);
}

void EffectSettings::TypeChanged(int unit) {
  // The new type's own default parameters replace the old type's values, which may mean
  // something else, or lie outside its ranges, in the new one.
  MapType(unit);
  // The range set is chosen by the newly mapped numbers, so MapType has to run first. Variation
  // needs both class and algorithm, the others only one number.
  const RangeSet set = unit == kReverb    ? EffectRangeSet(kUnitReverb, m_reverbAlgorithm, 0)
                       : unit == kChorus  ? EffectRangeSet(kUnitChorus, m_chorusAlgorithm, 0)
                                          : EffectRangeSet(kUnitVariation, m_variationClass, m_variationAlgorithm);
  const uint16_t* defaults = kRangeDefaults[set];
  // Single-byte items hold at most 127, so a larger default is capped rather than wrapped.
  auto byte = [](uint16_t v) { return static_cast<uint8_t>(std::min<uint16_t>(v, 127)); };
  if (unit == kVariation) {
    for (int i = 0; i < 10; ++i) {
      // Splits a default into the two 7-bit bytes that CopyToWorkingSet joins again: 5000 becomes
      // 39 and 8.
      m_image[fx::kVariationParams + 2 * i] = static_cast<uint8_t>((defaults[i] >> 7) & 127);
      m_image[fx::kVariationParams + 2 * i + 1] = static_cast<uint8_t>(defaults[i] & 127);
    }
  } else {
    const int first = unit == kReverb ? fx::kReverbParams : fx::kChorusParams;
    for (int i = 0; i < 10; ++i) m_image[first + i] = byte(defaults[i]);
  }
  const int eleven = unit == kReverb ? fx::kReverbParams11 : unit == kChorus ? fx::kChorusParams11 : fx::kVariationParams11;
  for (int i = 0; i < 6; ++i) m_image[eleven + i] = byte(defaults[10 + i]);
  ChangeType(unit);
}

void EffectSettings::StartRamp(int unit) {
  // The ramp arrays have three entries, so the returns unit must not get through.
  if (unit > kVariation) return;
  m_ramp[unit] = 0;
  m_rampOn[unit] = true;
}

// Codes are 10 bits wide and negative values wrap: -128 becomes 896 and -362 becomes 662. The
// table is updated even under the write lock, which holds back only the chip command. Slots
// outside the table are dropped.
void EffectSettings::WriteSlot(int slot, int code) {
  if (slot < 0 || slot >= 192) return;
  m_codes[slot] = static_cast<uint16_t>(code & 0x3FF);
  if (!m_writeLock) m_chip.Effect(20, static_cast<uint32_t>(slot) << 16 | (code & 0x3FF));
}

// Builds four codes, a direct and a crossed part for each side, from return level, pan and the
// current reverb algorithm. It reads the reverb row of the working set, so that row must be filled
// first.
void EffectSettings::ReverbReturnCoefficients() {
  const auto& t = tables::Get();
  const float g = m_image[fx::kReverbReturn] / 127.0f;
  // Pan 0 is treated as 1, so that n and 128 - n both stay within 1 to 127.
  const int n = std::clamp<int>(m_image[fx::kReverbPan], 1, 127);
  float directL = 0.5f, directR = 0.5f, crossL = 0.0f, crossR = 0.0f;
  // With parameter 12 non-zero the direct part turns negative and the crossed part grows by the
  // same amount, so the two still add up to 0.5. With x = 363 they are about -0.354 and 0.854.
  if (m_working[kReverb][11] != 0) {
    const int a = m_reverbAlgorithm;
    int x = 363, y = 360;
    if ((a >= 3 && a <= 5) || (a >= 13 && a <= 15)) { x = 321; y = 324; }
    else if (a == 6 || a == 7) { x = 318; y = 317; }
    else if (a == 8) { x = 324; y = 322; }
    directL = -x / 1024.0f;
    directR = -y / 1024.0f;
    crossL = 0.5f + x / 1024.0f;
    crossR = 0.5f + y / 1024.0f;
  }
  const float ql = g * t.panLaw[128 - n], qr = g * t.panLaw[n];
  WriteSlot(72, static_cast<int>(ql * directL) & 0x3FF);
  WriteSlot(71, static_cast<int>(ql * crossL));
  WriteSlot(84, static_cast<int>(qr * directR) & 0x3FF);
  WriteSlot(83, static_cast<int>(qr * crossR));
}

// These flags also steer the voices: SetupSends adds its pan boost only for inputs that are not
// stereo.
void EffectSettings::ComputeStereoInputs() {
  m_chorusStereo = m_image[fx::kChorusType] == 67 || m_image[fx::kChorusParams11 + 4] != 0;
  const int msb = m_image[fx::kVariationType];
  const int lsb = m_image[fx::kVariationType + 1];
  switch (msb) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 9: case 10: case 11: case 20:
    case 68: case 69: case 71: case 73: case 74: case 75: case 76:
      m_variationStereo = false;
      break;
    case 65: case 66: case 70: m_variationStereo = m_image[fx::kVariationParams11 + 4] != 0; break;
    case 72: m_variationStereo = lsb == 8; break;
    // This byte is the LSB of variation parameter 4.
    case 8: m_variationStereo = m_image[fx::kVariationParams + 7] == 2; break;
    default: m_variationStereo = true; break;
  }
}

// Sets targets only; Tick moves the registers there. Under a system connection, or with no valid
// part, the old targets stay, but the stereo flags are refreshed first in every case.
void EffectSettings::ComputeInsertionLevels() {
  ComputeStereoInputs();
  const int part = InsertionPart();
  if (SystemConnection() || part > 15 || m_ctx.parts == nullptr) return;
  const auto& t = tables::Get();
  const PartRecord& p = (*m_ctx.parts)[part];
  // Volume, master volume and expression are attenuations here, so they add up instead of being
  // multiplied.
  const int b = t.levelAtten[p.image[11]] + t.levelAtten[*m_ctx.masterVolume & 127] +
                t.levelAtten[p.expression & 127];
  // A part pan of 0 is taken as centre, which gives both sides the same table index, 64.
  const int pan = p.image[14] == 0 ? 64 : p.image[14];
  const int panL = t.panAtten[128 - pan], panR = t.panAtten[pan];
  const int reverb = t.sendAtten[p.image[19]], chorus = t.sendAtten[p.image[18]];
  const int chorusOffset = m_chorusStereo ? 8 : 24;
  // The order must match kInsertionRegs, because Tick pairs the two arrays by index.
  m_insertionTarget = {GainCode(b + panL),
                       GainCode(b + panR),
                       GainCode(b + reverb + 24 + panL),
                       GainCode(b + reverb + 24 + panR),
                       GainCode(b + chorus + chorusOffset + panL),
                       GainCode(b + chorus + chorusOffset + panR),
                       GainCode(b + reverb + 24 + panL),
                       GainCode(b + reverb + 24 + panR)};
}

// Takes an index of the returns row, not an image offset, and refreshes whatever depends on that
// entry.
void EffectSettings::ReturnsChanged(int i) {
  if (i <= 1) {
    ReverbReturnCoefficients();
  } else if (i <= 8) {
    ComputeInsertionLevels();
  } else {
    if (!m_sendingReturns) {
      Mute(kVariation, true);
      ClearReturnRegisters(kVariation);
    }
    if (SystemConnection()) {
      m_variationLimit = -362;
    } else {
      // The limit is where Tick ends the variation ramp. Under insertion the controller offset
      // also starts again from zero.
      m_variationLimit = -128;
      ComputeInsertionLevels();
      m_insertionApplied = 0;
    }
    // This must come before SendUnit, which sends parameter 10 from the working set.
    m_working[kVariation][9] = SystemConnection() ? 127 : m_savedVariation10;
    if (!m_sendingReturns) {
      MapType(kVariation);
      SendUnit(kVariation);
      StartRamp(kVariation);
      Mute(kVariation, false);
    }
  }
}

// Sends as little as the item allows: a single parameter, a returns value with what follows from
// it, or a whole unit when a type byte changed. The image must already hold the new value, and the
// offset must lie inside the image.
void EffectSettings::ApplyItem(int offset) {
  auto returnsValue = [this](int index) {
    CopyToWorkingSetReturnsOnly();
    SendParameter(kReturns, index);
    ReturnsChanged(index);
  };
  if (offset <= 1) return ChangeType(kReverb);
  if (offset <= 11) {
    m_working[kReverb][offset - 2] = m_image[offset];
    return SendParameter(kReverb, offset - 2);
  }
  // Return and pan swap places between image and returns row, so offset 12 maps to entry 1 and
  // offset 13 to entry 0.
  if (offset == 12) return returnsValue(1);
  if (offset == 13) return returnsValue(0);
  if (offset <= 19) {
    m_working[kReverb][offset - 14 + 10] = m_image[offset];
    return SendParameter(kReverb, offset - 14 + 10);
  }
  if (offset <= 21) return ChangeType(kChorus);
  if (offset <= 31) {
    m_working[kChorus][offset - 22] = m_image[offset];
    return SendParameter(kChorus, offset - 22);
  }
  if (offset <= 34) return returnsValue(offset == 32 ? 3 : offset == 33 ? 2 : 4);
  if (offset <= 40) {
    m_working[kChorus][offset - 35 + 10] = m_image[offset];
    return SendParameter(kChorus, offset - 35 + 10);
  }
  if (offset <= 42) return ChangeType(kVariation);
  if (offset <= 62) {
    // Either byte of a pair resends the joined value. Offsets 49 and 50 both give index 3, and 62
    // gives 9.
    const int index = (offset - 43) / 2;
    const auto value = static_cast<uint16_t>(m_image[43 + 2 * index] * 128 + m_image[44 + 2 * index]);
    // Under a system connection parameter 10 stays at 127, so the new value is only kept for a
    // later change to insertion.
    if (index == 9) {
      m_savedVariation10 = value;
      if (SystemConnection()) return;
    }
    m_working[kVariation][index] = value;
    return SendParameter(kVariation, index);
  }
  if (offset <= 66) return returnsValue(offset == 63 ? 6 : offset == 64 ? 5 : offset == 65 ? 7 : 8);
  if (offset == fx::kConnection) {
    MapType(kVariation);
    return returnsValue(9);
  }
  if (offset == fx::kVariationPart) return ComputeInsertionLevels();
  if (offset <= 73) return;  // control depths: read by the insertion control
  m_working[kVariation][offset - 74 + 10] = m_image[offset];
  SendParameter(kVariation, offset - 74 + 10);
}

// Works from the image as it stands; defaults have to be loaded beforehand if they are wanted. All
// units are mapped and copied before the first is sent, since the later steps read several rows.
void EffectSettings::Reset() {
  Mute(255, true);
  for (int unit = kReverb; unit <= kVariation; ++unit) {
    MapType(unit);
    CopyToWorkingSet(unit);
    ClearReturnRegisters(unit);
  }
  for (int i = 0; i < 8; ++i) {
    WriteRegister(kInsertionRegs[i], 0);
    // The tracked value is zeroed with its register, so Tick's steps start from what the chip
    // holds.
    m_insertionNow[i] = 0;
  }
  for (int unit = kReverb; unit <= kVariation; ++unit) SendUnit(unit);
  CopyToWorkingSetReturnsOnly();
  ReturnsChanged(0);
  ReturnsChanged(2);
  m_writeLock = true;
  // With the flag set, this call updates only the ramp limit, parameter 10 and the insertion
  // state, without sending the variation a second time.
  m_sendingReturns = true;
  ReturnsChanged(9);
  m_sendingReturns = false;
  m_writeLock = false;
  ComputeInsertionLevels();
  for (int unit = kReverb; unit <= kVariation; ++unit) StartRamp(unit);
  Mute(255, false);
}

void EffectSettings::Tick() {
  static constexpr int kRampRegs[3][2] = {{546, 546}, {516, 522}, {520, 526}};
  for (int unit = 0; unit < 3; ++unit) {
    if (!m_rampOn[unit]) continue;
    const int limit = unit == kReverb ? -256 : unit == kChorus ? -412 : m_variationLimit;
    // Ramps run downwards in steps of 4, and max stops them exactly at the limit. Reverb takes 64
    // ticks to reach -256; a system variation takes 91 to reach -362, with a last step of 2.
    m_ramp[unit] = std::max(limit, m_ramp[unit] - 4);
    WriteRegister(kRampRegs[unit][0], m_ramp[unit] & 0xFFFF);
    // Reverb has a single ramp register, listed twice, and this test avoids writing it twice.
    if (kRampRegs[unit][1] != kRampRegs[unit][0]) WriteRegister(kRampRegs[unit][1], m_ramp[unit] & 0xFFFF);
    if (m_ramp[unit] == limit) m_rampOn[unit] = false;
  }
  // This also protects InsertionControlStep, which uses the part number as an array index.
  if (SystemConnection() || InsertionPart() > 15) return;
  for (int i = 0; i < 8; ++i) {
    const int diff = m_insertionTarget[i] - m_insertionNow[i];
    if (diff == 0) continue;
    // A register moves by at most 8 per tick and lands exactly on its target: a distance of 20
    // takes steps of 8, 8 and 4.
    m_insertionNow[i] += std::abs(diff) >= 8 ? (diff > 0 ? 8 : -8) : diff;
    WriteRegister(kInsertionRegs[i], m_insertionNow[i]);
  }
  InsertionControlStep();
}

// Adds a controller-driven offset to one variation parameter. The image is left alone, so the
// parameter returns to its set value when the controllers do.
void EffectSettings::InsertionControlStep() {
  const PartRecord& p = (*m_ctx.parts)[InsertionPart()];
  const uint8_t* depth = &m_image[fx::kControlDepths];
  int v = 0;
  const int sources[4] = {p.modulation, p.channelPressure, p.ac1Value, p.ac2Value};
  // Depth 1 belongs to pitch bend and is handled below. Depth 64 means no effect; modulation 127
  // at depth 127 adds 127 * 63 / 64 = 125.
  const int depths[4] = {depth[0], depth[2], depth[3], depth[4]};
  for (int i = 0; i < 4; ++i) {
    if (depths[i] != 64) v += sources[i] * (depths[i] - 64) / 64;
  }
  // Pitch bend: its deviation in 64ths, weighted like the other sources (chosen).
  if (depth[1] != 64) v += (p.pitchBend - 8192) / 64 * (depth[1] - 64) / 64;
  v = std::clamp(v, -127, 127);
  // The offset follows by at most 4 per tick, so going from 0 to 125 takes 32 ticks.
  const int step = std::clamp(v - m_insertionApplied, -4, 4);
  if (step == 0) return;
  m_insertionApplied += step;
  const int msb = m_image[fx::kVariationType];
  // Which parameter is moved depends on the type: parameter 10 by default, 1 or 3 for the types
  // below, and none for type 0.
  int index = 9;
  if ((msb >= 69 && msb <= 71) || (msb >= 73 && msb <= 75)) index = 0;
  else if (msb == 78) index = 2;
  else if (msb == 0) return;
  // Only the LSB moves, within 0 to 127, and the MSB is sent unchanged.
  const int value = std::clamp(m_image[fx::kVariationParams + 2 * index + 1] + m_insertionApplied, 0, 127);
  m_working[kVariation][index] = static_cast<uint16_t>(m_image[fx::kVariationParams + 2 * index] * 128 + value);
  SendParameter(kVariation, index);
  ComputeStereoInputs();
}

// Converts one entry of the compatibility block into native image items and applies them. Macros
// first overwrite the entries behind them, then run the same helpers as single changes.
void EffectSettings::ApplyCompatEntry(int index) {
  auto& c = m_compat;
  auto reverbTime = [&] {
    const int ch = c[1], t = c[4];
    const bool slow = ch == 0 || ch == 5;
    // The two segments join without a jump: slow characters give 19 at 97 and 20 at 98, the others
    // 27 and 28. A time of 64 gives 13 for slow characters and 18 for the rest.
    m_image[fx::kReverbParams] = static_cast<uint8_t>(
        slow ? (t <= 97 ? (t + 2) / 5 : t - 78) : (t <= 97 ? (9 * t + 16) / 32 : t - 70));
    ApplyItem(fx::kReverbParams);
  };
  auto preFilter = [&] {
    static constexpr uint8_t kFilter[8] = {54, 52, 50, 48, 46, 45, 44, 43};
    m_image[fx::kReverbParams + 4] = kFilter[c[2] & 7];
    ApplyItem(fx::kReverbParams + 4);
  };
  static constexpr uint8_t kRows[8][16] = {
      {16, 10, 12, 20, 48, 0, 0, 0, 0, 40, 0, 4, 53, 7, 64, 0},
      {16, 10, 18, 6, 46, 0, 0, 0, 0, 40, 0, 4, 49, 9, 64, 0},
      {18, 10, 20, 15, 54, 0, 0, 0, 0, 40, 0, 4, 50, 8, 64, 0},
      {20, 10, 8, 4, 46, 0, 0, 0, 0, 40, 0, 4, 64, 5, 64, 0},
      {18, 10, 8, 18, 54, 0, 0, 0, 0, 40, 0, 4, 50, 8, 64, 0},
      {18, 10, 6, 20, 54, 0, 0, 0, 0, 40, 0, 4, 64, 10, 64, 0},
      {}, {}};
  static constexpr uint8_t kPairs[8][2] = {{2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1}, {4, 0}, {0, 0}, {0, 0}};
  auto loadRow = [&](int row) {
    for (int i = 0; i < 10; ++i) m_image[fx::kReverbParams + i] = kRows[row][i];
    for (int i = 0; i < 6; ++i) m_image[fx::kReverbParams11 + i] = kRows[row][10 + i];
  };
  auto character = [&] {
    // A native reverb type of 5 or above is left in place, so the character has no effect on it.
    if (m_image[fx::kReverbType] >= 5) return;
    const int ch = c[1] & 7;
    m_image[0] = kPairs[ch][0];
    m_image[1] = kPairs[ch][1];
    loadRow(ch);
    ChangeType(kReverb);
    // Time and filter come after the row, because they replace two of the values it has just
    // loaded.
    reverbTime();
    preFilter();
  };
  auto chorusConversions = [&] {
    // The compatibility level sets the chorus return only while the chorus type is 65.
    if (m_image[fx::kChorusType] == 65) m_image[fx::kChorusReturn] = c[10];
    m_image[fx::kChorusParams + 2] = static_cast<uint8_t>(c[11] / 2 + 64);
    m_image[fx::kChorusParams + 3] = c[12];
    if (c[13] >= 48) c[13] = 47;
    // The top of the range is pinned to 127: 46 gives 122 and 47 gives 127. The entry itself was
    // capped above, so a later read sees the limited value.
    m_image[fx::kChorusParams] = static_cast<uint8_t>(c[13] >= 47 ? 127 : c[13] * 8 / 3);
    if (c[14] >= 96) c[14] = 96;
    m_image[fx::kChorusParams + 1] = static_cast<uint8_t>(c[14] >= 96 ? 127 : c[14] * 4 / 3);
    m_image[fx::kChorusToReverb] = c[15];
    ChangeType(kChorus);
  };
  switch (index) {
    case 0: {  // reverb macro
      static constexpr uint8_t kMacros[8][6] = {{0, 3, 64, 80, 0, 0},  {1, 4, 64, 56, 0, 0},
                                                {2, 0, 64, 64, 0, 0},  {3, 4, 64, 72, 0, 0},
                                                {4, 0, 64, 64, 0, 0},  {5, 0, 64, 88, 0, 0},
                                                {6, 0, 64, 32, 40, 0}, {7, 0, 64, 64, 32, 0}};
      const int m = c[0] & 7;
      // The copy must come first, as the helpers read these entries. Macro 4 sets character 4,
      // filter 0 and time 64, which gives a reverb time of 18 and a filter value of 54.
      std::copy_n(kMacros[m], 6, c.begin() + 1);
      loadRow(m);
      character();
      m_image[fx::kReverbReturn] = c[3];
      ApplyItem(fx::kReverbReturn);
      break;
    }
    case 1: character(); break;
    case 2: preFilter(); break;
    case 3: m_image[fx::kReverbReturn] = c[3]; ApplyItem(fx::kReverbReturn); break;
    case 4: reverbTime(); break;
    case 8: {  // chorus macro
      static constexpr uint8_t kMacros[8][7] = {{0, 64, 0, 112, 3, 5, 0},   {0, 64, 5, 80, 9, 19, 0},
                                                {0, 64, 8, 80, 3, 19, 0},   {0, 64, 16, 64, 9, 16, 0},
                                                {0, 64, 64, 127, 2, 24, 0}, {0, 64, 112, 127, 1, 5, 0},
                                                {0, 64, 0, 127, 0, 127, 0}, {0, 64, 80, 127, 0, 127, 0}};
      static constexpr uint8_t kParams[16] = {2, 56, 64, 5, 0, 28, 64, 46, 64, 64, 40, 64, 10, 0, 0, 0};
      // The type is set before the conversions run, so their test for 65 lets the macro's level
      // through.
      m_image[fx::kChorusType] = 65;
      m_image[fx::kChorusType + 1] = 0;
      std::copy_n(kMacros[c[8] & 7], 7, c.begin() + 9);
      for (int i = 0; i < 10; ++i) m_image[fx::kChorusParams + i] = kParams[i];
      for (int i = 0; i < 6; ++i) m_image[fx::kChorusParams11 + i] = kParams[10 + i];
      // The first four parameters just loaded are replaced from the macro entries: macro 2 gives
      // 8, 25, 68 and 80.
      chorusConversions();
      break;
    }
    case 10: case 11: case 12: case 13: case 14: case 15: chorusConversions(); break;
    default: break;  // 5, 6, 7, 9: only stored
  }
}

}  // namespace synth
