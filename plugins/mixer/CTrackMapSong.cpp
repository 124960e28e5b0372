// The track map's side of the song: reading the numbered tracks, the layout check and the
// assignment of tracks to MIDI and audio groups.
#include "plugins/mixer/CTrackMap.h"

#include "platform/sys/CodePage.h"
#include "player/TaskMemory.h"

#include <algorithm>

namespace mixer {

IMPLEMENT_SERIAL(CTrackMap, CMixerObject, kRecordSchema)

namespace {

// The two kinds of track the map works with. ValidateLayout refuses any other kind on the numbers
// 1 to 96.
constexpr DWORD kKindMidi = 2;
constexpr DWORD kKindAudio = 4;

/// The number ranges of the three MIDI sources.
struct SourceRange {
  DWORD first, last;
};
// The position is the index into namedTracks and presentTracks. The priority list counts the same
// sources from 1. Numbers 33 to 48 are missing because they belong to playback audio.
constexpr SourceRange kSources[3] = {{1, 16}, {17, 32}, {49, 64}};

bool InRange(DWORD number, DWORD first, DWORD last) { return number >= first && number <= last; }

/// Frees what a read `_MPTRACKINFO` owns once its copy was taken.
void ReleaseRead(_MPTRACKINFO& info) {
  // Zeroing the struct afterwards drops the released pointers, so the same struct can serve the
  // next read and nothing is freed twice.
  if (info.pUnkExtData) info.pUnkExtData->Release();
  player::TaskFree(info.pszName);
  info = _MPTRACKINFO{};
}

}  // namespace

// Group 0 is track 33 and group 15 is track 48. The numbers 49 to 64 belong to MIDI recording, so
// group 16 continues at 65, and group 32 is track 81.
std::int32_t AudioGroupNumber(int group) { return group < 16 ? 33 + group : 49 + group; }

bool IsSongMidiNumber(DWORD n) { return InRange(n, 1, 16); }
bool IsAccompanimentNumber(DWORD n) { return InRange(n, 17, 32); }
bool IsRecordingMidiNumber(DWORD n) { return InRange(n, 49, 64); }
// Number 0, the control track, and numbers above 96 are neither MIDI nor audio here.
bool IsMidiNumber(DWORD n) { return IsSongMidiNumber(n) || IsAccompanimentNumber(n) || IsRecordingMidiNumber(n); }
bool IsPlaybackAudioNumber(DWORD n) { return InRange(n, 33, 48); }
bool IsRecordingAudioNumber(DWORD n) { return InRange(n, 65, 80); }
bool IsPartnerAudioNumber(DWORD n) { return InRange(n, 81, 96); }
bool IsAudioNumber(DWORD n) { return IsPlaybackAudioNumber(n) || IsRecordingAudioNumber(n) || IsPartnerAudioNumber(n); }

// Converts the wide name to the legacy code page. A track without a name gives an empty string.
std::string TrackMapEntry::Name() const {
  const OLECHAR* name = info.Info().pszName;
  return name ? sys::LegacyFromWide(name) : std::string();
}

CTrackMap::CTrackMap() { Reset(); }

CTrackMap::~CTrackMap() = default;

// Gives the map its starting state and also serves the constructor. The host is not touched.
void CTrackMap::Reset() {
  m_currentTrackNumber = -1;
  m_entries.clear();
  for (int c = 0; c < kMidiGroupCount; ++c) {
    m_midiGroups[c].Reset(c);
    // The index is set here, and the later group resets in the map do not set it again.
    m_midiGroups[c].index = c;
  }
  for (int g = 0; g < kAudioGroupCount; ++g) {
    m_audioGroups[g].Reset(AudioGroupNumber(g));
    m_audioGroups[g].index = g;
    m_audioGroups[g].presentTrack = 0;
  }
  m_guideParts.clear();
  m_backing.Reset();
  m_freeChannels.clear();
  m_playParts.clear();
  m_recParts.clear();
  m_partnerGroups.clear();
  m_freeAudioGroups.clear();
  m_master.Reset();
  // Makes the next load build the parts, even when it is called as a reload.
  m_partsBuilt = 0;
  m_loaded = 0;
  // Recording comes first, then accompaniment, then the song track.
  m_priority = {3, 2, 1};
  m_melodyPickups.clear();
  m_rightPickup.Reset();
  m_leftPickup.Reset();
  m_userPickups.clear();
  pickupIndication = midiRecording = audioRecording = 0;
  inputMode = 1;
  pairTarget = 1;
  for (auto& setup : m_recSetups) setup.Reset();
  m_template.Reset();
  for (auto& input : m_inputChannels) input.Reset();
}

// ---- Reading ------------------------------------------------------------------------------

void CTrackMap::ReadSongTracks() {
  m_currentTrackNumber = -1;
  m_entries.clear();
  if (!m_host) return;
  std::vector<std::unique_ptr<TrackMapEntry>> read;
  DWORD cursor = 0, track = 0;
  _MPTRACKINFO info{};
  for (bool ok = m_host->FirstTrack(track, info, &cursor); ok;
       ok = m_host->NextTrack(track, info, &cursor)) {
    auto entry = std::make_unique<TrackMapEntry>();
    entry->trackId = track;
    entry->info.Assign(info);
    ReleaseRead(info);
    // Flag 0x4 marks the current track. Its number is stored, and -1 remains if no track has the
    // flag.
    if (entry->Flags() & 0x4) m_currentTrackNumber = static_cast<std::int32_t>(entry->Number());
    read.push_back(std::move(entry));
  }
  // Frees whatever the last call, the one that ended the loop, left in the struct.
  ReleaseRead(info);
  // Sorted by number; equal numbers keep their reading order.
  std::stable_sort(read.begin(), read.end(),
                   [](const auto& a, const auto& b) { return a->Number() < b->Number(); });
  m_entries = std::move(read);
}

// Reads one known track again. An unknown track is not added, and a failed read leaves the old
// copy in place.
void CTrackMap::ReadSongTrack(DWORD track) {
  auto it = std::find_if(m_entries.begin(), m_entries.end(),
                         [&](const auto& e) { return e->trackId == track; });
  if (it == m_entries.end() || !m_host) return;
  _MPTRACKINFO info{};
  if (!m_host->ReadTrack(track, info)) return;
  (*it)->info.Assign(info);
  ReleaseRead(info);
  // A changed number moves the entry behind the entries of its new number.
  std::unique_ptr<TrackMapEntry> entry = std::move(*it);
  // The slot is empty after the move and must go before the search, which looks into the entries
  // it meets.
  m_entries.erase(it);
  // In 3, 5, 5, 7 a new number 5 goes before the 7. The search needs the rest of the list sorted,
  // as ReadSongTracks leaves it.
  auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry->Number(),
                             [](DWORD n, const auto& e) { return n < e->Number(); });
  m_entries.insert(at, std::move(entry));
}

