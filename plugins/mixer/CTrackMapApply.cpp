// Carrying the parts' stored settings onto the song's tracks and into the mixing engine: all
// parts after a map was loaded or built, one track's parts when asked, and the master volume;
// and back from the engine, whose units a remote controller moves alone.
#include "plugins/mixer/CTrackMap.h"

#include <algorithm>
#include <initializer_list>

namespace mixer {

// A saved map's records may name any channel or group: those outside the map are skipped.

void CTrackMap::ApplyMidiChannel(int channel) {
  if (channel < 0 || channel >= kMidiGroupCount) return;
  const CMIDIGroupInfo& group = m_midiGroups[static_cast<std::size_t>(channel)];
  SetGroupMuteState(channel, group.mute);
  SetGroupSoloState(channel, group.solo);
  SetGroupRecordState(channel, group.recordArm);
  // A volume of the user's is sent; otherwise the song's own volumes stand.
  if (group.userVolume) SetGroupVolumeState(channel, group.volume, 1);
}

void CTrackMap::ApplyAudioGroup(int g) {
  if (g < 0 || g >= kAudioGroupCount) return;
  const CAudioGroupInfo& group = m_audioGroups[static_cast<std::size_t>(g)];
  SetAudioGroupMuteState(g, group.mute);
  SetAudioGroupSoloState(g, group.solo);
  SetAudioGroupVolumeState(g, group.volume);
}

void CTrackMap::ApplyRecordingPart(const CRecAudioPartInfo& part) {
  // Only recording groups are armed and hear their inputs.
  for (int g : {part.group, part.partnerGroup}) {
    if (g < 0 || g >= kAudioGroupCount) continue;
    const CAudioGroupInfo& group = m_audioGroups[static_cast<std::size_t>(g)];
    ApplyAudioGroup(g);
    if (group.namedTrack) SetAudioGroupRecordState(g, group.recordArm);
    SetAudioGroupMonitorState(g, group.inputMode);
  }
}

void CTrackMap::ApplySummaries() {
  // The master mute overrides the channels' own mutes: every channel once more.
  for (int c = 0; c < kMidiGroupCount; ++c) SetGroupMuteState(c, m_midiGroups[static_cast<std::size_t>(c)].mute);
  if (m_host) m_host->SetMasterBus(EngineSetting::Mute, m_master.mute);
  ApplyMasterVolume();
}

int CTrackMap::ApplyAllParts() {
  for (const auto& part : m_guideParts) ApplyMidiChannel(part->channel);
  for (std::int32_t channel : m_backing.channels) ApplyMidiChannel(channel);
  for (const auto& part : m_playParts) ApplyAudioGroup(part->group);
  for (const auto& part : m_recParts) ApplyRecordingPart(*part);
  ApplySummaries();
  return 1;
}

int CTrackMap::ApplyTrackParts(DWORD track) {
  if (const CMIDIGroupInfo* group = FindMidiGroupByTrack(track, false)) {
    const int channel = group->index;
    if (HasGuidePartForChannel(channel)) {
      ApplyMidiChannel(channel);
    } else if (IsBackingChannel(channel)) {
      for (std::int32_t c : m_backing.channels) ApplyMidiChannel(c);
    } else {
      return 0;
    }
  } else if (const CAudioGroupInfo* audio = FindAudioGroupByTrack(track, false)) {
    const int g = audio->index;
    const auto play = std::find_if(m_playParts.begin(), m_playParts.end(), [&](const auto& p) { return p->group == g; });
    const auto rec = std::find_if(m_recParts.begin(), m_recParts.end(),
                                  [&](const auto& p) { return p->group == g || p->partnerGroup == g; });
    if (play != m_playParts.end())
      ApplyAudioGroup(g);
    else if (rec != m_recParts.end())
      ApplyRecordingPart(**rec);
    else
      return 0;
  } else {
    return 0;
  }
  ApplySummaries();
  return 1;
}

int CTrackMap::SetMasterPartVolume(int value) {
  m_master.volume = std::clamp(value, 0, 127);
  ApplyMasterVolume();
  return 1;
}

void CTrackMap::ApplyMasterVolume() {
  ResendMasterVolume();
  if (m_host) m_host->SetMasterBus(EngineSetting::Volume, m_master.volume);
}

void CTrackMap::ResendMasterVolume() {
  // The message goes to the device behind the control track; a soft synthesizer takes the
  // master bus's volume instead.
  const DWORD port = GetSlotPort(0);
  if (port && m_host && !m_host->ServedBySoftSynth(port)) m_host->SendMasterVolume(port);
}

void CTrackMap::FollowEngine() {
  if (!m_host) return;
  EngineValues values;
  if (m_host->ReadEngineValues(-1, values)) {
    m_master.mute = values.mute;
    // A master fader moved from outside tells the device too, as a move on the strip does.
    if (values.volume != m_master.volume) SetMasterPartVolume(values.volume);
  }
  // A part follows the unit of its first group; the groups behind it take the same values,
  // as the part's setters give them.
  const auto follow = [&](auto& part, std::initializer_list<int> groups) {
    const bool known = part.group >= 0 && part.group < kAudioGroupCount;
    const int channel = known ? m_audioGroups[static_cast<std::size_t>(part.group)].channelWord : -1;
    if (channel < 0 || !m_host->ReadEngineValues(channel, values)) return;
    part.mute = values.mute;
    part.solo = values.solo;
    part.volume = values.volume;
    for (int g : groups) {
      if (g < 0 || g >= kAudioGroupCount) continue;
      CAudioGroupInfo& group = m_audioGroups[static_cast<std::size_t>(g)];
      group.mute = values.mute;
      group.solo = values.solo;
      group.volume = values.volume;
    }
  };
  for (const auto& part : m_playParts) follow(*part, {part->group});
  for (const auto& part : m_recParts) follow(*part, {part->group, part->partnerGroup});
}

}  // namespace mixer
