#pragma once
// CTrackMap: the mixer's model of the song as parts. It reads the song's numbered tracks
// (0 control; 1-16 song, 17-32 accompaniment, 49-64 recording MIDI sets; 33-48 playback,
// 65-80 recording and 81-96 partner audio tracks), groups them by MIDI channel and audio slot,
// builds the parts the mixer shows (guide parts, the backing part, playback and recording
// audio parts, the master part) and carries part settings back onto the song's tracks.
//
// Threads: the map has no lock of its own; the document calls it under its lock, on the UI
// thread and, for the volume handlers (group volumes, the master volume message, meters
// raised), on the player's threads.
#include "plugins/mixer/MixerGroupRecords.h"
#include "plugins/mixer/MixerPartRecords.h"
#include "plugins/mixer/MixerSettingsRecords.h"
#include "plugins/mixer/TrackMapHost.h"
#include "platform/sys/MultimediaTimer.h"

#include <array>
#include <memory>
#include <vector>

namespace mixer {

/// One song track as the map last read it.
struct TrackMapEntry {
  DWORD trackId = 0;
  CMPTrackInfoBox info;

  DWORD Kind() const { return info.Info().dwKind; }
  DWORD Flags() const { return info.Info().dwFlags; }
  DWORD Port() const { return info.Info().dwPortID; }
  DWORD Channel() const { return info.Info().dwCh; }
  DWORD Number() const { return info.Info().dwTrackNumber; }
  bool IsNamed() const { return info.HasName(); }
  std::string Name() const;
};

/// The melody channels (0-15) of a "$LYRC:1,3,5:..." cue point's data (its type byte first).
std::vector<std::int32_t> ParseMelodyPickups(const BYTE* data, std::size_t size);
/// The right and left channels of a hand-pickup sequencer-specific event; false for others.
bool ParseHandPickups(const BYTE* data, std::size_t size, std::int32_t& right, std::int32_t& left);

/// Track number ranges of the layout.
bool IsSongMidiNumber(DWORD number);
bool IsAccompanimentNumber(DWORD number);
bool IsRecordingMidiNumber(DWORD number);
bool IsMidiNumber(DWORD number);
bool IsPlaybackAudioNumber(DWORD number);
bool IsRecordingAudioNumber(DWORD number);
bool IsPartnerAudioNumber(DWORD number);
bool IsAudioNumber(DWORD number);

/// MIDI part kinds of the per-part operations, and the audio ones.
inline constexpr int kGuidePart = 1;
inline constexpr int kBackingPart = 2;
inline constexpr int kPlayAudioPart = 1;
inline constexpr int kRecAudioPart = 2;

/// The track number of audio group `group` (0-47).
std::int32_t AudioGroupNumber(int group);

inline constexpr int kMidiGroupCount = 16;
inline constexpr int kAudioGroupCount = 48;
inline constexpr int kRecSetupCount = 16;

class CTrackMap : public CMixerObject {
  DECLARE_SERIAL(CTrackMap)

 public:
  CTrackMap();
  ~CTrackMap() override;
  void SetHost(TrackMapHost* host) { m_host = host; }

  // ---- Loading from the song
  /// Reads the tracks, checks the layout, assigns the groups and builds the parts. 1 when the
  /// song fits the layout; 0 leaves groups and parts as they were (the track list is re-read).
  int LoadFromSong();
  /// The same, updating the parts that exist in place of building them afresh.
  int ReloadFromSong();
  /// Re-reads one track and updates what it feeds. 1 or 0.
  int UpdateTrack(DWORD track);
  /// Back to the constructed state.
  void Reset();
  void ReadSongTracks();
  void ReadSongTrack(DWORD track);
  /// Drops the entry of a track the song deleted.
  void RemoveEntry(DWORD track);
  /// 1 when every track numbered 1 to 96 has the kind of its number (MIDI 1-32 and 49-64,
  /// audio 33-48 and 65-96); numbers without a track are allowed.
  int ValidateLayout() const;
  void AssignGroups();
  /// The MIDI source in force for `group`: 1, 2, 3 or 0 for none.
  int EvaluateSources(const CMIDIGroupInfo& group) const;

