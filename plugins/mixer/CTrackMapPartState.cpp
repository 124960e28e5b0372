// The track map's part settings: mute, solo and volume of the parts, carried onto the groups
// and from there onto the song's tracks.
#include "plugins/mixer/CTrackMap.h"

#include <algorithm>

namespace mixer {

namespace {

// Keeps each setting in up to three places: the part the user sees, the group behind it, and the
// song track or engine channel that acts on it. Calls on a part store the value there and pass it
// down to the group; calls on a group work on the group first and then copy the value up to the
// part that shows it. Both directions meet in the state setters, which alone touch no part. The
// master mute is kept apart from the groups' own values, so these survive it, and it must be
// stored before the MIDI groups are sent again.
constexpr int kMaxVolume = 127;

}  // namespace

// ---- Groups -------------------------------------------------------------------------------

int CTrackMap::SetGroupMuteState(int channel, int value) {
  if (channel < 0 || channel >= kMidiGroupCount) return 0;
  CMIDIGroupInfo& group = m_midiGroups[channel];
  // The group keeps its own mute, while only the track receives the value combined with the master
  // mute. With the master muted and value 0, the group stores 0 but its sounding track is still
  // muted, so releasing the master can bring the old state back.
  group.mute = value;
  const bool effective = m_master.mute || value;
  const DWORD sounding = SoundingTrack(channel);
  bool ok = true;
  // The sounding track takes the mute; the group's other named tracks stay muted.
  for (DWORD track : group.namedTracks)
    if (track && m_host) ok = m_host->SetTrackFlag(track, 1, track == sounding ? effective : true) && ok;
  return ok ? 1 : 0;
}

int CTrackMap::SetGroupSoloState(int channel, int value) {
  if (channel < 0 || channel >= kMidiGroupCount) return 0;
  CMIDIGroupInfo& group = m_midiGroups[channel];
  group.solo = value;
  // The master mute suppresses a solo on the track, but the group still remembers it.
  const bool effective = !m_master.mute && value;
  const DWORD sounding = SoundingTrack(channel);
  bool ok = true;
  for (DWORD track : group.namedTracks)
    if (track && m_host) ok = m_host->SetTrackFlag(track, 0, track == sounding && effective) && ok;
  return ok ? 1 : 0;
}

int CTrackMap::SetGroupVolumeState(int channel, int value, int changed) {
  if (channel < 0 || channel >= kMidiGroupCount) return 0;
  CMIDIGroupInfo& group = m_midiGroups[channel];
  group.volume = std::min(value, kMaxVolume);
  // Tells a volume of the user's from one taken from the song: ApplyMidiChannel sends a group's
  // volume again only when this is set.
  group.userVolume = changed;
  const DWORD port = GetGroupPort(channel);
  if (port && m_host) m_host->SendChannelVolume(port, static_cast<DWORD>(channel), static_cast<BYTE>(group.volume));
  return 1;
}

int CTrackMap::SetGroupRecordState(int channel, int value) {
  if (channel < 0 || channel >= kMidiGroupCount || !m_host) return 0;
  CMIDIGroupInfo& group = m_midiGroups[channel];
  group.recordArm = value;
  // Recording goes to the third track slot; a named track there is preferred to one that is merely
  // present.
  const DWORD target = group.namedTracks[2] ? group.namedTracks[2] : group.presentTracks[2];
  DWORD current = 0;
  if (!target || !m_host->GetRecordArm(target, current)) return 0;
  // A track already in the wanted state ends the call here, so the set-up is not refreshed and the
  // events are not cleared a second time.
  if ((current != 0) == (value != 0)) return 1;
  if (value)
    RefreshSetupInfo(channel);
  else
    group.ClearEvents();
  return m_host->SetRecordArm(target, value ? 1 : 0) ? 1 : 0;
}

void CTrackMap::PushEngineChannel(const CAudioGroupInfo& group, EngineSetting setting, int value) {
  // A negative channel word means the group has no engine channel, so the value stays in the group
  // only.
  if (group.channelWord >= 0 && m_host) m_host->SetEngineChannel(group.channelWord, setting, value);
}

int CTrackMap::SetAudioGroupMuteState(int g, int value) {
  if (g < 0 || g >= kAudioGroupCount) return 0;
  CAudioGroupInfo& group = m_audioGroups[g];
  group.mute = value;
  // Flag 1 is the track's mute and flag 0 its solo. The master mute is not mixed in here as it is
  // for MIDI groups, since audio is silenced on the engine's master bus.
  if (group.namedTrack && m_host) m_host->SetTrackFlag(group.namedTrack, 1, value != 0);
  PushEngineChannel(group, EngineSetting::Mute, value);
  return 1;
}

int CTrackMap::SetAudioGroupSoloState(int g, int value) {
  if (g < 0 || g >= kAudioGroupCount) return 0;
  CAudioGroupInfo& group = m_audioGroups[g];
  group.solo = value;
  if (group.namedTrack && m_host) m_host->SetTrackFlag(group.namedTrack, 0, value != 0);
  PushEngineChannel(group, EngineSetting::Solo, value);
  return 1;
}

int CTrackMap::SetAudioGroupVolumeState(int g, int value) {
  if (g < 0 || g >= kAudioGroupCount) return 0;
  CAudioGroupInfo& group = m_audioGroups[g];
  group.volume = std::clamp(value, 0, kMaxVolume);
  PushEngineChannel(group, EngineSetting::Volume, group.volume);
  return 1;
}

int CTrackMap::SetAudioGroupMonitorState(int g, int value) {
  if (g < 0 || g >= kAudioGroupCount) return 0;
  CAudioGroupInfo& group = m_audioGroups[g];
  // The wanted mode is kept even while recording is off and the engine gets 0, which lets
  // SetAudioRecordingEnabled pass it in again later.
  group.inputMode = value;
  // Inputs are heard only while audio recording is allowed.
  PushEngineChannel(group, EngineSetting::Monitor, audioRecording && value ? 1 : 0);
  return 1;
}

int CTrackMap::SetAudioGroupRecordState(int g, int value) {
  if (g < 0 || g >= kAudioGroupCount || !m_host) return 0;
  CAudioGroupInfo& group = m_audioGroups[g];
  group.recordArm = value;
  return group.namedTrack && m_host->SetRecordArm(group.namedTrack, value ? 1 : 0) ? 1 : 0;
}

int CTrackMap::SetGroupMute(int channel, int value) {
  if (!SetGroupMuteState(channel, value)) return 0;
  if (CGuidePartInfo* part = GetGuidePart(FindGuidePartByChannel(channel))) {
    part->mute = value;
  } else if (IsBackingChannel(channel)) {
    // The backing part shares one mute among its channels, so it changes only once they all agree.
    // With channels 2 and 3 unmuted, muting 2 leaves the part unmuted; muting 3 as well mutes it.
    if (std::all_of(m_backing.channels.begin(), m_backing.channels.end(),
                    [&](std::int32_t c) { return m_midiGroups[c].mute == value; }))
      m_backing.mute = value;
  }
  return 1;
}

int CTrackMap::SetGroupSolo(int channel, int value) {
  if (!SetGroupSoloState(channel, value)) return 0;
  if (CGuidePartInfo* part = GetGuidePart(FindGuidePartByChannel(channel))) part->solo = value;
  return 1;
}

int CTrackMap::SetGroupVolume(int channel, int value) {
  if (CGuidePartInfo* part = GetGuidePart(FindGuidePartByChannel(channel))) {
    // An unchanged volume returns before the user mark is set, so it does not turn a song volume
    // into one of the user's.
    if (part->volume == value) return 1;
    part->volume = std::min(value, kMaxVolume);
    part->userVolume = 1;
    return SetGroupVolumeState(channel, part->volume, 1);
  }
  // A backing channel's volume is not marked as the user's, and the part's scale stays as it was.
  // A channel that belongs to no part falls through and reports success with nothing changed.
  if (IsBackingChannel(channel)) return SetGroupVolumeState(channel, value, 0);
  return 1;
}

int CTrackMap::SetGroupRecord(int channel, int value) {
  if (!SetGroupRecordState(channel, value)) return 0;
  if (CGuidePartInfo* part = GetGuidePart(FindGuidePartByChannel(channel))) part->recordArm = value;
  return 1;
}

namespace {

/// The part of `parts` showing audio group `g` as its own group.
template <class Part>
Part* PartOfGroup(std::vector<std::unique_ptr<Part>>& parts, int g) {
  for (auto& part : parts)
    if (part->group == g) return part.get();
  return nullptr;
}

}  // namespace

template <class F>
int CTrackMap::SetAudioGroupValue(int g, int value, F&& setState, std::int32_t CPlayAudioPartInfo::*playField,
                                  std::int32_t CRecAudioPartInfo::*recField) {
  // The group takes the value first, and the parts are touched only if that worked. A recording
  // part then passes it on to its partner group, whose result is not reported. Since parts are
  // found by their own group, a call made with a partner group's number changes that group alone.
  if (!setState(g, value)) return 0;
  if (CPlayAudioPartInfo* part = playField ? PartOfGroup(m_playParts, g) : nullptr) (*part).*playField = value;
  if (CRecAudioPartInfo* part = PartOfGroup(m_recParts, g)) {
    (*part).*recField = value;
    if (part->partnerGroup >= 0) setState(part->partnerGroup, value);
  }
  return 1;
}

int CTrackMap::SetAudioGroupMute(int g, int value) {
  return SetAudioGroupValue(g, value, [&](int group, int v) { return SetAudioGroupMuteState(group, v); },
                            &CPlayAudioPartInfo::mute, &CRecAudioPartInfo::mute);
}

int CTrackMap::SetAudioGroupSolo(int g, int value) {
  return SetAudioGroupValue(g, value, [&](int group, int v) { return SetAudioGroupSoloState(group, v); },
                            &CPlayAudioPartInfo::solo, &CRecAudioPartInfo::solo);
}

int CTrackMap::SetAudioGroupVolume(int g, int value) {
  return SetAudioGroupValue(g, value, [&](int group, int v) { return SetAudioGroupVolumeState(group, v); },
                            &CPlayAudioPartInfo::volume, &CRecAudioPartInfo::volume);
}

int CTrackMap::SetAudioGroupRecord(int g, int value) {
  // Only stereo pairs are armed: the pair target names the group that carries the flag.
  for (auto& part : m_recParts) {
    if (part->group != g || part->partnerGroup < 0) continue;
    part->recordArm = value;
    // The first part whose group accepts the flag ends the search; if none does, the answer is 0.
    if (SetAudioGroupRecordState(pairTarget ? part->partnerGroup : part->group, value)) return 1;
  }
  return 0;
}

// ---- MIDI parts ---------------------------------------------------------------------------

int CTrackMap::GetPartMute(int kind, int index) {
  if (kind == kBackingPart) return m_backing.mute;
  const CGuidePartInfo* part = kind == kGuidePart ? GetGuidePart(index) : nullptr;
  return part ? part->mute : 0;
}

int CTrackMap::SetPartMute(int kind, int index, int value) {
  if (kind == kBackingPart) {
    m_backing.mute = value;
    bool ok = true;
    for (std::int32_t channel : m_backing.channels) ok = SetGroupMuteState(channel, value) && ok;
    // Unmuting also sends the channels' volumes again, worked out afresh from the song's current
    // volumes and the stored scale.
    if (!value) SetBackingVolume(m_backing.volumeScale);
    return ok ? 1 : 0;
  }
  CGuidePartInfo* part = kind == kGuidePart ? GetGuidePart(index) : nullptr;
  if (!part) return 0;
  part->mute = value;
  const int ok = SetGroupMuteState(part->channel, value);
  // An unmuted part without a volume of the user's goes back to its group's default volume. A
  // negative default means there is none, and the volume stays. The part copies the value back
  // from the group because the group setter caps it at 127.
  if (!value && !part->userVolume) {
    const int volume = DefaultGroupVolume(part->channel);
    if (volume >= 0) {
      SetGroupVolumeState(part->channel, volume, 0);
      part->volume = m_midiGroups[part->channel].volume;
    }
  }
  return ok;
}

int CTrackMap::GetPartSolo(int kind, int index) {
  const CGuidePartInfo* part = kind == kGuidePart ? GetGuidePart(index) : nullptr;
  return part ? part->solo : 0;
}

int CTrackMap::SetPartSolo(int kind, int index, int value) {
  CGuidePartInfo* part = kind == kGuidePart ? GetGuidePart(index) : nullptr;
  if (!part) return 0;
  // Read before it is overwritten, because the mutes are applied again only when a solo really
  // ends, not when an unsoloed part is set to 0 once more.
  const int was = part->solo;
  part->solo = value;
  const int ok = SetGroupSoloState(part->channel, value);
  if (was && !value) ReapplyMutes(part->channel);
  return ok;
}

int CTrackMap::GetPartRecord(int kind, int index) {
  const CGuidePartInfo* part = kind == kGuidePart ? GetGuidePart(index) : nullptr;
  if (!part) return 0;
  // A guide part reads as armed only while its recording-set track is the current track.
  const CMIDIGroupInfo& group = m_midiGroups[part->channel];
  for (DWORD track : {group.namedTracks[2], group.presentTracks[2]})
    if (const TrackMapEntry* e = FindEntry(track))
      if (static_cast<std::int32_t>(e->Number()) == m_currentTrackNumber) return part->recordArm;
  return 0;
}

int CTrackMap::SetPartRecord(int kind, int index, int value) {
  CGuidePartInfo* part = kind == kGuidePart ? GetGuidePart(index) : nullptr;
  if (!part) return 0;
  part->recordArm = value;
  return SetGroupRecordState(part->channel, value);
}

int CTrackMap::GetPartVolume(int kind, int index) {
  if (kind == kBackingPart) return m_backing.volumeScale;
  const CGuidePartInfo* part = kind == kGuidePart ? GetGuidePart(index) : nullptr;
  return part ? part->volume : 0;
}

int CTrackMap::SetPartVolume(int kind, int index, int value) {
  if (kind == kBackingPart) return SetBackingVolume(value);
  CGuidePartInfo* part = kind == kGuidePart ? GetGuidePart(index) : nullptr;
  if (!part) return 0;
  part->volume = std::min(value, kMaxVolume);
  part->userVolume = 1;
  return SetGroupVolumeState(part->channel, part->volume, 1);
}

int CTrackMap::SetBackingVolume(int value) {
  // Kept as a percentage rather than a channel volume, so it is stored without the cap of 127 that
  // applies to what is sent.
  m_backing.volumeScale = value;
  for (std::int32_t channel : m_backing.channels) {
    const DWORD port = GetGroupPort(channel);
    const int song = m_host && port ? m_host->SongChannelVolume(port, static_cast<DWORD>(channel)) : -1;
    // A song volume of 90 at a scale of 50 sends 90 * 50 / 100 = 45, and one of 100 at 150 gives
    // 150, capped to 127. When the song's volume is unknown, the scale itself is sent as the
    // volume.
    const int sent = std::min(kMaxVolume, song >= 0 ? song * value / 100 : value);
    CMIDIGroupInfo& group = m_midiGroups[channel];
    group.volume = sent;
    // Clears the user mark, so ApplyMidiChannel does not send this computed value as if the user
    // had chosen it.
    group.userVolume = 0;
    if (m_host) m_host->SendChannelVolume(port, static_cast<DWORD>(channel), static_cast<BYTE>(sent));
  }
  return 1;
}

int CTrackMap::RestorePartVolume(int kind, int index) {
  CGuidePartInfo* part = kind == kGuidePart ? GetGuidePart(index) : nullptr;
  // Only a volume set by the user can be restored; a part already on the song's volume answers 0
  // and sends nothing.
  if (!part || !part->userVolume) return 0;
  const DWORD port = GetGroupPort(part->channel);
  const int song = m_host ? m_host->SongChannelVolume(port, static_cast<DWORD>(part->channel)) : -1;
  // Falls back to 100 when the host is absent or knows no volume for the channel.
  const int value = song >= 0 ? song : 100;
  if (m_host) m_host->SendChannelVolume(port, static_cast<DWORD>(part->channel), static_cast<BYTE>(value));
  CMIDIGroupInfo& group = m_midiGroups[static_cast<std::size_t>(part->channel)];
  group.volume = part->volume = value;
  // With the mark gone from both, the next unmute takes the group's default volume again.
  group.userVolume = part->userVolume = 0;
  return 1;
}

int CTrackMap::SetMasterMute(int value) {
  // Stored before the loops, because the group setters combine it with each group's own mute and
  // solo.
  m_master.mute = value;
  if (value) {
    for (int c = 0; c < kMidiGroupCount; ++c) {
      const CMIDIGroupInfo& group = m_midiGroups[c];
      // Each group is given its own stored values again. They do not change, but the setters now
      // see the master mute, so the sounding tracks are muted and their solos dropped.
      if (!SetGroupMuteState(c, group.mute) || !SetGroupSoloState(c, group.solo)) return 0;
    }
    if (m_host) m_host->SetMasterBus(EngineSetting::Mute, 1);
    return 1;
  }
  // The release goes through the parts rather than the groups, so that parts coming back unmuted
  // also get their volumes sent again, as after any unmute.
  for (int i = 0; i < GetGuidePartCount(); ++i) {
    SetPartMute(kGuidePart, i, m_guideParts[static_cast<std::size_t>(i)]->mute);
    SetPartSolo(kGuidePart, i, m_guideParts[static_cast<std::size_t>(i)]->solo);
  }
  SetPartMute(kBackingPart, -1, m_backing.mute);
  if (m_host) m_host->SetMasterBus(EngineSetting::Mute, 0);
  return 1;
}

// ---- Audio parts --------------------------------------------------------------------------

namespace {

/// The stored field of an audio part, 0 for a part that does not exist.
template <class Map>
int AudioPartField(Map& map, int kind, int index, std::int32_t CPlayAudioPartInfo::*play,
                   std::int32_t CRecAudioPartInfo::*rec) {
  if (kind == kPlayAudioPart) {
    const CPlayAudioPartInfo* part = map.GetPlayAudioPart(index);
    // A null field pointer stands for a setting that play parts do not have, such as record arm or
    // input mode, and reads as 0.
    return part && play ? (*part).*play : 0;
  }
  const CRecAudioPartInfo* part = kind == kRecAudioPart ? map.GetRecAudioPart(index) : nullptr;
  return part ? (*part).*rec : 0;
}

}  // namespace

int CTrackMap::GetAudioPartMute(int kind, int index) {
  return AudioPartField(*this, kind, index, &CPlayAudioPartInfo::mute, &CRecAudioPartInfo::mute);
}

int CTrackMap::GetAudioPartSolo(int kind, int index) {
  return AudioPartField(*this, kind, index, &CPlayAudioPartInfo::solo, &CRecAudioPartInfo::solo);
}

int CTrackMap::GetAudioPartVolume(int kind, int index) {
  return AudioPartField(*this, kind, index, &CPlayAudioPartInfo::volume, &CRecAudioPartInfo::volume);
}

int CTrackMap::GetAudioPartRecord(int kind, int index) {
  return AudioPartField(*this, kind, index, nullptr, &CRecAudioPartInfo::recordArm);
}

CInputAudioChInfo* CTrackMap::InputRecordOfGroup(int g) {
  if (g < 0 || g >= kAudioGroupCount) return nullptr;
  // The group is matched to its input through the channel word: a partner group on channel 66
  // finds the set-up whose partner channel is 66. Set-ups without a valid input are passed over,
  // so callers must expect null.
  const std::int32_t channel = m_audioGroups[static_cast<std::size_t>(g)].channelWord;
  for (std::size_t k = 0; k < m_recSetups.size(); ++k)
    if (channel >= 0 && m_recSetups[k].partnerChannel == channel && m_inputChannels[k].valid)
      return &m_inputChannels[k];
  return nullptr;
}

template <class F>
void CTrackMap::SetPartnerValue(const CRecAudioPartInfo& part, std::int32_t CInputAudioChInfo::*field, int value,
                                F&& setState) {
  if (part.partnerGroup < 0) return;
  setState(part.partnerGroup, value);
  // The input of the pair's second channel keeps the value for the next recording set-up.
  if (CInputAudioChInfo* input = InputRecordOfGroup(part.partnerGroup)) (*input).*field = value;
}

int CTrackMap::SetAudioPartVolume(int kind, int index, int value) {
  if (kind == kPlayAudioPart) {
    CPlayAudioPartInfo* part = GetPlayAudioPart(index);
    if (!part) return 0;
    part->volume = value;
    return SetAudioGroupVolumeState(part->group, value);
  }
  CRecAudioPartInfo* part = kind == kRecAudioPart ? GetRecAudioPart(index) : nullptr;
  if (!part) return 0;
  part->volume = value;
  SetAudioGroupVolumeState(part->group, value);
  SetPartnerValue(*part, &CInputAudioChInfo::volume, value,
                  [&](int group, int v) { return SetAudioGroupVolumeState(group, v); });
  return 1;
}

int CTrackMap::GetAudioPartInput(int kind, int index) {
  return AudioPartField(*this, kind, index, nullptr, &CRecAudioPartInfo::inputMode);
}

int CTrackMap::SetAudioPartInput(int kind, int index, int value) {
  CRecAudioPartInfo* part = kind == kRecAudioPart ? GetRecAudioPart(index) : nullptr;
  if (!part) return 0;
  part->inputMode = value;
  // The part keeps the mode, but only a partner group is ever monitored, so without one nothing is
  // switched and the answer is 0.
  if (part->partnerGroup < 0) return 0;
  SetPartnerValue(*part, &CInputAudioChInfo::monitor, value,
                  [&](int group, int v) { return SetAudioGroupMonitorState(group, v); });
  return 1;
}

int CTrackMap::SetAudioPartRecord(int kind, int index, int value) {
  CRecAudioPartInfo* part = kind == kRecAudioPart ? GetRecAudioPart(index) : nullptr;
  // A part without a partner group cannot be armed, and its stored arm stays untouched.
  if (!part || part->partnerGroup < 0) return 0;
  part->recordArm = value;
  return SetAudioGroupRecordState(pairTarget ? part->partnerGroup : part->group, value);
}

void CTrackMap::SetPairTarget(int flag) {
  // Only the change between zero and non-zero counts, so going from 1 to 2 moves nothing.
  const bool moves = (pairTarget == 0) != (flag == 0);
  bool armed = false;
  for (const auto& part : m_recParts) armed = armed || part->recordArm;
  // With no part armed there is nothing to carry over, and only the flag is stored.
  if (moves && armed) {
    for (const auto& part : m_recParts) {
      if (part->partnerGroup < 0) continue;
      // The armed part's arm moves to the group the new flag names; an unarmed pair stays
      // unarmed on both groups.
      const int arm = part->recordArm ? 1 : 0;
      // For an armed pair, a non-zero flag gives the first group 0 and the partner 1; a zero flag
      // gives them 1 and 0. The part's own arm is left alone, as it does not depend on which group
      // carries it.
      SetAudioGroupRecordState(part->group, flag ? 0 : arm);
      SetAudioGroupRecordState(part->partnerGroup, flag ? arm : 0);
    }
  }
  pairTarget = flag;
}

int CTrackMap::IsAudioPartStereoPair(int kind, int index) {
  const CRecAudioPartInfo* part = kind == kRecAudioPart ? GetRecAudioPart(index) : nullptr;
  if (!part || part->group < 0 || part->partnerGroup < 0) return 0;
  const CAudioGroupInfo& first = m_audioGroups[part->group];
  const CAudioGroupInfo& second = m_audioGroups[part->partnerGroup];
  if (!first.namedTrack || !second.namedTrack || first.channelWord == -1 || second.channelWord == -1) return 0;
  // Two linked groups are not enough: a set-up must still list exactly these two channels
  // together, for example 34 with 66. After the set-ups are cleared the part no longer counts as a
  // pair, even though its tracks remain.
  for (const CRecSetupInfo& setup : m_recSetups)
    if (setup.recordingChannel == first.channelWord && setup.partnerChannel == second.channelWord) return 1;
  return 0;
}

int CTrackMap::SetAudioPartMute(int kind, int index, int value) {
  if (kind == kPlayAudioPart) {
    CPlayAudioPartInfo* part = GetPlayAudioPart(index);
    if (!part) return 0;
    part->mute = value;
    return SetAudioGroupMuteState(part->group, value);
  }
  CRecAudioPartInfo* part = kind == kRecAudioPart ? GetRecAudioPart(index) : nullptr;
  if (!part) return 0;
  part->mute = value;
  // The answer reports the first group only; the partner and its input record follow without
  // affecting it.
  const int ok = SetAudioGroupMuteState(part->group, value);
  SetPartnerValue(*part, &CInputAudioChInfo::mute, value, [&](int group, int v) { return SetAudioGroupMuteState(group, v); });
  return ok;
}

int CTrackMap::SetAudioPartSolo(int kind, int index, int value) {
  if (kind == kPlayAudioPart) {
    CPlayAudioPartInfo* part = GetPlayAudioPart(index);
    if (!part) return 0;
    const int was = part->solo;
    part->solo = value;
    const int ok = SetAudioGroupSoloState(part->group, value);
    if (was && !value) ReapplyMutes(-1);
    return ok;
  }
  CRecAudioPartInfo* part = kind == kRecAudioPart ? GetRecAudioPart(index) : nullptr;
  if (!part) return 0;
  const int was = part->solo;
  part->solo = value;
  const int ok = SetAudioGroupSoloState(part->group, value);
  SetPartnerValue(*part, &CInputAudioChInfo::solo, value, [&](int group, int v) { return SetAudioGroupSoloState(group, v); });
  // Comes after both groups have received the new solo, so the mutes are not applied while the
  // partner is still soloed.
  if (was && !value) ReapplyMutes(-1);
  return ok;
}

}  // namespace mixer
