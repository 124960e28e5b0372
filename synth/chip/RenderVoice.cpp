/*
 * Turns a channel's stored registers into the running control state of one voice and advances that
 * state once per block. Start decodes the whole register set, ApplyRegister repeats part of that
 * decoding for a later write, and StepControls moves everything on, leaving start and end values
 * for the gains and the filter coefficient. Levels are attenuation codes: 0 is full gain, larger
 * is quieter, and adding codes multiplies gains. A release clears kLinked, after which register
 * writes no longer reach the voice and it runs on by itself.
 */
#include "synth/chip/RenderVoice.h"

#include <cmath>

#include "synth/chip/AttenuationCode.h"
#include "synth/chip/ChipChannel.h"
#include "synth/chip/ChipShared.h"
#include "synth/chip/VoiceFilter.h"

namespace synth {

namespace {

// LFO waveform tables by quadrant (phase >> 18): the output is phase XOR the entry.
constexpr uint32_t kSawSigned[4] = {0, 0, 0xFFF00000u, 0xFFF00000u};
constexpr uint32_t kSawUnsigned[4] = {0, 0, 0, 0};
// Folding halves the swing: the signed triangle stays within -0x40000 to 0x3FFFF where the saw
// spans -0x80000 to 0x7FFFF. Phase 0x50000 lies in quadrant 1 and gives 0x50000 XOR 0x7FFFF =
// 0x2FFFF, already on the way down.
constexpr uint32_t kTriangleSigned[4] = {0, 0x7FFFF, 0xFFF7FFFFu, 0xFFF00000u};
constexpr uint32_t kTriangleUnsigned[4] = {0, 0, 0xFFFFF, 0xFFFFF};

constexpr int32_t kSilentCode = 0xFFFFF;
// Gains at or below -48 dB end the envelope in the logarithmic stages and the release.
const float kEnvelopeFloor = AttenuationToGain(0x80000);

// An 8-bit level register as an attenuation code.
int32_t LevelCode(uint32_t reg) { return static_cast<int32_t>(reg & 0xFF) << 12; }
// A 4-bit pan attenuation; 15 cuts that side entirely.
int32_t PanCode(uint32_t nibble) {
  // One pan step is 0x4000, as much as four steps of a level register: 14 gives 0x38000, then 15
  // leaps to the silent code.
  return nibble >= 15 ? kSilentCode : static_cast<int32_t>(nibble) << 14;
}

// A rescaled envelope rate kept inside the 20-bit counter's range: a zero slope (start and
// target gains equal) would otherwise divide by zero and never move.
int32_t RescaledRate(double rate) {
  // The negated comparison also catches NaN (zero rate over zero slope), which a plain rate < 1.0
  // would let through to the cast.
  if (!(rate >= 1.0)) return 1;
  if (rate > 0x100000) return 0x100000;
  return static_cast<int32_t>(rate);
}

}  // namespace

// Cutoff, pan and sample fields keep their last values until Start sets them again; channel and
// statusKind are left alone.
void RenderVoice::Reset() {
  flags = 0;
  controlCycles = fetchCycles = mixCycles = 0;
  stage = 4;
  level = 0x100000;
  gainStart = gainEnd = 0.0f;
}

// Flags come first because StartEnvelope clears kLinked again when register 1280 already holds a
// release rate. The LFO shape, the wave range and the attack are read only on this path, so writes
// to them wait for the next key-on.
void RenderVoice::Start(const ChipChannel& c, const ChipShared& shared) {
  channel = &c;
  flags = voiceflag::kActive | voiceflag::kLinked;

  const uint32_t lfoDepth = c.Reg(1089);
  ampDepth = static_cast<int32_t>(lfoDepth & 0x1F);
  filterDepth = static_cast<int32_t>((lfoDepth >> 5) & 0x7);
  const uint32_t lfo = c.Reg(1152);
  SetLfoSpeed(lfo, shared);
  pitchDepth = static_cast<int32_t>(c.Reg(1153) & 0xFF);
  if (lfo & 0x40) {
    lfoSignedTable = kTriangleSigned;
    lfoUnsignedTable = kTriangleUnsigned;
    // Each shift is one less than for the saw, which makes up for the triangle's halved swing, so
    // a depth reaches about the same peak with either shape.
    pitchShift = 18;
    filterShift = 4;
    ampShift = 5;
  } else {
    lfoSignedTable = kSawSigned;
    lfoUnsignedTable = kSawUnsigned;
    pitchShift = 19;
    filterShift = 5;
    ampShift = 6;
  }
  lfoPhase = 0;
  lfoSigned = static_cast<int32_t>(lfoSignedTable[0]);
  lfoUnsigned = static_cast<int32_t>(lfoUnsignedTable[0]);

  waveAddress = c.Reg(1600);
  loopStart = static_cast<int32_t>(c.Reg(320) & 0xFFFF);
  loopLength = static_cast<int32_t>(c.Reg(1728) & 0xFFFF);
  const uint32_t format = c.Reg(1536);
  loopFraction = static_cast<int32_t>(format & 0x3F) * 512;
  eightBit = (format & 0xC0) == 0x80;
  // Index 0 lies at waveAddress, so the loopStart samples ahead of it have negative indexes and
  // are played first.
  position = -loopStart;
  fraction = 0;
  // The fetch reads sample indexes -loopStart to loopLength (the one past the last read is the
  // interpolation partner); a wave whose range leaves the memory takes the checked fetch.
  const int64_t bytesPerSample = eightBit ? 1 : 2;
  // Worked in 64 bits because the address is a full uint32_t and the start may fall below zero. A
  // 16-bit wave at 1000 with loopStart 100 and loopLength 50 covers bytes 800 up to, but not
  // including, 1102.
  const int64_t first = static_cast<int64_t>(waveAddress) - loopStart * bytesPerSample;
  const int64_t end = static_cast<int64_t>(waveAddress) + (loopLength + 1) * bytesPerSample;
  fetchChecked = first < 0 || end > static_cast<int64_t>(shared.waveSize);
  SetPitch(c.Reg(1664), shared);
  increment = baseIncrement;

  SetFilter(c.Reg(1024), shared);
  // The mask drops bit 0x80, so a start never arms the cutoff jump; a later write to 1088 can.
  SetGlide(c.Reg(1088) & 0x7F, shared);
  cutoff = targetCutoff;
  jumpCounter = 0;
  coefStart = coefEnd = CutoffToCoefficient(cutoff);
  band = low = 0.0f;

  StartEnvelope(c, shared);
  SetLevels(c, true);
  for (int i = 0; i < 7; ++i) sendGainPrev[i] = sendGain[i];
}

// Registers without a case are only stored. A new rate in 1280 therefore waits until 1281 is
// written, so the rate has to be written before the target.
void RenderVoice::ApplyRegister(uint32_t reg, const ChipChannel& c, const ChipShared& shared) {
  if ((flags & voiceflag::kLinked) == 0) return;
  switch (reg) {
    case 1024: SetFilter(c.Reg(1024), shared); break;
    case 1088: SetGlide(c.Reg(1088), shared); break;
    case 1089:
      ampDepth = static_cast<int32_t>(c.Reg(1089) & 0x1F);
      filterDepth = static_cast<int32_t>((c.Reg(1089) >> 5) & 0x7);
      break;
    case 1152: SetLfoSpeed(c.Reg(1152), shared); break;
    case 1153: pitchDepth = static_cast<int32_t>(c.Reg(1153) & 0xFF); break;
    case 1281: SetEnvelopeTarget(c, shared); break;
    case 1344: case 1345: case 1408: case 1409: case 1472: case 1473:
      SetLevels(c, false);
      break;
    case 1664: SetPitch(c.Reg(1664), shared); break;
    default: break;
  }
}

void RenderVoice::SetLfoSpeed(uint32_t reg, const ChipShared& shared) {
  // Speeds 0 to 63 use entries 32 to 95 of the decay table.
  lfoIncrement = shared.tables.decay[32 + (reg & 0x3F)];
  if (reg & 0x80) lfoPhase = 0;
}

void RenderVoice::SetPitch(uint32_t reg, const ChipShared& shared) {
  const int32_t mantissa = static_cast<int32_t>(reg & 0xFFF);
  // Bits 12 to 15 are a signed octave, -8 to 7, sign-extended through the int8_t. For 0xF400 the
  // octave is -1 and the shift 3, so mantissa 1024 becomes 8192; for 0x8400 the shift is -4 and
  // the result 64.
  const int32_t octave = static_cast<int32_t>(static_cast<int8_t>((reg >> 8) & 0xF0)) >> 4;
  const int shift = octave + 4;
  const int32_t raw = shift >= 0 ? mantissa << shift : mantissa >> -shift;
  baseIncrement = static_cast<int32_t>(static_cast<float>(raw) * shared.tables.rateFactor);
}

void RenderVoice::SetFilter(uint32_t reg, const ChipShared& shared) {
  const VoiceFilterSetting setting = DecodeFilter(reg, shared.tables.cutoffOffset);
  damping = setting.damping;
  targetCutoff = setting.cutoffCode;
  // During a jump a new target is taken at once instead of being glided to.
  if (jumpCounter > 0) cutoff = targetCutoff;
}

void RenderVoice::SetGlide(uint32_t reg, const ChipShared& shared) {
  // Bit 0x80 pins the cutoff to its target for a while. StepControls counts the 0x80000 down by
  // glideRate each block, so a slower glide makes that span longer.
  if (reg & 0x80) {
    cutoff = targetCutoff;
    jumpCounter = 0x80000;
  }
  glideRate = shared.tables.decay[reg & 0x7F];
}

// Bit 0x80 of register 1216 selects a rise from attackStart to full gain, linear in gain (stage
// 0). Without it the voice begins at full gain and either holds there (stage 1) or drops to a
// nonzero attackStart (stage 2). These lead on to stage 3. gainEnd must be set before
// SetEnvelopeTarget, which may start a release from it.
void RenderVoice::StartEnvelope(const ChipChannel& c, const ChipShared& shared) {
  const uint32_t attack = c.Reg(1216);
  holdCounter = 0x80000;
  attackStart = LevelCode(c.Reg(1217));
  if (attack & 0x80) {
    level = attackStart;
    attackRate = shared.tables.attack[attack & 0x7F];
    const float g0 = AttenuationToGain(attackStart);
    gainEnd = g0;
    if (attackStart != 0) {
      stage = 0;
      slope = (1.0f - g0) / static_cast<float>(attackStart);
      offset = 1.0f;
      // Makes the gain grow by 255/256 * table rate / 2^19 per block whatever the start level,
      // within RescaledRate's limits. From 0x80000 (gain about 0.004) the slope is about 0.996 /
      // 2^19, so the table rate stays almost unchanged.
      attackRate = RescaledRate((1.0 - 1.0 / 256.0) * std::ldexp(1.0, -19) * attackRate / slope);
    } else {
      stage = 3;
    }
  } else {
    level = 0;
    stage = attackStart != 0 ? 2 : 1;
    attackRate = shared.tables.decay[attack & 0x7F];
    gainEnd = 1.0f;
  }
  gainStart = gainEnd;
  SetEnvelopeTarget(c, shared);
}

// Bit 0x80 of register 1280 acts at once: below index 96 it cuts the attack short and enters stage
// 3, from 96 up it starts the release. Without the bit only rate and target change, and an attack
// in progress finishes first.
void RenderVoice::SetEnvelopeTarget(const ChipChannel& c, const ChipShared& shared) {
  const uint32_t rate = c.Reg(1280);
  target = LevelCode(c.Reg(1281));
  if ((rate & 0x80) == 0) {
    stageRate = shared.tables.decay[rate & 0x7F];
    return;
  }
  // In stage 0 level is the coordinate of a straight gain ramp, not the attenuation being heard,
  // so it is recovered from the gain; otherwise the next stage would begin with a jump.
  if (stage == 0 || stage == 4) level = GainToAttenuation(gainEnd);
  const uint32_t index = rate & 0x7F;
  stageRate = shared.tables.release[index];
  if (index < 96) {
    stage = 3;
    return;
  }
  stage = 4;
  flags &= ~voiceflag::kLinked;
  // Equal levels would divide by zero below; a zero slope holds the present gain instead.
  if (level == target) {
    slope = 0.0f;
    offset = gainEnd;
    return;
  }
  const float targetGain = AttenuationToGain(target);
  slope = (targetGain - gainEnd) / static_cast<float>(level - target);
  // Chosen so that offset - level * slope gives gainEnd now and targetGain on arrival. From level
  // 0 at gain 1 to target 0xFF000 the slope is about 1 / 0xFF000, and the rescaled rate takes
  // table rate / 2^20 off the gain per block.
  offset = gainEnd + slope * static_cast<float>(level);
  stageRate = RescaledRate(std::ldexp(1.0, -20) * stageRate / std::fabs(slope));
}

// Total and pan only receive targets and glide there in StepLevels, while send codes change at
// once. At the start the ramps are placed on their targets, so a note does not glide in from the
// voice's previous levels.
void RenderVoice::SetLevels(const ChipChannel& c, bool atStart) {
  const uint32_t totalReg = c.Reg(1472) & 0xFF;
  const uint32_t pan = c.Reg(1473);
  totalTarget = totalReg == 255 ? kSilentCode : LevelCode(totalReg);
  leftTarget = PanCode((pan >> 4) & 0xF);
  rightTarget = PanCode(pan & 0xF);
  flags |= voiceflag::kTotalMoving | voiceflag::kLeftMoving | voiceflag::kRightMoving;
  if (atStart) {
    total = totalTarget;
    panLeft = leftTarget;
    panRight = rightTarget;
  }
  struct Send {
    uint32_t reg;
    uint32_t flag;
    int32_t* code;
  };
  const Send sends[4] = {{1345, voiceflag::kSendDry, &dry},
                         {1344, voiceflag::kSendReverb, &reverb},
                         {1408, voiceflag::kSendChorus, &chorus},
                         {1409, voiceflag::kSendVariation, &variation}};
  for (const Send& s : sends) {
    const uint32_t value = c.Reg(s.reg) & 0xFF;
    // 255 switches the send off through its flag alone; its code stays as it was and ComputeGains
    // still works out a gain from it.
    if (value == 255) {
      flags &= ~s.flag;
    } else {
      flags |= s.flag;
      *s.code = LevelCode(value);
    }
  }
  if (atStart) ComputeGains();
}

void RenderVoice::ComputeGains() {
  // Tremolo only adds attenuation: at depth 31 the saw peaks at 31 * 0xFFFFF >> 6 = 0x7BFFF, a
  // little under 48 dB. The sums are not clamped here and can pass kSilentCode.
  const int32_t base = total + ((ampDepth * lfoUnsigned) >> ampShift);
  sendGain[kGainDryLeft] = AttenuationToGain(base + dry + panLeft);
  sendGain[kGainDryRight] = AttenuationToGain(base + dry + panRight);
  sendGain[kGainReverb] = AttenuationToGain(base + reverb);
  sendGain[kGainChorusLeft] = AttenuationToGain(base + chorus + panLeft);
  sendGain[kGainChorusRight] = AttenuationToGain(base + chorus + panRight);
  sendGain[kGainVariationLeft] = AttenuationToGain(base + variation + panLeft);
  sendGain[kGainVariationRight] = AttenuationToGain(base + variation + panRight);
}

void RenderVoice::StepControls(const ChipShared& shared) {
  // LFO.
  const uint32_t quadrant = static_cast<uint32_t>(lfoPhase) >> 18;
  lfoSigned = static_cast<int32_t>(static_cast<uint32_t>(lfoPhase) ^ lfoSignedTable[quadrant]);
  lfoUnsigned =
      static_cast<int32_t>(static_cast<uint32_t>(lfoPhase) ^ lfoUnsignedTable[quadrant]);
  // Advanced after use, so the first block sees phase 0. The 20-bit wrap keeps the quadrant within
  // 0 to 3.
  lfoPhase = (lfoPhase + lfoIncrement) & 0xFFFFF;

  // Increment.
  const int64_t vibrato = (static_cast<int64_t>(pitchDepth) * lfoSigned) >> pitchShift;
  // At depth 255 vibrato runs from -255 to 254, about 12 percent either way.
  increment = baseIncrement + static_cast<int32_t>(baseIncrement * vibrato / 2048);

  // Cutoff.
  if (jumpCounter > 0) {
    cutoff = targetCutoff;
    StepToward(jumpCounter, 0, glideRate);
    flags |= voiceflag::kCutoffJumped;
  } else {
    flags &= ~voiceflag::kCutoffJumped;
  }
  if (StepToward(cutoff, targetCutoff, glideRate)) {
    flags &= ~voiceflag::kCutoffMoving;
  } else {
    flags |= voiceflag::kCutoffMoving;
  }
  coefStart = coefEnd;
  const int32_t filterLfo = (filterDepth * lfoUnsigned) >> filterShift;
  coefEnd = CutoffToCoefficient(cutoff - filterLfo);

  StepEnvelope();
  StepLevels(shared);
}

void RenderVoice::StepEnvelope() {
  gainStart = gainEnd;
  flags |= voiceflag::kEnvelopeMoving;
  switch (stage) {
    case 0:
      if (StepToward(level, 0, attackRate)) stage = 3;
      gainEnd = offset - static_cast<float>(level) * slope;
      // Leaves before the floor test: a rise may begin below -48 dB and would otherwise end in its
      // first block.
      return;
    case 1:
      if (StepToward(holdCounter, 0, attackRate)) stage = 3;
      gainEnd = 1.0f;
      return;
    case 2:
      if (StepToward(level, attackStart, attackRate)) stage = 3;
      gainEnd = AttenuationToGain(level);
      break;
    case 3:
      if (StepToward(level, target, stageRate)) flags &= ~voiceflag::kEnvelopeMoving;
      gainEnd = AttenuationToGain(level);
      break;
    default:
      if (StepToward(level, target, stageRate)) flags &= ~voiceflag::kEnvelopeMoving;
      gainEnd = offset - static_cast<float>(level) * slope;
      break;
  }
  // A voice heading for a target under the floor ends on the way there. The zero gain closes its
  // last block.
  if (gainEnd <= kEnvelopeFloor) {
    flags |= voiceflag::kEnvelopeEnded;
    flags &= ~voiceflag::kEnvelopeMoving;
    level = target = attackStart = kSilentCode;
    gainEnd = 0.0f;
  }
}

void RenderVoice::StepLevels(const ChipShared& shared) {
  const int32_t step = shared.tables.decay[88];
  struct Ramp {
    int32_t* code;
    int32_t target;
    uint32_t flag;
  };
  const Ramp ramps[3] = {{&total, totalTarget, voiceflag::kTotalMoving},
                         {&panLeft, leftTarget, voiceflag::kLeftMoving},
                         {&panRight, rightTarget, voiceflag::kRightMoving}};
  for (const Ramp& r : ramps) {
    if ((flags & r.flag) == 0) continue;
    if (StepToward(*r.code, r.target, step)) flags &= ~r.flag;
  }
  // Gains are renewed even when no ramp runs, because tremolo and send codes change them too; the
  // old ones are saved first as the block's starting values.
  for (int i = 0; i < 7; ++i) sendGainPrev[i] = sendGain[i];
  ComputeGains();
}

// Most kinds report the top six bits of a 20-bit code plus 0x80 once it has settled: total 0x80000
// at rest reads 0x20 | 0x80 = 0xA0.
uint32_t RenderVoice::Status() const {
  switch (statusKind) {
    case 0:
      return ((static_cast<uint32_t>(cutoff) >> 14) & 0x3F) |
             ((flags & voiceflag::kCutoffMoving) ? 0u : 0x80u);
    case 64: {
      // The same byte as an envelope at rest on kSilentCode: 0x3F | 0x40 | 0x80.
      if ((flags & voiceflag::kActive) == 0) return 255;
      const int32_t shown = (stage == 0 || stage == 4) ? GainToAttenuation(gainEnd) : level;
      uint32_t status = (static_cast<uint32_t>(shown) >> 14) & 0x3F;
      if ((flags & voiceflag::kEnvelopeMoving) == 0) status |= 0x40;
      if (stage >= 3) status |= 0x80;
      return status;
    }
    case 96:
      return ((static_cast<uint32_t>(total) >> 14) & 0x3F) |
             ((flags & voiceflag::kTotalMoving) ? 0u : 0x80u);
    case 128:
      return ((static_cast<uint32_t>(panLeft) >> 14) & 0x3F) |
             ((flags & voiceflag::kLeftMoving) ? 0u : 0x80u);
    case 160:
      return ((static_cast<uint32_t>(panRight) >> 14) & 0x3F) |
             ((flags & voiceflag::kRightMoving) ? 0u : 0x80u);
    default:
      return 0;
  }
}

}  // namespace synth
