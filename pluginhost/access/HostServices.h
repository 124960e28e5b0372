#pragma once
// The player's private interfaces for the program's own plug-ins (the mixer, the soft-synth
// host, the catalogue side): the song's device database, its audio plug-in, proxy player
// objects, the audio ports and devices, named host actions and the splash status line.
// Shell calls go through the installed IPluginApplication.

#include "pluginhost/access/ManagerPart.h"

namespace pluginhost::access {

class CHostDevices final : public ManagerPart<IHostDevices> {
 public:
  using ManagerPart::ManagerPart;
  HRESULT GetDeviceDatabase(void** database) override;
  HRESULT GetDefaultPortDriver(GUID* classId) override;
};

class CHostQuery final : public ManagerPart<IHostQuery> {
 public:
  using ManagerPart::ManagerPart;
  HRESULT GetAudioPlugin(void** plugin) override;
};

class CHostProxyFactory final : public ManagerPart<IHostProxyFactory> {
 public:
  using ManagerPart::ManagerPart;
  HRESULT CreateProxy(IUnknown* player, IUnknown* capability, IUnknown** proxy) override;
  HRESULT ReleaseProxy(IUnknown* proxy) override;
};

class CMixerHost final : public ManagerPart<IMixerHost> {
 public:
  using ManagerPart::ManagerPart;
  /// `record16` is an MPAUDIOPORTSUMMARY.
  HRESULT GetInputPorts(void* record16) override;
  HRESULT GetOutputPorts(void* record16) override;
  HRESULT HasInputPort(DWORD portId, DWORD* exists) override;
  HRESULT HasOutputPort(DWORD portId, DWORD* exists) override;
  HRESULT GetDeviceCount(DWORD* count) override;
  HRESULT GetDeviceInfo(DWORD index, void* info, DWORD size) override;
  HRESULT SetSwitch(DWORD value) override;
  HRESULT Reserved10() override { return E_FAIL; }
  HRESULT Reserved11() override { return E_FAIL; }
  HRESULT OnInputsChanged(DWORD type, DWORD index) override;
};

class CHostActions final : public ManagerPart<IHostActions> {
 public:
  using ManagerPart::ManagerPart;
  HRESULT LoadSongFromStream(IStream* stream, DWORD flag) override;
  HRESULT ClearUndoHistory() override;
  HRESULT ClearAllTracks() override;
  HRESULT CloseMainWindow() override;
  HRESULT CopySetupInformation(DWORD first, DWORD destination, DWORD count) override;
  HRESULT TransferProjectStorage(IStorage* storage, DWORD a, DWORD b) override;
  HRESULT GetMixerPlugin(IUnknown** mixer) override;
  HRESULT OpenMidiSettings() override;
  HRESULT OpenAudioSettings() override;
  HRESULT GetDefaultMidiDevices(DWORD* outputPort) override;
  HRESULT RemoveProjectParameters() override;
  HRESULT GetCommandLine(LPOLESTR* text) override;
  HRESULT ResetAudioDevice() override;
  HRESULT OpenMetronome() override;
};

class CHostSongFile final : public ManagerPart<IHostSongFile> {
 public:
  using ManagerPart::ManagerPart;
  HRESULT SaveSong(IStorage* storage) override;
  HRESULT LoadSong(IStorage* storage) override;
};

class CHostMessage final : public ManagerPart<IHostMessage> {
 public:
  using ManagerPart::ManagerPart;
  HRESULT ShowStatus(DWORD word, LPCOLESTR text) override;
};

} // namespace pluginhost::access