  // ---- Look-ups
  std::size_t EntryCount() const { return m_entries.size(); }
  const TrackMapEntry* EntryAt(std::size_t index) const;
  const TrackMapEntry* FindEntry(DWORD track) const;
  const TrackMapEntry* FindEntryByNumber(DWORD number) const;
  /// The first entry whose number lies in [first, last] and whose channel is `channel`.
  const TrackMapEntry* FindSourceEntry(DWORD channel, DWORD first, DWORD last) const;
  std::int32_t CurrentTrackNumber() const { return m_currentTrackNumber; }
  void SetCurrentTrackNumber(std::int32_t number) { m_currentTrackNumber = number; }
  DWORD ControlTrack() const;

  CMIDIGroupInfo& GetMidiGroup(int index) { return m_midiGroups[static_cast<std::size_t>(index)]; }
  CAudioGroupInfo& GetAudioGroup(int index) { return m_audioGroups[static_cast<std::size_t>(index)]; }
  CMIDIGroupInfo* FindMidiGroupByTrack(DWORD track, bool named);
  CAudioGroupInfo* FindAudioGroupByTrack(DWORD track, bool named);
  /// The track of the source in force for the group of `channel`, 0 when none.
  DWORD SoundingTrack(int channel) const;
  /// The port of that track, 0 when none.
  DWORD GetGroupPort(int channel) const;
  /// The port of the track numbered `slot`, 0 when none.
  DWORD GetSlotPort(DWORD slot) const;
  /// 1 song MIDI or accompaniment, 3 recording MIDI only, 2 playback audio, 4 recording audio, 0.
  int GetSongKind() const;
  int CountSongPartGroups() const { return CountNamedSources(0); }
  int CountAccompanimentGroups() const { return CountNamedSources(1); }
  int CountUserGroups() const { return CountNamedSources(2); }

  // ---- Parts
  void BuildParts();
  void UpdateParts();
  int PartsBuilt() const { return m_partsBuilt; }
  int GetGuidePartCount() const { return static_cast<int>(m_guideParts.size()); }
  int GetBackingChannelCount() const { return static_cast<int>(m_backing.channels.size()); }
  int GetPlayAudioPartCount() const { return static_cast<int>(m_playParts.size()); }
  int GetRecAudioPartCount() const { return static_cast<int>(m_recParts.size()); }
  CGuidePartInfo* GetGuidePart(int index);
  CPlayAudioPartInfo* GetPlayAudioPart(int index);
  CRecAudioPartInfo* GetRecAudioPart(int index);
  CBackingPartInfo& GetBackingPart() { return m_backing; }
  CMasterPartInfo& GetMasterPart() { return m_master; }
  int FindGuidePartByChannel(int channel) const;
  int HasGuidePartForChannel(int channel) const { return FindGuidePartByChannel(channel) >= 0 ? 1 : 0; }
  int IsBackingChannel(int channel) const { return m_backing.HasChannel(channel); }
  int IsFreeChannel(int channel) const;
  const std::vector<std::int32_t>& FreeChannels() const { return m_freeChannels; }
  const std::vector<std::int32_t>& PartnerGroups() const { return m_partnerGroups; }
  const std::vector<std::int32_t>& FreeAudioGroups() const { return m_freeAudioGroups; }

  /// Replaces the source priority: 1 accepted; 0 for an entry outside 1-3 or a repeated one.
  int SetSourcePriority(const std::vector<std::int32_t>& priority);
  const std::vector<std::int32_t>& SourcePriority() const { return m_priority; }

  /// Follow a change of a track's mute (switch 2) or solo (switch 1) made in the song.
  void OnTrackSwitch2Changed(DWORD track);
  void OnTrackSwitch1Changed(DWORD track);

