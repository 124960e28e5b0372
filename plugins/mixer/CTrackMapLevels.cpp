// The part meters, polled ten times a second. The MIDI ones fall by one step for every full
// 15 ms since the part's last reading, on the multimedia millisecond clock; the audio ones
// and the master show the engine's peaks. Nothing here allocates.
#include "plugins/mixer/CTrackMap.h"

#include <algorithm>

namespace mixer {

namespace {

constexpr DWORD kMeterStepMs = 15;
constexpr int kUnityVolume = 101;
constexpr int kMaxLevel = 127;

/// A meter segment (0-32) as a level 0-127.
int SegmentLevel(int segment) { return segment * kMaxLevel >> 5; }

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
    // A saved part may name any channel.
    if (!part || part->channel < 0 || part->channel >= kMidiGroupCount) return 0;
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

int CTrackMap::GetAudioPartLevels(int kind, int index, int& left, int& right) {
  left = right = 0;
  int first = -1, second = -1;
  if (const CPlayAudioPartInfo* part = kind == kPlayAudioPart ? GetPlayAudioPart(index) : nullptr) {
    first = part->group;
  } else if (const CRecAudioPartInfo* rec = kind == kRecAudioPart ? GetRecAudioPart(index) : nullptr) {
    first = rec->group;
    second = rec->partnerGroup;
  } else {
    return 0;
  }
  // Every channel is read, so a peak that did not count does not show later.
  auto take = [&](int g, bool counts) {
    int l = 0, r = 0;
    if (g < 0 || g >= kAudioGroupCount || !m_host) return;
    const std::int32_t channel = m_audioGroups[static_cast<std::size_t>(g)].channelWord;
    if (channel < 0 || !m_host->ReadChannelPeaks(channel, l, r) || !counts) return;
    left = std::max(left, SegmentLevel(l));
    right = std::max(right, SegmentLevel(r));
  };
  take(first, !m_master.mute);
  take(second, true);
  return 1;
}

int CTrackMap::GetMasterLevel() {
  const int raised = m_master.meterPeak;
  m_master.meterPeak = 0;
  int left = 0, right = 0;
  if (m_host) m_host->ReadMasterPeaks(left, right);
  if (m_master.mute) return 0;
  // Parts a soft synthesizer plays show in the master bus's peaks already; the MIDI level
  // counts for an external device only.
  const DWORD port = GetSlotPort(0);
  const int midi = port && m_host && !m_host->ServedBySoftSynth(port) ? raised : 0;
  return std::max({midi, SegmentLevel(left), SegmentLevel(right)});
}

}  // namespace mixer