// Only the entry goes. A group that still holds the id gets nullptr from FindEntry until the
// tracks are assigned again.
void CTrackMap::RemoveEntry(DWORD track) {
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                 [&](const auto& e) { return e->trackId == track; }),
                  m_entries.end());
}

int CTrackMap::ValidateLayout() const {
  // A song made here has every number up to 80; a song read from a plain MIDI file has only
  // as many MIDI tracks as the file. Missing numbers are parts without tracks; a track of the
  // wrong kind for its number is a song the map cannot show.
  for (const auto& e : m_entries) {
    const DWORD n = e->Number();
    // Tracks outside 1 to 96, such as the control track, may be of any kind.
    if (n < 1 || n > 96) continue;
    // Number 33 must be audio and number 49 must be MIDI. One mismatch refuses the whole song.
    if (e->Kind() != (IsAudioNumber(n) ? kKindAudio : kKindMidi)) return 0;
  }
  return 1;
}

// ---- Groups -------------------------------------------------------------------------------

void CTrackMap::AssignGroups() {
  for (int c = 0; c < kMidiGroupCount; ++c) AssignMidiGroup(c);
  AssignAudioGroups();
}

// The binding comes first, because the refresh reads the name and the switches through the bound
// tracks.
void CTrackMap::AssignMidiGroup(int channel) {
  BindSourceTracks(m_midiGroups[channel], static_cast<DWORD>(channel));
  RefreshMidiGroup(channel);
}

