#pragma once
// A song for the column tests: MIDI output port 1 "Synth A" (a named device port), a device
// database answering from what the test puts into DeviceContent(), and an ISongServices that
// records the messages shown. The database is served in-process and listed in a scratch
// registry while the fixture lives.

#include "devicedb/CDMItemList.h"
#include "devicedb/DeviceDatabase.h"
#include "devicedb/ItemValues.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "song/CVelmoDoc.h"
#include "song/ISongServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace views::test {

/// Tone generators the tests give a port's channels.
inline constexpr GUID kSynthDevice = com::GuidLiteral("{0B5D2C11-3F4A-4E6B-8D21-5A7C9E0F1B23}");
inline constexpr GUID kOtherDevice = com::GuidLiteral("{0B5D2C11-3F4A-4E6B-8D21-5A7C9E0F1B24}");

/// What the fake database knows and what it was asked.
struct DeviceContent {
  struct Controller {
    GUID device;
    std::uint8_t number;
    std::wstring name;
    DWORD flags = DBV_CONTROL_CHANGE;
  };
  struct Voice {
    GUID device;
    std::uint8_t msb, lsb, program;
    std::wstring name;
  };
  std::vector<Controller> controllers;
  std::vector<Voice> voices;
  std::wstring selectedText;            ///< GetItemText's answer ("" fails)
  std::optional<DatabaseItem> selected;  ///< the last SelectItem record
  int voiceQueries = 0;
};
DeviceContent& Content();

class FakeColumnDatabase final : public com::ComObject<IDeviceDatabase> {
 public:
  HRESULT Initialize(IUnknown*) override { return S_OK; }
  HRESULT Terminate() override { return S_OK; }
  HRESULT GetItemInfo(DatabaseItem* item) override {
    ++Content().voiceQueries;
    for (const DeviceContent::Voice& v : Content().voices)
      if (item->kind == DBK_VOICES && v.device == item->id && v.msb == item->value.data.bytes[0] &&
          v.lsb == item->value.data.bytes[1] && v.program == item->value.data.bytes[2])
        return devicedb::SetItemName(&item->name, v.name);
    return E_FAIL;
  }
  HRESULT GetItemPage(DatabaseItem*, CLSID*, IUnknown**) override { return E_NOTIMPL; }
  HRESULT SelectItem(DatabaseItem* item) override {
    Content().selected = *item;
    return S_OK;
  }
  HRESULT GetItemText(DatabaseItem* item) override {
    if (Content().selectedText.empty()) return E_FAIL;
    return devicedb::SetItemName(&item->name, Content().selectedText);
  }
  HRESULT EnumChildren(DatabaseItem* item, IDatabaseItemList** list) override {
    if (item->kind != DBK_CONTROLLERS) return E_INVALIDARG;
    com::ComPtr<devicedb::CDMItemList> items = com::MakeObject<devicedb::CDMItemList>();
    for (const DeviceContent::Controller& c : Content().controllers) {
      if (c.device != item->id) continue;
      DatabaseItem record;
      record.value.flags = c.flags;
      record.value.data.bytes[0] = c.number;
      devicedb::SetItemName(&record.name, c.name);
      items->Append(record);
    }
    *list = items.Detach();
    return S_OK;
  }
};

/// Records the messages the song shows.
class RecordingSongServices final : public song::ISongServices {
 public:
  int ShowMessage(std::uint32_t stringId, std::uint32_t) override {
    shown.push_back(stringId);
    return song::kIdOk;
  }
  std::vector<std::uint32_t> shown;
};

/// While it lives, the fake database is served in-process and listed in the registry (of a
/// test home made before it), so songs made meanwhile open it; its content starts empty.
class FakeDatabaseRegistration {
 public:
  static constexpr CLSID kDatabaseClsid = com::GuidLiteral("{5E0C7A31-2B9D-4C8E-A1F0-6D3B7E9C2A45}");

  FakeDatabaseRegistration() {
    Content() = {};
    EXPECT_EQ(CoRegisterClassObject(kDatabaseClsid, com::MakeClassFactory<FakeColumnDatabase>().Get(),
                                    CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie),
              S_OK);
    registry::WriteString(HKEY_LOCAL_MACHINE,
                          "Software\\Corvane\\Zolm\\DatabaseManager\\" + com::GuidToString(kDatabaseClsid), "",
                          "Fake");
  }
  ~FakeDatabaseRegistration() {
    if (m_cookie) CoRevokeClassObject(m_cookie);
  }
  FakeDatabaseRegistration(const FakeDatabaseRegistration&) = delete;
  FakeDatabaseRegistration& operator=(const FakeDatabaseRegistration&) = delete;

 private:
  DWORD m_cookie = 0;
};

class ColumnSong {
 public:
  /// With `withDatabase` the song opens the fake database.
  explicit ColumnSong(bool withDatabase = true) {
    Content() = {};
    if (withDatabase) m_database.emplace();
    song::MidiPortSettings synth;
    synth.name = "Synth A";
    synth.deviceIndex = 0;
    synth.present = synth.open = 1;
    m_appPorts.AddPort(std::make_unique<song::CMidiPort>(synth));
    doc = std::make_unique<song::CVelmoDoc>(&services, &m_appPorts);
  }
  ~ColumnSong() { doc.reset(); }

  /// The song's settings of port 1.
  song::MidiPortSettings& Port() { return doc->MidiOutputPorts()->Ports().at(1)->Settings(); }
  /// Every channel of port 1 plays on `device`.
  void AllChannelsOn(const GUID& device) {
    for (GUID& channel : Port().channelToneMap) channel = device;
  }

  RecordingSongServices services;
  std::unique_ptr<song::CVelmoDoc> doc;

 private:
  registry::testing::TestHome m_home;
  std::optional<FakeDatabaseRegistration> m_database;
  song::CMidiPortMap m_appPorts;
};

} // namespace views::test
