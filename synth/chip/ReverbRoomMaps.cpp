#include <algorithm>

#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/ReverbRoomData.h"
#include "synth/chip/ReverbTarget.h"

// The room rule of reverb types 9, 10 and 12: the four damped lines take their lengths from
// the room's width (index 5), height (6) and depth (7), the fourth from the wall variation (8)
// added to the height (types 9 and 12) or the depth (type 10); their decay follows the time
// (index 0), moved per line and shifted up for small dimensions.
namespace synth {

namespace {

struct RoomLines {
  int dimension[4];  // dimension value per line
  int factor[4];     // line factor number per line
  int decayLine[4];  // whose decay offset the line takes
};

RoomLines LinesOf(int type, const uint16_t* v) {
  const bool depthWall = type == 10;
  const int wall = std::min<int>(v[8], 30) + std::min<int>(depthWall ? v[7] : v[6], 104);
  RoomLines r = {{std::min<int>(v[5], 37), std::min<int>(v[6], 73), std::min<int>(v[7], 104), wall},
                 {0, 1, depthWall ? 2 : 3, depthWall ? 3 : 2},
                 {0, 1, 2, depthWall ? 2 : 1}};
  r.dimension[3] = std::min(r.dimension[3], kRoomDimensionCount - 1);
  return r;
}

int DecayRow(int type) { return type == 9 ? 0 : type == 10 ? 1 : 2; }

}  // namespace

void EffectParamConverter::RoomLengths() {
  const ReverbTarget& t = kReverbEngineTarget;
  const uint16_t* v = m_params[kUnitReverb];
  const RoomLines lines = LinesOf(m_types[kUnitReverb], v);
  const int diffusion = kDiffusionBytes[std::min<int>(v[1], 10)];
  for (int k = 0; k < 4; ++k) {
    const int write = m_delays[t.lineWrite[k]];
    const int length = FineDelaySamples(kRoomDimensions[lines.dimension[k]]);
    // The spread is in samples at 44100 Hz whatever the rate.
    const int s = diffusion * kLineFactors[lines.factor[k]] >> 7;
    const int half = write + length / 2;
    const bool odd = lines.factor[k] % 2 != 0;
    SetDelay(t.lineRead[k], write + length);
    SetDelay(t.lineTaps[k][0], odd ? half + s : half);
    SetDelay(t.lineTaps[k][1], odd ? half : half + s);
  }
}

void EffectParamConverter::RoomDecay() {
  const ReverbTarget& t = kReverbEngineTarget;
  const uint16_t* v = m_params[kUnitReverb];
  const int type = m_types[kUnitReverb];
  const RoomLines lines = LinesOf(type, v);
  const int base = kTimeIndex[std::min<int>(v[0], 69)];
  for (int k = 0; k < 4; ++k) {
    const int byte = kRoomDimensionBytes[lines.dimension[k]];
    const int at = base + (byte >= 56 ? byte - 56 : 0);
    int p = 255;
    int q = 255;
    if (at <= 202) {
      // c tenths of the way toward the neighbouring index (the next for c > 0).
      const int c = kRoomDecayOffsets[DecayRow(type)][lines.decayLine[k]];
      const int next = std::max(0, at + (c > 0 ? 1 : -1));
      const int step = c < 0 ? -c : c;
      p = kGainPairs[2 * at] + (kGainPairs[2 * next] - kGainPairs[2 * at]) * step / 10;
      q = kGainPairs[2 * at + 1] + (kGainPairs[2 * next + 1] - kGainPairs[2 * at + 1]) * step / 10;
    }
    SetCode(t.lineQ[k], q);
    SetCode(t.lineP[k][0], p);
    SetCode(t.lineP[k][1], p);
  }
}

}  // namespace synth
