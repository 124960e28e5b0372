#pragma once
// MixerSession: what the mixer document owns for one player connection, apart from the plug-in
// framework: the host's device and mixer interfaces, the device database, the controller over
// the mixing engine, the audio port sets, the document parameters and meter switches, and the
// ten operations of the mixer interface that the host's audio engine drives. The document
// forwards its connection, its mixer interface and its unit operations here.
//
// Threads: Process comes on the host's audio thread; everything else on the UI thread.
#include "plugins/mixer/BlockTranslator.h"
#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/CRemoteMap.h"
#include "plugins/mixer/MixerOwner.h"
#include "plugins/mixer/MixerPortSets.h"
#include "plugins/mixer/MixerSettingsRecords.h"
#include "devicedb/DeviceDatabase.h"
#include "player/AudioInterfaces.h"
#include "player/PlayerInterfaces.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <string>

namespace mixer {

/// Where the session sends redraw requests and host notices (the document's windows).
class MixerViewSink {
 public:
  /// Posts a redraw of the unit kinds in `code` (index -1: all units of those kinds).
  virtual void PostUpdate(int code, int index) = 0;
  /// Shows a message box with `text`.
  virtual void ShowMessage(const char* text) = 0;

 protected:
  ~MixerViewSink() = default;
};

/// The "AudioMix Setup" profile values.
struct MixerOptions {
  int prmInsIntvl = 10;
  int knobOp = 0;
  int pairOp = 3;
  int levelMeter = 1;
  /// Reads the profile section; each key defaults to the current value.
  void Load();
};

class MixerSession final : public MixerOwner {
 public:
  /// `views` (may be null) receives redraws and messages; `moduleFolder` ends with a separator.
  MixerSession(MixerViewSink* views, std::string moduleFolder);
  ~MixerSession();
  MixerSession(const MixerSession&) = delete;
  MixerSession& operator=(const MixerSession&) = delete;

  /// Queries the player for its device and mixer interfaces, opens the device database,
  /// creates the controller and its engine and reads both port sets. E_FAIL without
  /// IHostDevices or IMixerHost or when the engine cannot be created. A second call releases
  /// the first connection's services first.
  HRESULT ConnectServices(IUnknown* player);
  /// Releases the controller, the host's interfaces and the database (terminated when the
  /// session opened it).
  void ReleaseServices();
  /// The song's database from IHostDevices, else the manager registered under
  /// "DatabaseManager" opened with `player`. False when there is none.
  bool GetDeviceDatabase(IUnknown* player);
  CMixer* Mixer() const { return m_mixer.get(); }
  IDeviceDatabase* DeviceDatabase() const { return m_database.Get(); }
  /// The player's device interface; null while not connected.
  IHostDevices* HostDevices() const { return m_hostDevices.Get(); }
  bool OwnsDatabase() const { return m_ownsDatabase; }

  // ---- The mixer interface (the host's audio engine).
  HRESULT GetVersion(DWORD version[3]);
  HRESULT GetInfo(AudioMixerInfo* info);
  HRESULT SetInputState(DWORD input, DWORD command, const DWORD record[2]);
  HRESULT GetInputInfo(DWORD input, DWORD info[4]);
  /// Sets the CH unit's lock bits to exactly `bits`.
  HRESULT SetInputLocks(DWORD input, DWORD bits);
  HRESULT Activate();
  HRESULT SetFormat(const DWORD format[11]);
  /// [audio thread] Allocates nothing; a block while the UI holds the controller is silent.
  HRESULT Process(void* block);
  HRESULT StopSources();
  HRESULT StopEngine();

  // ---- Ports and host notices.
  void RefreshPortSet(PortSide side);
  void ApplyPortAvailability();
  const MixerPortSets& Ports() const { return m_ports; }
  /// Tells the host that input `index` (and its pair partner) changed; -1 for all.
  void NotifyHostInputChanged(LONG index);
  /// The host's insert-effect list.
  DWORD GetEffectCount() const;
  GUID GetEffectInfo(DWORD index, BOOL* flag) const;

  // ---- Unit operations of the mixer window and the track map.
  void SetUnitInput(int kind, int index, LONG input, int shared);
  void SetUnitInputOn(int kind, int index, bool on);
  void SetUnitFader(int kind, int index, int value, bool refresh);
  void SetUnitMute(int kind, int index, bool on);
  void SetUnitSolo(int kind, int index, bool on);
  int SetUnitLink(int kind, int index, bool on, bool refreshAll);
  void SetUnitInputMeter(int kind, int index, bool on);
  /// Sets or clears kind bits of the metered kinds, then applies the meter switches.
  void SetMeterKind(int kinds, bool on);
  void ApplyMeters();
  int MeterKindMask() const { return m_meterKindMask; }
  MixerOptions& Options() { return m_options; }
  DocumentParameters& Parameters() { return m_parameters; }
  bool IsModified() const { return m_modified; }

  // ---- Automation ports and played control changes.
  /// Hands every played control change of a unit's port to the unit. Sets `applied` when
  /// one was. E_POINTER without a list, E_FAIL when it cannot be read. [player thread]
  HRESULT ApplyTrackControlChanges(IMPEventList* list, bool& applied);
  /// Rebuilds the remote control map from "amixrc.stg" and the application's MIDI ports.
  void RebuildRemoteMap();
  /// Received control changes that move assigned parameters (consumed from the list).
  /// [player thread]
  HRESULT ApplyRemoteEvents(IMPEventList* list, bool& applied) { return m_remoteMap.ApplyEvents(list, applied); }
  const CRemoteMap& RemoteMap() const { return m_remoteMap; }
  /// The application's MIDI ports (not only the song's).
  std::vector<MidiPortName> MidiPorts() const;
  HRESULT RegisterAutomationPort(DWORD* portId, GUID* identity, const std::wstring& name) override;
  HRESULT RemoveAutomationPort(DWORD portId) override;
  void MapPortToUnit(DWORD portId, CMixerUnit* unit) override;
  void UnmapPort(DWORD portId) override;

  // ---- MixerOwner.
  int InputUnitCount() const override;
  int MaxInputUnitCount() const override;
  void SetInputUnitCount(int count) override;
  LONG FirstAvailablePort(PortSide side) const override;
  PortSetInfo PortSet(PortSide side) const override;
  int FindEffect(const GUID& classId) const override;
  void SetModified(bool modified) override { m_modified = modified; }
  void PostUpdate(int code, int index) override;
  void OnMixerSetup() override;
  void OnUnitsReplacing() override { m_remoteMap.Clear(); }
  DWORD AskPairing(DWORD) override { return 0; }
  void ShowMessage(const char* text) override;
  std::string ModuleFolder() const override { return m_moduleFolder; }

 private:
  MixerViewSink* m_views;
  std::string m_moduleFolder;
  com::ComPtr<IHostDevices> m_hostDevices;
  com::ComPtr<IDeviceDatabase> m_database;
  bool m_ownsDatabase = false;
  com::ComPtr<IMixerHost> m_mixerHost;
  com::ComPtr<IMPPorts> m_songPorts;
  std::mutex m_unitsByPortLock;  // held briefly by the UI and the player thread
  std::unordered_map<DWORD, CMixerUnit*> m_unitsByPort;
  std::unique_ptr<CMixer> m_mixer;
  MixerPortSets m_ports;
  BlockTranslator m_translator;
  CRemoteMap m_remoteMap;
  DocumentParameters m_parameters;
  MixerOptions m_options;
  int m_meterKindMask = 0;
  bool m_modified = false;
};

}  // namespace mixer
