/*
 * Runs one reverb algorithm on whichever registers and codes a map names. Both entry points wrap
 * the delay line in a lane type and call the same template, so a change there reaches the scalar
 * and the vector form together. The input passes a feedback write and two diffusion sections into
 * four damped lines, whose taps join the early tap in the two outputs. The delay line and the
 * ReverbState carry the sound from block to block, so they belong together.
 */
#include "synth/chip/ReverbNetwork.h"

#include "synth/chip/ChipConstants.h"
#include "synth/chip/NetworkLanes.h"

namespace synth {

// Values fill the fields by position. The d fields number delay registers and the c fields
// coefficient codes, two separate ranges: 28 here is both the second line's dRead and cLateL.
const ReverbMap kReverbEngineMap = {
    8,  17, 51,
    11, 16, 41, 42,
    43, 44,
    13, 21, {56, 57, 58, 59},
    {{12, 31, 89, 90, 91}, {28, 33, 92, 93, 94}, {30, 34, 98, 99, 100}, {32, 35, 101, 102, 103}},
    {3, 2, 1, 0}, {6, 5, 4, 7}, 63,
    28, 27, 33, 32,
    {18, 24}, {69, 70, 71, 72},
    {23, 29}, {81, 82, 83, 84}};

const ReverbMap kVariationReverbMap = {
    36, 39, 117,
    37, 40, 118, 119,
    120, 121,
    38, 41, {122, 123, 124, 125},
    {{52, 56, 165, 166, 167}, {53, 58, 168, 169, 170}, {57, 61, 179, 180, 181},
     {59, 62, 182, 183, 184}},
    {46, 45, 44, 43}, {49, 48, 47, 50}, 42,
    143, 147, 156, 160,
    {55, 60}, {175, 176, 177, 178},
    {51, 54}, {161, 162, 163, 164}};

namespace {

// One block of the network; every M[...] is read at its place in the sequence, so it sees the
// writes made before it in the same sample.
template <class Lanes>
void RunNetwork(const ReverbMap& map, Lanes& m, ReverbState& state, const float* in,
                float* left, float* right) {
  using Value = typename Lanes::Value;
  // A pass covers kWidth samples, so kBlockFrames has to be a multiple of it, or the last pass
  // would run past the block.
  for (int i = 0; i < kBlockFrames; i += Lanes::kWidth) {
    // Loaded before this pass stores its outputs, which is what lets left and right alias in.
    const Value y = Lanes::In(in + i);
    m.Store(map.dFeed, m.K(map.cFeed) * m.Load(map.dIn) + y);
    m.Store(map.dAp1Write, m.K(map.cAp1a) * m.Load(map.dAp1Read) + m.K(map.cAp1b) * m.Load(map.dIn));
    Value g = m.K(map.cG1) * m.Load(map.dAp1Read) + m.K(map.cG2) * m.Load(map.dIn);
    g = AllPassStep(m, map.dAp2Read, map.dAp2Write, map.cAp2, g);
    for (int k = 0; k < 4; ++k) {
      const ReverbMap::Line& line = map.lines[k];
      m.Line(line.dRead, line.dWrite, line.cPrev, line.cRead, line.cG, g, state.tap[k]);
    }
    // One late gain is factored out of the four taps. For the reverb engine it is slot 28; the
    // balance conversion gives slots 29 to 31 the same code.
    const Value l = m.K(map.cLateL) * (m.Load(map.dTapsL[0]) + m.Load(map.dTapsL[1]) +
                                       m.Load(map.dTapsL[2]) + m.Load(map.dTapsL[3])) +
                    m.K(map.cEarlyL) * m.Load(map.dEarly);
    const Value outL = AllPassStep(m, map.dOutL[0], map.dOutL[1], map.cOutL, l);
    const Value r = m.K(map.cLateR) * (m.Load(map.dTapsR[0]) + m.Load(map.dTapsR[1]) +
                                       m.Load(map.dTapsR[2]) + m.Load(map.dTapsR[3])) +
                    m.K(map.cEarlyR) * m.Load(map.dEarly);
    const Value outR = AllPassStep(m, map.dOutR[0], map.dOutR[1], map.cOutR, r);
    Lanes::Out(left + i, outL);
    Lanes::Out(right + i, outR);
    m.Advance();
  }
}

}  // namespace

void RunReverbNetwork(const ReverbMap& map, const EffectParams& p, DelayLine& m,
                      ReverbState& state, const float* in, float* left, float* right) {
  ScalarLanes lanes(p, m);
  RunNetwork(map, lanes, state, in, left, right);
}

void RunReverbNetworkVector(const ReverbMap& map, const EffectParams& p, DelayLine& m,
                            ReverbState& state, const float* in, float* left, float* right) {
  VectorLanes lanes(p, m);
  RunNetwork(map, lanes, state, in, left, right);
}

}  // namespace synth
