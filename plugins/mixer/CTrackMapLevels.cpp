// The MIDI part meters: polled ten times a second, they fall by one step for every full
// 15 ms since the part's last reading, on the multimedia millisecond clock. Nothing here
// allocates.
#include "plugins/mixer/CTrackMap.h"

#include <algorithm>

namespace mixer {

namespace {

constexpr DWORD kMeterStepMs = 15;
constexpr int kUnityVolume = 101;

/// Lowers `level` by the steps from `last` to `now`; a clock that went backwards clears it.
void Decay(std::int32_t& level, DWORD last, DWORD now) {
  if (now < last) {
    level = 0;
    return;
  }
  const DWORD steps = (now - last) / kMeterStepMs;
  level = steps >= static_cast<DWORD>(level) ? 0 : level - static_cast<std::int32_t>(steps);
}

}  // namespace

int CTrackMap::GetPartLevel(int kind, int index) {
  const DWORD now = m_clock();
  int answer = 0;
  if (kind == kGuidePart) {
    CGuidePartInfo* part = GetGuidePart(index);
    if (!part) return 0;
    CMIDIGroupInfo& group = m_midiGroups[static_cast<std::size_t>(part->channel)];
    answer = !part->mute || part->solo ? group.meterLevel : 0;
    Decay(group.meterLevel, static_cast<DWORD>(part->meterTime), now);
    part->meterTime = static_cast<std::int32_t>(now);
  } else if (kind == kBackingPart) {
    for (std::int32_t channel : m_backing.channels) {
      CMIDIGroupInfo& group = m_midiGroups[static_cast<std::size_t>(channel)];
      if (!group.mute || group.solo) answer = std::max(answer, static_cast<int>(group.meterLevel));
      Decay(group.meterLevel, static_cast<DWORD>(m_backing.meterTime), now);
    }
    m_backing.meterTime = static_cast<std::int32_t>(now);
  } else {
    return 0;
  }
  m_master.meterPeak = std::max(m_master.meterPeak, m_master.volume * answer / kUnityVolume);
  return answer;
}

}  // namespace mixer
