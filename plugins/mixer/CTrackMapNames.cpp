// Part names: each part keeps its name, and a guide or audio part renames the song track
// behind it, so the track list and the mixer show the same name.
#include "plugins/mixer/CTrackMap.h"

namespace mixer {

namespace {

// The first named track of a MIDI group in the order song part, accompaniment, user.
DWORD FirstNamedTrack(const CMIDIGroupInfo& group) {
  for (DWORD track : group.namedTracks)
    if (track) return track;
  return 0;
}

}  // namespace

std::string CTrackMap::GetPartName(int kind, int index) {
  if (kind == kBackingPart) return m_backing.name;
  const CGuidePartInfo* part = kind == kGuidePart ? GetGuidePart(index) : nullptr;
  return part ? part->name : std::string();
}

int CTrackMap::SetPartName(int kind, int index, const std::string& name) {
  if (kind == kBackingPart) {
    m_backing.name = name;
    return 1;
  }
  CGuidePartInfo* part = kind == kGuidePart ? GetGuidePart(index) : nullptr;
  if (!part || part->channel < 0 || part->channel >= 16) return 0;
  part->name = name;
  CMIDIGroupInfo& group = GetMidiGroup(part->channel);
  group.name = name;
  return RenameGroupTrack(FirstNamedTrack(group), name);
}

std::string CTrackMap::GetAudioPartName(int kind, int index) {
  if (const CPlayAudioPartInfo* part = kind == kPlayAudioPart ? GetPlayAudioPart(index) : nullptr)
    return part->name;
  const CRecAudioPartInfo* part = kind == kRecAudioPart ? GetRecAudioPart(index) : nullptr;
  return part ? part->name : std::string();
}

int CTrackMap::SetAudioPartName(int kind, int index, const std::string& name) {
  std::int32_t g = -1;
  if (CPlayAudioPartInfo* part = kind == kPlayAudioPart ? GetPlayAudioPart(index) : nullptr) {
    part->name = name;
    g = part->group;
  } else if (CRecAudioPartInfo* part = kind == kRecAudioPart ? GetRecAudioPart(index) : nullptr) {
    part->name = name;
    g = part->group;
  } else {
    return 0;
  }
  if (g < 0 || g >= static_cast<std::int32_t>(m_audioGroups.size())) return 0;
  CAudioGroupInfo& group = GetAudioGroup(g);
  group.name = name;
  return RenameGroupTrack(group.namedTrack, name);
}

int CTrackMap::SetMasterName(const std::string& name) {
  m_master.name = name;
  return 1;
}

int CTrackMap::RenameGroupTrack(DWORD track, const std::string& name) {
  if (!track || !m_host) return 0;
  bool changed = false;
  return m_host->RenameTrack(track, name, changed) ? 1 : 0;
}

}  // namespace mixer