// A track joins a group by its channel, and its number only tells the source. Track 5 on channel 2
// becomes the song track of group 2. Entries are sorted, so the lowest number wins if several
// match.
void CTrackMap::BindSourceTracks(CMIDIGroupInfo& group, DWORD channel) const {
  for (int s = 0; s < 3; ++s) {
    group.namedTracks[s] = group.presentTracks[s] = 0;
    const TrackMapEntry* e = FindSourceEntry(channel, kSources[s].first, kSources[s].last);
    if (!e) continue;
    group.presentTracks[s] = e->trackId;
    // A present track becomes a named one only if it is MIDI and has a name. Parts are made from
    // named tracks.
    if (e->Kind() == kKindMidi && e->IsNamed()) group.namedTracks[s] = e->trackId;
  }
}

// Audio tracks belong to a group by their fixed number and not by channel. The group's name and
// switches are left as they are.
void CTrackMap::BindAudioTrack(CAudioGroupInfo& group) const {
  group.namedTrack = group.presentTrack = 0;
  const TrackMapEntry* e = FindEntryByNumber(static_cast<DWORD>(AudioGroupNumber(group.index)));
  if (!e) return;
  group.presentTrack = e->trackId;
  if (e->Kind() == kKindAudio && e->IsNamed()) group.namedTrack = e->trackId;
}

// Brings the group's fields in line with its tracks. The name comes from the first named track in
// source order, but the switches come from the sounding one. With named tracks 5, 20, 0 and
// priority 3, 2, 1 the name is that of track 5 and the mute that of track 20.
void CTrackMap::RefreshMidiGroup(int channel) {
  CMIDIGroupInfo& group = m_midiGroups[channel];
  const TrackMapEntry* named = nullptr;
  for (DWORD track : group.namedTracks)
    if (!named && track) named = FindEntry(track);
  // Nothing is named, so the group returns to defaults and keeps just the ids of its present
  // tracks.
  if (!named) {
    DWORD present[3];
    std::copy(std::begin(group.presentTracks), std::end(group.presentTracks), present);
    group.Reset(channel);
    std::copy(present, present + 3, group.presentTracks);
    return;
  }
  group.channel = channel;
  group.name = named->Name();
  if (const TrackMapEntry* sounding = FindEntry(SoundingTrack(channel))) {
    group.mute = (sounding->Flags() & 0x2) ? 1 : 0;
    group.solo = (sounding->Flags() & 0x1) ? 1 : 0;
    // A volume set by the user stays. Otherwise the song's volume is taken, unless it has none and
    // the result is -1.
    if (!group.userVolume) {
      const int volume = DefaultGroupVolume(channel);
      if (volume >= 0) group.volume = volume;
    }
  }
  // Record arm is read from the recording track, even while that track has no name yet. A failed
  // read counts as not armed.
  const DWORD armTrack = group.namedTracks[2] ? group.namedTracks[2] : group.presentTracks[2];
  DWORD arm = 0;
  group.recordArm = armTrack && m_host && m_host->GetRecordArm(armTrack, arm) && arm ? 1 : 0;
}

// Backing channels are scaled in percent and capped at the MIDI maximum: 100 at a scale of 80
// gives 80, and at 150 it gives 127.
int CTrackMap::DefaultGroupVolume(int channel) const {
  const DWORD port = GetGroupPort(channel);
  const int value = m_host ? m_host->SongChannelVolume(port, static_cast<DWORD>(channel)) : -1;
  if (value < 0) return -1;
  if (!m_backing.HasChannel(channel)) return value;
  return std::min(127, value * m_backing.volumeScale / 100);
}

// Returns the source that sounds, from 1 to 3, or 0 for none. A recording track counts only at the
// head of the priority: with 2, 3, 1 a group whose only named track is a recording gets 0.
int CTrackMap::EvaluateSources(const CMIDIGroupInfo& group) const {
  for (std::size_t i = 0; i < m_priority.size(); ++i) {
    const std::int32_t source = m_priority[i];
    if (source == 1 && group.namedTracks[0]) return 1;
    if (source == 2 && group.namedTracks[1]) return 2;
    if (source == 3 && i == 0 && group.namedTracks[2]) return 3;
  }
  return 0;
}

