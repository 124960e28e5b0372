// Block processing of a bus: choose the signal, run the insert chain, apply the gain stages
// with their ramps, meter, add the sends into the summing buffers of other buses and write
// the direct output. Runs under the engine lock on the audio thread; every intermediate
// signal lives in the context's scratch buffers or in the caller's buffers, so nothing is
// allocated.
#include "mixengine/CMixBus.h"

#include "mixengine/CMixInsert.h"
#include "mixengine/GainTables.h"

#include <algorithm>

namespace mixengine {
namespace {

// Holds one track bus's gathered constant sends with the other track buses' into the same sums,
// first adding those when they go into other sums.
void HoldSends(HeldSends& sends, SignalTargets& targets, int n) {
  if (targets.count == 0) return;
  if (sends.count && !sends.SameSums(targets)) ReleaseHeldSends(sends, n);
  if (sends.count == 0) {
    std::copy(targets.sums, targets.sums + targets.count, sends.sums);
    sends.sumCount = targets.count;
  }
  sends.signals[sends.count] = targets.signal;
  for (int k = 0; k < targets.count; ++k) sends.gains[k][sends.count] = targets.gains[k];
  ++sends.count;
  targets.count = 0;
  if (sends.count == HeldSends::kMax) ReleaseHeldSends(sends, n);
}

} // namespace

void CMixBus::GetSource(const MixBlock& block, BlockContext& context, Side& side,
                        bool primarySide) {
  const int n = static_cast<int>(context.blockSize);
  side = Side{this};
  if (m_runState == 0) m_runState = 1;
  if (!(m_activity & 1)) {
    if (m_gain.Ramping()) m_gain.Finish();
    return;
  }
  if (m_gain.silent) return;
  if (m_inputOn && m_runState == 1 && m_input >= 0 &&
      static_cast<DWORD>(m_input) < block.inputCount && block.inputs && block.inputs[m_input]) {
    float* in = block.inputs[m_input];
    if (m_shared) {
      float* copy = context.scratch[primarySide ? kScratchPrimary : kScratchSecondary];
      for (int i = 0; i < n; ++i) copy[i] = in[i] * kMinus3dB;
      in = copy;
    }
    side.signal = in;
  } else if (m_type >= 1) {
    side.signal = m_sumHasSignal ? m_sumBuffer.data() : nullptr;
  } else if (m_runState == 1 && m_position < block.trackCount && block.tracks &&
             block.tracks[m_position].buffer) {
    const MixTrackSource& track = block.tracks[m_position];
    side.signal = track.buffer;
    side.fromTrack = true;
    if (track.flags & 1) {
      side.hasLevel = true;
      side.level = track.level;
    }
  }
  if (!side.signal) return;
  if (m_gain.Ramping()) {
    RampBuffer(m_gain, n, side.signal);
  } else if (m_gain.current != 1.0f) {
    Scale(side.signal, n, m_gain.current);
    side.level *= m_gain.current;
  }
}

HRESULT CMixBus::RunChain(void* data, int frames, Layout& layout) {
  HRESULT last = S_OK;
  for (ChainNode& node : m_chain) {
    if (node.state != kInsertOn) continue;
    const Layout want = MakeLayout(node.insert->InputChannels() == 2, (node.flags & kInsert16Bit) != 0);
    ConvertLayoutInPlace(data, frames, layout, want);
    const HRESULT hr = node.insert->ProcessBlock(data, frames);
    if (hr != S_OK) last = hr;
    layout = MakeLayout(node.insert->OutputChannels() == 2, Is16Bit(want));
  }
  return last;
}

HRESULT CMixBus::ProcessInsertsMono(BlockContext& context, Side& side) {
  const int n = static_cast<int>(context.blockSize);
  float* data = side.signal;
  if (!data) {
    data = context.scratch[kScratchPrimary];
    Clear(data, n);
  }
  Layout layout = Layout::MonoFloat;
  const HRESULT hr = RunChain(data, n, layout);
  ConvertLayoutInPlace(data, n, layout, Layout::MonoFloat);
  if (!(m_activity & 1)) {
    side.signal = nullptr;
  } else if (!side.signal && HasSignal(data, n)) {
    side.signal = data;
  }
  m_activity |= 2;
  return hr;
}

HRESULT CMixBus::ProcessInsertsStereo(BlockContext& context, Side& left, Side& right) {
  const int n = static_cast<int>(context.blockSize);
  void* data = context.scratch[kScratchStereo];
  Layout layout = Layout::StereoFloat;
  for (const ChainNode& node : m_chain)
    if (node.state == kInsertOn) {
      layout = MakeLayout(node.insert->InputChannels() == 2, (node.flags & kInsert16Bit) != 0);
      break;
    }
  Interleave(left.signal, right.signal, n, layout, data);
  const HRESULT hr = RunChain(data, n, layout);
  float* outLeft = left.signal ? left.signal : context.scratch[kScratchPrimary];
  float* outRight = right.signal ? right.signal : context.scratch[kScratchSecondary];
  Deinterleave(data, n, layout, outLeft, outRight);
  if (!left.signal && HasSignal(outLeft, n)) left.signal = outLeft;
  if (!right.signal && HasSignal(outRight, n)) right.signal = outRight;
  left.hasLevel = right.hasLevel = false;
  if (!(m_activity & 1)) left.signal = nullptr;
  m_activity |= 2;
  m_partner->m_activity |= 2;
  return hr;
}

void CMixBus::MixExtraSources(const MixBlock& block, BlockContext& context, Side& left,
                              Side& right) {
  const int n = static_cast<int>(context.blockSize);
  for (std::uint32_t i = 0; i < context.sourceCount; ++i) {
    SourceRamp& source = context.sources[i];
    const MixExtraSource* extra =
        i < block.extraCount && block.extras ? &block.extras[i] : nullptr;
    if (!extra || (!extra->left && !extra->right)) {
      source.active = false;
      continue;
    }
    const bool mono = (extra->flags & 1) != 0;
    const float* srcLeft = extra->left ? extra->left : extra->right;
    const float* srcRight = mono || !extra->right ? srcLeft : extra->right;
    float gain = extra->volume > 126 ? 1.0f : SourceVolumeTable()[extra->volume];
    if (mono) gain *= kMinus3dB;
    if (!source.active || m_rampLength == 0) {
      source.ramp.SetTarget(gain, 0);
      source.active = true;
    } else if (gain != source.ramp.target) {
      source.ramp.SetTarget(gain, m_rampLength);
    }
    if (source.ramp.silent) continue;
    Side* sides[2] = {&left, &right};
    const float* channels[2] = {srcLeft, srcRight};
    const bool active = (m_activity & 1) != 0;
    for (int s = 0; s < 2; ++s) {
      if (!sides[s]->signal && active) {
        sides[s]->signal = context.scratch[s == 0 ? kScratchPrimary : kScratchSecondary];
        Clear(sides[s]->signal, n);
      }
    }
    if (source.ramp.Ramping()) {
      float* gains = context.scratch[kScratchPanLeft];
      StepRamp(source.ramp, n, [&](int k, float g) { gains[k] = g; });
      for (int s = 0; s < 2; ++s)
        if (sides[s]->signal)
          for (int k = 0; k < n; ++k) sides[s]->signal[k] += gains[k] * channels[s][k];
    } else {
      for (int s = 0; s < 2; ++s)
        if (sides[s]->signal)
          for (int k = 0; k < n; ++k) sides[s]->signal[k] += gain * channels[s][k];
    }
    if (source.ramp.silent) source.active = false;
  }
}

bool CMixBus::MayKeepHeldPairs(const MixBlock& block, const HeldPairs& held) const {
  return m_type == 0 && !m_partner && !m_inputOn && m_position < block.trackCount &&
         block.tracks && !held.Holds(block.tracks[m_position].buffer);
}

HRESULT CMixBus::ProcessBlock(const MixBlock& block, BlockContext& context) {
  if (m_partner && !m_primary) return S_OK;
  const int n = static_cast<int>(context.blockSize);
  if (context.held.Any() && !MayKeepHeldPairs(block, context.held))
    ReleaseHeldPairs(context.held, n);
  HRESULT hr = S_OK;
  const bool runChain = m_insertsOn > 0;
  if (!m_partner) {
    Side side;
    GetSource(block, context, side, true);
    if (runChain && ((m_activity & 2) || side.signal)) hr = ProcessInsertsMono(context, side);
    if (side.signal) {
      Distribute(block, context, side, nullptr);
    } else {
      if (m_rampsPending) FinishRamps();
      WriteDirectOutput(block, nullptr, nullptr);
      m_sumHasSignal = false;
    }
    return hr;
  }
  Side left;
  Side right;
  GetSource(block, context, left, true);
  m_partner->GetSource(block, context, right, false);
  if (runChain && ((m_activity & 2) || left.signal || right.signal))
    hr = ProcessInsertsStereo(context, left, right);
  float* taps[2] = {nullptr, nullptr};
  if (m_type == 4) {
    Side* sides[2] = {&left, &right};
    float* extraOut[2] = {block.extraOutA, block.extraOutB};
    for (int s = 0; s < 2; ++s) {
      if (!extraOut[s]) continue;
      CMixBus* bus = sides[s]->bus;
      if (sides[s]->signal && !bus->m_fader.silent) {
        Copy(extraOut[s], sides[s]->signal, n);
      } else {
        Clear(extraOut[s], n);
      }
      taps[s] = extraOut[s];
    }
    if (m_runState == 1) MixExtraSources(block, context, left, right);
  }
  Side* sides[2] = {&left, &right};
  for (int s = 0; s < 2; ++s) {
    CMixBus* bus = sides[s]->bus;
    if (sides[s]->signal) {
      bus->Distribute(block, context, *sides[s], taps[s]);
    } else {
      if (bus->m_rampsPending) bus->FinishRamps();
      bus->WriteDirectOutput(block, nullptr, nullptr);
      bus->m_sumHasSignal = false;
    }
  }
  return hr;
}

void CMixBus::Distribute(const MixBlock& block, BlockContext& context, Side& side, float* tap) {
  const int n = static_cast<int>(context.blockSize);
  float* signal = side.signal;
  bool recount = false;

  if (m_enable.Ramping()) {
    RampBuffer(m_enable, n, signal, nullptr, tap);
    recount |= m_enable.silent;
  }

  const float* panLeft = nullptr;
  const float* panRight = nullptr;
  if (m_panLeft.Ramping()) {
    float* l = context.scratch[kScratchPanLeft];
    float* r = context.scratch[kScratchPanRight];
    const std::uint32_t shared = m_panLeft.samplesLeft;
    StepRamp(m_panLeft, n, [&](int i, float g) { l[i] = g; });
    m_panRight.samplesLeft = shared;
    StepRamp(m_panRight, n, [&](int i, float g) { r[i] = g; });
    panLeft = l;
    panRight = r;
  }

  const bool hasPost = m_output >= 0 || m_meterState == 2 || m_activeSends[kSendLeft] ||
                       m_activeSends[kSendRight] || m_activeSends[kSendAux];
  const float* post = nullptr;
  // The post-fader signal is post x postGain. A constant fader gain that only the meter and
  // the route sends see is folded into their gains, so the faded signal is not written out.
  float postGain = 1.0f;
  const bool postNeeded = panLeft != nullptr || m_activeSends[kSendAux] ||
                          (m_output >= 0 && m_directOn && m_directPost);
  if (hasPost && !m_fader.silent) {
    if (m_fader.Ramping()) {
      RampBuffer(m_fader, n, signal, context.scratch[kScratchPost], tap);
      post = context.scratch[kScratchPost];
      recount |= m_fader.silent;
    } else if (m_fader.current == 1.0f) {
      post = signal;
    } else if (!postNeeded) {
      postGain = m_fader.current;
      if (tap) Scale(tap, n, postGain);
      post = signal;
    } else {
      float* p = context.scratch[kScratchPost];
      const float g = m_fader.current;
      for (int i = 0; i < n; ++i) p[i] = g * signal[i];
      if (tap) Scale(tap, n, g);
      post = p;
    }
  } else if (m_fader.Ramping()) {
    m_fader.Finish();
    recount = true;
  }

  if (m_meterState == 2) {
    const float peak = side.hasLevel ? m_fader.current * side.level : post ? postGain * Peak(post, n) : 0.0f;
    HoldPeak(peak);
  }

  const bool pairAdded =
      post && AddConstantSendPair(context, n, post, postGain, side.fromTrack && post == signal);
  // Every other add into a sum comes after the held pairs', in the order of the buses. The
  // auxiliary sends add into other sums as a rule (effect and auxiliary buses), so the held
  // pairs wait on unless one of them reaches the held sums.
  if (!pairAdded || (m_activeSends[kSendAux] && AuxReachesHeldPairs(context.held)))
    ReleaseHeldPairs(context.held, n);
  if (post && !pairAdded) {
    for (int kind = kSendLeft; kind <= kSendRight; ++kind) {
      if (!m_activeSends[static_cast<std::size_t>(kind)]) continue;
      const float* pan = kind == kSendLeft ? panLeft : panRight;
      const float panConst = (kind == kSendLeft ? m_panLeft.current : m_panRight.current) * postGain;
      FindSoundingSend(kind, [&](Send& s) {
        float* dest = s.destination->GetSumBuffer();
        if (!dest) {
          if (s.ramp.Ramping()) s.ramp.Finish();
          recount |= s.ramp.silent;
          return false;
        }
        recount |= MixWithRamp(s.ramp, n, post, pan, panConst, dest);
        return false;
      });
    }
  }

  if (m_activeSends[kSendAux]) {
    // The constant sends with a constant pan are gathered and added into all their sums in one
    // pass over their source. Each sum gets one add of this bus, so the order of the adds
    // into every sum stays the buses' order.
    SignalTargets constant;
    // The sums a send adds into in this block (either may be null).
    const auto sumsOf = [&](const Send& s, float*& dl, float*& dr) {
      CMixBus* d = s.destination;
      dl = dr = nullptr;
      if (d->m_partner && d->m_primary) {
        dl = m_panLeft.silent ? nullptr : d->GetSumBuffer();
        dr = m_panRight.silent ? nullptr : d->m_partner->GetSumBuffer();
      } else {
        dl = d->GetSumBuffer();
      }
    };
    // Gathers a constant share of `source` (a constant pan on a linked destination: both sides
    // in the same pass over the source, as the two ramp-stepping adds below would one side at a
    // time); false, having gathered nothing, when the send ramps, pans per sample, adds in place
    // or does not fit `gather`.
    const auto gatherShare = [&](const Send& s, const float* source, float* dl, float* dr, auto&& gather) {
      if (s.ramp.Ramping() || !source || source == dl || source == dr) return false;
      if (!s.destination->m_partner || !s.destination->m_primary) return dl && gather(dl, s.ramp.current);
      if (!dl || !dr || panLeft || dl == dr) return false;
      const SignalTargets before = constant;
      if (gather(dl, ConstantSendGain(s.ramp.current, m_panLeft.current)) &&
          gather(dr, ConstantSendGain(s.ramp.current, m_panRight.current)))
        return true;
      constant = before;
      return false;
    };
    // When every sounding send is a constant share of the caller's track buffer (unchanged for
    // the rest of the block), the shares may wait with other track buses' into the same sums.
    const bool allConstant =
        side.fromTrack && !FindSoundingSend(kSendAux, [&](const Send& s) {
          float* dl;
          float* dr;
          sumsOf(s, dl, dr);
          const float* source = AuxSource(s, post, signal);
          return s.pendingToggle || source != signal ||
                 !gatherShare(s, source, dl, dr, [&](float* sum, float gain) {
                   return TryGatherTarget(constant, source, sum, gain);
                 });
        });
    if (allConstant) {
      HoldSends(context.held.sends, constant, n);
    } else {
      constant.count = 0;
      // What this bus adds now comes after what earlier buses hold.
      ReleaseHeldSends(context.held.sends, n);
      // Adds one send into its destination (or gathers it); true when its ramp ended at 0.
      auto mixAux = [&](Send& s) {
        const float* source = AuxSource(s, post, signal);
        float* dl;
        float* dr;
        sumsOf(s, dl, dr);
        if (!source || (!dl && !dr)) {
          if (s.ramp.Ramping()) s.ramp.Finish();
          return s.ramp.silent;
        }
        if (gatherShare(s, source, dl, dr, [&](float* sum, float gain) {
              GatherTarget(constant, source, sum, gain, n);
              return true;
            }))
          return false;
        if (!s.destination->m_partner || !s.destination->m_primary)
          return MixWithRamp(s.ramp, n, source, nullptr, 1.0f, dl);
        // Both sides step the same send ramp: the right side replays the left side's ramp.
        bool ended = false;
        const Ramp before = s.ramp;
        if (dl) ended |= MixWithRamp(s.ramp, n, source, panLeft, m_panLeft.current, dl);
        if (dr) {
          Ramp again = before;
          ended |= MixWithRamp(again, n, source, panRight, m_panRight.current, dr);
          s.ramp = again;
        }
        return ended;
      };
      FindSoundingSend(kSendAux, [&](Send& s) {
        recount |= mixAux(s);
        if (s.pendingToggle && !s.ramp.Ramping()) {
          CompleteAuxSwitch(s);
          recount = true;
        }
        return false;
      });
      AddToTargets(constant, n);
    }
  }

  WriteDirectOutput(block, post, signal);

  if (m_sumHasSignal) {
    Clear(m_sumBuffer.data(), n);
    m_sumHasSignal = false;
  }
  if (recount) RecountSends();
  m_rampsPending = m_enable.Ramping() || m_gain.Ramping() || m_fader.Ramping() ||
                   m_panLeft.Ramping() || m_rampsPending;
}

bool CMixBus::AuxReachesHeldPairs(const HeldPairs& held) const {
  if (held.count == 0) return false;
  const auto isHeldSum = [&](const float* sum) { return sum && (sum == held.left || sum == held.right); };
  // A silent send adds nothing this block.
  return FindSoundingSend(kSendAux, [&](const Send& s) {
           const CMixBus* d = s.destination;
           return isHeldSum(d->m_sumBuffer.data()) || (d->m_partner && isHeldSum(d->m_partner->m_sumBuffer.data()));
         }) != nullptr;
}

bool CMixBus::AddConstantSendPair(BlockContext& context, int n, const float* post,
                                  float postGain, bool holdable) {
  // The one send of a side that sounds (the general path passes silent ones over too); null
  // when none or more than one does.
  const auto onlySounding = [this](int kind) {
    const Send* found = nullptr;
    const bool more = FindSoundingSend(kind, [&](const Send& s) {
                        if (found) return true;
                        found = &s;
                        return false;
                      }) != nullptr;
    return more ? nullptr : found;
  };
  const Send* left = onlySounding(kSendLeft);
  const Send* right = onlySounding(kSendRight);
  if (m_panLeft.Ramping() || !m_activeSends[kSendLeft] || !m_activeSends[kSendRight] || !left ||
      !right || left->ramp.Ramping() || right->ramp.Ramping())
    return false;
  float* destLeft = left->destination->GetSumBuffer();
  float* destRight = right->destination->GetSumBuffer();
  if (!destLeft || !destRight || destLeft == destRight || destLeft == post || destRight == post)
    return false;
  const float gainLeft = left->ramp.current * m_panLeft.current * postGain;
  const float gainRight = right->ramp.current * m_panRight.current * postGain;
  HeldPairs& held = context.held;
  if (held.count && (held.left != destLeft || held.right != destRight))
    ReleaseHeldPairs(held, n);
  held.left = destLeft;
  held.right = destRight;
  held.signals[held.count++] = ScaledSignal{post, gainLeft, gainRight};
  if (!holdable || held.count == HeldPairs::kMax) ReleaseHeldPairs(held, n);
  return true;
}

void CMixBus::WriteDirectOutput(const MixBlock& block, const float* post, const float* pre) {
  if (m_output < 0 || static_cast<DWORD>(m_output) >= block.outputCount || !block.outputs)
    return;
  float* out = block.outputs[m_output];
  if (!out) return;
  const int n = static_cast<int>(m_blockSize);
  const float* from = m_directOn ? (m_directPost ? post : pre) : nullptr;
  if (from) {
    Copy(out, from, n);
  } else {
    Clear(out, n);
  }
}

} // namespace mixengine