  // ---- Part settings (1 done, 0 no such part or a song call failed)
  int GetPartMute(int kind, int index);
  int SetPartMute(int kind, int index, int value);
  int GetPartSolo(int kind, int index);
  int SetPartSolo(int kind, int index, int value);
  int SetPartVolume(int kind, int index, int value);
  /// A guide part's record arm reads as set only while its recording-set track is current.
  int GetPartRecord(int kind, int index);
  int SetPartRecord(int kind, int index, int value);
  int GetPartVolume(int kind, int index);
  /// Back to the device's default volume when the user had set one: 1 when it restored.
  int RestorePartVolume(int kind, int index);
  int GetAudioPartMute(int kind, int index);
  int GetAudioPartSolo(int kind, int index);
  int GetAudioPartVolume(int kind, int index);
  int SetAudioPartVolume(int kind, int index, int value);
  /// A recording part is armed only as a stereo pair: on the group the pair target names.
  int GetAudioPartRecord(int kind, int index);
  int SetAudioPartRecord(int kind, int index, int value);
  int SetAudioPartMute(int kind, int index, int value);
  int SetAudioPartSolo(int kind, int index, int value);
  int SetMasterMute(int value);
  int GetMasterMute() const { return m_master.mute; }
  /// A guide or audio part's name; renaming also renames the part's first named track (the
  /// answer is the rename's, 0 without such a track). The accompaniment's and the master's
  /// names are only stored.
  std::string GetPartName(int kind, int index);
  int SetPartName(int kind, int index, const std::string& name);
  std::string GetAudioPartName(int kind, int index);
  int SetAudioPartName(int kind, int index, const std::string& name);
  const std::string& GetMasterName() const { return m_master.name; }
  int SetMasterName(const std::string& name);
  /// Which group of a stereo recording pair is armed: 1 (or any non-zero) the second, 0 the
  /// first. While a part is armed, a change moves the arm to the other group of every pair.
  void SetPairTarget(int flag);
  int GetPairTarget() const { return pairTarget; }
  /// 1 when recording part `index` (kind 2) is a stereo pair: both its groups have named
  /// tracks and one recording set-up takes exactly their two engine channels, in order.
  int IsAudioPartStereoPair(int kind, int index);
  /// Group-level setters: the group first, then the part that shows it.
  int SetGroupMute(int channel, int value);
  int SetGroupSolo(int channel, int value);
  int SetGroupVolume(int channel, int value);
  int SetGroupRecord(int channel, int value);
  int SetAudioGroupMute(int group, int value);
  int SetAudioGroupSolo(int group, int value);
  int SetAudioGroupVolume(int group, int value);
  int SetAudioGroupRecord(int group, int value);
  int SetMasterPartVolume(int value);
  int SetGroupMuteState(int channel, int value);
  int SetGroupSoloState(int channel, int value);
  int SetGroupVolumeState(int channel, int value, int changed);
  int SetGroupRecordState(int channel, int value);
  int SetAudioGroupMuteState(int group, int value);
  int SetAudioGroupSoloState(int group, int value);
  int SetAudioGroupRecordState(int group, int value);
  /// Renames `track` (0: none) through the host; 1 when it did.
  int RenameGroupTrack(DWORD track, const std::string& name);
  /// Stores the volume and sets it on the group's engine channel.
  int SetAudioGroupVolumeState(int group, int value);
  /// Stores the input monitor; the engine channel hears its input only while audio
  /// recording is allowed.
  int SetAudioGroupMonitorState(int group, int value);
  /// A recording part's input monitor; the setter is refused (0) without a partner, else
  /// applies it to the partner group and the partner's input record.
  int GetAudioPartInput(int kind, int index);
  int SetAudioPartInput(int kind, int index, int value);

  // ---- Carrying the parts onto the tracks and into the engine
  /// Every part's mute, solo, record arm, volume and input, then the master.
  int ApplyAllParts();
  /// The same for the part of `track`; 0 when no part shows it.
  int ApplyTrackParts(DWORD track);
  /// Sends the master volume message to the control track's port again (not to a soft
  /// synthesizer's). [player thread too: allocates nothing]
  void ResendMasterVolume();
  /// Takes what the engine's units hold (a remote controller moves them alone) into the parts
  /// they play, without pushing anything back: the master's fader and mute, each audio part's
  /// fader, mute and solo, on its groups too. A later re-apply then keeps them. [player thread
  /// too: allocates nothing]
  void FollowEngine();

  // ---- Recording inputs
  /// One recording input as a template lays it out.
  struct InputDescriptor {
    std::string name;
    std::int32_t recordingChannel = -1;
    std::int32_t partnerChannel = -1;
    std::int32_t templateEntry = -1;
    std::int32_t stereo = 0;
  };
  /// Installs the template and lays its used channels onto the recording inputs. 1.
  int SetAudioTemplate(const std::string& name, const AudioInputSetting& setting);
  const CAudioTemplate& AudioTemplate() const { return m_template; }
  int SetupRecordingInputs(const std::array<InputDescriptor, kRecSetupCount>& inputs);
  int ClearRecordingInputs();
  /// The recording inputs released and the template and its name emptied.
  void ClearAudioTemplate();
  /// Switching on inserts the missing partner tracks of the named recording tracks.
  void SetAudioRecordingEnabled(int on);
  const CRecSetupInfo& RecSetup(int input) const { return m_recSetups[static_cast<std::size_t>(input)]; }
  const CInputAudioChInfo& InputChannel(int input) const { return m_inputChannels[static_cast<std::size_t>(input)]; }

