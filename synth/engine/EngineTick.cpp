/*
 * Spreads periodic work over 128 voices, treated as four banks of 32: each voice job has its own
 * rotating slot index and handles that slot in all four banks. The functions that react to a
 * parameter change mostly write no registers; they mark a part's cached sums dirty and set bits in
 * a voice's refresh field. RefreshVoice serves bit 0, while PitchStep serves bits 1 and 2, and
 * CachedSum recomputes a sum only when it is next needed. PollVoice turns the envelope status into
 * a loudness, which PartMeter reads, and into state changes that end in FreeVoice.
 */
#include <algorithm>
#include <cstdlib>

#include "synth/engine/EngineTables.h"
#include "synth/engine/ToneGeneratorEngine.h"

// The 10-ms tick: polyphony, effect fades, delayed key-ons, voice refresh, envelope polling,
// the software envelopes, glides and LFO fades, drum countdowns and part meters; and the
// cached controller sums.
namespace synth {

void ToneGeneratorEngine::EngineTick() {
  SetPolyphony(m_polyphonyRequest);
  m_effects.Tick();
  DelayedKeyOns();
  // Four slots in four banks make 16 voices a tick, so a voice is refreshed every eighth tick.
  for (int i = 0; i < 4; ++i) {
    m_refreshIndex = (m_refreshIndex + 1) % 32;
    for (int b = 0; b < 4; ++b) RefreshVoice(m_refreshIndex + 32 * b);
  }
  // Eight slots a tick bring PollVoice to a given voice every fourth tick.
  for (int i = 0; i < 8; ++i) {
    m_pollIndex = (m_pollIndex + 1) % 32;
    for (int b = 0; b < 4; ++b) PollVoice(m_pollIndex + 32 * b);
  }
  // Sixteen rounds give LfoFade half the voices per tick. The inner pair gives PitchStep all 128,
  // and the odd rounds give DrumCountdown a quarter. Fade, delay and countdown values are
  // therefore counted in visits of different length.
  for (int round = 0; round < 16; ++round) {
    m_lfoIndex = (m_lfoIndex + 1) % 32;
    for (int b = 0; b < 4; ++b) LfoFade(m_lfoIndex + 32 * b);
    for (int twice = 0; twice < 2; ++twice) {
      m_pitchIndex = (m_pitchIndex + 1) % 32;
      for (int b = 0; b < 4; ++b) PitchStep(m_pitchIndex + 32 * b);
    }
    if (round % 2 == 1) {
      m_drumIndex = (m_drumIndex + 1) % 32;
      for (int b = 0; b < 4; ++b) DrumCountdown(m_drumIndex + 32 * b);
    }
  }
  for (int i = 0; i < 4; ++i) {
    PartMeter(m_meterPart);
    m_meterPart = (m_meterPart + 1) % 16;
  }
}

void ToneGeneratorEngine::ResetSchedulers() {
  m_delayedCount = 0;
  // Indices are advanced before use, so 31 makes these jobs start at slot 0, while the two set to
  // 0 start at slot 1.
  m_lfoIndex = m_pitchIndex = m_drumIndex = 31;
  m_refreshIndex = m_pollIndex = 0;
}

uint8_t ToneGeneratorEngine::NextRandom() {
  // The mask wraps the negative result into a byte: 0 leads to 17, and 17 leads to 244. The
  // sequence is fully determined by the current m_random.
  m_random = static_cast<uint8_t>((17 - 77 * m_random) & 0xFF);
  return m_random;
}

int ToneGeneratorEngine::ComputeSum(const PartRecord& p, int kind) const {
  struct Source {
    int value;
    int base;
  };
  const Source sources[4] = {{p.modulation, pp::kModWheel},
                             {p.channelPressure, pp::kChannelPressure},
                             {p.ac1Value, pp::kAc1},
                             {p.ac2Value, pp::kAc2}};
  const int bend = p.pitchBend - 8192;
  const uint8_t* m = p.image.data();
  int sum = 0;
  switch (kind) {
    case kSumPitch:
      // Division truncates, so the lowest tuning would give -99; the special case makes it a full
      // -100. The highest, 8191, gives 99.
      sum = p.fineTune == -8192 ? -100 : p.fineTune / 82;
      for (const Source& s : sources) {
        // The factor is about 0.786, so a source at 127 with a depth 24 above centre adds 2396.
        // Multiplying before dividing keeps the precision, and the product still fits in an int.
        if (s.value != 0) sum += s.value * (m[s.base + pp::kPitch] - 64) * 51527 / 65536;
      }
      return sum;
    case kSumFilter: {
      const int o = m[pp::kCutoff];
      if (m_systemMode == 1) {
        sum = (o - 64) * 16;
      } else {
        const auto& c = tables::Get().cutoffCompat;
        // The table covers distances from the centre, so the lower side is negated. The clamp
        // keeps the index within the filled entries 0 to 64.
        sum = o >= 64 ? c[std::min(o - 64, 64)] * 8 : -c[std::min(64 - o, 64)] * 8;
      }
      if (bend != 0) sum += (m[pp::kBend + pp::kFilter] - 64) * bend / 256;
      for (const Source& s : sources) {
        if (m[s.base + pp::kFilter] != 64) sum += (m[s.base + pp::kFilter] - 64) * s.value / 4;
      }
      return sum;
    }
    case kSumAmp: {
      // Depth 64 is neutral and lower values reduce the level. Value 127 at depth 127 gives 93.
      auto amp = [](int depth, int value) { return depth == 64 ? 0 : value * 3 * (depth - 64) / 256; };
      // Dividing by 64 brings the 14-bit bend to -128..127, close to the range of the other
      // sources.
      if (bend != 0) sum += amp(m[pp::kBend + pp::kAmp], bend / 64);
      for (const Source& s : sources) {
        if (s.value != 0) sum += amp(m[s.base + pp::kAmp], s.value);
      }
      return sum;
    }
    case kSumLfoPitch:
      // These depths start at 0 rather than at a centre of 64, and bending either way deepens the
      // effect.
      sum = std::abs(bend) / 64 * m[pp::kBend + pp::kLfoPitch] / 128;
      for (const Source& s : sources) sum += s.value * m[s.base + pp::kLfoPitch] / 128;
      return std::min(sum, 127);
    case kSumLfoFilter:
      // The coarser divisors keep contributions small: with 7-bit values, a full bend or one full
      // source adds at most 15.
      sum = std::abs(bend) / 256 * m[pp::kBend + pp::kLfoFilter] / 256;
      for (const Source& s : sources) sum += s.value * m[s.base + pp::kLfoFilter] / 1024;
      return sum;
    default:
      sum = std::abs(bend) / 256 * m[pp::kBend + pp::kLfoAmp] / 256;
      for (const Source& s : sources) sum += s.value * m[s.base + pp::kLfoAmp] / 1024;
      return std::min(sum, 127);
  }
}

// Bit number and sum index are the same kind. A change to anything ComputeSum reads must set the
// dirty bits, or the old sum stays in use.
int ToneGeneratorEngine::CachedSum(PartRecord& p, int kind) {
  if ((p.dirty & (1 << kind)) != 0) {
    p.sums[kind] = ComputeSum(p, kind);
    p.dirty &= static_cast<uint8_t>(~(1 << kind));
  }
  return p.sums[kind];
}

void ToneGeneratorEngine::MarkPartChanged(PartRecord& p) {
  // Six bits for the six kinds of sum.
  p.dirty = 0x3F;
  for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) m_voices[v].refresh |= 7;
}

