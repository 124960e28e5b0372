#pragma once
// CNerbMixerDocument: the mixer plug-in's document and the object the host creates for its
// audio mixer. Over the framework's player connection it exposes the mixer interface that the
// host's audio engine drives, IPersistStream for the mixer's state in the project, and the
// private marker IMixerIdentity. Everything one connection owns lives in its MixerSession;
// work the host triggers on other threads reaches the windows as posted messages.
//
// Threads: the connection, notices, the mixer interface and persistence come on the UI
// thread; MPOnTime also on the transport thread; Process on the audio thread; the event
// lists on the player's threads.
#include "plugins/mixer/AudioInputTemplates.h"
#include "plugins/mixer/CTrackMap.h"
#include "plugins/mixer/MidiVolumeTracker.h"
#include "plugins/mixer/MixerSession.h"
#include "plugins/mixer/MixerSettingsRecords.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"
#include "platform/sys/MessageTarget.h"
#include "platform/com/Variant.h"
#include "player/AudioInterfaces.h"
#include "pluginsdk/CExtDoc.h"
#include "pluginsdk/CMPLockScope.h"

#include <atomic>
#include <initializer_list>
#include <memory>
#include <optional>

namespace mixer {

/// The mixer's private marker interface; nothing calls it.
struct IMixerIdentity : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{5777FFDA-A090-4E4A-A533-4263613544F8}");

 protected:
  ~IMixerIdentity() = default;
};

/// Messages the document posts to its notification window.
inline constexpr UINT kNotifySongTime = 0x40B;
inline constexpr UINT kNotifyPortsChanged = 0x40C;
inline constexpr UINT kNotifyDisplayOff = sys::WM_USER + 22;
inline constexpr UINT kNotifyAudioPortsChanged = 0x41A;
/// Record-arm changes wait in the retry queue.
inline constexpr UINT kNotifyRetryTrackParams = 0x415;
/// The track map's messages: a track's solo or mute switch changed (wParam the track), the
/// two unnamed host broadcasts, the current track changed (wParam the source track), a
/// song-stored setting changed (wParam its key index), tracks wait in the pending list, all
/// tracks need a refresh, the map needs a reload, a recording switch changed.
inline constexpr UINT kNotifyTrackSolo = sys::WM_USER + 13;
inline constexpr UINT kNotifyTrackMute = sys::WM_USER + 14;
inline constexpr UINT kNotify1039 = sys::WM_USER + 15;
inline constexpr UINT kNotifyCurrentTrack = sys::WM_USER + 16;
inline constexpr UINT kNotifySettingChanged = sys::WM_USER + 17;
inline constexpr UINT kNotifyPendingTracks = sys::WM_USER + 18;
inline constexpr UINT kNotifyRefreshAll = sys::WM_USER + 19;
inline constexpr UINT kNotifyReload = sys::WM_USER + 20;
inline constexpr UINT kNotifyRecordingSwitch = sys::WM_USER + 25;
inline constexpr UINT kNotify1051 = sys::WM_USER + 27;
/// Work the player's threads left for the UI thread waits: the handler calls DoDeferredWork.
inline constexpr UINT kNotifyDeferredWork = sys::WM_USER + 28;
/// To the page view: a guide part's volume followed the song's (wParam the part's index).
inline constexpr UINT kPartVolumeChanged = sys::WM_USER + 104;
/// To the page view: the song started or stopped playing or recording.
inline constexpr UINT kTransportChanged = sys::WM_USER + 105;

/// The song-stored settings' keys {FA390001-4A88-11D8-A6E0-003031800E36} and the 16 after it.
inline constexpr GUID kSettingsKeyBase = com::GuidLiteral("{FA390001-4A88-11D8-A6E0-003031800E36}");
inline constexpr int kSettingsKeyCount = 17;
/// The key's position in the family, or -1.
int SettingsKeyIndex(const GUID& key);
/// The page frame's redraw request: wParam the kind mask, lParam the unit index or -1.
inline constexpr UINT kPageUpdate = sys::WM_USER + 1;
/// The queue flags the mixer accepts of those the host offers.
inline constexpr DWORD kAcceptedQueueFlags = 0xB5;

