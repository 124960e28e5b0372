// The part operations of the mixer window. Each runs in one named undo step: the song lock,
// then the document lock; the old value is read, the new one set, and set back when the
// setter fails; then the part state is written into the song inside the same step.
#include "plugins/mixer/CNerbMixerDocument.h"

#include "player/TaskMemory.h"

namespace mixer {

namespace {

// The song-stored settings each change writes back.
constexpr int kPriorityKey = 0;
constexpr int kPickupKey = 1;
constexpr int kCurrentTrackKey = 2;
constexpr int kMidiVolumeKey = 5;
constexpr int kMidiMuteKey = 6;
constexpr int kMidiSoloKey = 7;
constexpr int kMidiArmKey = 8;
constexpr int kAudioVolumeKey = 9;
constexpr int kAudioMuteKey = 10;
constexpr int kAudioSoloKey = 11;
constexpr int kAudioArmKey = 12;
constexpr int kMasterVolumeKey = 13;
constexpr int kMasterMuteKey = 14;
constexpr int kBackingScaleKey = 16;

constexpr std::int32_t kUserPickupRole = 4;

}  // namespace

// Shared frame of the part setters. get reads the old value, set() applies the new one and
// set(old) restores it; after runs only on success. The result of set is returned, with 0 meaning
// failure, even when the old value was put back.
template <class ReadOld, class Write, class Then>
int CNerbMixerDocument::ChangePart(const char* step, std::initializer_list<int> writeBack, ReadOld&& get,
                                   Write&& set, Then&& after) {
  return InSongStep(step, [&] {
    // Must be read before set runs, since it is the only record of the value to go back to.
    const int old = get();
    const int result = set();
    if (!result)
      set(old);
    else
      after();
    // Runs last and in both cases, so what is stored includes the changes made by after, such as
    // the solos it cleared, or the restored value after a failure.
    for (int key : writeBack) StoreSetting(key);
    return result;
  });
}

namespace {

/// A setter called with the new value, or with the old one to restore it.
template <class F>
auto Setter(F&& set, int value) {
  // The optional tells "no argument" from a restore to 0: with a value of 1 and an old value of 0,
  // set() passes 1 and set(0) passes 0. The callers' lambdas hold references to their arguments,
  // which stay valid because the step ends before the caller returns.
  return [set = std::forward<F>(set), value](std::optional<int> restore = std::nullopt) { return set(restore.value_or(value)); };
}

constexpr auto kNothing = [] {};

}  // namespace

int CNerbMixerDocument::SetMidiPartMute(int kind, int index, int on) {
  return ChangePart(
      "Trackmute change", {kMidiMuteKey}, [&] { return m_trackMap.GetPartMute(kind, index); },
      Setter([&](int v) { return m_trackMap.SetPartMute(kind, index, v); }, on), kNothing);
}

int CNerbMixerDocument::SetAudioPartMute(int kind, int index, int on) {
  return ChangePart(
      "Trackmute change", {kAudioMuteKey}, [&] { return m_trackMap.GetAudioPartMute(kind, index); },
      Setter([&](int v) { return m_trackMap.SetAudioPartMute(kind, index, v); }, on), kNothing);
}

// Names are not among the stored settings and no old name is kept, so this and the audio variant
// use a plain step instead of ChangePart.
int CNerbMixerDocument::SetMidiPartName(int kind, int index, const std::string& name) {
  return InSongStep("Trackname change", [&] { return m_trackMap.SetPartName(kind, index, name); });
}

int CNerbMixerDocument::SetAudioPartName(int kind, int index, const std::string& name) {
  return InSongStep("Trackname change", [&] { return m_trackMap.SetAudioPartName(kind, index, name); });
}

int CNerbMixerDocument::SetMasterMute(int on) {
  return ChangePart(
      "Trackmute change", {kMasterMuteKey}, [&] { return m_trackMap.GetMasterMute(); },
      Setter([&](int v) { return m_trackMap.SetMasterMute(v); }, on), kNothing);
}

// Soloing a MIDI part can clear solos of audio parts and the other way round, so both solo keys
// are written back whichever side was changed.
int CNerbMixerDocument::SetMidiPartSolo(int kind, int index, int on) {
  return ChangePart(
      "Tracksolo change", {kMidiSoloKey, kAudioSoloKey}, [&] { return m_trackMap.GetPartSolo(kind, index); },
      Setter([&](int v) { return m_trackMap.SetPartSolo(kind, index, v); }, on), [&] {
        // Only switching a solo on clears the others; switching one off leaves the rest as they
        // are.
        if (on) ClearSolosBut(kind, index, false);
      });
}

int CNerbMixerDocument::SetAudioPartSolo(int kind, int index, int on) {
  return ChangePart(
      "Tracksolo change", {kAudioSoloKey, kMidiSoloKey}, [&] { return m_trackMap.GetAudioPartSolo(kind, index); },
      Setter([&](int v) { return m_trackMap.SetAudioPartSolo(kind, index, v); }, on), [&] {
        if (on) ClearSolosBut(kind, index, true);
      });
}

// Keeps solo exclusive over guide, play and record parts. With audio false, the guide part at
// index is spared and the audio parts are all cleared; with audio true, the guide parts are all
// cleared and the one audio part matching kind and index is spared. Setters are called only for
// parts whose solo is on.
void CNerbMixerDocument::ClearSolosBut(int kind, int index, bool audio) {
  for (int i = 0; i < m_trackMap.GetGuidePartCount(); ++i)
    if ((audio || i != index) && m_trackMap.GetPartSolo(kGuidePart, i)) m_trackMap.SetPartSolo(kGuidePart, i, 0);
  // Play and record parts are numbered separately, so the index alone does not identify a part:
  // sparing record part 1 must still clear play part 1.
  for (int k : {kPlayAudioPart, kRecAudioPart}) {
    const int count = k == kPlayAudioPart ? m_trackMap.GetPlayAudioPartCount() : m_trackMap.GetRecAudioPartCount();
    for (int i = 0; i < count; ++i)
      if (!(audio && k == kind && i == index) && m_trackMap.GetAudioPartSolo(k, i)) m_trackMap.SetAudioPartSolo(k, i, 0);
  }
}

int CNerbMixerDocument::SetMidiPartRecArm(int kind, int index, int on) {
  return ChangePart(
      "Trackrec change", {kMidiArmKey},
      [&] {
        // Only guide parts carry this arm state; another kind or a missing part reads as 0.
        const CGuidePartInfo* part = kind == kGuidePart ? m_trackMap.GetGuidePart(index) : nullptr;
        return part ? part->recordArm : 0;
      },
      Setter([&](int v) { return m_trackMap.SetPartRecord(kind, index, v); }, on), [&] {
        // At most one guide part stays armed: arming part 2 disarms the rest, while disarming
        // touches no other part.
        if (!on) return;
        for (int i = 0; i < m_trackMap.GetGuidePartCount(); ++i)
          if (i != index && m_trackMap.GetGuidePart(i)->recordArm) m_trackMap.SetPartRecord(kGuidePart, i, 0);
      });
}

int CNerbMixerDocument::SetAudioPartRecArm(int kind, int index, int on) {
  // No undo step of its own: only the document lock.
  sys::CriticalSectionLock lock(DocumentLock());
  const int old = m_trackMap.GetAudioPartRecord(kind, index);
  const int result = m_trackMap.SetAudioPartRecord(kind, index, on);
  if (!result && m_trackMap.GetRecAudioPart(index) && m_trackMap.GetRecAudioPart(index)->partnerGroup >= 0)
    m_trackMap.SetAudioPartRecord(kind, index, old);
  StoreSetting(kAudioArmKey);
  return result;
}

int CNerbMixerDocument::SetMidiPartVolume(int kind, int index, int volume) {
  return ChangePart(
      "volume change", {kMidiVolumeKey, kBackingScaleKey}, [&] { return m_trackMap.GetPartVolume(kind, index); },
      Setter([&](int v) { return m_trackMap.SetPartVolume(kind, index, v); }, volume), kNothing);
}

// The track map picks the volume to go back to, so there is no new value to pass and none to roll
// back.
int CNerbMixerDocument::RestoreMidiPartVolume(int kind, int index) {
  return InSongStep("volume change", [&] {
    const int result = m_trackMap.RestorePartVolume(kind, index);
    StoreSetting(kMidiVolumeKey);
    return result;
  });
}

int CNerbMixerDocument::SetAudioPartVolume(int kind, int index, int volume) {
  return ChangePart(
      "volume change", {kAudioVolumeKey}, [&] { return m_trackMap.GetAudioPartVolume(kind, index); },
      Setter([&](int v) { return m_trackMap.SetAudioPartVolume(kind, index, v); }, volume), kNothing);
}

// The write-back list is empty: the input mode is changed inside the step, but no setting is
// stored for it.
int CNerbMixerDocument::SetAudioPartInput(int kind, int index, int mode) {
  return ChangePart(
      "Input change", {}, [&] { return m_trackMap.GetAudioPartInput(kind, index); },
      Setter([&](int v) { return m_trackMap.SetAudioPartInput(kind, index, v); }, mode), kNothing);
}

int CNerbMixerDocument::SetMasterVolume(int volume) {
  return ChangePart(
      "volume change", {kMasterVolumeKey}, [&] { return m_trackMap.GetMasterPart().volume; },
      Setter([&](int v) { return m_trackMap.SetMasterPartVolume(v); }, volume), kNothing);
}

int CNerbMixerDocument::SetAudioTemplate(const std::string& name, const AudioInputSetting& setting) {
  return InSongStep("NerbMixer Create Track", [&] { return m_trackMap.SetAudioTemplate(name, setting); });
}

// Takes only the document lock and opens no undo step, unlike SetAudioTemplate.
void CNerbMixerDocument::RemoveAudioInputs() {
  sys::CriticalSectionLock lock(DocumentLock());
  m_trackMap.ClearAudioTemplate();
}

void CNerbMixerDocument::GetAudioTemplate(std::string& name, AudioInputSetting& setting) {
  sys::CriticalSectionLock lock(DocumentLock());
  name = m_trackMap.AudioTemplate().name;
  setting = m_trackMap.AudioTemplate().setting;
}

// Reads the session's input ports and nothing of the document's own state, so no document lock is
// taken.
AudioInputDevice CNerbMixerDocument::GetAudioInputDevice() const {
  const PortSet& input = m_session.Ports().Side(kInputSide);
  return BuildAudioInputDevice(input.name, static_cast<int>(input.channelCount), input.available);
}

// The switch is kept both in the current settings and in the track map, and the two are set
// together. Switching on arms nothing; switching off disarms the guide parts.
int CNerbMixerDocument::SetMidiRecordingEnabled(bool on) {
  return InSongStep("NerbMixer Create Track", [&] {
    m_currentSettings.switches.midiRecording = on ? 1 : 0;
    m_trackMap.midiRecording = on ? 1 : 0;
    if (!on)
      for (int i = 0; i < m_trackMap.GetGuidePartCount(); ++i) m_trackMap.SetPartRecord(kGuidePart, i, 0);
    // Stored after the loop, so that the song receives the disarmed state.
    StoreSetting(kMidiArmKey);
    // Not posted while a refresh or reload is outstanding, because single updates are held back
    // until the window has done it.
    if (!m_reloadPending && !m_updateSuppressed) PostToNotifyWindow(kNotifyRecordingSwitch);
    return 1;
  });
}

// Disarms the record parts but leaves the audio recording switch as it is;
// SetAudioRecordingEnabled(false) does both.
int CNerbMixerDocument::DisarmAudioRecording() {
  return InSongStep("NerbMixer Create Track", [&] {
    for (int i = 0; i < m_trackMap.GetRecAudioPartCount(); ++i) m_trackMap.SetAudioPartRecord(kRecAudioPart, i, 0);
    StoreSetting(kAudioArmKey);
    if (!m_reloadPending && !m_updateSuppressed) PostToNotifyWindow(kNotifyRecordingSwitch);
    return 1;
  });
}

int CNerbMixerDocument::SetPickupIndication(bool on) {
  return InSongStep("NerbMixer Setup pickup info", [&] {
    m_currentSettings.switches.rightLeftIndication = on ? 1 : 0;
    m_trackMap.SetPickupIndicationEnabled(on ? 1 : 0);
    return 1;
  });
}

// Removes a track's blocks and, on request, its name first; if the rename fails, no block is
// touched. A track without blocks gives 1. A failed deletion stops the loop with 0 after earlier
// blocks may already be gone, so callers run this inside their own undo step.
int CNerbMixerDocument::DeleteTrackBlocks(DWORD track, bool clearName) {
  bool changed = false;
  if (clearName && !RenameTrack(track, std::string(), changed)) return 0;
  DWORD block = 0, cursor = 0;
  _MPBLOCKINFO info{};
  // Asks for the first block each time and deletes it, rather than walking on from a block that no
  // longer exists. A track with three blocks takes three rounds, and the fourth query ends the
  // loop.
  while (GetFirstBlk(track, block, info, &cursor, 0x1F) && block) {
    // The extra data and the name belong to the caller after each query and must be given back
    // before info is cleared, or each block would leak them.
    if (info.pUnkExtData) info.pUnkExtData->Release();
    player::TaskFree(info.pszName);
    info = _MPBLOCKINFO{};
    // The cursor refers to the list before the deletion, so the next search starts afresh.
    cursor = 0;
    if (!DeleteBlk(track, block)) return 0;
  }
  return 1;
}

int CNerbMixerDocument::DeleteMidiRecording(int kind, int index) {
  return InSongStep("delete recording data", [&] {
    const CGuidePartInfo* part = kind == kGuidePart ? m_trackMap.GetGuidePart(index) : nullptr;
    if (!part) return 0;
    const DWORD track = m_trackMap.GetMidiGroup(part->channel).namedTracks[2];
    // With no named track in slot 2 there is nothing to delete, which counts as success; only a
    // missing part or a failed deletion gives 0.
    return track ? DeleteTrackBlocks(track, true) : 1;
  });
}

int CNerbMixerDocument::CanDeleteMidiRecording(int kind, int index) const {
  sys::CriticalSectionLock lock(DocumentLock());
  // The track map's getters are not const; the cast allows them here, and the map is only read.
  CTrackMap& map = const_cast<CTrackMap&>(m_trackMap);
  const CGuidePartInfo* part = kind == kGuidePart ? map.GetGuidePart(index) : nullptr;
  if (!part) return 0;
  const CMIDIGroupInfo& group = map.GetMidiGroup(part->channel);
  // True only if slot 2 is the sole named track of the group: tracks {0, 0, 7} give 1, {3, 0, 7}
  // give 0.
  return group.namedTracks[2] && !group.namedTracks[0] && !group.namedTracks[1] ? 1 : 0;
}

int CNerbMixerDocument::DeleteAudioRecording(int kind, int index) {
  return InSongStep("delete recording data", [&] {
    const CRecAudioPartInfo* part = kind == kRecAudioPart ? m_trackMap.GetRecAudioPart(index) : nullptr;
    // A recording is handled as a pair of groups, so a part without a partner group is refused.
    if (!part || part->partnerGroup < 0) return 0;
    int result = 1;
    for (int g : {part->group, part->partnerGroup})
      if (const DWORD track = m_trackMap.GetAudioGroup(g).namedTrack) result = DeleteTrackBlocks(track, true) && result;
    return result;
  });
}

int CNerbMixerDocument::SelectGuidePartTrack(int kind, int index) {
  return InSongStep("select track change", [&] {
    const CGuidePartInfo* part = kind == kGuidePart ? m_trackMap.GetGuidePart(index) : nullptr;
    if (!part) return 0;
    const CMIDIGroupInfo& group = m_trackMap.GetMidiGroup(part->channel);
    // The named track in slot 2 is preferred, and the present one is used when there is none. If
    // both are 0 nothing is selected and the result is 0.
    const DWORD track = group.namedTracks[2] ? group.namedTracks[2] : group.presentTracks[2];
    const int result = track && SelectTrack(track) ? 1 : 0;
    StoreSetting(kCurrentTrackKey);
    return result;
  });
}

int CNerbMixerDocument::IsGuidePartCurrent(int kind, int index) {
  sys::CriticalSectionLock lock(DocumentLock());
  const CGuidePartInfo* part = kind == kGuidePart ? m_trackMap.GetGuidePart(index) : nullptr;
  if (!part) return 0;
  // Any of the group's present tracks may be the current one. The comparison uses the track's
  // number, not its id, so each id is first looked up in the map, and ids without an entry are
  // skipped.
  for (DWORD track : m_trackMap.GetMidiGroup(part->channel).presentTracks)
    if (const TrackMapEntry* e = m_trackMap.FindEntry(track);
        e && static_cast<std::int32_t>(e->Number()) == m_trackMap.CurrentTrackNumber())
      return 1;
  return 0;
}

int CNerbMixerDocument::SetAudioRecordingEnabled(bool on) {
  const int result = InSongStep("NerbMixer Create Track", [&] {
    m_currentSettings.switches.audioRecording = on ? 1 : 0;
    m_trackMap.SetAudioRecordingEnabled(on ? 1 : 0);
    // Same order as for MIDI recording: set the switch, disarm the parts when switching off, and
    // only then store the arm state.
    if (!on)
      for (int i = 0; i < m_trackMap.GetRecAudioPartCount(); ++i) m_trackMap.SetAudioPartRecord(kRecAudioPart, i, 0);
    StoreSetting(kAudioArmKey);
    if (!m_reloadPending && !m_updateSuppressed) PostToNotifyWindow(kNotifyRecordingSwitch);
    return 1;
  });
  return result;
}

int CNerbMixerDocument::SetMidiPartVoice(int kind, int index, BYTE msb, BYTE lsb, BYTE program,
                                         const std::string& name) {
  return InSongStep("Trackrec change", [&] {
    CGuidePartInfo* part = kind == kGuidePart ? m_trackMap.GetGuidePart(index) : nullptr;
    if (!part) return 0;
    int result = m_trackMap.SetGroupVoice(part->channel, msb, lsb, program);
    const CMIDIGroupInfo& group = m_trackMap.GetMidiGroup(part->channel);
    // Chosen as in SelectGuidePartTrack. An empty name leaves the track's name alone; a given name
    // with no track to carry it gives 0.
    const DWORD track = group.namedTracks[2] ? group.namedTracks[2] : group.presentTracks[2];
    bool changed = false;
    if (!name.empty()) result = track && RenameTrack(track, name, changed) ? 1 : 0;
    return result;
  });
}

int CNerbMixerDocument::CreatePartTrack(int channel, BYTE msb, BYTE lsb, BYTE program, const std::string& name) {
  return InSongStep("NerbMixer Create Track",
                    [&] { return m_trackMap.CreatePartTrack(channel, msb, lsb, program, name); });
}

int CNerbMixerDocument::MergeSetupInfoEvent() {
  return InSongStep("NerbMixer Merge Setup Info Event", [&] {
    // Both results are taken before they are combined, so the partner recordings are merged even
    // when merging the setup events failed.
    const int setup = m_trackMap.MergeSetupInfoEvents();
    const int partners = m_trackMap.MergePartnerRecordings();
    return partners && setup ? 1 : 0;
  });
}

int CNerbMixerDocument::ApplyPickupNames() {
  return InSongStep("NerbMixer Setup pickup info", [&] {
    // The null argument means that no new list of user pickups is given; SetPickupInfo passes one.
    m_trackMap.ApplyPickups(nullptr);
    StoreSetting(kPickupKey);
    return 1;
  });
}

void CNerbMixerDocument::GetPickupInfo(PartSelection& entries) {
  sys::CriticalSectionLock lock(DocumentLock());
  for (int i = 0; i < kMidiGroupCount; ++i) {
    const CMIDIGroupInfo& group = m_trackMap.GetMidiGroup(i);
    // Entries are filled by group position, and SetPickupInfo reads them back by the same
    // position, so the caller must keep their order.
    entries[static_cast<std::size_t>(i)] = {group.channel, group.name, group.guideRole};
  }
}

// Takes the roles from entries and compares them with the groups' present ones; the channel and
// name in an entry are not read. Returns 0 and stores nothing when no role differs.
int CNerbMixerDocument::SetPickupInfo(const PartSelection& entries) {
  return InSongStep("NerbMixer Setup pickup info", [&] {
    // Works on copies of the user pickups, so the track map's own list is untouched until the
    // complete new list is handed over.
    std::vector<std::unique_ptr<CGuidePartPickup>> users;
    for (const auto& pickup : m_trackMap.UserPickups())
      if (pickup) users.push_back(std::make_unique<CGuidePartPickup>(*pickup));
    bool changed = false;
    for (int i = 0; i < kMidiGroupCount; ++i) {
      const CMIDIGroupInfo& group = m_trackMap.GetMidiGroup(i);
      const std::int32_t role = entries[static_cast<std::size_t>(i)].role;
      // Only 0 and the user role can be set here. An entry with another role is passed over, even
      // if it differs from the group's.
      if (role == group.guideRole || (role != 0 && role != kUserPickupRole)) continue;
      changed = true;
      // The channel's old pickup goes first in both cases, so role 0 is a plain removal and role 4
      // leaves exactly one pickup for the channel.
      std::erase_if(users, [&](const auto& p) { return p->channel == group.channel; });
      if (role == kUserPickupRole) {
        users.push_back(std::make_unique<CGuidePartPickup>());
        users.back()->channel = group.channel;
      }
    }
    if (!changed) return 0;
    m_trackMap.ApplyPickups(&users);
    // The parts are brought up to date after the new pickups are applied and before the setting is
    // stored.
    m_trackMap.UpdateParts();
    StoreSetting(kPickupKey);
    return 1;
  });
}

bool CNerbMixerDocument::GetMidiPartVoice(int kind, int index, CMPEventBox& voice) {
  // The voice is read from the song's tracks: the song is held shared while they are walked.
  pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
  // Taken after the song lock, in the same order as the undo steps; the reverse order could
  // deadlock with a step running on another thread.
  sys::CriticalSectionLock lock(DocumentLock());
  const CGuidePartInfo* part = kind == kGuidePart ? m_trackMap.GetGuidePart(index) : nullptr;
  if (!part) return false;
  const CMIDIGroupInfo& group = m_trackMap.GetMidiGroup(part->channel);
  BYTE msb = 0, lsb = 0, program = 0;
  // The slots are tried from 2 down to 0 and the first track that yields a voice ends the search.
  for (int source : {2, 1, 0})
    if (m_trackMap.VoiceOfTrack(group.namedTracks[source], part->channel, msb, lsb, program)) break;
  voice.Clear();
  tagMPEVENT& event = voice.Event();
  event.eStatus = MPPATCH;
  event.dwPortID = m_trackMap.GetGroupPort(part->channel);
  event.dwCh = static_cast<DWORD>(part->channel);
  event.byPost1 = msb;
  event.byPost2 = lsb;
  event.byPost3 = program;
  return true;
}

// Moves entry 3 to the front or the back of the source priority while the other two keep their
// order: {1, 3, 2} becomes {3, 1, 2} when on and {1, 2, 3} when off.
int CNerbMixerDocument::SetRecordingFirst(bool on) {
  return InSongStep("Priority change", [&] {
    const std::vector<std::int32_t>& old = m_trackMap.SourcePriority();
    // A list that does not have three entries, or has one outside 1 to 3, is refused with 0 before
    // anything is changed or stored.
    if (old.size() != 3) return 0;
    std::vector<std::int32_t> others;
    for (std::int32_t entry : old) {
      if (entry < 1 || entry > 3) return 0;
      if (entry != 3) others.push_back(entry);
    }
    std::vector<std::int32_t> priority;
    if (on) priority.push_back(3);
    priority.insert(priority.end(), others.begin(), others.end());
    if (!on) priority.push_back(3);
    const int result = m_trackMap.SetSourcePriority(priority);
    StoreSetting(kPriorityKey);
    return result;
  });
}

}  // namespace mixer