void ToneGeneratorEngine::MarkDrumModeChanged(int mode) {
  for (PartRecord& p : m_parts) {
    if (p.Mode() == mode) MarkPartChanged(p);
  }
}

void ToneGeneratorEngine::PartLevelsChanged() {
  for (PartRecord& p : m_parts) {
    LevelProduct(p);
    MarkPartChanged(p);
  }
}

void ToneGeneratorEngine::ReapplyLevels(PartRecord& p) {
  LevelProduct(p);
  MarkPartChanged(p);
}

void ToneGeneratorEngine::UpdateReleases(PartRecord& p) {
  for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
    EngineVoice& voice = m_voices[v];
    if (voice.element == nullptr) continue;
    // The scaling depth is centred on 64. Key 72 with centre 60 and scaling 80 gives 12 * 256 /
    // 256 = 12; a scaling below 64 reverses the sign.
    const int k = (voice.key - voice.element[voicedata::elem::kAmpCentre]) *
                  ((voice.element[voicedata::elem::kAmpKeyScaling] - 64) * 16) / 256;
    voice.releaseRate = static_cast<uint8_t>(
        ReleaseRate(std::min<int>(voice.element[voicedata::elem::kRelease], 63), p.image[pp::kRelease], k));
    // Only a voice already releasing needs its rate rewritten now; for the others the new rate is
    // just stored.
    if (voice.state == vs::kReleaseRequested) voice.refresh |= 1;
  }
}

