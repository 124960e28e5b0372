#pragma once
// Stand-ins for the host side of the mixer: a mixer host of 8 audio inputs and outputs with
// switchable availability and a list of insert effects, a player object that answers it and
// the device interface, and a device database that records its opening and closing.
#include "devicedb/DeviceDatabase.h"
#include "platform/com/ComObject.h"
#include "player/PlayerInterfaces.h"
#include "player/tests/FakePlayer.h"

#include <string>
#include <vector>

namespace mixertest {

class FakeMixerHost final : public com::ComObject<IMixerHost> {
 public:
  std::vector<DWORD> inputAvailable = std::vector<DWORD>(8, 1);
  std::vector<DWORD> outputAvailable = std::vector<DWORD>(8, 1);
  std::vector<GUID> effects;
  std::vector<std::pair<DWORD, LONG>> inputNotices;
  std::string deviceName = "Fake";  ///< the port sets are "<device> In 1" and "<device> Out 1"

  HRESULT GetInputPorts(void* record) override { return Summary(record, deviceName + " In 1"); }
  HRESULT GetOutputPorts(void* record) override { return Summary(record, deviceName + " Out 1"); }
  HRESULT HasInputPort(DWORD id, DWORD* exists) override { return Has(inputAvailable, id, exists); }
  HRESULT HasOutputPort(DWORD id, DWORD* exists) override { return Has(outputAvailable, id, exists); }
  HRESULT GetDeviceCount(DWORD* count) override;
  HRESULT GetDeviceInfo(DWORD index, void* info, DWORD size) override;
  HRESULT SetSwitch(DWORD) override { return S_OK; }
  HRESULT Reserved10() override { return E_NOTIMPL; }
  HRESULT Reserved11() override { return E_NOTIMPL; }
  HRESULT OnInputsChanged(DWORD type, DWORD index) override {
    inputNotices.emplace_back(type, static_cast<LONG>(index));
    return S_OK;
  }

 private:
  HRESULT Summary(void* record, const std::string& name);
  static HRESULT Has(const std::vector<DWORD>& list, DWORD id, DWORD* exists) {
    if (!exists) return E_FAIL;
    *exists = id < list.size() ? list[id] : 0;
    return S_OK;
  }
};

/// A player object with the device interface (no song database), the port interface (every
/// port asked for gets the next id; `midiPorts` are the application's ports) and, when
/// given, the mixer host.
class FakePlayer final : public player::testing::FakePlayer {
 public:
  explicit FakePlayer(IMixerHost* host) : m_host(host) {
    refused = {IID_IConnectionPointContainer, IMPSongData::kIid, IMPParameters::kIid, IMPTimeConvert::kIid,
               IMPAsyncOutput::kIid};
  }

  std::vector<std::pair<DWORD, std::wstring>> midiPorts;
  std::vector<DWORD> removedPorts;
  DWORD lastPort = 100;

  HRESULT MPGetPorts(BOOL song, MPPORTLIST* list) override;
  HRESULT MPGetPortInfo(DWORD* portId, GUID* portGuid, LPOLESTR* name) override {
    if (!portId || !portGuid || !name) return E_POINTER;
    *portId = ++lastPort;
    return S_OK;
  }
  HRESULT MPRemovePort(DWORD portId) override {
    removedPorts.push_back(portId);
    return S_OK;
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IMixerHost::kIid && m_host) return m_host->QueryInterface(iid, object);
    return player::testing::FakePlayer::QueryInterface(iid, object);
  }
  HRESULT GetDefaultPortDriver(GUID* classId) override {
    if (classId) *classId = GUID{};
    return S_OK;
  }

 private:
  com::ComPtr<IMixerHost> m_host;
};

/// A player that answers every interface of `inner` (the plug-in host's player) but the
/// mixer host, which `host` answers.
class PlayerWithMixerHost final : public com::ComObject<IUnknown> {
 public:
  PlayerWithMixerHost(IUnknown* inner, IMixerHost* host) : m_inner(inner), m_host(host) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown) return ComObject::QueryInterface(iid, object);
    if (iid == IMixerHost::kIid) return m_host->QueryInterface(iid, object);
    return m_inner->QueryInterface(iid, object);
  }

 private:
  IUnknown* m_inner;
  com::ComPtr<IMixerHost> m_host;
};

/// Counts of the fake database's calls, shared by every instance.
struct DatabaseCalls {
  int initialized = 0;
  int terminated = 0;
  IUnknown* site = nullptr;
};
DatabaseCalls& FakeDatabaseCalls();

/// The class id the fake database is served under.
inline constexpr CLSID kFakeDatabaseClsid = com::GuidLiteral("{6E1A0F52-0C63-4D1B-9C2E-7A50B3D41E77}");

class FakeDeviceDatabase final : public com::ComObject<IDeviceDatabase> {
 public:
  HRESULT Initialize(IUnknown* site) override {
    ++FakeDatabaseCalls().initialized;
    FakeDatabaseCalls().site = site;
    return S_OK;
  }
  HRESULT Terminate() override {
    ++FakeDatabaseCalls().terminated;
    return S_OK;
  }
  HRESULT GetItemInfo(DatabaseItem*) override { return E_NOTIMPL; }
  HRESULT GetItemPage(DatabaseItem*, CLSID*, IUnknown**) override { return E_NOTIMPL; }
  HRESULT SelectItem(DatabaseItem*) override { return E_NOTIMPL; }
  HRESULT GetItemText(DatabaseItem*) override { return E_NOTIMPL; }
  HRESULT EnumChildren(DatabaseItem*, IDatabaseItemList**) override { return E_NOTIMPL; }
};

}  // namespace mixertest