  // ---- Set-up events (a part's voice at the start of its tracks)
  using SetupEventList = std::vector<std::unique_ptr<CSerialEventInfo>>;
  /// Bank select MSB and LSB and the program at half the first measure, after a GM system on
  /// at its start and the tone generator's at a quarter when asked. 0 without measure times.
  int MakeSetupEvents(SetupEventList& list, int channel, BYTE msb, BYTE lsb, BYTE program, bool systemOn);
  /// The first measure's events of the track but its notes.
  int GatherSetupEvents(DWORD track, SetupEventList& list);
  /// The voice the track's first measure sets; 1 when it sets a program.
  int VoiceOfTrack(DWORD track, int channel, BYTE& msb, BYTE& lsb, BYTE& program);
  int WriteSetupEvents(DWORD track, const SetupEventList& list, bool create);
  /// Names the recording-set track of `channel` and writes the voice into it.
  int CreatePartTrack(int channel, BYTE msb, BYTE lsb, BYTE program, const std::string& name);
  /// The group's set-up events from its first track that has some (recording set,
  /// accompaniment, song), else made for its channel; and the name of its first named track.
  int RefreshSetupInfo(int channel);
  /// Writes the set-up events of the first armed group into its recording-set track.
  int MergeSetupInfoEvents();
  /// Moves the partner track's recordings of every armed stereo recording part into its
  /// recording track; 1 when every move succeeded.
  int MergePartnerRecordings();
  /// Rewrites the voice of every track of the group that sets one.
  int SetGroupVoice(int channel, BYTE msb, BYTE lsb, BYTE program);

  // ---- Pickups
  /// Reads the control track's pickup meta events, then prunes, adds and names the pickups;
  /// `users` (may be null) replaces the user pickups.
  void ApplyPickups(const std::vector<std::unique_ptr<CGuidePartPickup>>* users);
  void ReadPickupMeta();
  /// Stores the right/left indication switch; a change applies the pickups again.
  void SetPickupIndicationEnabled(int on);
  const std::vector<std::unique_ptr<CGuidePartPickup>>& UserPickups() const { return m_userPickups; }
  const std::vector<std::unique_ptr<CGuidePartPickup>>& MelodyPickups() const { return m_melodyPickups; }
  std::vector<std::unique_ptr<CGuidePartPickup>>& MelodyPickups() { return m_melodyPickups; }
  CGuidePartPickup& RightPickup() { return m_rightPickup; }
  CGuidePartPickup& LeftPickup() { return m_leftPickup; }

  // ---- Meters
  /// The meter of a MIDI part: its channel's level, 0 while muted and not soloed; the
  /// level then falls by the steps since the part's last reading. The backing part answers
  /// its highest channel. Each answer raises the master's MIDI level. [allocates nothing]
  int GetPartLevel(int kind, int index);
  /// The millisecond clock of the meters.
  /// An audio part's meters (0-127) from its engine channels' peaks: a recording part's
  /// second group counts too; while the master mute is set only that group does.
  /// [allocates nothing]
  int GetAudioPartLevels(int kind, int index, int& left, int& right);
  /// The master meter: the highest of the MIDI parts' raised level and the master bus's
  /// peaks; 0 while the master mute is set. [allocates nothing]
  int GetMasterLevel();
  using MillisecondClock = DWORD (*)();
  void SetClock(MillisecondClock clock) { m_clock = clock; }

  // ---- Switches
  std::int32_t pickupIndication = 0;
  std::int32_t midiRecording = 0;
  std::int32_t audioRecording = 0;
  std::int32_t inputMode = 1;
  /// Which group of a stereo recording pair carries the record flag: 1 the second, 0 the first.
  std::int32_t pairTarget = 1;
  int IsLoaded() const { return m_loaded; }
  /// The song-content kind the host last announced.
  std::int32_t songContentKind = 0;