void ToneGeneratorEngine::ReapplyAttacks(PartRecord& p) {
  for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) {
    EngineVoice& voice = m_voices[v];
    if (voice.element == nullptr) continue;
    voice.attackCode = static_cast<uint8_t>(
        AttackCode(std::min<int>(voice.element[voicedata::elem::kAttack], 63), p.image[pp::kAttack]));
    voice.refresh |= 1;
  }
}

void ToneGeneratorEngine::AddDelayed(int voice) {
  // The caller has to give the voice a positive delayCounter, because DelayedKeyOns passes over
  // entries at zero and leaves them queued.
  if (m_delayedCount < 128) m_delayed[m_delayedCount++] = static_cast<uint8_t>(voice);
}

void ToneGeneratorEngine::CancelDelayed(int voice) {
  for (int i = 0; i < m_delayedCount; ++i) {
    if (m_delayed[i] == voice) {
      // The last entry fills the gap, so removal is cheap but the queue keeps no order.
      m_delayed[i] = m_delayed[--m_delayedCount];
      break;
    }
  }
  m_voices[voice].delayCounter = 0;
}

void ToneGeneratorEngine::DelayedKeyOns() {
  bool any = false;
  for (int i = 0; i < m_delayedCount;) {
    EngineVoice& v = m_voices[m_delayed[i]];
    if (v.delayCounter > 0) {
      // Decided before the subtraction: a counter of 50 goes to 30, then 10, and the key-on comes
      // on the third tick.
      const bool due = v.delayCounter <= 20;
      v.delayCounter -= 20;
      if (due) {
        v.delayCounter = 0;
        v.hold = false;
        KeyOn(v.number);
        any = true;
        m_delayed[i] = m_delayed[--m_delayedCount];
        // Skips the increment because the entry just moved into position i has not been examined
        // yet.
        continue;
      }
    }
    ++i;
  }
  // Called once after the loop, for the whole batch that came due in this tick.
  if (any) WriteKeyOnMasks();
}

void ToneGeneratorEngine::RefreshVoice(int voice) {
  EngineVoice& v = m_voices[voice];
  // A part number above 15 would index past the 16 parts; 255 marks a voice that belongs to no
  // part.
  if (v.state == vs::kFree || (v.refresh & 1) == 0 || v.part > 15) return;
  v.refresh &= static_cast<uint8_t>(~1);
  PartRecord& p = m_parts[v.part];
  // The results are dropped on purpose: these calls bring p.sums up to date before the helpers
  // below run.
  CachedSum(p, kSumAmp);
  CachedSum(p, kSumPitch);
  CachedSum(p, kSumFilter);
  m_stage.totalLevel = TotalLevelCode(v, p);
  StageLfoRegisters(v, p);
  // A random pan position, or a part pan of 0, keeps the byte already chosen, so a refresh does
  // not move the voice.
  if (!v.randomPan && p.image[pp::kPan] != 0) {
    SetupPan(v, p);
  } else {
    m_stage.pan = v.panByte;
  }
  SetupSends(v, p);
  // Rewriting the release lets a rate changed by UpdateReleases act on a voice that is already
  // fading.
  if (v.state == vs::kReleaseRequested) WriteRelease(voice, v.releaseRate + 128, 255);
  // PitchStep returns early for kind 1, so pitch and filter are written here, with 65, the same
  // glide PitchStep uses after a controller change.
  if (v.kind == 1) {
    WriteWord(1664, voice, ComputePitchWord(v, p));
    WriteFilter(voice, ComputeCutoff(v, p), ComputeResonance(v, p), 65);
  }
  WriteByte(1472, voice, m_stage.totalLevel);
  WriteByte(1152, voice, m_stage.lfoWave | m_stage.lfoSpeed);
  WriteByte(1089, voice, (m_stage.lfoAmpDepth & 31) | m_stage.lfoFilterDepth);
  WriteByte(1153, voice, m_stage.lfoPitchDepth);
  WriteByte(1344, voice, m_stage.reverb);
  WriteByte(1345, voice, m_stage.dry);
  WriteByte(1408, voice, m_stage.chorus);
  WriteByte(1409, voice, m_stage.variation);
  WriteByte(1473, voice, m_stage.pan);
  v.levelCode = static_cast<uint8_t>(m_stage.totalLevel);
  v.panByte = static_cast<uint8_t>(m_stage.pan);
  v.refresh |= 6;  // pitch and filter follow on the next pitch step
}

