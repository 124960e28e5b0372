/*
 * Prepares one voice for a new note and starts it. StartElementVoice and StartDrumVoice fill the
 * voice record and a single shared staging area, FullChannelWrite sends that area to the chip, and
 * only then is the key turned on or queued with a delay. Because the staging area is shared, one
 * voice must be finished before the next is begun. The Compute methods only read voice and part
 * state, so their results depend on the setup steps having run first.
 */
#include <algorithm>
#include <cstdlib>

#include "synth/engine/ChipPort.h"
#include "synth/engine/EngineTables.h"
#include "synth/engine/ToneGeneratorEngine.h"

// Element setup at note-on: pitch, LFO, wave, level, filter, pan and sends staged for one
// voice, then the whole channel written in its fixed order.
namespace synth {

using namespace voicedata;

namespace {
// Reads four break keys followed by four offsets centred on 64. Outside the outer keys the offset
// is flat, between them it is interpolated: with 64 at key 36 and 76 at key 48, key 42 gives +6.
int KeyScaling(const uint8_t* s, int key) {
  const int k[4] = {s[0], s[1], s[2], s[3]};
  const int o[4] = {s[4], s[5], s[6], s[7]};
  if (key <= k[0]) return o[0] - 64;
  if (key >= k[3]) return o[3] - 64;
  for (int i = 0; i < 3; ++i) {
    if (key == k[i + 1]) return o[i + 1] - 64;
    if (key > k[i] && key < k[i + 1]) {
      // The divisor is held to at least 1, and the integer division drops fractions.
      const int v = o[i] + (key - k[i]) * (o[i + 1] - o[i]) / std::max(1, k[i + 1] - k[i]);
      return std::clamp(v, 0, 127) - 64;
    }
  }
  return o[0] - 64;
}
// Multiply and divide by 128 where a result below 1 from non-zero inputs gives 1.
int Scale128(int a, int b) {
  if (a == 0 || b == 0) return 0;
  return std::max(1, a * b / 128);
}
}  // namespace

void ToneGeneratorEngine::WriteByte(int reg, int channel, int value) {
  m_chip.Write(ChipAddress(static_cast<uint32_t>(reg), static_cast<uint32_t>(channel)),
               static_cast<uint32_t>(value & 0xFF));
}

void ToneGeneratorEngine::WriteWord(int reg, int channel, int value) {
  m_chip.Write(ChipAddress(static_cast<uint32_t>(reg), static_cast<uint32_t>(channel)),
               static_cast<uint32_t>(value & 0xFFFF));
}

// These are the registers that FullChannelWrite loads with decay rate and target, so this call
// replaces the decay that was running.
void ToneGeneratorEngine::WriteRelease(int channel, int rate, int target) {
  WriteByte(1280, channel, rate);
  WriteByte(1281, channel, target);
}

// Cutoff takes the low 11 bits and resonance the bits above. With resonance under 4 the cutoff is
// limited to 1984, so 2040 with resonance 2 is written as 1984 + 4096. FullChannelWrite applies
// the same limit, and the two must stay in step.
void ToneGeneratorEngine::WriteFilter(int channel, int cutoff, int resonance, int glide) {
  WriteByte(1088, channel, glide);
  if (cutoff > 1984 && resonance < 4) cutoff = 1984;
  WriteWord(1024, channel, cutoff + 2048 * resonance);
}

// The write selects a channel within its bank and the read from the same address returns its
// status, so nothing may come between them. Channel 40 is bank 1 with selector 8 + 64 = 72.
int ToneGeneratorEngine::EnvelopeStatus(int channel) {
  const uint32_t bank = static_cast<uint32_t>(channel / 32);
  m_chip.Write(BankAddress(1, bank), static_cast<uint32_t>(channel % 32 + 64));
  return static_cast<int>(m_chip.Read(BankAddress(1, bank)) & 0xFF);
}

// Writes everything from the staging area, so every staged field must have been set for this
// voice; a forgotten one would carry over from the previous note.
void ToneGeneratorEngine::FullChannelWrite(int c) {
  const Staging& s = m_stage;
  WriteByte(1152, c, s.lfoRestart);
  int cutoff = s.cutoff;
  if (cutoff > 1984 && s.resonance < 4) cutoff = 1984;
  WriteWord(1024, c, cutoff + 2048 * s.resonance);
  WriteByte(1088, c, s.glide);
  // Two depths share the byte: amplitude in the low five bits, filter in the top three.
  WriteByte(1089, c, (s.lfoAmpDepth & 31) | (s.lfoFilterDepth & 0xE0));
  WriteByte(1344, c, s.reverb);
  WriteByte(1345, c, s.dry);
  WriteByte(1408, c, s.chorus);
  WriteByte(1409, c, s.variation);
  WriteByte(1472, c, s.totalLevel);
  WriteByte(1473, c, s.pan);
  // Bit 7 of the staged attack chooses between two register pairs and is inverted on the way out:
  // set, it writes the plain rate with 0; clear, the rate with bit 7 and 255.
  if ((s.attack & 0x80) != 0) {
    WriteByte(1216, c, s.attack & 0x7F);
    WriteByte(1217, c, 0);
  } else {
    WriteByte(1216, c, s.attack | 0x80);
    WriteByte(1217, c, 255);
  }
  WriteByte(1280, c, s.decayRate);
  WriteByte(1281, c, s.decayTarget);
  WriteWord(1664, c, s.pitchWord);
  WriteWord(256, c, 0x8000);
  WriteWord(320, c, s.loopStart);
  WriteWord(1728, c, s.loopLength);
  WriteByte(1536, c, s.format);
  // The wave address is 24 bits: the register holds a byte offset into the wave memory.
  m_chip.Write(ChipAddress(1600, static_cast<uint32_t>(c)), static_cast<uint32_t>(s.waveAddress));
  // This is the register that took the restart flag at the start; it now receives its lasting
  // value of wave and speed.
  WriteByte(1152, c, s.lfoWave | s.lfoSpeed);
  WriteByte(1153, c, s.lfoPitchDepth);
}

// The result has a signed four-bit octave on top and a 12-bit mantissa below. The table is read
// from opposite ends for the two signs: 100 cents gives octave 1 with entry 1100, and -100 gives
// octave 0 with entry 100.
int ToneGeneratorEngine::CentsToPitchWord(int c, uint8_t format) const {
  const auto& m = tables::Get().pitchMantissa;
  int octave = 0, mantissa = 0;
  if (c >= 0) {
    octave = c / 1200 + 1;
    mantissa = m[1200 - c % 1200];
  } else {
    octave = -((-c) / 1200);
    mantissa = m[(-c) % 1200];
  }
  // Octaves below -8 do not fit the four bits, so the mantissa is halved for each octave too many.
  while (octave < -8) {
    mantissa /= 2;
    ++octave;
  }
  // Too high a pitch is held at the top octave, which is lower for formats from 192 up.
  octave = std::min(octave, format >= 192 ? 3 : 7);
  return ((octave & 15) << 12) | (mantissa & 0xFFF);
}

// Gives the note used for the zone lookup and, through fine, the remaining cents. Mode 0 follows
// the key, mode 5 stays on the centre key, and the others scale the distance from it.
int ToneGeneratorEngine::ElementNote(const EngineVoice& v, const PartRecord& p, int key, int& fine) const {
  const uint8_t* e = v.element;
  const int m = e[elem::kKeyToPitch] & 15, centre = e[elem::kCentreKey];
  int note = key;
  fine = 0;
  if (m == 5) {
    note = centre;
  } else if (m != 0) {
    const int cents = (key - centre) * tables::kKeyScaleCents[m];
    // Rounds down for negative values too, so fine stays within 0 to 99: -150 cents becomes -2
    // notes and 50 cents.
    const int whole = cents >= 0 ? cents / 100 : -((-cents + 99) / 100);
    note = centre + whole;
    fine = cents - whole * 100;
  }
  note += p.image[pp::kNoteShift] - 64 + e[elem::kNoteShift] - 64 + p.coarseTune;
  // The global transpose applies to voices of kind 0 only, so drum notes keep their place.
  if (v.kind == 0) note += m_transpose - 64;
  return std::clamp(note, 0, 127);
}

int ToneGeneratorEngine::ComputePitchWord(const EngineVoice& v, const PartRecord& p) const {
  int cents = v.basePitch + v.portaCurrent + v.pitchEnv.Output() + v.randomOffset;
  // Kind 1 keeps only its base pitch, leaving out portamento, envelope and random offset;
  // pressure, bend and controllers are still added below.
  if (v.kind == 1) cents = v.basePitch;
  if (!p.Drum() && v.key >= 36 && v.key <= 97) {
    // Full pressure moves the pitch by about one semitone per depth step: 127 * 24 * 51527 / 65536
    // is 2396 cents at depth 88. Pressure counts only for keys 36 to 97 on parts that are not
    // drums.
    cents += p.keyPressure[v.key] * (p.image[pp::kKeyPressure + pp::kPitch] - 64) * 51527 / 65536;
  }
  cents += p.bendOffset + p.sums[kSumPitch];
  return CentsToPitchWord(cents, v.format);
}

// The result runs from 0 to 128. Zero comes only from a zero input; otherwise at least 1 remains
// after the divisions, and three inputs of 127 give exactly 128.
void ToneGeneratorEngine::LevelProduct(PartRecord& p) const {
  const int m = m_masterVolume, v = p.image[pp::kVolume], e = p.expression;
  if (m == 0 || v == 0 || e == 0) {
    p.levelProduct = 0;
    return;
  }
  p.levelProduct = std::max(1, (v + 1) * (m + 1) / 128 * (e + 1) / 128);
  // The insertion part's volume, master volume and expression are already in the levels from
  // ComputeInsertionLevels, so they are not applied again. A zero input still silences the voice
  // through the return above.
  if (m_effects.InsertionPart() == PartIndex(p) && !m_effects.SystemConnection()) p.levelProduct = 128;
}

// Works with a linear level from 0 to 128, then turns it into an attenuation, adds the wave and
// velocity attenuations, and doubles the sum to an even code of at most 254.
int ToneGeneratorEngine::TotalLevelCode(const EngineVoice& v, const PartRecord& p) const {
  const auto& t = tables::Get();
  int b = v.elementLevel;
  if (v.kind != 0 && v.drumNote != nullptr) {
    b = v.drumNote[2] == 0 ? 0 : Scale128(b, v.drumNote[2] + 1);
  }
  b = Scale128(b, p.levelProduct);
  // A level that is already 0 stays there; pressure and controllers cannot make a silent voice
  // audible.
  if (b != 0) {
    if (!p.Drum() && v.key >= 36 && v.key <= 97) {
      const int depth = p.image[pp::kKeyPressure + pp::kAmp];
      b += depth == 64 ? 0 : p.keyPressure[v.key] * 3 * (depth - 64) / 256;
    }
    b += p.sums[kSumAmp];
    b += v.levelOffset;
  }
  b = std::clamp(b, 0, 128);
  return std::min(127, t.levelCurve[b] + v.waveLevelOffset + v.velocityAttenuation) * 2;
}

void ToneGeneratorEngine::SetupLevel(EngineVoice& v) {
  const auto& t = tables::Get();
  const uint8_t* e = v.element;
  int level = 127 * e[elem::kLevel] / 99;
  // The element level of 0 to 99 has become 0 to 127, with 50 giving 64. Key scaling is skipped at
  // 0, so a silent element stays silent over the whole keyboard.
  if (level != 0) level += KeyScaling(e + elem::kLevelScaling, v.key) * 2;
  v.elementLevel = std::clamp(level, 0, 128);
  int vel = v.velocity;
  const int o = e[elem::kVelOffset];
  // The offset lifts soft notes most and leaves 127 unchanged: velocity 64 with offset 5 becomes
  // 64 + 5 * 63 * 9 / 64 = 108.
  vel = std::min(127, vel + o * (127 - vel) * 9 / 64);
  v.velocityAttenuation = t.velocityAtten[t.velocityCurves[e[elem::kVelCurve] & 3][vel]];
}

// Uses the filter envelope's current output, so that envelope has to be set up before the first
// call for a new note.
int ToneGeneratorEngine::ComputeCutoff(const EngineVoice& v, const PartRecord& p) const {
  int cutoff = v.cutoffBase + v.filterEnv.Output() + p.sums[kSumFilter];
  if (!p.Drum() && v.key >= 36 && v.key <= 97) {
    const int depth = p.image[pp::kKeyPressure + pp::kFilter];
    if (depth != 64) cutoff += (depth - 64) * p.keyPressure[v.key] / 4;
  }
  // The sum is a 12-bit value of which only the upper half is used: 3000 gives 952, and anything
  // up to 2048 gives 1.
  if (cutoff <= 2048) return 1;
  return std::min(cutoff, 4095) & 2047;
}

int ToneGeneratorEngine::ComputeResonance(const EngineVoice& v, const PartRecord& p) const {
  // This stored value counts only for voices without an element; otherwise the element's own
  // resonance replaces it.
  int r = v.resonance;
  if (v.element != nullptr) {
    const int s = v.element[elem::kResonanceSense];
    int adjust = 0;
    // Below 64 hard notes lose more resonance, above 64 soft ones do. At velocity 100 a sense of
    // 60 takes off 28, while 68 takes off 7.
    if (s < 64) adjust = ((s - 64) * v.velocity * -18) >> 8;
    if (s > 64) adjust = ((s - 64) * (128 - v.velocity) * 18) >> 8;
    r = std::max(0, v.element[elem::kResonance] - adjust);
    if (v.kind == 2 && v.drumNote != nullptr && m_systemMode == 1) {
      r = std::max(0, (2 * r + v.drumNote[12] - 64) / 2);
    }
  }
  const int o = p.image[pp::kResonance];
  // The two directions work differently: below 64 the part lowers the resonance, above 64 it sets
  // a minimum, so 100 means at least 36. The final halving fits it into five bits.
  if (o < 64) r = std::max(0, r + o - 64);
  if (o > 64) r = std::max(r, o - 64);
  return std::min(31, r / 2);
}

// The cutoff and the controller sum are also remembered in the voice, as the values this note
// started from.
void ToneGeneratorEngine::StageFilter(EngineVoice& v, PartRecord& p) {
  m_stage.cutoff = ComputeCutoff(v, p);
  m_stage.resonance = ComputeResonance(v, p);
  m_stage.glide = 127;
  v.glideState = 240;
  v.lastCutoff = m_stage.cutoff;
  v.lastSum = p.sums[kSumFilter];
}

void ToneGeneratorEngine::SetupLfo(EngineVoice& v, const PartRecord& p, bool legato) {
  const uint8_t* e = v.element;
  const int wave = e[elem::kLfoWave] & 7;
  v.lfoWaveBit = tables::kLfoWaveBit[wave];
  int speed = e[elem::kLfoSpeed] & 63;
  const int rate = p.image[pp::kVibRate];
  if (rate != 64) {
    // Bound by the part's vibrato rate (chosen: the bound moves by one speed step per two
    // rate steps around the element's own speed).
    const int bound = std::clamp(32 + (rate - 64) / 2, 0, 63);
    // The part's rate acts as a ceiling below 64 and as a floor above it. Rate 40 gives a bound of
    // 20, which slows an element speed of 35 to 20 but leaves 10 as it is.
    speed = rate < 64 ? std::min(speed, bound) : std::max(speed, bound);
  }
  v.lfoSpeed = tables::kLfoSpeed[speed & 63];
  const int delay = e[elem::kLfoDelay];
  v.lfoDelay = legato || delay == 0 ? 0 : delay * 3 / 4 + 3;
  const int depth = e[elem::kLfoPitch];
  const int fadeV = m_systemMode == 1 ? tables::kFadeDepthNative[p.image[pp::kVibDepth]]
                                      : tables::kFadeDepthCompat[p.image[pp::kVibDepth]];
  const int fade = e[elem::kLfoFade];
  // The part's depth replaces the element's when it is at least as deep, or for waves 2 to 7. The
  // step is the target divided by fade + 1 and never less than 1, so a fade always advances.
  if (fadeV >= depth || (wave >= 2 && wave <= 7)) {
    v.lfoTarget = static_cast<uint8_t>(2 * fadeV);
    v.lfoStep = std::clamp(v.lfoTarget / (fade + 1), 1, 5);
  } else {
    v.lfoTarget = m_systemMode == 1 ? std::max(0, depth + fadeV) : depth;
    v.lfoStep = std::clamp(v.lfoTarget / (fade + 1), 1, 20);
  }
  // Without delay and fade, or on a legato note, the full depth applies at once.
  if ((v.lfoDelay == 0 && fade == 0) || legato) {
    v.lfoDepth = v.lfoTarget;
    v.lfoFadeStage = 2;
  } else {
    v.lfoDepth = 0;
    v.lfoFadeStage = 0;
  }
  v.randomCountdown = wave >= 2 ? 8 : 0;
  m_stage.lfoRestart = e[elem::kKeySync] != 0 ? 128 : 0;
}

void ToneGeneratorEngine::StageLfoRegisters(EngineVoice& v, PartRecord& p) {
  const auto& t = tables::Get();
  static constexpr uint8_t kFilterDepths[16] = {0, 2, 4, 8, 12, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 127};
  m_stage.lfoWave = v.kind == 1 ? 64 : v.lfoWaveBit;
  m_stage.lfoSpeed = v.lfoSpeed & 63;
  int pitchSum = CachedSum(p, kSumLfoPitch);
  if (!p.Drum() && v.key >= 36 && v.key <= 97) {
    pitchSum += p.keyPressure[v.key] * p.image[pp::kKeyPressure + pp::kLfoPitch] / 128;
  }
  // Controller depth and element depth are not added; the larger one wins. The voice's depth comes
  // from SetupLfo, which must have run before.
  m_stage.lfoPitchDepth = std::max<int>(t.lfoPitchCurve[std::clamp(pitchSum, 0, 127)],
                                        std::min(255, 2 * v.lfoDepth));
  const int filterSum = CachedSum(p, kSumLfoFilter);
  // Compresses the controller sum into an index: 0 stays 0, 1 gives 4, 10 gives 9, and from 22 on
  // it is 15.
  const int capped = filterSum > 22 ? 15 : filterSum == 1 ? 4 : filterSum == 0 ? 0 : (filterSum + 1) / 2 + 4;
  const int filterIndex = std::max(v.element != nullptr ? v.element[elem::kLfoFilter] & 15 : 0, std::min(capped, 15));
  // Only the top three bits of the depth are kept, because it shares its register byte with the
  // amplitude depth. Index 8 holds 40, which becomes 32.
  m_stage.lfoFilterDepth = kFilterDepths[filterIndex] & 0xE0;
  const int ampSum = std::min(15, CachedSum(p, kSumLfoAmp));
  m_stage.lfoAmpDepth = std::max(v.element != nullptr ? v.element[elem::kLfoAmp] & 31 : 0, ampSum);
}

void ToneGeneratorEngine::SetupPan(EngineVoice& v, const PartRecord& p) {
  const auto& t = tables::Get();
  const bool insertion = m_effects.InsertionPart() == PartIndex(p) && !m_effects.SystemConnection();
  int e = 64;
  if (v.kind != 0 && v.drumNote != nullptr) {
    e = v.kind == 1 && p.Mode() == 1 && m_systemMode == 1 ? v.drumRecord[4] : v.drumNote[4];
  }
  const int partPan = p.image[pp::kPan];
  // A pan of 0 in the part or the drum note asks for a random position. Half of NextRandom has to
  // stay within 0 to 127, since r and 127 - r are both table indexes.
  if (e == 0 || partPan == 0) {
    v.randomPan = true;
    const int r = NextRandom() / 2;
    v.panValue = r;
    m_stage.pan = tables::kPanNibble[r] * 16 + tables::kPanNibble[127 - r];
    return;
  }
  v.randomPan = false;
  int e2 = e;
  if (v.kind != 1 && v.element != nullptr) {
    const int m = v.element[elem::kPanMode] & 15;
    const int c = m == 15 ? t.keyPan[v.key & 127] : tables::kPanPosition[m];
    const int s = e + c;
    // Both positions are centred on 64, so one 64 is taken off the sum, and the result is held to
    // 0 to 127: 100 and 100 give 127.
    e2 = s >= 192 ? 127 : s < 64 ? 0 : s - 64;
  }
  v.panValue = e2;
  // For the insertion part the part pan is left out, as ComputeInsertionLevels puts pan into the
  // effect's output levels.
  const int left = insertion ? 0 : tables::kPanNibble[partPan];
  const int right = insertion ? 0 : tables::kPanNibble[127 - partPan];
  m_stage.pan = std::min(15, left + tables::kPanNibble2[e2]) * 16 +
                std::min(15, right + tables::kPanNibble2[127 - e2]);
}

void ToneGeneratorEngine::SetupSends(const EngineVoice& v, const PartRecord& p) {
  const auto& t = tables::Get();
  const bool system = m_effects.SystemConnection();
  const bool insertion = !system && m_effects.InsertionPart() == PartIndex(p);
  int dry = 127, chorus = p.image[pp::kChorus], reverb = p.image[pp::kReverb], variation = 0;
  const bool drum = v.kind != 0 && v.drumNote != nullptr;
  if (system) {
    dry = p.image[pp::kDry];
    variation = p.image[pp::kVariation];
  } else if (insertion && !(drum && v.drumNote[7] == 0)) {
    dry = chorus = reverb = 0;
    variation = 127;
  } else if (insertion) {
    dry = p.image[pp::kDry];
  }
  if (v.kind == 0 && !insertion && v.zone != nullptr) {
    // A normal voice's key zone may carry a chorus send of its own, heard on top of the part's.
    chorus += v.zone[kSplitChorusSend];
  }
  if (drum) {
    chorus = chorus * v.drumNote[6] / 128;
    reverb = reverb * v.drumNote[5] / 128;
    // For insertion the variation send is all or nothing, so the drum note's value is not used as
    // a scale there.
    if (!insertion) variation = variation * v.drumNote[7] / 128;
  }
  // The boost depends on the pan value, so SetupPan must run before this method.
  const int boost = tables::kSendPanBoost[v.panValue & 127];
  m_stage.dry = t.sendCode[std::clamp(dry, 0, 127)];
  m_stage.reverb = t.sendCode[std::clamp(reverb, 0, 127)];
  m_stage.chorus = t.sendCode[std::clamp(chorus, 0, 127)];
  // A code of 255 is left alone, and a boosted code stops at 254, so the boost cannot turn another
  // send into 255.
  if (m_stage.chorus != 255 && !m_effects.ChorusStereoInput()) m_stage.chorus = std::min(254, m_stage.chorus + boost);
  m_stage.variation = t.sendCode[std::clamp(variation, 0, 127)];
  if (system && m_stage.variation != 255 && !m_effects.VariationStereoInput()) {
    m_stage.variation = std::min(254, m_stage.variation + boost);
  }
}

// Expects the voice's kind and drum pointers to be set already. The setup calls follow a fixed
// order, because later ones read what earlier ones store.
void ToneGeneratorEngine::StartElementVoice(int voice, PartRecord& p, const uint8_t* element,
                                            const NoteContext& n) {
  EngineVoice& v = m_voices[voice];
  const EngineVoice* previous = n.previousVoice >= 0 ? &m_voices[n.previousVoice] : nullptr;
  v.state = vs::kSounding;
  v.element = element;
  v.key = static_cast<uint8_t>(n.key);
  v.velocity = static_cast<uint8_t>(n.velocity);
  v.portamento = n.glide || n.legato;
  v.refresh = 0;
  v.hold = false;
  v.levelOffset = 0;
  // Counts go up only if the voice was not counted already, so the flags must be tested before
  // they are set below.
  if (!v.keyHeld) ++p.heldCount;
  if (!v.sounding) ++p.soundingCount;
  v.keyHeld = v.sounding = true;
  // The results are dropped here; the pitch, cutoff and level computations further down read these
  // three sums directly from the part.
  CachedSum(p, kSumPitch);
  CachedSum(p, kSumFilter);
  CachedSum(p, kSumAmp);
  // Pitch.
  int fine = 0;
  v.note = ElementNote(v, p, n.key, fine);
  // The zone is chosen by the shifted and scaled note, not by the key played.
  v.zone = m_table->FindKeyZone(element, v.note);
  const uint8_t* w = v.zone;
  int tune = 64;
  if (v.kind != 0 && v.drumNote != nullptr) {
    tune = v.drumNote[1];
  }
  // The pitch is the distance from the wave's root key in cents: note 67 on a wave with root 60
  // starts at 700.
  int cents = (v.note - w[wave::kRootKey]) * 100 + static_cast<int8_t>(w[wave::kFineTune]) +
              (tune - 64) + (element[elem::kFinePitch] - 64) + fine;
  if (v.kind == 0) {
    // Scale tuning goes by the key played, before any shift, and repeats every octave.
    cents += p.image[pp::kScaleTuning + n.key % 12] - 64 + MasterTune() / 10 + m_universalTuning;
  }
  // Detune arrives as two nibbles centred on 128. The different factors for the two signs stretch
  // it to a range of -50 to +49 cents.
  const int d = ((p.image[pp::kDetuneHigh] * 16 + p.image[pp::kDetuneLow] - 128) * 16);
  cents += d * (d < 0 ? 1625 : 1594) / 65536;
  v.basePitch = cents;
  v.format = w[wave::kFormat];
  SetupPortamento(v, p, n);
  // LFO, wave addresses, level, envelopes.
  SetupLfo(v, p, n.legato);
  const int startOffset = element[elem::kStartOffset] * 128 + element[elem::kStartOffset + 1];
  // The start offset shortens the part before the loop and is not allowed to push it below 0.
  m_stage.loopStart = std::max(0, static_cast<int>(Be24(w + wave::kLoopStart)) - startOffset);
  m_stage.loopLength = static_cast<int>(Be24(w + wave::kLoopLength));
  m_stage.waveAddress = static_cast<int>(Be24(w + wave::kAddress) + m_waveBase);
  m_stage.format = w[wave::kFormat];
  v.waveLevelOffset = w[wave::kLevelOffset];
  SetupLevel(v);
  SetupAmplitudeEnvelope(v, p, n.legato, previous);
  const int delayIndex = element[elem::kKeyOnDelay] & 15;
  v.delayCounter = delayIndex != 0 ? tables::kKeyOnDelay[delayIndex] : 0;
  int index = element[elem::kCutoff];
  if (v.kind == 2 && v.drumNote != nullptr && m_systemMode == 1) index = std::clamp(index + v.drumNote[11] - 64, 0, 127);
  v.cutoffBase = std::clamp(tables::Get().cutoff[index] + KeyScaling(element + elem::kCutoffScaling, v.key) * 32, 0, 4095);
  SetupPitchEnvelope(v, p, previous);
  SetupFilterEnvelope(v, p, previous);
  // This needs both the cutoff base and the filter envelope from the lines above.
  StageFilter(v, p);
  SetupPan(v, p);
  SetupSends(v, p);
  StageLfoRegisters(v, p);
  // Base pitch, portamento and pitch envelope must all be in place by now.
  m_stage.pitchWord = ComputePitchWord(v, p);
  m_stage.totalLevel = TotalLevelCode(v, p);
  v.levelCode = static_cast<uint8_t>(m_stage.totalLevel);
  v.panByte = static_cast<uint8_t>(m_stage.pan);
  v.releaseLevel = -2 * v.velocityAttenuation - 1;
  v.loudness = v.velocity;
  FullChannelWrite(voice);
  // The channel is fully written in either case; a delayed voice is only held back from key-on
  // until its counter has run.
  if (v.delayCounter > 0) {
    v.hold = true;
    AddDelayed(voice);
  } else {
    KeyOn(voice);
  }
}

// The drum counterpart of StartElementVoice. It takes its data from the drum record and drum note,
// both of which must be set, and the null element makes the shared helpers skip their element
// parts.
void ToneGeneratorEngine::StartDrumVoice(int voice, PartRecord& p, const NoteContext& n) {
  EngineVoice& v = m_voices[voice];
  const uint8_t* r = v.drumRecord;
  const uint8_t* dn = v.drumNote;
  v.state = vs::kSounding;
  v.element = nullptr;
  v.key = static_cast<uint8_t>(n.key);
  v.velocity = static_cast<uint8_t>(n.velocity);
  v.portamento = false;
  v.refresh = 0;
  v.levelOffset = 0;
  if (!v.keyHeld) ++p.heldCount;
  if (!v.sounding) ++p.soundingCount;
  v.keyHeld = v.sounding = true;
  CachedSum(p, kSumPitch);
  CachedSum(p, kSumFilter);
  CachedSum(p, kSumAmp);
  // Semitones from the wave's root key, with 64 as the neutral coarse tuning. The part's shift is
  // added before clamping, and fine tuning follows in cents.
  int k = (dn[0] - 64) + r[drum::kNote] - r[drum::kRootKey];
  const int shift = p.image[pp::kNoteShift] + p.coarseTune - 64;
  k = std::clamp(k + shift, -128, 127);
  int cents = k * 100 + dn[1] - 64;
  if (m_systemMode == 1) cents += r[drum::kFineTune] - 64;
  const int d = ((p.image[pp::kDetuneHigh] * 16 + p.image[pp::kDetuneLow] - 128) * 16);
  cents += d * (d < 0 ? 1625 : 1594) / 65536;
  v.basePitch = cents;
  v.format = r[drum::kFormat];
  v.portaCurrent = v.portaTarget = 0;
  // Cleared so that a reused voice does not carry an old envelope into this note; ComputeCutoff
  // reads the filter envelope's output for drums too.
  v.pitchEnv = SoftEnvelope{};
  v.filterEnv = SoftEnvelope{};
  // LFO: triangle at a fixed speed, depth from the controllers only.
  v.lfoWaveBit = 64;
  v.lfoSpeed = tables::kLfoSpeed[48 & 63];
  v.lfoDepth = v.lfoTarget = 0;
  v.lfoFadeStage = 2;
  v.lfoDelay = 0;
  m_stage.lfoRestart = 0;
  m_stage.loopStart = static_cast<int>(Be16(r + drum::kLoopStart));
  m_stage.loopLength = static_cast<int>(Be16(r + drum::kLoopLength));
  m_stage.waveAddress = static_cast<int>(Be24(r + drum::kAddress) + m_waveBase);
  m_stage.format = r[drum::kFormat];
  v.waveLevelOffset = r[drum::kLevelOffset];
  // Adding 1 lets the highest level reach 128, which Scale128 treats as unity.
  v.elementLevel = std::min(128, r[drum::kLevel] + 1);
  const auto& t = tables::Get();
  v.velocityAttenuation = t.velocityAtten[v.velocity];
  SetupDrumAmplitude(v, p);
  int index = m_systemMode == 1 ? r[drum::kCutoff] + dn[11] - 64 : dn[11];
  index = std::clamp(index, 0, 127);
  v.cutoffBase = t.cutoff[index];
  // Without an element, ComputeResonance falls back on this field, so it has to be set before the
  // filter is staged.
  v.resonance = r[drum::kResonance];
  StageFilter(v, p);
  // StageFilter has just set the glide to 127, so this has to come after it.
  m_stage.glide = 128;
  SetupPan(v, p);
  SetupSends(v, p);
  StageLfoRegisters(v, p);
  m_stage.pitchWord = ComputePitchWord(v, p);
  m_stage.totalLevel = TotalLevelCode(v, p);
  v.levelCode = static_cast<uint8_t>(m_stage.totalLevel);
  v.panByte = static_cast<uint8_t>(m_stage.pan);
  v.releaseLevel = -2 * v.velocityAttenuation - 1;
  v.loudness = v.velocity;
  // The countdown is set only for drums that ignore note-off; the others get 0.
  v.drumCountdown = v.receiveNoteOff ? 0 : r[drum::kCountdown];
  v.delayCounter = 0;
  v.refresh = 0;
  FullChannelWrite(voice);
  KeyOn(voice);
}

}  // namespace synth
