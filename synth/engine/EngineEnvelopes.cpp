/*
 * Turns element, drum and part parameters into envelope state for a voice, then advances part of
 * that state step by step. Amplitude setup only produces rate and target codes, kept in the voice
 * and mirrored in m_stage. The pitch and filter envelopes are stepped here: setup loads the first
 * segment, StepEnvelope walks stages 0 to 3, ReleaseEnvelopes normally enters stage 4, and stage 5
 * means finished. ReleaseEnvelopes also saves the state from before release, so that a following
 * portamento voice can carry on from it. Portamento is an offset that shrinks to zero. Each setup
 * method must run before its stepping method.
 */
#include <algorithm>
#include <cstdlib>

#include "synth/engine/EngineTables.h"
#include "synth/engine/ToneGeneratorEngine.h"

// The amplitude envelope's rates and levels for the chip, the software pitch and filter
// envelopes, and portamento.
namespace synth {

using namespace voicedata;

namespace {

// Time for a level to fall between two values at a given rate, scaled by 65536 so that LegatoDrop
// can invert it. A rise counts as zero time and the result stops at 65535.
int LegatoTime(int from, int to, int rate) {
  return std::min(65535, std::max(from - to, 0) * 65536 / tables::kLevelSpeed[std::clamp(rate, 0, 63)]);
}
int LegatoDrop(int t, int rate) { return t * tables::kLevelSpeed[std::clamp(rate, 0, 63)] / 65536; }
// Turns a level plus a drop into a target measured down from 127. Sums from 128 to 254 have bit 7
// set and give 0 instead of a negative target.
int Capped(int x) { return (x & 0x80) != 0 ? 0 : 127 - x; }

// Level conversion of the pitch envelope: quarter cents.
int PitchLevel(int v, int scale, int range) {
  int b = v - 64;
  int amount = 0;
  if (b == 0) return 0;  // 64 means no change
  // Upward values get one extra so that both ends span 64 steps: with scale 0 and range 2, 127
  // gives 64 * 75 = 4800 and 0 gives -4800. The step next to the centre is therefore uneven, 65
  // giving 150 but 63 giving -75.
  if (b > 0) {
    ++b;
    amount = (b - b * scale / 256) * 75;
  } else {
    amount = (b - ((b * scale + 255) >> 8)) * 75;
  }
  switch (range & 3) {
    case 0: return amount / 4;
    case 1: return amount / 2;
    case 3: return amount * 2;
    default: return amount;
  }
}

int FilterLevel(int v, int scale) {
  const int b = 2 * v - 128;
  return (b - scale * b / 256) * 64;
}

// Returns a magnitude, which the callers negate when the target lies below. Zero means jump, and
// only the rate plus key offset can cause it; velocity alone reaches 6192 at most. A time offset
// of 64 is neutral, 0 adds 16 to the rate and 127 takes off 15.
int EnvelopeStep(int rate, int timeOffset, int keyOffset, int velocityOffset) {
  rate = std::clamp(rate + (64 - timeOffset) / 4, 0, 63);
  rate += keyOffset;
  if (rate < 0) rate = 0;
  if (rate > 62) return 0;  // instant
  const int idx = rate + velocityOffset;
  if (idx >= 63) return 6192;
  return tables::kEnvelopeStep[std::max(0, idx)];
}

}  // namespace

// An offset of 64 leaves the rate alone, lower ones raise it by up to 32, and higher ones cap it
// through a table. The code is twice the rate except at the ends, where 0 becomes 8 and 63 becomes
// 255.
int ToneGeneratorEngine::AttackCode(int a, int o) const {
  int d = 0;
  if (o > 64) {
    d = std::min(a, static_cast<int>(tables::kAttackBound[std::min(o - 64, 63)]));
  } else {
    d = std::min(63, a + 32 - o / 2);
  }
  d = std::max(d, 0);
  return d == 0 ? 8 : d == 63 ? 255 : 2 * d;
}

// The part offset shifts the rate by +16 at 0 and by -27 at 127, since 63 * 7 / 16 is 27.
int ToneGeneratorEngine::Decay2Rate(int a, int o, int k) const {
  const int c = o > 64 ? (o - 64) * 7 / 16 : (o - 64) / 4;
  const int r = std::clamp(a - c + k, 0, 63);
  return r >= 63 ? 126 : 2 * r;
}

int ToneGeneratorEngine::ReleaseRate(int a, int o, int k) const {
  if (o > 64) {
    a = std::min(a, static_cast<int>(tables::kReleaseBound[std::min(o - 64, 110)]));
  } else if (a <= 55) {
    // Lowering the offset can raise a rate only as far as 55, and rates already above that are
    // left alone. With a = 40 and o = 32 the sum is 56, so 55 is used.
    a = std::min(55, a + 32 - o / 2);
  }
  const int r = a + k;
  return r <= 0 ? 2 : r >= 63 ? 126 : 2 * r;
}

void ToneGeneratorEngine::SetupAmplitudeEnvelope(EngineVoice& v, const PartRecord& p, bool legato,
                                                 const EngineVoice* previous) {
  const uint8_t* e = v.element;
  // Key scaling is neutral at 64 and grows with distance from the centre key. Key 72 with centre
  // 60 and scaling 80 gives 12 * 256 / 256 = 12 rate steps.
  const int k = (v.key - e[elem::kAmpCentre]) * ((e[elem::kAmpKeyScaling] - 64) * 16) / 256;
  int attack = e[elem::kAttack], decay1 = e[elem::kDecay1], decay2 = e[elem::kDecay2];
  if (v.kind == 2 && v.drumNote != nullptr && m_systemMode == 1) {
    attack = std::clamp(attack + v.drumNote[13] - 64, 0, 127);
    decay1 = std::clamp(decay1 + v.drumNote[14] - 64, 0, 127);
    decay2 = std::clamp(decay2 + v.drumNote[15] - 64, 0, 127);
  }
  attack = std::min(attack, 63);
  decay1 = std::min(decay1, 63);
  decay2 = std::min(decay2, 63);
  const int oa = p.image[pp::kAttack];
  auto decay1Code = [&](int a) {
    if (oa > 64) a = std::min(a, (127 - oa) / 4 + 2);
    return a + k <= 0 ? 2 : 2 * std::min(a + k, 63);
  };
  const int l1 = e[elem::kDecay1Level], l2 = e[elem::kDecay2Level];
  v.levelOffset = 0;
  if (!legato || previous == nullptr) {
    v.decay1Target = static_cast<uint8_t>(254 - 2 * l1);
    v.decay2Target = static_cast<uint8_t>(254 - 2 * l2);
    v.attackCode = static_cast<uint8_t>(AttackCode(attack, oa));
    v.decay1Rate = static_cast<uint8_t>(decay1Code(decay1));
  } else if (l2 != 0) {
    // A legato note skips the early decay: h is how far a normal envelope would have fallen from
    // 127 after 3339 time units. That point may lie in the first decay, in the second, or past
    // both. The targets are raised by h and levelOffset takes the same amount off again. With l2 =
    // 80 and both decays over, h is 47 and both targets are 0.
    const int t1 = LegatoTime(127, l1, decay1);
    int h = 0;
    if (t1 < 3340) {
      if (t1 + LegatoTime(l1, l2, decay2) >= 3340) {
        h = LegatoDrop(3339 - t1, decay2) - l1 + 127;
        v.decay1Target = 0;
        v.decay2Target = static_cast<uint8_t>(Capped(h + l2));
      } else {
        h = 127 - l2;
        v.decay1Target = v.decay2Target = 0;
      }
    } else {
      h = LegatoDrop(3339, decay1);
      v.decay1Target = static_cast<uint8_t>(Capped(h + l1));
      v.decay2Target = static_cast<uint8_t>(Capped(h + l2));
    }
    v.attackCode = static_cast<uint8_t>(AttackCode(29, oa));
    v.decay1Rate = static_cast<uint8_t>(decay1Code(decay1));
    v.levelOffset = std::min(127, h);
  } else {
    if (l1 != 0) {
      v.decay1Target = 0;
      v.decay1Rate = static_cast<uint8_t>(decay1Code(63));
    } else {
      v.decay1Target = 126;
      v.decay1Rate = static_cast<uint8_t>(decay1Code(decay1));
    }
    v.attackCode = static_cast<uint8_t>(AttackCode(29, oa));
    v.decay2Target = 126;
    decay2 = std::min(decay2, 24);
  }
  // Targets count downwards from full level, so this is true when the second decay would have to
  // rise.
  v.hold = v.decay2Target < v.decay1Target;
  v.decay2Rate = static_cast<uint8_t>(Decay2Rate(decay2, p.image[pp::kDecay], k));
  v.releaseRate = static_cast<uint8_t>(ReleaseRate(std::min<int>(e[elem::kRelease], 63), p.image[pp::kRelease], k));
  m_stage.attack = v.attackCode;
  m_stage.decayRate = v.decay1Rate;
  m_stage.decayTarget = v.decay1Target;
}

void ToneGeneratorEngine::SetupDrumAmplitude(EngineVoice& v, const PartRecord& p) {
  const uint8_t* r = v.drumRecord;
  const uint8_t* dn = v.drumNote;
  int attack = 0, decay1 = 0, decay2 = 0;
  if (m_systemMode == 1) {
    attack = std::clamp(r[drum::kAttack] + dn[13] - 64, 0, 127);
    // The drum note's offset may not carry a record that starts below 94 past 94; a record already
    // at 94 or more may go higher.
    if (attack >= 94 && r[drum::kAttack] < 94) attack = 94;
    decay1 = std::clamp(r[drum::kDecay1] + dn[14] - 64, 0, 127);
    decay2 = std::clamp(r[drum::kDecay2] + dn[15] - 64, 0, 127);
  } else {
    attack = dn[13] > 94 ? std::max(94, static_cast<int>(r[drum::kAttack])) : dn[13];
    decay1 = dn[14];
    decay2 = dn[15];
  }
  const int a = attack / 2, o = p.image[pp::kAttack];
  int c = 0;
  if (o > 64) {
    c = 2 * std::min(static_cast<int>(tables::kAttackBound[std::min(o - 64, 63)]), a + 33);
  } else {
    c = 2 * a;
    if (c < 94) c = std::min(94, c + 64 - o);
    c += 33;
  }
  c = std::max(std::max(c, 4), 32);
  v.decay1Target = 4;
  v.decay1Rate = static_cast<uint8_t>(2 * std::min(decay1 / 2, 63));
  // Codes from 128 up start the voice directly in the second decay. Attack 100 with offset 64
  // gives c = 100 + 33 = 133 and an attack code of 126 - 5 = 121.
  if (c >= 128) {
    v.attackCode = static_cast<uint8_t>(std::max(0, 126 - (c - 128)));
    v.decay1Target = 255;
    v.state = vs::kDecay2;
  } else {
    v.attackCode = static_cast<uint8_t>(c == 127 ? 255 : c);
  }
  v.decay2Rate = static_cast<uint8_t>(Decay2Rate(decay2 / 2, p.image[pp::kDecay], 0));
  v.decay2Target = 255;
  // Must follow the decay2Rate assignment. A voice that starts in the second decay needs that rate
  // in the first decay's slot, which is also what m_stage receives below.
  if (v.state == vs::kDecay2) v.decay1Rate = v.decay2Rate;
  v.releaseRate = 80;
  m_stage.attack = v.attackCode;
  m_stage.decayRate = v.decay1Rate;
  m_stage.decayTarget = v.decay1Target;
}

void ToneGeneratorEngine::SetupPitchEnvelope(EngineVoice& v, const PartRecord& p, const EngineVoice* previous) {
  const uint8_t* e = v.element + elem::kPitchEnv;
  if (previous != nullptr && v.portamento && previous->element != nullptr) {
    // Stage 5 in the saved copy means there is no snapshot to use. Otherwise the previous voice
    // was already released, and its state from before the release is continued instead of the
    // release itself.
    v.pitchEnv = previous->pitchSaved.stage != 5 ? previous->pitchSaved : previous->pitchEnv;
    return;
  }
  SoftEnvelope& env = v.pitchEnv;
  const int t = e[1];
  // Below 64 louder notes flatten the envelope more, above 64 softer ones do. With t = 71 and
  // velocity 64 the scale is 64 * 7 * 36 / 128 = 126, so PitchLevel removes about half of the
  // 256ths.
  env.levelScale = t <= 64 ? (t - 64) * v.velocity * -36 / 128 : (128 - v.velocity) * (t - 64) * 36 / 128;
  env.rateKey = (v.key - e[4]) * (e[3] - 64) * 16 / 256;
  const int u = e[2];
  env.rateVelocity = u == 64 ? 0 : u < 64 ? -((128 - v.velocity) * (u - 64) * 16) / 256 : v.velocity * (u - 64) * 16 / 256;
  int rate = e[5];
  const int o = p.image[pp::kPegAttack];
  rate = o <= 64 ? std::min(63, rate - (o - 64) / 2) : std::min(rate, static_cast<int>(tables::kAttackBound[std::min(o - 64, 63)]));
  env.step = EnvelopeStep(rate, p.image[pp::kAttack], env.rateKey, env.rateVelocity);
  env.target = PitchLevel(e[10], env.levelScale, e[0]);
  // An instant first segment starts on its target, so neither the initial level nor the part's
  // initial offset is heard.
  env.current = env.step == 0 ? env.target
                              : PitchLevel(e[9], env.levelScale, e[0]) + PitchLevel(p.image[pp::kPegInitial], 0, 1);
  if (env.current == env.target) env.step = 0;
  if (env.step != 0 && env.current > env.target) env.step = -env.step;
  env.stage = 0;
  v.pitchSaved.stage = 5;
}

void ToneGeneratorEngine::SetupFilterEnvelope(EngineVoice& v, const PartRecord& p, const EngineVoice* previous) {
  const uint8_t* e = v.element + elem::kFilterEnv;
  if (previous != nullptr && v.portamento && previous->element != nullptr) {
    v.filterEnv = previous->filterSaved.stage != 5 ? previous->filterSaved : previous->filterEnv;
    return;
  }
  SoftEnvelope& env = v.filterEnv;
  // Bit 7 of the LFO wave byte selects the velocity curve. The curve shapes only the depth; the
  // rate below uses the raw velocity.
  const auto& curve = tables::Get().filterVelocityCurves[(v.element[elem::kLfoWave] >> 7) & 1];
  const int t = e[0];
  env.levelScale = t < 64 ? (t - 64) * curve[v.velocity] * -36 / 128
                   : t > 64 ? (128 - curve[v.velocity]) * (t - 64) * 9 / 32 : 0;
  env.rateKey = (v.key - e[3]) * (e[2] - 64) * 16 / 256;
  const int u = e[1];
  env.rateVelocity = u == 64 ? 0 : static_cast<int8_t>(((u - 64) * (u < 64 ? v.velocity - 128 : v.velocity)) / 16);
  env.step = EnvelopeStep(e[4], p.image[pp::kAttack], env.rateKey, env.rateVelocity);
  env.target = FilterLevel(e[9], env.levelScale);
  env.current = env.step == 0 ? env.target : FilterLevel(e[8], env.levelScale);
  if (env.current == env.target) env.step = 0;
  if (env.step != 0 && env.current > env.target) env.step = -env.step;
  env.stage = 0;
  v.filterSaved.stage = 5;
}

// Returns true only if the level moved, so a change of stage alone reports false. The voice must
// have an element unless the stage is 3 or 5.
bool ToneGeneratorEngine::StepEnvelope(EngineVoice& v, SoftEnvelope& env, bool pitch, const PartRecord& p) {
  if (env.stage == 3 || env.stage == 5) return false;
  const uint8_t* e = v.element + (pitch ? elem::kPitchEnv : elem::kFilterEnv);
  const int range = pitch ? e[0] : 0;
  auto level = [&](int value) { return pitch ? PitchLevel(value, env.levelScale, range) : FilterLevel(value, env.levelScale); };
  const int rateBase = pitch ? 5 : 4;
  const int levelBase = pitch ? 9 : 8;
  const int before = env.current;
  // A zero step arrives at once, so a jump segment still takes one call before the next segment is
  // loaded.
  bool arrived = env.step == 0;
  if (!arrived) {
    env.current += env.step;
    arrived = env.step > 0 ? env.current >= env.target : env.current <= env.target;
  }
  if (arrived) {
    env.current = env.target;
    auto goTo = [&](int stage, int rate, int offset, int value) {
      env.stage = static_cast<uint8_t>(stage);
      env.target = level(value);
      env.step = EnvelopeStep(rate, offset, env.rateKey, env.rateVelocity);
      if (env.target == env.current) env.step = 0;
      if (env.step != 0 && env.current > env.target) env.step = -env.step;
    };
    switch (env.stage) {
      case 0:
        // Equal neighbouring levels would make a segment that goes nowhere, so it is skipped and
        // the following pair is tested in the same call.
        if (e[levelBase + 1] != e[levelBase + 2]) {
          goTo(1, e[rateBase + 1], 64, e[levelBase + 2]);
          break;
        }
        [[fallthrough]];
      case 1:
        if (e[levelBase + 2] == e[levelBase + 3]) {
          env.stage = 3;
        } else {
          goTo(2, e[rateBase + 2], p.image[pp::kDecay], e[levelBase + 3]);
        }
        break;
      case 2: env.stage = 3; break;
      case 4: env.stage = 5; break;
      default: break;
    }
  }
  return env.current != before;
}

void ToneGeneratorEngine::ReleaseEnvelopes(EngineVoice& v, const PartRecord& p) {
  if (v.element == nullptr) return;
  for (int which = 0; which < 2; ++which) {
    const bool pitch = which == 0;
    // The snapshot below must be taken before the stage changes, because the portamento branches
    // of the setup methods resume from it.
    SoftEnvelope& env = pitch ? v.pitchEnv : v.filterEnv;
    (pitch ? v.pitchSaved : v.filterSaved) = env;
    const uint8_t* e = v.element + (pitch ? elem::kPitchEnv : elem::kFilterEnv);
    const int rateBase = pitch ? 5 : 4, levelBase = pitch ? 9 : 8;
    const int relOffset = pitch ? p.image[pp::kPegReleaseLevel] : 64;
    // Nothing is left to move when the envelope already rests at a level equal to the release
    // level and the part adds no offset.
    if (e[levelBase + 3] == e[levelBase + 4] && env.stage == 3 && relOffset == 64) {
      env.stage = 5;
      continue;
    }
    int rate = e[rateBase + 3];
    const int o = pitch ? p.image[pp::kPegReleaseTime] : 64;
    if (o > 64) rate = std::min(rate, static_cast<int>(tables::kReleaseBound[std::min(o - 64, 110)]));
    else rate = std::min(63, rate - (o - 64) / 2);
    env.stage = 4;
    // A release offset of 64 contributes nothing, while 127 adds 64 * 75 / 2 = 2400 quarter cents.
    env.target = pitch ? PitchLevel(e[levelBase + 4], env.levelScale, e[0]) + PitchLevel(relOffset, 0, 1) - PitchLevel(64, 0, 1)
                       : FilterLevel(e[levelBase + 4], env.levelScale);
    env.step = EnvelopeStep(rate, p.image[pp::kRelease], env.rateKey, env.rateVelocity);
    if (env.target == env.current) env.step = 0;
    if (env.step != 0 && env.current > env.target) env.step = -env.step;
  }
}

void ToneGeneratorEngine::SetupPortamento(EngineVoice& v, const PartRecord& p, const NoteContext& n) {
  v.portaFraction = 0;
  if (!v.portamento || v.element == nullptr) {
    v.portaTarget = v.portaCurrent = 0;
    return;
  }
  const int a = (n.glideFrom - n.key) * tables::kKeyScaleCents[v.element[elem::kKeyToPitch] & 15];
  const EngineVoice* previous = n.previousVoice >= 0 ? &m_voices[n.previousVoice] : nullptr;
  if (p.image[pp::kPortaTime] == 0 || !n.glide) {
    v.portaTarget = v.portaCurrent = 0;
  } else if (previous != nullptr) {
    v.portaTarget = 0;
    // The previous voice may still be gliding, so its remaining distance is added and the pitch
    // continues without a jump. If it had 50 left, this voice starts at a + 50.
    v.portaCurrent = a + (previous->portaCurrent - previous->portaTarget);
  } else {
    v.portaTarget = 0;
    v.portaCurrent = a;
  }
}

bool ToneGeneratorEngine::StepPortamento(EngineVoice& v, const PartRecord& p) {
  if (!v.portamento || v.portaCurrent == v.portaTarget) return false;
  const int t = p.image[pp::kPortaTime];
  const int rate = tables::Get().portamentoRate[t];
  int move = 0;
  if (t < 24) {
    move = 2 * rate;
  } else {
    // From time 24 on, the rate has eight fractional bits, and the remainder carries over between
    // calls. A rate of 0x0140 adds 128 each time, so the moves alternate between 2 and 3.
    v.portaFraction += 2 * (rate & 0xFF);
    move = 2 * (rate >> 8) + (v.portaFraction >> 8);
    v.portaFraction &= 0xFF;
  }
  const int diff = v.portaTarget - v.portaCurrent;
  // Snapping when the rest fits in one move prevents overshoot and makes the equality test at the
  // top end the glide.
  if (std::abs(diff) <= move) {
    v.portaCurrent = v.portaTarget;
  } else {
    v.portaCurrent += diff > 0 ? move : -move;
  }
  return true;
}

}  // namespace synth
