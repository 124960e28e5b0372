#include "synth/chip/ReverbNetwork.h"

#include "synth/chip/ChipConstants.h"

namespace synth {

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

void RunReverbNetwork(const ReverbMap& map, const EffectParams& p, DelayLine& m,
                      ReverbState& state, const float* in, float* left, float* right) {
  const float* c = p.c;
  const int32_t* d = p.d;
  for (int i = 0; i < kBlockFrames; ++i) {
    const float y = in[i];
    m.At(d[map.dFeed]) = c[map.cFeed] * m.At(d[map.dIn]) + y;
    m.At(d[map.dAp1Write]) = c[map.cAp1a] * m.At(d[map.dAp1Read]) + c[map.cAp1b] * m.At(d[map.dIn]);
    float g = c[map.cG1] * m.At(d[map.dAp1Read]) + c[map.cG2] * m.At(d[map.dIn]);
    m.At(d[map.dAp2Write]) = c[map.cAp2[0]] * m.At(d[map.dAp2Read]) + c[map.cAp2[1]] * g;
    g = c[map.cAp2[2]] * m.At(d[map.dAp2Read]) + c[map.cAp2[3]] * g;
    for (int k = 0; k < 4; ++k) {
      const ReverbMap::Line& line = map.lines[k];
      m.At(d[line.dWrite]) =
          c[line.cRead] * m.At(d[line.dRead]) + c[line.cG] * g + c[line.cPrev] * state.tap[k];
      state.tap[k] = m.At(d[line.dRead]);
    }
    const float l = c[map.cLateL] * (m.At(d[map.dTapsL[0]]) + m.At(d[map.dTapsL[1]]) +
                                     m.At(d[map.dTapsL[2]]) + m.At(d[map.dTapsL[3]])) +
                    c[map.cEarlyL] * m.At(d[map.dEarly]);
    m.At(d[map.dOutL[1]]) = c[map.cOutL[0]] * m.At(d[map.dOutL[0]]) + c[map.cOutL[1]] * l;
    const float outL = c[map.cOutL[2]] * m.At(d[map.dOutL[0]]) + c[map.cOutL[3]] * l;
    const float r = c[map.cLateR] * (m.At(d[map.dTapsR[0]]) + m.At(d[map.dTapsR[1]]) +
                                     m.At(d[map.dTapsR[2]]) + m.At(d[map.dTapsR[3]])) +
                    c[map.cEarlyR] * m.At(d[map.dEarly]);
    m.At(d[map.dOutR[1]]) = c[map.cOutR[0]] * m.At(d[map.dOutR[0]]) + c[map.cOutR[1]] * r;
    const float outR = c[map.cOutR[2]] * m.At(d[map.dOutR[0]]) + c[map.cOutR[3]] * r;
    left[i] = outL;
    right[i] = outR;
    m.Advance();
  }
}

}  // namespace synth