  // ---- Stored state
  void Serialize(CArchive& archive) override;
  /// "Trackmap" and the records' streams beside it in `storage`.
  HRESULT SaveToStorage(IStorage* storage);
  HRESULT LoadFromStorage(IStorage* storage);

 private:
  using CMixerObject::LoadFromStorage;
  using CMixerObject::SaveToStorage;

  struct OldPickups {
    std::vector<std::unique_ptr<CGuidePartPickup>> melody, user;
    CGuidePartPickup right, left;
  };
  void NamePickup(CGuidePartPickup& pickup, const std::string& label, int role, const OldPickups& old);
  void CleanUpPickup(const CGuidePartPickup& old);
  CMIDIGroupInfo* GroupOfChannel(std::int32_t channel);
  int LoadParts(bool build);
  HRESULT LoadPickups(IStorage* storage);
  void AssignMidiGroup(int channel);
  void BindSourceTracks(CMIDIGroupInfo& group, DWORD channel) const;
  void BindAudioTrack(CAudioGroupInfo& group) const;
  void RefreshMidiGroup(int channel);
  void AssignAudioGroups();
  void RefreshAudioGroup(CAudioGroupInfo& group, const TrackMapEntry& entry);
  void ReleaseTrack(DWORD track);
  int CountNamedSources(int source) const;
  bool IsGuideCandidate(const CMIDIGroupInfo& group) const;
  bool FeedsBacking(const CMIDIGroupInfo& group) const;
  void AddGuidePart(int channel);
  void AddBackingChannel(int channel);
  void AddFreeChannel(int channel);
  void AddAudioPart(int group);
  void BuildMidiParts();
  void BuildAudioParts();
  void UpdateMidiParts();
  void UpdateAudioParts();
  void ReapplyMutes(int exceptChannel);
  void FollowTrackSwitch(DWORD track, int bit);
  int DefaultGroupVolume(int channel) const;
  void PushEngineChannel(const CAudioGroupInfo& group, EngineSetting setting, int value);
  /// The used input record of the recording set-up whose partner channel feeds group `g`.
  CInputAudioChInfo* InputRecordOfGroup(int g);
  /// Sets the partner group of `part` through `setState` and keeps the value in its input.
  template <class F>
  void SetPartnerValue(const CRecAudioPartInfo& part, std::int32_t CInputAudioChInfo::*field, int value,
                       F&& setState);
  void ApplyMidiChannel(int channel);
  void ApplyAudioGroup(int g);
  void ApplyRecordingPart(const CRecAudioPartInfo& part);
  void ApplySummaries();
  void ApplyMasterVolume();
  int SetBackingVolume(int value);
  template <class F>
  int SetAudioGroupValue(int group, int value, F&& setState, std::int32_t CPlayAudioPartInfo::*playField,
                         std::int32_t CRecAudioPartInfo::*recField);

  TrackMapHost* m_host = nullptr;
  MillisecondClock m_clock = &sys::timeGetTime;
  std::int32_t m_currentTrackNumber = -1;
  std::vector<std::unique_ptr<TrackMapEntry>> m_entries;
  std::array<CMIDIGroupInfo, kMidiGroupCount> m_midiGroups;
  std::array<CAudioGroupInfo, kAudioGroupCount> m_audioGroups;
  std::vector<std::unique_ptr<CGuidePartInfo>> m_guideParts;
  CBackingPartInfo m_backing;
  std::vector<std::int32_t> m_freeChannels;
  std::vector<std::unique_ptr<CPlayAudioPartInfo>> m_playParts;
  std::vector<std::unique_ptr<CRecAudioPartInfo>> m_recParts;
  std::vector<std::int32_t> m_partnerGroups;
  std::vector<std::int32_t> m_freeAudioGroups;
  CMasterPartInfo m_master;
  std::int32_t m_partsBuilt = 0;
  std::int32_t m_loaded = 0;
  std::vector<std::int32_t> m_priority;
  std::vector<std::unique_ptr<CGuidePartPickup>> m_melodyPickups;
  CGuidePartPickup m_rightPickup;
  CGuidePartPickup m_leftPickup;
  std::vector<std::unique_ptr<CGuidePartPickup>> m_userPickups;
  std::array<CRecSetupInfo, kRecSetupCount> m_recSetups;
  CAudioTemplate m_template;
  std::array<CInputAudioChInfo, kRecSetupCount> m_inputChannels;
};

}  // namespace mixer
