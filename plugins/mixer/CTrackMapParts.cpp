// The track map's parts: building and updating them from the groups, the source priority and
// following the song's own mute and solo switches.
#include "plugins/mixer/CTrackMap.h"

#include <algorithm>

namespace mixer {

namespace {

// The padding spaces are part of the name, which BuildParts copies as it stands into the master
// part.
constexpr const char* kMasterName = "Master     ";
constexpr const char* kBackingName = "ACMP";

// Keeps the list ascending and free of duplicates: lower_bound finds the first element not less
// than the value, and an equal one there stops the insert. Inserting 5 into 3, 7 gives 3, 5, 7,
// and a second 5 changes nothing. IsFreeChannel searches by halves and relies on this order.
void InsertSorted(std::vector<std::int32_t>& list, std::int32_t value) {
  auto at = std::lower_bound(list.begin(), list.end(), value);
  if (at == list.end() || *at != value) list.insert(at, value);
}

// Order is kept, and a value that is not in the list leaves it unchanged.
void Remove(std::vector<std::int32_t>& list, std::int32_t value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// The member pointer names the part's key, so that one function serves guide parts by channel and
// audio parts by group.
template <class Part>
void InsertByKey(std::vector<std::unique_ptr<Part>>& list, std::unique_ptr<Part> part, std::int32_t key,
                 std::int32_t Part::*field) {
  // Stops at the first part with a greater key, or at the end. With keys 1, 4, 9 a new 6 goes
  // before 9, and a part with an equal key would go behind the one already there.
  auto at = std::find_if(list.begin(), list.end(), [&](const auto& p) { return (*p).*field > key; });
  list.insert(at, std::move(part));
}

/// A playback or recording part showing `group`, with its name, mute and solo.
template <class Part>
std::unique_ptr<Part> NewAudioPart(const CAudioGroupInfo& group) {
  auto part = std::make_unique<Part>();
  part->group = group.index;
  part->name = group.name;
  part->mute = group.mute;
  part->solo = group.solo;
  return part;
}

}  // namespace

// A group gets a guide part of its own if it has a named song track, a pickup role, or a named
// recording track without a named accompaniment track. With no pickup role, named tracks 0, 20, 50
// fail the test, while 0, 0, 50 pass it.
bool CTrackMap::IsGuideCandidate(const CMIDIGroupInfo& g) const {
  return g.namedTracks[0] || g.HasPickupRole() || (g.namedTracks[2] && !g.namedTracks[1]);
}

// This also holds for some guide candidates, such as a group with named tracks 5, 20, 0, so
// callers test IsGuideCandidate first.
bool CTrackMap::FeedsBacking(const CMIDIGroupInfo& g) const { return g.namedTracks[1] || g.namedTracks[2]; }

// The result is a position in the part list and not a channel. The -1 for a missing part can go
// straight into GetGuidePart, which turns it into nullptr.
int CTrackMap::FindGuidePartByChannel(int channel) const {
  for (std::size_t i = 0; i < m_guideParts.size(); ++i)
    if (m_guideParts[i]->channel == channel) return static_cast<int>(i);
  return -1;
}

int CTrackMap::IsFreeChannel(int channel) const {
  return std::binary_search(m_freeChannels.begin(), m_freeChannels.end(), channel) ? 1 : 0;
}

// The map keeps ownership. The pointer ends with the part, which a build or an update of the parts
// may delete.
CGuidePartInfo* CTrackMap::GetGuidePart(int i) {
  return i >= 0 && i < GetGuidePartCount() ? m_guideParts[static_cast<std::size_t>(i)].get() : nullptr;
}

CPlayAudioPartInfo* CTrackMap::GetPlayAudioPart(int i) {
  return i >= 0 && i < GetPlayAudioPartCount() ? m_playParts[static_cast<std::size_t>(i)].get() : nullptr;
}

CRecAudioPartInfo* CTrackMap::GetRecAudioPart(int i) {
  return i >= 0 && i < GetRecAudioPartCount() ? m_recParts[static_cast<std::size_t>(i)].get() : nullptr;
}

// ---- MIDI parts ---------------------------------------------------------------------------

void CTrackMap::AddGuidePart(int channel) {
  // Groups are indexed by channel, and the new part starts from the name, switches and volume the
  // group has now.
  CMIDIGroupInfo& group = m_midiGroups[channel];
  auto part = std::make_unique<CGuidePartInfo>();
  part->channel = channel;
  part->name = group.name;
  part->mute = group.mute;
  part->solo = group.solo;
  part->volume = group.volume;
  part->userVolume = group.userVolume;
  // A new guide part starts disarmed, and so does its group.
  group.recordArm = part->recordArm;
  // A pickup role that is already set must stay, as it decides in IsGuideCandidate. The other
  // groups get 5, which lies outside the pickup roles 1 to 4.
  if (!group.HasPickupRole()) group.guideRole = 5;
  InsertByKey(m_guideParts, std::move(part), channel, &CGuidePartInfo::channel);
}

// All backing channels share one part, so the group takes over the part's mute and loses its own
// solo, record arm and guide role.
void CTrackMap::AddBackingChannel(int channel) {
  CMIDIGroupInfo& group = m_midiGroups[channel];
  // The channel list stays sorted and unique. ApplyPickups takes its front element as the lowest
  // backing channel.
  auto at = std::lower_bound(m_backing.channels.begin(), m_backing.channels.end(), channel);
  if (at == m_backing.channels.end() || *at != channel) m_backing.channels.insert(at, channel);
  group.mute = m_backing.mute;
  group.solo = group.recordArm = 0;
  group.guideRole = 0;
  // A volume set by the user is applied again with the backing scale. The channel is already in
  // the backing list at this point.
  if (group.userVolume) SetGroupVolumeState(channel, m_backing.volumeScale, 0);
}

// A free channel has no part. Its group goes back to defaults, but the ids of its present tracks
// are carried across the reset, because CreatePartTrack later needs the present recording track to
// fill it.
void CTrackMap::AddFreeChannel(int channel) {
  InsertSorted(m_freeChannels, channel);
  CMIDIGroupInfo& group = m_midiGroups[channel];
  DWORD present[3];
  std::copy(std::begin(group.presentTracks), std::end(group.presentTracks), present);
  group.Reset(channel);
  std::copy(present, present + 3, group.presentTracks);
}

// Builds the three MIDI lists from nothing, so state held in the old guide parts and the backing
// part is lost. UpdateMidiParts is the way that keeps it.
void CTrackMap::BuildMidiParts() {
  m_guideParts.clear();
  m_backing.Reset();
  m_backing.name = kBackingName;
  m_freeChannels.clear();
  for (int c = 0; c < kMidiGroupCount; ++c) {
    const CMIDIGroupInfo& group = m_midiGroups[c];
    // The order of the tests decides: a group with a named song track and a named accompaniment
    // track meets both and must become a guide part.
    if (IsGuideCandidate(group))
      AddGuidePart(c);
    else if (FeedsBacking(group))
      AddBackingChannel(c);
    else
      AddFreeChannel(c);
  }
}

// Moves channels between guide parts, backing and free list after the groups changed, and leaves
// parts that still fit in place. The groups must be up to date before the call.
void CTrackMap::UpdateMidiParts() {
  for (auto it = m_guideParts.begin(); it != m_guideParts.end();) {
    // The channel is copied because the erase below destroys the part it comes from.
    const int channel = (*it)->channel;
    CMIDIGroupInfo& group = m_midiGroups[channel];
    if (IsGuideCandidate(group)) {
      (*it)->name = group.name;
      // The name goes from group to part, but the switches and the volume go from part to group.
      // RefreshMidiGroup may just have read other values from the song, and for a part that stays,
      // the part's values win.
      group.mute = (*it)->mute;
      group.solo = (*it)->solo;
      group.recordArm = (*it)->recordArm;
      group.volume = (*it)->volume;
      ++it;
      continue;
    }
    // erase returns the next part, so the iterator does not advance here. The two add functions do
    // not touch the guide list, which keeps it valid.
    it = m_guideParts.erase(it);
    if (FeedsBacking(group))
      AddBackingChannel(channel);
    else
      AddFreeChannel(channel);
  }
  // Channels that the loop above moved into the backing list are visited again and pass without
  // harm, since they still feed the backing.
  for (auto it = m_backing.channels.begin(); it != m_backing.channels.end();) {
    const int channel = *it;
    const CMIDIGroupInfo& group = m_midiGroups[channel];
    if (IsGuideCandidate(group)) {
      // The channel leaves the backing list before the guide part is made, so it is never in both.
      it = m_backing.channels.erase(it);
      AddGuidePart(channel);
    } else if (!FeedsBacking(group)) {
      it = m_backing.channels.erase(it);
      AddFreeChannel(channel);
    } else {
      // A backing channel that stays gets the mute of the shared part again, over what the group
      // read from its track.
      m_midiGroups[channel].mute = m_backing.mute;
      ++it;
    }
  }
  // The loop works on a copy, because Remove changes m_freeChannels while it runs.
  const std::vector<std::int32_t> free = m_freeChannels;
  for (std::int32_t channel : free) {
    const CMIDIGroupInfo& group = m_midiGroups[channel];
    if (IsGuideCandidate(group)) {
      Remove(m_freeChannels, channel);
      AddGuidePart(channel);
    } else if (FeedsBacking(group)) {
      Remove(m_freeChannels, channel);
      AddBackingChannel(channel);
    }
  }
}

// ---- Audio parts --------------------------------------------------------------------------

void CTrackMap::AddAudioPart(int g) {
  // The group index selects the kind: 0 to 15 are playback, 16 to 31 recording, and 32 upwards the
  // partners of the recording groups. A partner gets no part of its own.
  CAudioGroupInfo& group = m_audioGroups[g];
  if (g < 16) {
    auto part = NewAudioPart<CPlayAudioPartInfo>(group);
    // NewAudioPart does not set the volume, so the group receives the starting value of the new
    // part.
    group.volume = part->volume;
    group.recordArm = 0;
    InsertByKey(m_playParts, std::move(part), g, &CPlayAudioPartInfo::group);
    return;
  }
  if (g < 32) {
    auto part = NewAudioPart<CRecAudioPartInfo>(group);
    part->inputMode = inputMode;
    group.volume = part->volume;
    group.recordArm = group.inputMode = 0;
    // The pointer is taken before the move, which empties the unique_ptr. It stays valid
    // afterwards, because the list moves owners around and not the part itself.
    CRecAudioPartInfo* raw = part.get();
    InsertByKey(m_recParts, std::move(part), g, &CRecAudioPartInfo::group);
    // A recording group and its partner lie 16 apart, so group 18 looks for partner 34. A partner
    // with a named track is linked and takes over the part's state.
    if (m_audioGroups[g + 16].namedTrack) {
      raw->partnerGroup = g + 16;
      CAudioGroupInfo& partner = m_audioGroups[g + 16];
      partner.mute = raw->mute;
      partner.solo = raw->solo;
      partner.recordArm = raw->recordArm;
      partner.inputMode = raw->inputMode;
      partner.volume = raw->volume;
    }
    return;
  }
  InsertSorted(m_partnerGroups, g);
  // The same link from the other side, needed when the partner's track turns up after the
  // recording part exists: group 34 looks for the part of group 18.
  for (auto& part : m_recParts)
    if (part->group == g - 16) {
      part->partnerGroup = g;
      group.mute = part->mute;
      group.solo = part->solo;
      group.recordArm = part->recordArm;
      group.inputMode = part->inputMode;
      group.volume = part->volume;
    }
}

// Goes through the groups in ascending order, so a recording part exists before its partner is
// added. Groups without a named track go to the free list.
void CTrackMap::BuildAudioParts() {
  m_playParts.clear();
  m_recParts.clear();
  m_partnerGroups.clear();
  m_freeAudioGroups.clear();
  for (int g = 0; g < kAudioGroupCount; ++g) {
    if (!m_audioGroups[g].namedTrack) {
      InsertSorted(m_freeAudioGroups, g);
      continue;
    }
    AddAudioPart(g);
  }
}

void CTrackMap::UpdateAudioParts() {
  // Puts a group on the free list and back to defaults. Its track number and present track
  // survive, so it can still be found when the track gets a name again.
  auto drop = [&](int g) {
    InsertSorted(m_freeAudioGroups, g);
    const DWORD present = m_audioGroups[g].presentTrack;
    m_audioGroups[g].Reset(m_audioGroups[g].trackNumber);
    m_audioGroups[g].presentTrack = present;
  };
  for (auto it = m_playParts.begin(); it != m_playParts.end();) {
    const int g = (*it)->group;
    if (!m_audioGroups[g].namedTrack) {
      it = m_playParts.erase(it);
      drop(g);
    } else {
      (*it)->name = m_audioGroups[g].name;
      ++it;
    }
  }
  // When a recording part goes, its partner stays in m_partnerGroups. AddAudioPart links the two
  // again if the recording track comes back.
  for (auto it = m_recParts.begin(); it != m_recParts.end();) {
    const int g = (*it)->group;
    if (!m_audioGroups[g].namedTrack) {
      it = m_recParts.erase(it);
      drop(g);
      continue;
    }
    (*it)->name = m_audioGroups[g].name;
    // The link is cut here, while the partner group itself is dropped by the next loop, which has
    // its own list to go through.
    if ((*it)->partnerGroup >= 0 && !m_audioGroups[(*it)->partnerGroup].namedTrack) (*it)->partnerGroup = -1;
    ++it;
  }
  const std::vector<std::int32_t> partners = m_partnerGroups;
  for (std::int32_t g : partners)
    if (!m_audioGroups[g].namedTrack) {
      Remove(m_partnerGroups, g);
      drop(g);
    }
  // This copy is taken after the drops and is needed because Remove shortens m_freeAudioGroups
  // during the loop.
  const std::vector<std::int32_t> free = m_freeAudioGroups;
  for (std::int32_t g : free)
    if (m_audioGroups[g].namedTrack) {
      Remove(m_freeAudioGroups, g);
      AddAudioPart(g);
    }
}

// ---- Whole map ----------------------------------------------------------------------------

void CTrackMap::BuildParts() {
  m_master.Reset();
  m_master.name = kMasterName;
  BuildMidiParts();
  BuildAudioParts();
  // From now on LoadParts can update the parts instead of building them anew.
  m_partsBuilt = 1;
}

// The master part is left alone, so its state outlives an update.
void CTrackMap::UpdateParts() {
  UpdateMidiParts();
  UpdateAudioParts();
}

// Takes a list of distinct sources from 1 to 3, the most wanted first. The whole list is checked
// before anything is stored, so a refused list leaves the old priority in force: 3, 2, 1 passes,
// while 2, 2 fails at its second element. An empty list is accepted, and EvaluateSources then
// finds no source for a group.
int CTrackMap::SetSourcePriority(const std::vector<std::int32_t>& priority) {
  for (std::size_t i = 0; i < priority.size(); ++i) {
    if (priority[i] < 1 || priority[i] > 3) return 0;
    if (std::find(priority.begin(), priority.begin() + static_cast<std::ptrdiff_t>(i), priority[i]) !=
        priority.begin() + static_cast<std::ptrdiff_t>(i))
      return 0;
  }
  m_priority = priority;
  // Another priority can make another track of a group the sounding one, so the parts' mutes and
  // solos are set again.
  for (int i = 0; i < GetGuidePartCount(); ++i) {
    SetPartMute(kGuidePart, i, m_guideParts[static_cast<std::size_t>(i)]->mute);
    SetPartSolo(kGuidePart, i, m_guideParts[static_cast<std::size_t>(i)]->solo);
  }
  SetPartMute(kBackingPart, -1, m_backing.mute);
  return 1;
}

// ---- Following the song's switches --------------------------------------------------------

void CTrackMap::ReapplyMutes(int exceptChannel) {
  for (int i = 0; i < GetGuidePartCount(); ++i) {
    CGuidePartInfo& part = *m_guideParts[static_cast<std::size_t>(i)];
    if (part.channel != exceptChannel && part.mute == 0) SetPartMute(kGuidePart, i, 0);
  }
  SetPartMute(kBackingPart, -1, m_backing.mute);
}

void CTrackMap::FollowTrackSwitch(DWORD track, int bit) {
  // The track is read first, so the flags tested below are the song's present ones. A track that
  // is not in the map ends the call.
  ReadSongTrack(track);
  const TrackMapEntry* e = FindEntry(track);
  if (!e) return;
  // Bit 1 is mute and bit 0 is solo. Flags 0x2 give 1 for bit 1 and 0 for bit 0.
  const int on = (e->Flags() >> bit) & 1;
  if (CMIDIGroupInfo* group = FindMidiGroupByTrack(track, true)) {
    const int channel = group->channel;
    // Only the sounding track speaks for its group. With an accompaniment track sounding, a switch
    // on the song track of that channel is ignored, and so are MIDI track switches while the
    // master is muted.
    if (m_master.mute || SoundingTrack(channel) != track) return;
    std::int32_t& state = bit == 1 ? group->mute : group->solo;
    // The old value is kept because the state is overwritten below, and both the release of a mute
    // and the release of a solo depend on it.
    const int was = state;
    if (on) {
      state = 1;
    } else if (was == 1) {
      // A release goes through the part, so that SetPartMute or SetPartSolo runs for it. The state
      // is cleared after that call and not before.
      const int part = FindGuidePartByChannel(channel);
      if (part >= 0)
        (bit == 1 ? SetPartMute(kGuidePart, part, 0) : SetPartSolo(kGuidePart, part, 0));
      else if (bit == 1 && IsBackingChannel(channel))
        SetPartMute(kBackingPart, -1, m_backing.mute);
      state = 0;
    }
    // The group now holds the truth and the part copies it. A volume set by the user is not
    // overwritten.
    if (CGuidePartInfo* part = GetGuidePart(FindGuidePartByChannel(channel))) {
      part->name = group->name;
      part->recordArm = group->recordArm;
      part->mute = group->mute;
      part->solo = group->solo;
      if (!part->userVolume) part->volume = group->volume;
    } else if (IsBackingChannel(channel) && bit == 1) {
      // The backing part stands for several channels and takes the new mute only when they all
      // agree. Channels with mutes 1, 1, 0 leave it as it was.
      const bool same = std::all_of(m_backing.channels.begin(), m_backing.channels.end(),
                                    [&](std::int32_t c) { return m_midiGroups[c].mute == group->mute; });
      if (same) m_backing.mute = group->mute;
    }
    // A released solo makes the other parts' mutes count again. The channel itself was handled
    // above.
    if (bit == 0 && was == 1 && !on) ReapplyMutes(channel);
    return;
  }
  if (CAudioGroupInfo* group = FindAudioGroupByTrack(track, true)) {
    (bit == 1 ? group->mute : group->solo) = on;
    for (auto& part : m_playParts)
      if (part->group == group->index) {
        part->name = group->name;
        part->mute = group->mute;
        part->solo = group->solo;
      }
    for (auto& part : m_recParts) {
      if (part->group == group->index) {
        part->name = group->name;
        part->mute = group->mute;
        part->solo = group->solo;
      }
      // With pairTarget on, a recording part follows the record arm of its partner group.
      if (part->partnerGroup == group->index && pairTarget) part->recordArm = group->recordArm;
    }
    // An audio group has no channel to leave out, so the mutes of all unmuted guide parts are set
    // again.
    if (bit == 0 && !on) ReapplyMutes(-1);
  }
}

// Switch 2 is flag bit 1, the mute.
void CTrackMap::OnTrackSwitch2Changed(DWORD track) { FollowTrackSwitch(track, 1); }

// Switch 1 is flag bit 0, the solo.
void CTrackMap::OnTrackSwitch1Changed(DWORD track) { FollowTrackSwitch(track, 0); }

}  // namespace mixer