void ToneGeneratorEngine::PollVoice(int voice) {
  EngineVoice& v = m_voices[voice];
  if (v.state == vs::kFree || v.delayCounter > 0) return;
  if (v.state == vs::kDelayCancelled) {
    FreeVoice(voice);
    return;
  }
  const int b = EnvelopeStatus(voice);
  // The low six bits count attenuation, so c is a level from 252 down to 0 in steps of 4.
  const int c = static_cast<uint8_t>(4 * (63 - (b & 63)));
  v.loudness = v.velocity * c / 128;
  if ((b & 0x80) != 0) {
    // Removes the share due to velocity, floored at 0: c = 212 with an attenuation of 20 leaves
    // 172.
    const int e = std::min(192, 2 * v.velocityAttenuation);
    v.releaseLevel = c < e ? 0 : c - e;
  }
  const bool arrived = (b & 0xC0) == 0xC0;
  const bool noteOffVoice = v.kind != 1 || v.receiveNoteOff;
  switch (v.state) {
    case vs::kSounding:
    case vs::kReleasedInDecay1:
      if (arrived) {
        WriteRelease(voice, v.decay2Rate, v.decay2Target);
        v.state = vs::kDecay2;
      }
      break;
    case vs::kReleaseRequested: {
      // A voice is freed once c falls below the threshold. With 32, that first happens at c = 28.
      // Reaching the target, or ignoring note-off, allows an earlier cut; hold blocks it in either
      // case.
      const int threshold = noteOffVoice ? (arrived ? 128 : 32) : 112;
      if (c < threshold && !v.hold) FreeVoice(voice);
      break;
    }
    case vs::kDecay2: {
      const int threshold = noteOffVoice ? 32 : (v.drumCountdown != 0 ? 112 : 128);
      if (c < threshold && !v.hold) FreeVoice(voice);
      break;
    }
    default: break;
  }
}

void ToneGeneratorEngine::FreeVoice(int voice) {
  EngineVoice& v = m_voices[voice];
  v.releaseLevel = 0;
  v.drumCountdown = 0;
  v.state = vs::kFree;
  v.keyOnPending = false;
  // Takes the voice out of the queue, so that a pending delay cannot key on a voice that has been
  // freed.
  if (v.delayCounter > 0) CancelDelayed(voice);
  if (v.part != 255) ReleaseVoice(voice);
}

void ToneGeneratorEngine::LfoFade(int voice) {
  EngineVoice& v = m_voices[voice];
  if (v.state == vs::kFree || v.kind == 1 || v.element == nullptr) return;
  const int before = v.lfoDepth;
  // Stage 0 waits out the delay, 1 ramps and 2 is finished. A delay of 3 uses three visits, and
  // the first step comes on the fourth.
  if (v.lfoFadeStage == 0) {
    if (v.lfoDelay > 0) {
      --v.lfoDelay;
    } else {
      v.lfoDepth = std::min(v.lfoTarget, v.lfoDepth + v.lfoStep);
      v.lfoFadeStage = v.lfoDepth >= v.lfoTarget ? 2 : 1;
    }
  } else if (v.lfoFadeStage == 1) {
    v.lfoDepth = std::min(v.lfoTarget, v.lfoDepth + v.lfoStep);
    if (v.lfoDepth >= v.lfoTarget) v.lfoFadeStage = 2;
  }
  if (v.lfoDepth != before) v.refresh |= 1;
  // A countdown of 0 turns the random offset off, since neither branch then runs. Otherwise it
  // reloads to between 1 and 64 visits, shorter for higher speeds.
  if (v.randomCountdown == 1) {
    const int r = NextRandom();
    v.randomOffset = v.element[voicedata::elem::kLfoPitch] * (r / 2) / 4;
    v.refresh |= 4;
    v.randomCountdown = std::max(1, 64 - (v.element[voicedata::elem::kLfoSpeed] & 63));
  } else if (v.randomCountdown > 1) {
    --v.randomCountdown;
  }
}