void CTrackMap::AssignAudioGroups() {
  for (int i = 0; i < 16; ++i) {
    // Takes the playback, recording and partner group of the same position together, for example
    // 2, 18 and 34.
    for (int g : {i, 16 + i, 32 + i}) {
      CAudioGroupInfo& group = m_audioGroups[g];
      // The reset also supplies the track number that the look-up below uses.
      group.Reset(AudioGroupNumber(g));
      group.presentTrack = 0;
      const TrackMapEntry* e = FindEntryByNumber(static_cast<DWORD>(group.trackNumber));
      if (!e) continue;
      group.presentTrack = e->trackId;
      if (e->Kind() == kKindAudio && e->IsNamed()) {
        group.channelWord = static_cast<std::int32_t>(e->Channel());
        group.namedTrack = e->trackId;
        // The role follows the index: 1 for playback, 2 for recording, 3 for partners.
        group.role = g < 16 ? 1 : (g < 32 ? 2 : 3);
        RefreshAudioGroup(group, *e);
      }
    }
  }
}

void CTrackMap::RefreshAudioGroup(CAudioGroupInfo& group, const TrackMapEntry& entry) {
  group.name = entry.Name();
  group.mute = (entry.Flags() & 0x2) ? 1 : 0;
  group.solo = (entry.Flags() & 0x1) ? 1 : 0;
  DWORD arm = 0;
  // If the host cannot tell, the arm state stays as it was.
  if (m_host && m_host->GetRecordArm(entry.trackId, arm)) group.recordArm = arm ? 1 : 0;
}

// Switches the track's flags 1 and 0 off and disarms it, so that a track leaving its group takes
// no such state with it.
void CTrackMap::ReleaseTrack(DWORD track) {
  if (!m_host || !track) return;
  m_host->SetTrackFlag(track, 1, false);
  m_host->SetTrackFlag(track, 0, false);
  m_host->SetRecordArm(track, 0);
}

// ---- Loading ------------------------------------------------------------------------------

int CTrackMap::LoadParts(bool build) {
  ReadSongTracks();
  if (!ValidateLayout()) return 0;
  AssignGroups();
  // A reload builds too if no parts exist yet. Otherwise the update keeps the state held in the
  // parts.
  if (build || !m_partsBuilt)
    BuildParts();
  else
    UpdateParts();
  return 1;
}

// Builds the parts anew, so state held in the old ones is lost.
int CTrackMap::LoadFromSong() { return LoadParts(true); }

int CTrackMap::ReloadFromSong() { return LoadParts(false); }

// Brings the map in line after one track changed, in the order entry, group, parts. It returns 0
// for a layout that does not fit and for a track that has no entry.
int CTrackMap::UpdateTrack(DWORD track) {
  ReadSongTrack(track);
  if (!ValidateLayout()) return 0;
  const TrackMapEntry* e = FindEntry(track);
  if (!e) return 0;
  const DWORD number = e->Number();
  if (IsMidiNumber(number)) {
    // The mask keeps the index within the 16 channels.
    const int channel = static_cast<int>(e->Channel() & 0xF);
    CMIDIGroupInfo& group = m_midiGroups[channel];
    for (int s = 0; s < 3; ++s) {
      // The source ranges do not overlap, so the loop body runs for one source at most.
      if (!InRange(number, kSources[s].first, kSources[s].last)) continue;
      if (e->Kind() == kKindMidi && e->IsNamed()) {
        group.namedTracks[s] = group.presentTracks[s] = track;
        continue;
      }
      // The track was this group's named one and no longer qualifies, for instance because its
      // name was removed. It is released before its id is forgotten.
      if (group.namedTracks[s] == track) {
        ReleaseTrack(track);
        group.namedTracks[s] = 0;
        // When the song track of an armed group goes and no named recording track is left, the
        // unnamed one must not stay armed.
        if (s == 0 && group.recordArm && !group.namedTracks[2] && m_host && group.presentTracks[2])
          m_host->SetRecordArm(group.presentTracks[2], 0);
      }
    }
    RefreshMidiGroup(channel);
  } else if (IsAudioNumber(number)) {
    for (CAudioGroupInfo& group : m_audioGroups) {
      if (static_cast<DWORD>(group.trackNumber) != number) continue;
      if (e->Kind() == kKindAudio && e->IsNamed()) {
        group.channelWord = static_cast<std::int32_t>(e->Channel());
        group.namedTrack = group.presentTrack = track;
        group.role = group.index < 16 ? 1 : (group.index < 32 ? 2 : 3);
        RefreshAudioGroup(group, *e);
      } else if (group.namedTrack) {
        ReleaseTrack(group.namedTrack);
        group.Reset(group.trackNumber);
      }
    }
  }
  // The groups are right now, and the parts follow them: channels may change between guide,
  // backing and free.
  UpdateParts();
  return 1;
}