class CNerbMixerDocument : public pluginsdk::CExtDoc,
                           public IAudioMixerProcess,
                           public IPersistStream,
                           public IMixerIdentity,
                           private MixerViewSink,
                           private TrackMapHost,
                           private VolumeTrackerSink {
  DECLARE_DYNCREATE(CNerbMixerDocument)
  ZOLM_DOCUMENT_INTERFACES(pluginsdk::CExtDoc, IAudioMixerProcess, IPersistStream, IMixerIdentity)

 public:
  CNerbMixerDocument();

  // ---- Player connection
  /// Narrows the offered queue flags to 0xB5 (E_FAIL when none remain), connects the base,
  /// then the session; any failure after the base connection disconnects again.
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                    DWORD timeContext, DWORD* queueFlags) override;
  HRESULT MPDisconnect() override;
  HRESULT MPNotify(tagMPMSG* message) override;
  HRESULT MPOnTime(LONGLONG time) override;
  /// Bit 2 of the queue word: played track control changes go to the units' automation.
  HRESULT FormatSlot3(IMPEventList* list, void* window) override;
  using pluginsdk::CExtDoc::SetFormat;

  // ---- IAudioMixerProcess (forwarded to the session)
  HRESULT GetVersion(DWORD version[3]) override { return m_session.GetVersion(version); }
  HRESULT GetInfo(AudioMixerInfo* info) override { return m_session.GetInfo(info); }
  HRESULT SetInputState(DWORD input, DWORD selector, const DWORD record[2]) override {
    return m_session.SetInputState(input, selector, record);
  }
  HRESULT GetInputInfo(DWORD input, DWORD info[4]) override { return m_session.GetInputInfo(input, info); }
  HRESULT SetInputValue(DWORD input, DWORD value) override { return m_session.SetInputLocks(input, value); }
  HRESULT Activate() override { return m_session.Activate(); }
  HRESULT SetFormat(const DWORD format[11]) override { return m_session.SetFormat(format); }
  HRESULT Process(void* block) override { return m_session.Process(block); }
  HRESULT Start() override { return m_session.StopSources(); }
  HRESULT Stop() override { return m_session.StopEngine(); }

  // ---- IPersistStream
  HRESULT GetClassID(CLSID* classId) override;
  /// Always S_OK: the mixer always asks to be saved.
  HRESULT IsDirty() override { return S_OK; }
  /// Keeps a clone of `stream`; it is read by LoadDeferredSettings.
  HRESULT Load(IStream* stream) override;
  /// One compound file: "DOCPARAMS", MIXER0, the track map's streams and "SettingInfo".
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULONGLONG* size) override;

  /// Reads the stream kept by Load. 1 when it loaded; 0 without one or when it failed, in
  /// which case the switches go back to their defaults. The kept stream is released.
  int LoadDeferredSettings();
  bool HasKeptSettings() const { return m_keptStream != nullptr; }

  // ---- Settings
  void GetCurrentSettings(CSettingInfosCurrent& settings) const;
  /// Takes the settings; the MIDI and audio recording switches and the right/left indication
  /// that differ from the track map's are applied to it (switching recording off disarms the
  /// parts), and the balance to the soft synthesizer's input units.
  void SetCurrentSettings(const CSettingInfosCurrent& settings);
  MixerSwitches GetDefaultSettings() const;
  void SetDefaultSettings(const MixerSwitches& switches);
  bool IsAudioRecordingDebugDisabled() const { return m_debug.disableAudioRecording; }
  bool IsAboutMenuEnabled() const { return m_debug.enableAboutMenu; }

  // ---- Song and host operations of the mixer window
  /// The host's MIDI thru (a 4-byte on/off parameter). True on success.
  bool SetMidiThru(bool on);
  /// The MIDI thru; 0 without a player.
  DWORD GetMidiThru() const;
  /// The metronome click (transport bit 0x20).
  bool SetClickEnabled(bool on);
  bool IsClickEnabled();
  /// Takes the song lock shared with `undoName` (may be null), and releases it.
  bool LockSong(const wchar_t* undoName);
  bool UnlockSong(DWORD flags);
  /// Sends `event` through the host's output; nothing without one.
  void SendEvents(tagMPEVENT& event, _MPASYNC_MODE mode);
  /// The mixer's folder (in $ZOLM_HOME) followed by `name`.
  std::string MakeModuleFilePath(const std::string& name) const { return m_session.ModuleFolder() + name; }

  // ---- Windows
  /// The window that receives redraw requests (kPageUpdate); null (the default) drops them.
  /// The frame of the page's view is set as the view comes and goes. [UI thread]
  void SetPageFrame(sys::HWND frame) { m_pageFrame.store(frame); }
  sys::HWND GetPageFrame() const { return m_pageFrame.load(); }
  /// The page view, told when a part's volume followed the song's and when the transport
  /// changed; null drops those messages. [UI thread]
  void SetPageView(sys::HWND view) { m_pageView.store(view); }
  /// Forgets the page view when it is still `view` (a view that goes). [UI thread]
  void ReleasePageView(sys::HWND view) { m_pageView.compare_exchange_strong(view, nullptr); }
  sys::HWND NotifyWindow() const { return m_notifyWindow; }
  /// The host's transport notice as last received: recording (bit 1 of its value) and
  /// playing (bit 0).
  bool DisplayFlagA() const;
  bool DisplayFlagB() const;

  MixerSession& Session() { return m_session; }

  // ---- Track map (each operation opens its own undo step)
  /// Reads the song into the map: 1 when it fits the layout.
  int LoadTrackMap();
  int ReloadTrackMap();
  int UnloadTrackMap();
  /// Follow a track's mute or solo switch changed in the song.
  int OnTrackMuteChanged(DWORD track);
  int OnTrackSoloChanged(DWORD track);
  /// MIDI part kind 1 guide part (index in its list), 2 backing part (index -1).
  int SetMidiPartMute(int kind, int index, int on);
  /// Switching a solo on clears every other part's solo.
  int SetMidiPartSolo(int kind, int index, int on);
  /// Arming a guide part disarms every other one.
  int SetMidiPartRecArm(int kind, int index, int on);
  /// Audio kind 1 playback part, 2 recording part.
  int SetAudioPartMute(int kind, int index, int on);
  /// Switching a solo on clears every guide part's and every other audio part's solo.
  int SetAudioPartSolo(int kind, int index, int on);
  /// No undo step; refused for a recording part without a partner.
  int SetAudioPartRecArm(int kind, int index, int on);
  int SetMasterMute(int on);
  /// Renames a part and the song track behind it, in one undo step.
  int SetMidiPartName(int kind, int index, const std::string& name);
  int SetAudioPartName(int kind, int index, const std::string& name);
  int SetMidiPartVolume(int kind, int index, int volume);
  /// 1 when the part had a volume of the user's and went back to the device's default.
  int RestoreMidiPartVolume(int kind, int index);
  int SetAudioPartVolume(int kind, int index, int volume);
  int SetMasterVolume(int volume);
  /// The part meters (0-127) as the track map measures them, under the document lock.
  /// [UI thread, polled: allocates nothing]
  int GetPartLevel(int kind, int index);
  int GetAudioLevels(int kind, int index, int& left, int& right);
  int GetMasterLevel();
  /// The engine unit that plays audio part `index` of `kind` (kPlayAudioPart or
  /// kRecAudioPart), and the master unit; null without one. [UI thread]
  CMixerUnit* AudioPartUnit(int kind, int index);
  CMixerUnit* MasterUnit();
  /// Places the effect `effectIndex` of the host's effect list (-1: none) into insert slot
  /// `slot` of `unit`, switched on, and marks the song modified. 1 when the slot then holds
  /// what was asked. [UI thread]
  int SetUnitInsert(CMixerUnit& unit, int slot, int effectIndex);
  /// A recording part's input monitor ("Input change"); refused without a partner.
  int SetAudioPartInput(int kind, int index, int mode);
  /// No undo step: the balance byte of the current settings, and the level of the first
  /// audio input (the soft synthesizer's) and of the input linked with it. 0 without units.
  int SetInternalSynthBalance(int value);
  /// Installs an audio input template as the recording inputs.
  int SetAudioTemplate(const std::string& name, const AudioInputSetting& setting);
  /// Releases the recording inputs and empties the template and its name. [UI thread]
  void RemoveAudioInputs();
  /// The audio input device as the host reports it: name, channels and their availability.
  AudioInputDevice GetAudioInputDevice() const;
  /// The template the recording inputs were made from, and its name.
  void GetAudioTemplate(std::string& name, AudioInputSetting& setting);
  /// The guide part's voice (bank MSB, LSB, program) into its tracks; a name renames its
  /// recording-set track.
  int SetMidiPartVoice(int kind, int index, BYTE msb, BYTE lsb, BYTE program, const std::string& name);
  /// A recording-set track for `channel` with the voice's set-up events.
  int CreatePartTrack(int channel, BYTE msb, BYTE lsb, BYTE program, const std::string& name);
  /// Before recording: the armed guide part's set-up events into its recording track, then
  /// the partner tracks' recordings into their recording tracks.
  int MergeSetupInfoEvent();
  /// Names the pickups' tracks again ("NerbMixer Setup pickup info").
  int ApplyPickupNames();
  /// Under the document lock: channel, name and guide role of every MIDI group.
  void GetPickupInfo(PartSelection& entries);
  /// In the step "NerbMixer Setup pickup info": a group whose role changed to 4 gains a user
  /// pickup, one whose role changed to 0 loses it; when any changed, the user pickups are
  /// replaced and the parts rebuilt. 1 when something changed, 0 when nothing did.
  int SetPickupInfo(const PartSelection& entries);
  /// The guide part's voice (kind MPPATCH: bank MSB, LSB, program; 255 for none) on its
  /// sounding track's port and its channel, from the first of its named recording-set,
  /// accompaniment and song tracks that sets one. False for an unknown part.
  bool GetMidiPartVoice(int kind, int index, CMPEventBox& voice);
  /// Makes the guide part's recording-set track the song's current track.
  int SelectGuidePartTrack(int kind, int index);
  /// 1 when one of the guide part's tracks is the song's current track.
  int IsGuidePartCurrent(int kind, int index);
  /// Switching off disarms every guide part.
  int SetMidiRecordingEnabled(bool on);
  int DisarmAudioRecording();
  /// The right/left indication switch; a change names the pickups again.
  int SetPickupIndication(bool on);
  /// Empties the guide part's named recording-set track (its name cleared, its blocks gone).
  int DeleteMidiRecording(int kind, int index);
  /// 1 when the part's recording can be deleted: a named recording-set track only.
  int CanDeleteMidiRecording(int kind, int index) const;
  /// Empties the recording part's named track and its partner's.
  int DeleteAudioRecording(int kind, int index);
  /// Switching off disarms every recording part.
  int SetAudioRecordingEnabled(bool on);
  /// Puts the recording set first (on) or last in the source priority.
  int SetRecordingFirst(bool on);
  int IsRecordingFirst() const;
  /// Applies the queued record-arm changes once the song has stopped; 1 while some remain.
  int RetryQueuedTrackParams();
  // ---- MIDI volume tracking
  /// Reads the song's MIDI ports and which of them the soft synthesizer serves. [UI thread]
  bool LoadMidiPorts();
  /// Follows the song's volume of `channel` on `port` and its master volume through the
  /// events of `track` up to `position` (music time), holding the song shared. False when
  /// the port list is empty. [UI thread]
  bool ChaseChannelVolume(DWORD channel, DWORD port, DWORD track, LONGLONG position);
  /// The song's last volume of `channel` on `port` as the mixer knows it; -1 when unknown.
  int SongChannelVolume(DWORD port, DWORD channel) override;
  /// What the player's threads left: the MIDI volumes they followed and the values remote
  /// controllers gave the units are written into the song's stored settings. True while
  /// work remains. [UI thread]
  bool DoDeferredWork();

  // ---- Host messages for the mixer window
  /// The window that receives the track map's messages; null goes back to dropping them.
  void SetNotifyWindow(sys::HWND window);
  /// Turns a host broadcast into messages for the notification window. [UI thread]
  void RouteHostMessage(const tagMPMSG& message);
  bool IsReloadPending() const;
  bool IsUpdateBlocked() const;
  std::vector<DWORD> PendingTracks() const;
  /// Updates the pending tracks in order until one fails; the list ends empty. 1 when all
  /// succeeded.
  int UpdatePendingTracks();

  // ---- Song-stored settings (key index 0-16)
  /// Writes the mixer's value of the key when the song holds another one. 1 when they match
  /// afterwards.
  int StoreSetting(int index);
  /// Applies the song's value of the key in its undo step: 1 when it matched or applied as
  /// given; 0 when missing, of the wrong type or corrected.
  int LoadSetting(int index);
  /// Load, else store (and the keys that follow it); 0 for the keys only written.
  int SyncSetting(int index);
  int SyncAllSettings();
  int StoreAllSettings();

  /// Whether the host's software synthesizer serves the port of the song's slot-0 track.
  bool PlaysThroughSoftSynth() {
    DWORD port = 0;
    {
      sys::CriticalSectionLock lock(DocumentLock());
      port = m_trackMap.GetSlotPort(0);
    }
    return port != 0 && IsSoftSynthPort(port);
  }

  /// The map, for reading; the caller holds the document lock.
  CTrackMap& TrackMap() { return m_trackMap; }

 protected:
  ~CNerbMixerDocument() override;

 private:
  void PostUpdate(int code, int index) override;
  void ShowMessage(const char* text) override;
  void OnHostMessage(const tagMPMSG& message);
  /// Takes the transport bits of the host's notice (bit 0 playing, bit 1 recording): the end
  /// of a recording has the take's set-up events merged, any change tells the page view.
  void SetDisplayFlags(DWORD bits);
  void CreateNotifyWindow();
  void DestroyNotifyWindow();
  void PostToNotifyWindow(UINT message, WPARAM wParam = 0);
  HRESULT SaveInto(IStorage* storage);
  HRESULT LoadFrom(IStorage* storage);
  HRESULT ApplyTrackControlChanges(IMPEventList* list);
  /// Runs `change` inside the undo step `name`: the song lock first, then the document lock.
  /// A failed change still closes its step; the entry it leaves changes nothing.
  template <class F>
  auto InSongStep(const char* name, F&& change) {
    pluginsdk::CMPLockScope scope(GetSongData(), 1, name);
    sys::CriticalSectionLock lock(DocumentLock());
    return change();
  }

  // TrackMapHost
  bool FirstTrack(DWORD& track, _MPTRACKINFO& info, DWORD* cursor) override;
  bool NextTrack(DWORD& track, _MPTRACKINFO& info, DWORD* cursor) override;
  bool ReadTrack(DWORD track, _MPTRACKINFO& info) override;
  bool SetTrackFlag(DWORD track, int bit, bool on) override;
  bool GetRecordArm(DWORD track, DWORD& value) override;
  bool SetRecordArm(DWORD track, DWORD value) override;
  void SendChannelVolume(DWORD port, DWORD channel, BYTE value) override;
  bool RenameTrack(DWORD track, const std::string& name, bool& changed) override;
  bool InsertAudioTrack(DWORD port, DWORD channelWord) override;
  void ForEachTrackEvent(DWORD track, const std::function<void(LONGLONG, const tagMPEVENT&)>& visit) override;
  bool FirstMeasure(LONGLONG& start, LONGLONG& length) override;
  bool WriteTrackEvents(DWORD track, const std::vector<const tagMPEVENT*>& events, bool create) override;
  bool DeleteVoiceEvents(DWORD track) override;
  bool MoveTrackBlocks(DWORD from, DWORD to) override;
  template <class Visit>
  bool ForEachBlock(DWORD track, Visit&& visit);
  template <class Visit>
  void ForEachBlockEvent(DWORD track, DWORD block, Visit&& visit);
  void RequestTrackRefresh(DWORD track) override { RequestTrackUpdate(kNotifyPendingTracks, track); }
  void SetEngineChannel(int channel, EngineSetting setting, int value) override;
  void SetMasterBus(EngineSetting setting, int value) override;
  bool ReadChannelPeaks(int channel, int& left, int& right) override;
  bool ReadMasterPeaks(int& left, int& right) override;
  bool ReadEngineValues(int channel, EngineValues& values) override;
  bool ServedBySoftSynth(DWORD port) override { return m_volumes.IsSoftSynthPort(port); }
  void SendMasterVolume(DWORD port) override;
  /// Remote controllers moved units: their parts take the units' values, the song's stored
  /// settings follow later on the UI thread, and the window is asked to redraw. [player
  /// thread: allocates nothing]
  void FollowRemoteMove();
  // VolumeTrackerSink
  void PartVolumeFollowed(int part) override;
  void MidiVolumesChanged() override;
  bool TrackNumber(DWORD track, DWORD& number);
  bool WriteRecordArm(DWORD track, DWORD value);

  bool IsSoftSynthPort(DWORD port);
  int DeleteTrackBlocks(DWORD track, bool clearName);
  bool GetSongSetting(const GUID& key, VARIANT& value);
  bool SetSongSetting(const GUID& key, const VARIANT& value);
  int SelectSongCurrentTrack(ULONG value);
  bool SelectTrack(DWORD track);
  template <class ReadOld, class Write, class Then>
  int ChangePart(const char* step, std::initializer_list<int> writeBack, ReadOld&& get, Write&& set, Then&& after);
  void ClearSolosBut(int kind, int index, bool audio);
  void RouteTrackChange(const tagMPMSG& message);
  void RouteBlockChange(const tagMPMSG& message);
  void PostNotify(UINT message, DWORD value);
  void RequestTrackUpdate(UINT message, DWORD track);
  void RequestFullReload();
  void RequestControlTrackUpdate(DWORD track);

  struct ArmRetry {
    DWORD track;
    DWORD value;
  };

  MixerSession m_session;
  CTrackMap m_trackMap;
  MidiVolumeTracker m_volumes;  // guarded by the document lock
  std::vector<ArmRetry> m_armRetries;  // guarded by the document lock
  std::vector<DWORD> m_pendingTracks;  // guarded by the document lock
  bool m_reloadPending = false;
  bool m_updateSuppressed = false;
  bool m_ownNotifyWindow = false;
  com::ComPtr<IStream> m_keptStream;
  CMixerSwitchesHolder m_defaultSwitches;
  CSettingInfosCurrent m_currentSettings;
  DebugSwitches m_debug;
  sys::HWND m_notifyWindow = nullptr;
  // Read by the player's threads, which post redraws after a remote controller moved a unit.
  std::atomic<sys::HWND> m_pageFrame{nullptr};
  std::atomic<sys::HWND> m_pageView{nullptr};
  std::atomic<bool> m_midiVolumesToStore{false};
  std::atomic<bool> m_unitValuesToStore{false};
  bool m_displayFlagA = false;  // guarded by the document lock
  bool m_displayFlagB = false;
};

}  // namespace mixer