void ToneGeneratorEngine::PitchStep(int voice) {
  EngineVoice& v = m_voices[voice];
  if (v.state == vs::kFree || v.kind == 1 || v.element == nullptr || v.part > 15) return;
  PartRecord& p = m_parts[v.part];
  bool changed = (v.refresh & 6) != 0;
  // The |= operator does not short-circuit, so portamento and both envelopes advance on each pass
  // even when a change is already known.
  changed |= StepPortamento(v, p);
  changed |= StepEnvelope(v, v.pitchEnv, true, p);
  changed |= StepEnvelope(v, v.filterEnv, false, p);
  if (!changed) return;
  v.refresh &= static_cast<uint8_t>(~6);
  CachedSum(p, kSumPitch);
  const int filterSum = CachedSum(p, kSumFilter);
  WriteWord(1664, voice, ComputePitchWord(v, p));
  const int cutoff = ComputeCutoff(v, p);
  int glide = v.glideRate;
  // A controller change forces glide 65 and restarts the count at 129. That rate is then held
  // until the count reaches 192, after 63 further updates without a new sum change.
  if (filterSum != v.lastSum) {
    glide = 65;
    v.glideState = 129;
    v.lastSum = filterSum;
  } else if (v.glideState >= 192) {
    // Larger jumps get a higher rate: a cutoff move of 100 looks up entry 50 and gives 79. Halved
    // moves of 128 to 255 share the last entry, and beyond that it is 96.
    const int change = std::abs(cutoff - v.lastCutoff) / 2;
    glide = std::max<int>(change > 255 ? 96 : tables::kGlideRate[std::min(change, 127)],
                          v.glideState > 192 ? v.glideRate : 0);
    // Above 192 the previous rate acts as a lower limit while the count runs back down to 192.
    if (v.glideState > 192) --v.glideState;
  } else {
    ++v.glideState;
  }
  v.glideRate = static_cast<uint8_t>(glide);
  v.lastCutoff = cutoff;
  WriteFilter(voice, cutoff, ComputeResonance(v, p), glide & 0x7F);
}

void ToneGeneratorEngine::DrumCountdown(int voice) {
  EngineVoice& v = m_voices[voice];
  // Zero means no timer is running, and testing it first keeps the decrement from going below
  // zero.
  if (v.state == vs::kFree || v.kind != 1 || v.receiveNoteOff || v.drumCountdown == 0) return;
  if (--v.drumCountdown == 0) {
    v.state = v.state == vs::kSounding ? vs::kReleasedInDecay1 : vs::kDecay2;
    v.keyOnPending = false;
    v.releaseLevel = 0;
    FreeVoice(voice);
  }
}

void ToneGeneratorEngine::PartMeter(int part) {
  PartRecord& p = m_parts[part];
  if (p.heldCount == 0) {
    p.levelMeter = 0;
    return;
  }
  int loudest = 0;
  // Uses the loudness left by the last PollVoice visit, which can be a few ticks old.
  for (int v = p.noteHead; v != kNoVoice; v = m_voices[v].nextNote) loudest = std::max(loudest, m_voices[v].loudness);
  const int c = std::clamp(CachedSum(p, kSumAmp) + p.levelProduct - m_masterAttenuation, 0, 128);
  // A level of 100 and a loudness of 200 give 78; the clamp above keeps the meter from going
  // negative.
  p.levelMeter = c * loudest / 256;
}

}  // namespace synth