// ---- Look-ups -----------------------------------------------------------------------------

const TrackMapEntry* CTrackMap::EntryAt(std::size_t index) const {
  return index < m_entries.size() ? m_entries[index].get() : nullptr;
}

// Id 0 stands for "no track" throughout the map, so callers may pass an empty slot of a group.
const TrackMapEntry* CTrackMap::FindEntry(DWORD track) const {
  if (!track) return nullptr;
  for (const auto& e : m_entries)
    if (e->trackId == track) return e.get();
  return nullptr;
}

// With equal numbers the first one read by ReadSongTracks is found, as the sort there is stable.
const TrackMapEntry* CTrackMap::FindEntryByNumber(DWORD number) const {
  for (const auto& e : m_entries)
    if (e->Number() == number) return e.get();
  return nullptr;
}

const TrackMapEntry* CTrackMap::FindSourceEntry(DWORD channel, DWORD first, DWORD last) const {
  for (const auto& e : m_entries)
    if (InRange(e->Number(), first, last) && e->Channel() == channel) return e.get();
  return nullptr;
}

// The control track is number 0. The result 0 means the song has none.
DWORD CTrackMap::ControlTrack() const {
  const TrackMapEntry* e = FindEntryByNumber(0);
  return e ? e->trackId : 0;
}

CMIDIGroupInfo* CTrackMap::FindMidiGroupByTrack(DWORD track, bool named) {
  if (!track) return nullptr;
  for (CMIDIGroupInfo& g : m_midiGroups) {
    const DWORD* ids = named ? g.namedTracks : g.presentTracks;
    if (ids[0] == track || ids[1] == track || ids[2] == track) return &g;
    // A recording track also counts while it has no name, so a search for named tracks still finds
    // the group it will record for.
    if (named && g.presentTracks[2] == track) return &g;
  }
  return nullptr;
}

CAudioGroupInfo* CTrackMap::FindAudioGroupByTrack(DWORD track, bool named) {
  if (!track) return nullptr;
  for (CAudioGroupInfo& g : m_audioGroups)
    if ((named ? g.namedTrack : g.presentTrack) == track) return &g;
  return nullptr;
}

// EvaluateSources counts from 1 and the array from 0, hence the subtraction. Source 2 is
// namedTracks[1].
DWORD CTrackMap::SoundingTrack(int channel) const {
  if (channel < 0 || channel >= kMidiGroupCount) return 0;
  const CMIDIGroupInfo& group = m_midiGroups[channel];
  const int source = EvaluateSources(group);
  return source ? group.namedTracks[source - 1] : 0;
}

// A group without a sounding track reports port 0.
DWORD CTrackMap::GetGroupPort(int channel) const {
  const TrackMapEntry* e = FindEntry(SoundingTrack(channel));
  return e ? e->Port() : 0;
}

DWORD CTrackMap::GetSlotPort(DWORD slot) const {
  const TrackMapEntry* e = FindEntryByNumber(slot);
  return e ? e->Port() : 0;
}

// The source is the array index 0 to 2 here, not the number 1 to 3 of the priority list.
int CTrackMap::CountNamedSources(int source) const {
  return static_cast<int>(std::count_if(m_midiGroups.begin(), m_midiGroups.end(),
                                        [&](const CMIDIGroupInfo& g) { return g.namedTracks[source] != 0; }));
}

// The first match decides. Song or accompaniment parts give 1 even if audio is there too. After
// them come user groups with 3, playback audio with 2 and recording audio with 4. Partner groups
// are not looked at, so a song with nothing else gives 0.
int CTrackMap::GetSongKind() const {
  if (CountSongPartGroups() || CountAccompanimentGroups()) return 1;
  if (CountUserGroups()) return 3;
  auto anyNamed = [&](int first, int last) {
    for (int g = first; g <= last; ++g)
      if (m_audioGroups[g].namedTrack) return true;
    return false;
  };
  if (anyNamed(0, 15)) return 2;
  if (anyNamed(16, 31)) return 4;
  return 0;
}

}  // namespace mixer
